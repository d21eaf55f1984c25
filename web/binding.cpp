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

#include "binding.h"
#include "calculator.h"
#include "conversions.h"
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

// The longest text a box of the desktop holds, and the room its UTF-8 bytes need at most.
constexpr std::size_t kTextCharacters = 32767;
constexpr std::size_t kTextBytes = 3 * kTextCharacters;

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

// A text as the desktop's boxes take it: at most 32,767 UTF-16 characters of its first bytes
// (a character of four UTF-8 bytes is two of them). Bytes that are no UTF-8 count one each.
std::string_view boundedText(const char* text, std::size_t length) {
    if (text == nullptr) return {};
    const std::string_view given(text, std::min(length, kTextBytes));
    std::size_t units = 0;
    for (std::size_t i = 0; i < given.size(); ++i) {
        const auto byte = static_cast<unsigned char>(given[i]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
        units += byte >= 0xF0 ? 2 : 1;
        if (units > kTextCharacters) return given.substr(0, i);
    }
    return given;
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

    // Where the page writes a text it hands over (kTextBytes long): texts cross through the
    // heap with their length, never whole onto the module's small stack.
    char* textBuffer() { return text_.data(); }

    // The whole state, for the first mirror.
    const char* everything() {
        changed_ = kAllControls;
        tapeFromStart_ = true;
        return report(false);
    }

    // A key: a Windows virtual-key code (0 to 255; any other does nothing) and the mask.
    const char* key(int code, int mask) {
        bool consumed = false;
        bool mapped = false;
        if (code >= 0 && code <= 0xFF) {
            mask &= 7;
            const Chord chord{static_cast<Key>(code), mask};
            // "=", a closing parenthesis and a memory recall end with a result to read out.
            if (const auto command = lookupKey(chord)) {
                mapped = true;
                if (const auto* action = std::get_if<KeyAction>(&*command))
                    resultExpected_ = *action == KeyAction::Equals ||
                                      *action == KeyAction::CloseParenthesis ||
                                      *action == KeyAction::MemoryRecall;
            }
            consumed = applyKey(code, mask);
        }
        // A chord of the map is the calculator's even when it does nothing now (a closing
        // with no parenthesis open): the page keeps it from the browser.
        return report(consumed, mapped);
    }

    // A key that the window let through while the entry line has the focus.
    const char* entryLineKey(int mask) {
        applyEntryLineKey(mask & 7);
        return report(false);
    }

    // The click of a button: a control array's name with the element index, or a button's
    // name with -1. False when the name is no button of the window.
    const char* click(std::string_view name, int index) {
        const int button = buttonOf(name, index);
        if (button >= 0) {
            const std::string_view pressed = kButtons[button].name;
            resultExpected_ = (pressed == "cmdKeyOP" && index == 0) || pressed == "cmdMemoryRecal";
            applyClick(button);
            return report(true);
        }
        return report(touchKeyClicked(name));
    }

    // The touch layout's keys for what a phone has no keyboard for: the same operation as the
    // key each stands for. False for a key that is the page's own (the tape's buttons).
    bool touchKeyClicked(std::string_view name) {
        const auto keys = touchKeys();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (name != keys[i].name) continue;
            const TouchAction action = keys[i].action;
            if (action == TouchAction::ShowWholeTape || action == TouchAction::TapeMenu)
                return false;
            resultExpected_ = action == TouchAction::CloseParenthesis;
            applyTouchKey(static_cast<int>(i));
            return true;
        }
        return false;
    }

    // A double-click on a status panel; for the dollar panel the page then runs the
    // exchange-rate dialog and calls rateDialogClosed.
    const char* panelDoubleClicked(int index) {
        if (index >= 1 && index <= 4) applyPanel(index);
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
        if (yes && pending_.decision == RateDecision::Ask) applyRate(pending_.enteredText);
        pending_ = {};
    }

    // After the dialog closed, however it closed: the dollar panel is valued again.
    const char* rateDialogClosed() {
        applyRateDialogClosed();
        return report(true);
    }

    // ---- The journal: what the user did, as the page keeps it to replay after a reload.
    // Each operation that can change the calculator writes one entry, given to the page with
    // the next reply ("log"); the engine is deterministic, so running the entries again on a
    // fresh calculator gives the same state. An entry is a few ASCII characters:
    //   a-h and two hex digits   a key: the mask (a is none) and its virtual-key code
    //   E and a digit            a key let through to the entry line, with its mask
    //   C and a letter           the click of a button (kButtons, A the first)
    //   T and a letter           the click of a key of the touch layout (touchKeys(), A the first)
    //   P and a digit            a double-click on a status panel
    //   R, the rate's two-decimal text and ";"   a rate confirmed in the dialog
    //   X                        the rate dialog closed
    // Replays a journal's entries on this calculator, as if done in turn, without replies;
    // false, after what came before it, at the first entry it does not know.
    bool replay(std::string_view journal) {
        std::size_t i = 0;
        auto hex = [&](std::size_t at) -> int {
            if (at >= journal.size()) return -1;
            const char c = journal[at];
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            return -1;
        };
        bool known = true;
        while (known && i < journal.size()) {
            const char kind = journal[i];
            if (kind >= 'a' && kind <= 'h') {
                const int high = hex(i + 1);
                const int low = hex(i + 2);
                known = high >= 0 && low >= 0;
                if (known) applyKey(high * 16 + low, kind - 'a');
                i += 3;
            } else if (kind == 'E' || kind == 'P') {
                const int digit = i + 1 < journal.size() ? journal[i + 1] - '0' : -1;
                known = kind == 'E' ? digit >= 0 && digit <= 7 : digit >= 1 && digit <= 4;
                if (known) kind == 'E' ? applyEntryLineKey(digit) : applyPanel(digit);
                i += 2;
            } else if (kind == 'C') {
                const int button = i + 1 < journal.size() ? journal[i + 1] - 'A' : -1;
                known = button >= 0 && button < static_cast<int>(std::size(kButtons));
                if (known) applyClick(button);
                i += 2;
            } else if (kind == 'T') {
                const int key = i + 1 < journal.size() ? journal[i + 1] - 'A' : -1;
                known = key >= 0 && key < static_cast<int>(touchKeys().size());
                if (known) applyTouchKey(key);
                i += 2;
            } else if (kind == 'R') {
                const std::size_t end = journal.find(';', i);
                known = end != std::string_view::npos;
                if (known) applyRate(journal.substr(i + 1, end - i - 1));
                i = end + 1;
            } else if (kind == 'X') {
                applyRateDialogClosed();
                ++i;
            } else {
                known = false;
            }
        }
        // What the replay changed is shown by the next full mirror, and nothing of it is
        // announced or journalled again.
        log_.clear();
        changed_ = 0;
        resultExpected_ = false;
        memorySet_ = calc_.showsMemoryIndicator();
        pending_ = {};
        return known;
    }

    const char* tapeFile(bool csv) {
        out_ = renderTape(calc_.tape(), csv ? TapeFormat::Csv : TapeFormat::Text);
        return out_.c_str();
    }

  private:
    // The window's buttons, as clicks name them: a control array once for each element.
    struct Button {
        std::string_view name;
        int index;
    };
    static constexpr Button kButtons[] = {
        {"cmdNumericKey", 0},  {"cmdNumericKey", 1},      {"cmdNumericKey", 2},
        {"cmdNumericKey", 3},  {"cmdNumericKey", 4},      {"cmdNumericKey", 5},
        {"cmdNumericKey", 6},  {"cmdNumericKey", 7},      {"cmdNumericKey", 8},
        {"cmdNumericKey", 9},  {"cmdNumericKeySign", -1}, {"CommandClear", -1},
        {"CommandClearE", -1}, {"CommandGalleons", -1},   {"CommandSickles", -1},
        {"CommandKnuts", -1},  {"cmdKeyOP", 0},           {"cmdKeyOP", 1},
        {"cmdKeyOP", 2},       {"cmdKeyOP", 3},           {"cmdKeyOP", 4},
        {"cmdMemoryAdd", -1},  {"cmdMemoryStore", -1},    {"cmdMemoryRecal", -1},
    };

    // The button of kButtons, or -1. A button that is no array takes any index.
    static int buttonOf(std::string_view name, int index) {
        for (std::size_t i = 0; i < std::size(kButtons); ++i) {
            const Button& button = kButtons[i];
            if (button.name == name && (button.index < 0 || button.index == index))
                return static_cast<int>(i);
        }
        return -1;
    }

    // ---- The operations, each writing its journal entry.
    bool applyKey(int code, int mask) {
        static constexpr char kHex[] = "0123456789abcdef";
        log_ += static_cast<char>('a' + mask);
        log_ += kHex[code >> 4];
        log_ += kHex[code & 0xF];
        return keyDown(calc_, Chord{static_cast<Key>(code), mask});
    }

    void applyEntryLineKey(int mask) {
        log_ += 'E';
        log_ += static_cast<char>('0' + mask);
        calc_.entryLineKeyDown(mask);
    }

    void applyClick(int button) {
        log_ += 'C';
        log_ += static_cast<char>('A' + button);
        const int index = kButtons[button].index;
        switch (button) {
            case 10:
                calc_.sign();
                break;
            case 11:
                calc_.clear();
                break;
            case 12:
                calc_.clearEntry();
                break;
            case 13:
                calc_.assign(CoinBox::Galleons);
                break;
            case 14:
                calc_.assign(CoinBox::Sickles);
                break;
            case 15:
                calc_.assign(CoinBox::Knuts);
                break;
            case 21:
                calc_.memoryAdd();
                break;
            case 22:
                calc_.memoryStore();
                break;
            case 23:
                calc_.memoryRecall();
                break;
            default:
                if (button < 10)
                    calc_.digit(numericKeyDigit(index));
                else
                    calc_.op(static_cast<Operator>(index));
        }
    }

    void applyTouchKey(int key) {
        log_ += 'T';
        log_ += static_cast<char>('A' + key);
        switch (touchKeys()[static_cast<std::size_t>(key)].action) {
            case TouchAction::OpenParenthesis:
                calc_.openParenthesis();
                break;
            case TouchAction::CloseParenthesis:
                calc_.closeParenthesis();
                break;
            case TouchAction::MemoryClear:
                calc_.memoryClear();
                break;
            case TouchAction::ShowWholeTape:
            case TouchAction::TapeMenu:
                break;
        }
    }

    void applyPanel(int index) {
        log_ += 'P';
        log_ += static_cast<char>('0' + index);
        calc_.panelDoubleClicked(static_cast<Panel>(index));
    }

    // The rate as the dialog confirms it: its two-decimal text read back.
    void applyRate(std::string_view twoDecimals) {
        log_ += 'R';
        log_ += twoDecimals;
        log_ += ';';
        calc_.setExchangeRate(numericPrefix(twoDecimals));
    }

    void applyRateDialogClosed() {
        log_ += 'X';
        calc_.revalueEntryLine();
    }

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
        if (!log_.empty()) {
            out_ += ",\"log\":";
            appendJsonString(out_, log_);
            log_.clear();
        }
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
    std::string log_;
    std::string out_;
    std::string text_ = std::string(kTextBytes, '\0');
};

}  // namespace tolmark::web

using tolmark::web::Page;

// The page makes one and keeps it for its life.
TOLMARK_EXPORT Page* tolmark_create() {
    return new Page;
}
TOLMARK_EXPORT void tolmark_destroy(Page* page) {
    delete page;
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
// The texts below come as their bytes and length: any bytes, NULs included, and any length,
// of which the first kTextBytes are read.
TOLMARK_EXPORT char* tolmark_text_buffer(Page* page) {
    return page->textBuffer();
}
TOLMARK_EXPORT std::size_t tolmark_text_capacity() {
    return tolmark::web::kTextBytes;
}
TOLMARK_EXPORT const char* tolmark_click(Page* page, const char* name, std::size_t length,
                                         int index) {
    return page->click(tolmark::web::boundedText(name, length), index);
}
TOLMARK_EXPORT const char* tolmark_panel(Page* page, int index) {
    return page->panelDoubleClicked(index);
}
TOLMARK_EXPORT const char* tolmark_rate_box(Page* page) {
    return page->rateBox();
}
TOLMARK_EXPORT const char* tolmark_rate_set(Page* page, const char* text, std::size_t length) {
    return page->rateSet(tolmark::web::boundedText(text, length));
}
TOLMARK_EXPORT void tolmark_rate_answer(Page* page, int yes) {
    page->rateAnswer(yes != 0);
}
TOLMARK_EXPORT const char* tolmark_rate_closed(Page* page) {
    return page->rateDialogClosed();
}
// 1 when the journal's entries were all replayed, 0 when it stopped at one it did not know.
TOLMARK_EXPORT int tolmark_replay(Page* page, const char* journal, std::size_t length) {
    return page->replay(journal == nullptr ? std::string_view{} : std::string_view(journal, length))
               ? 1
               : 0;
}
TOLMARK_EXPORT const char* tolmark_tape_file(Page* page, int csv) {
    return page->tapeFile(csv != 0);
}
