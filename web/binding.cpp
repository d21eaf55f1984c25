// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The page's way into the engine. The page hands over what the user did (a key, a click on a
// control, a double-click on a panel, a menu command, the exchange-rate dialog's text and
// buttons) and gets back, as one JSON object, what changed and the values to show, and the
// phrase to announce. Every rule stays in the engine; the page only mirrors.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <variant>

#include "calculator.h"
#include "exchange_rate.h"
#include "json_text.h"
#include "keyboard_map.h"
#include "tape_export.h"
#include "touch_layout.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#define TOLMARK_EXPORT extern "C" EMSCRIPTEN_KEEPALIVE
#else
#define TOLMARK_EXPORT extern "C"
#endif

namespace tolmark::web {
namespace {

void appendBool(std::string& out, bool value) {
    out += value ? "true" : "false";
}

void appendNumber(std::string& out, std::size_t value) {
    out += std::to_string(value);
}

// A position in the tape's text, where each line ends with CR LF, in the text the page shows,
// where it ends with LF alone.
std::size_t shownPosition(std::string_view tape, std::size_t position) {
    position = std::min(position, tape.size());
    return position -
           static_cast<std::size_t>(std::count(tape.begin(), tape.begin() + position, '\r'));
}

std::string withoutCarriageReturns(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text)
        if (c != '\r') shown += c;
    return shown;
}

}  // namespace

// One calculator and what the page has been told of it.
class Page {
  public:
    Page() {
        calc_.takeTapeDelta();
        calc_.setObserver([this](ChangeSet changed) { changed_ |= changed; });
        memorySet_ = calc_.showsMemoryIndicator();
    }
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    // The whole state, for the first mirror.
    const char* everything() {
        changed_ = kAllControls;
        tapeFromStart_ = true;
        return report(false);
    }

    const char* key(int code, int mask) {
        const Chord chord{static_cast<Key>(code), mask};
        // "=", a closing parenthesis and a memory recall end with a result to read out.
        if (const auto command = lookupKey(chord)) {
            if (const auto* action = std::get_if<KeyAction>(&*command))
                resultExpected_ = *action == KeyAction::Equals ||
                                  *action == KeyAction::CloseParenthesis ||
                                  *action == KeyAction::MemoryRecall;
        }
        const bool consumed = keyDown(calc_, chord);
        // A chord of the map is the calculator's even when it does nothing now (a closing
        // with no parenthesis open): the page keeps it from the browser.
        return report(consumed, lookupKey(chord).has_value());
    }

    // A key that the window let through while the entry line has the focus.
    const char* entryLineKey(int mask) {
        calc_.entryLineKeyDown(mask);
        return report(false);
    }

    // The click of a button: a control array's name with the element index, or a button's
    // name with -1. False when the name is no button of the window.
    const char* click(std::string_view name, int index) {
        bool known = true;
        if (name == "cmdNumericKey" && index >= 0 && index <= 9) {
            calc_.digit(numericKeyDigit(index));
        } else if (name == "cmdNumericKeySign") {
            calc_.sign();
        } else if (name == "CommandClear") {
            calc_.clear();
        } else if (name == "CommandClearE") {
            calc_.clearEntry();
        } else if (name == "CommandGalleons") {
            calc_.assign(CoinBox::Galleons);
        } else if (name == "CommandSickles") {
            calc_.assign(CoinBox::Sickles);
        } else if (name == "CommandKnuts") {
            calc_.assign(CoinBox::Knuts);
        } else if (name == "cmdKeyOP" && index >= 0 && index <= 4) {
            const auto op = static_cast<Operator>(index);
            resultExpected_ = op == Operator::Equals;
            calc_.op(op);
        } else if (name == "cmdMemoryAdd") {
            calc_.memoryAdd();
        } else if (name == "cmdMemoryStore") {
            calc_.memoryStore();
        } else if (name == "cmdMemoryRecal") {
            resultExpected_ = true;
            calc_.memoryRecall();
        } else {
            known = touchKeyClicked(name);
        }
        return report(known);
    }

    // The touch layout's keys for what a phone has no keyboard for: the same operation as the
    // key each stands for. False for a key that is the page's own (the tape's buttons).
    bool touchKeyClicked(std::string_view name) {
        for (const TouchKey& key : touchKeys()) {
            if (name != key.name) continue;
            switch (key.action) {
                case TouchAction::OpenParenthesis:
                    calc_.openParenthesis();
                    return true;
                case TouchAction::CloseParenthesis:
                    resultExpected_ = true;
                    calc_.closeParenthesis();
                    return true;
                case TouchAction::MemoryClear:
                    calc_.memoryClear();
                    return true;
                case TouchAction::ShowWholeTape:
                case TouchAction::TapeMenu:
                    return false;
            }
        }
        return false;
    }

    // A double-click on a status panel; for the dollar panel the page then runs the
    // exchange-rate dialog and calls rateDialogClosed.
    const char* panelDoubleClicked(int index) {
        if (index >= 1 && index <= 4) calc_.panelDoubleClicked(static_cast<Panel>(index));
        return report(index == static_cast<int>(Panel::Dollar));
    }

    // ---- The exchange-rate dialog
    const char* rateBox() {
        out_ = rateBoxText(calc_.exchangeRate());
        return out_.c_str();
    }

    // "Set": what to tell the user, and the box's text afterwards.
    const char* rateSet(std::string_view boxText) {
        pending_ = checkExchangeRate(boxText, calc_.exchangeRate());
        out_ = "{\"decision\":";
        switch (pending_.decision) {
            case RateDecision::Invalid:
                out_ += "\"invalid\",\"message\":";
                appendJsonString(out_, kInvalidRateMessage);
                break;
            case RateDecision::Unchanged:
                out_ += "\"unchanged\"";
                break;
            case RateDecision::Ask:
                out_ += "\"ask\",\"title\":";
                appendJsonString(out_, kConfirmRateTitle);
                out_ += ",\"question\":";
                appendJsonString(out_, pending_.question);
                break;
        }
        out_ += ",\"box\":";
        appendJsonString(out_, rateBoxText(calc_.exchangeRate()));
        out_ += '}';
        return out_.c_str();
    }

    // The answer to the question: Yes stores the rate; both keep the calculator's state as
    // it is until the dialog has closed.
    void rateAnswer(bool yes) {
        if (yes && pending_.decision == RateDecision::Ask)
            calc_.setExchangeRate(pending_.confirmedRate);
        pending_ = {};
    }

    // After the dialog closed, however it closed: the dollar panel is valued again.
    const char* rateDialogClosed() {
        calc_.revalueEntryLine();
        return report(true);
    }

    const char* tapeFile(bool csv) {
        out_ = renderTape(calc_.tape(), csv ? TapeFormat::Csv : TapeFormat::Text);
        return out_.c_str();
    }

  private:
    // The reply to an operation: {"ok": ..., "changed": mask, then the values that changed,
    // and "say" with the phrase to announce, if any}.
    const char* report(bool ok, bool mapped = false) {
        const ChangeSet changed = changed_;
        changed_ = 0;
        out_ = "{\"ok\":";
        appendBool(out_, ok);
        if (mapped) out_ += ",\"mapped\":true";
        out_ += ",\"changed\":";
        out_ += std::to_string(changed);
        if (changed & kTextResults) {
            out_ += ",\"entry\":";
            appendJsonString(out_, calc_.entryLine());
        }
        static constexpr CoinBox kBoxes[] = {CoinBox::Galleons, CoinBox::Sickles, CoinBox::Knuts};
        static constexpr const char* kBoxNames[] = {"TextGalleons", "TextSickles", "TextKnuts"};
        static constexpr const char* kButtonNames[] = {"CommandGalleons", "CommandSickles",
                                                       "CommandKnuts"};
        out_ += ",\"texts\":{";
        bool first = true;
        auto field = [&](const char* name) {
            if (!first) out_ += ',';
            first = false;
            appendJsonString(out_, name);
            out_ += ':';
        };
        for (CoinBox box : kBoxes) {
            if (!(changed & coinBoxControl(box))) continue;
            field(kBoxNames[static_cast<int>(box)]);
            appendJsonString(out_, calc_.text(box));
        }
        for (Panel panel : kPanels) {
            if (!(changed & panelControl(panel))) continue;
            const std::string name = "StatusBar1_Panel" + std::to_string(static_cast<int>(panel));
            field(name.c_str());
            appendJsonString(out_, calc_.panel(panel));
        }
        out_ += "},\"enabled\":{";
        first = true;
        // The coin boxes' enabled flags are not in the change set: they are given every time.
        for (CoinBox box : kBoxes) {
            field(kBoxNames[static_cast<int>(box)]);
            appendBool(out_, calc_.boxEnabled(box));
        }
        for (CoinBox box : kBoxes) {
            if (!(changed & coinButtonControl(box))) continue;
            field(kButtonNames[static_cast<int>(box)]);
            appendBool(out_, calc_.coinButtonEnabled(box));
        }
        if (changed & kEqualsButton) {
            field("cmdKeyOP_0");
            appendBool(out_, calc_.equalsButtonEnabled());
        }
        out_ += '}';
        if (changed & kTextOperands) appendTape();
        const std::string phrase = spokenPhrase(changed);
        if (!phrase.empty()) {
            out_ += ",\"say\":";
            appendJsonString(out_, phrase);
        }
        out_ += '}';
        return out_.c_str();
    }

    // The tape from its first changed line on, and its selection, in the text the page
    // shows (LF line ends).
    void appendTape() {
        const std::string_view tape = calc_.tape();
        const TapeDelta delta = calc_.takeTapeDelta();
        if (delta.changed || tapeFromStart_) {
            std::size_t start = tapeFromStart_ ? 0 : std::min(delta.position, tape.size());
            while (start > 0 && tape[start - 1] != '\n') --start;  // the changed line's start
            out_ += ",\"tape\":{\"from\":";
            appendNumber(out_, shownPosition(tape, start));
            out_ += ",\"text\":";
            appendJsonString(out_, withoutCarriageReturns(tape.substr(start)));
            out_ += '}';
            tapeFromStart_ = false;
        }
        const std::size_t selectionStart = calc_.tapeSelectionStart();
        out_ += ",\"selection\":[";
        appendNumber(out_, shownPosition(tape, selectionStart));
        out_ += ',';
        appendNumber(out_, shownPosition(tape, selectionStart + calc_.tapeSelectionLength()));
        out_ += ']';
    }

    // As the desktop speaks: the result after "=", a closing parenthesis or a memory recall,
    // a message shown, and the memory indicator's change in words.
    std::string spokenPhrase(ChangeSet changed) {
        std::string phrase;
        auto add = [&phrase](std::string_view part) {
            if (!phrase.empty()) phrase += ". ";
            phrase += part;
        };
        const bool refused = calc_.lastOperationRefused();
        if (resultExpected_ && !refused) add(calc_.entryLine());
        resultExpected_ = false;
        if (refused)
            add(kOverflowMessage);
        else if ((changed & kPanelMessage) && !calc_.panel(Panel::Message).empty())
            add(calc_.panel(Panel::Message));
        const bool memory = calc_.showsMemoryIndicator();
        if (memory != memorySet_) add(memory ? "Memory set" : "Memory cleared");
        memorySet_ = memory;
        return phrase;
    }

    Calculator calc_;
    ChangeSet changed_ = 0;
    bool tapeFromStart_ = false;
    bool resultExpected_ = false;
    bool memorySet_ = false;
    RateCheck pending_;
    std::string out_;
};

}  // namespace tolmark::web

using tolmark::web::Page;

// The page makes one and keeps it for its life.
TOLMARK_EXPORT Page* tolmark_create() {
    return new Page;
}
TOLMARK_EXPORT const char* tolmark_everything(Page* page) {
    return page->everything();
}
TOLMARK_EXPORT const char* tolmark_key(Page* page, int code, int mask) {
    return page->key(code, mask);
}
TOLMARK_EXPORT const char* tolmark_entry_key(Page* page, int mask) {
    return page->entryLineKey(mask);
}
TOLMARK_EXPORT const char* tolmark_click(Page* page, const char* name, int index) {
    return page->click(name, index);
}
TOLMARK_EXPORT const char* tolmark_panel(Page* page, int index) {
    return page->panelDoubleClicked(index);
}
TOLMARK_EXPORT const char* tolmark_rate_box(Page* page) {
    return page->rateBox();
}
TOLMARK_EXPORT const char* tolmark_rate_set(Page* page, const char* text) {
    return page->rateSet(text);
}
TOLMARK_EXPORT void tolmark_rate_answer(Page* page, int yes) {
    page->rateAnswer(yes != 0);
}
TOLMARK_EXPORT const char* tolmark_rate_closed(Page* page) {
    return page->rateDialogClosed();
}
TOLMARK_EXPORT const char* tolmark_tape_file(Page* page, int csv) {
    return page->tapeFile(csv != 0);
}
