// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The page's way into the engine. The page hands over what the user did (a key, a click on a
// control, a double-click on a panel, a menu command, the exchange-rate dialog's text and
// buttons) and gets back, as one JSON object, what changed and the values to show, and the
// phrase to announce. Every rule stays in the engine; the page only mirrors.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "announcement.h"
#include "binding.h"
#include "calculator.h"
#include "control_id.h"
#include "conversions.h"
#include "dispatch.h"
#include "json_text.h"
#include "keyboard_map.h"
#include "rate_session.h"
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

// The page's element of a status panel: the status bar's name and the panel's number.
std::string panelElementName(Panel panel) {
    return std::string(controlName(ControlId::StatusBar1)) + "_Panel" +
           std::to_string(static_cast<int>(panel));
}

}  // namespace

// One calculator and what the page has been told of it.
class Page {
  public:
    Page() : announcer_(calc_), rate_(calc_) {
        calc_.takeTapeDelta();
        calc_.setObserver([this](ChangeSet changed) { changed_ |= changed; });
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
        return report(false, std::nullopt);
    }

    // A key: a Windows virtual-key code (0 to 255; any other does nothing) and the mask.
    const char* key(int code, int mask) {
        if (code < 0 || code > 0xFF) return report(false, SpokenOperation::Other);
        const std::optional<KeyCommand> command = lookupKey({static_cast<Key>(code), mask & 7});
        const bool performed = applyKey(code, mask & 7, command);
        // A chord of the map is the calculator's even when it does nothing now (a closing
        // with no parenthesis open): the page keeps it from the browser.
        return report(performed, command ? spokenOperation(*command) : SpokenOperation::Other,
                      command.has_value());
    }

    // A key that the window let through while the entry line has the focus.
    const char* entryLineKey(int mask) {
        applyEntryLineKey(mask & 7);
        return report(false, SpokenOperation::Other);
    }

    // The click of a control, by its id. False when the id is no button of the window.
    const char* click(int id) {
        if (id < 0 || id >= static_cast<int>(kControlCount) ||
            !clickable(static_cast<ControlId>(id)))
            return report(false, SpokenOperation::Other);
        const auto control = static_cast<ControlId>(id);
        applyClick(control);
        return report(true, clickSpoken(control));
    }

    // A key of the touch layout, by its place in the form model's list: the same operation as
    // the key it stands for. False for the tape's buttons, which are the page's own.
    const char* touchKey(int index) {
        const std::optional<KeyAction> action = touchKeyActionAt(index);
        if (!action) return report(false, SpokenOperation::Other);
        const bool performed = applyTouchKey(index, *action);
        return report(performed, spokenOperation(KeyCommand(*action)));
    }

    // A double-click on a status panel; for the dollar panel the page then runs the
    // exchange-rate dialog and calls rateDialogClosed.
    const char* panelDoubleClicked(int index) {
        const bool rateDialog = index >= 1 && index <= 4 && applyPanel(index);
        return report(rateDialog, SpokenOperation::Other);
    }

    // ---- The exchange-rate dialog
    const char* rateBox() {
        out_ = rate_.boxText();
        return out_.c_str();
    }

    // "Set": what to tell the user, and the box's text afterwards.
    const char* rateSet(std::string_view boxText) {
        pending_ = rate_.set(boxText);
        out_.clear();
        JsonWriter json(out_);
        json.object();
        switch (pending_.decision) {
            case RateDecision::Invalid:
                json.field("decision", "invalid").field("message", kInvalidRateMessage);
                break;
            case RateDecision::Unchanged:
                json.field("decision", "unchanged");
                break;
            case RateDecision::Ask:
                json.field("decision", "ask")
                    .field("title", kConfirmRateTitle)
                    .field("question", pending_.question);
                break;
        }
        json.field("box", rate_.boxText()).end();
        return out_.c_str();
    }

    // The answer to the question: Yes stores the rate; both keep the calculator's state as
    // it is until the dialog has closed.
    void rateAnswer(bool yes) {
        // Yes stores the rate read back from its two-decimal text, which the journal keeps.
        if (rate_.answer(yes)) journalRate(pending_.enteredText);
        pending_ = {};
    }

    // After the dialog closed, however it closed: the dollar panel is valued again.
    const char* rateDialogClosed() {
        applyRateDialogClosed();
        return report(true, SpokenOperation::Other);
    }

    // ---- The journal: what the user did, as the page keeps it to replay after a reload.
    // Each operation that can change the calculator writes one entry, given to the page with
    // the next reply ("log"); the engine is deterministic, so running the entries again on a
    // fresh calculator gives the same state. An entry is a few ASCII characters:
    //   a-h and two hex digits   a key: the mask (a is none) and its virtual-key code
    //   E and a digit            a key let through to the entry line, with its mask
    //   C and two hex digits     the click of a button: its control id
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
        // The byte of the two hex digits after the entry's letter, or -1.
        auto byteAfter = [&](std::size_t letter) -> int {
            const int high = hex(letter + 1);
            const int low = hex(letter + 2);
            return high < 0 || low < 0 ? -1 : high * 16 + low;
        };
        bool known = true;
        while (known && i < journal.size()) {
            const char kind = journal[i];
            if (kind >= 'a' && kind <= 'h') {
                const int code = byteAfter(i);
                known = code >= 0;
                if (known) {
                    const int mask = kind - 'a';
                    applyKey(code, mask, lookupKey({static_cast<Key>(code), mask}));
                }
                i += 3;
            } else if (kind == 'E' || kind == 'P') {
                const int digit = i + 1 < journal.size() ? journal[i + 1] - '0' : -1;
                known = kind == 'E' ? digit >= 0 && digit <= 7 : digit >= 1 && digit <= 4;
                if (known && kind == 'E') applyEntryLineKey(digit);
                if (known && kind == 'P') applyPanel(digit);
                i += 2;
            } else if (kind == 'C') {
                const int id = byteAfter(i);
                known = id >= 0 && id < static_cast<int>(kControlCount) &&
                        clickable(static_cast<ControlId>(id));
                if (known) applyClick(static_cast<ControlId>(id));
                i += 3;
            } else if (kind == 'T') {
                const int key = i + 1 < journal.size() ? journal[i + 1] - 'A' : -1;
                const std::optional<KeyAction> action = touchKeyActionAt(key);
                known = action.has_value();
                if (known) applyTouchKey(key, *action);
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
        announcer_.takeAsTold();
        pending_ = {};
        return known;
    }

    const char* tapeFile(bool csv) {
        out_ = renderTape(calc_.tape(), csv ? TapeFormat::Csv : TapeFormat::Text);
        return out_.c_str();
    }

  private:
    // The touch key's operation, or none for an index out of range or a key of the page's own.
    static std::optional<KeyAction> touchKeyActionAt(int index) {
        const std::span<const TouchKey> keys = touchKeys();
        if (index < 0 || static_cast<std::size_t>(index) >= keys.size()) return std::nullopt;
        return touchKeyAction(keys[static_cast<std::size_t>(index)].action);
    }

    // ---- The operations, each writing its journal entry.
    // A byte of an entry as its two lower-case hex digits.
    void journalByte(int value) {
        static constexpr char kHex[] = "0123456789abcdef";
        log_ += kHex[(value >> 4) & 0xF];
        log_ += kHex[value & 0xF];
    }

    bool applyKey(int code, int mask, const std::optional<KeyCommand>& command) {
        log_ += static_cast<char>('a' + mask);
        journalByte(code);
        return command && perform(calc_, *command);
    }

    void applyEntryLineKey(int mask) {
        log_ += 'E';
        log_ += static_cast<char>('0' + mask);
        calc_.entryLineKeyDown(mask);
    }

    void applyClick(ControlId id) {
        log_ += 'C';
        journalByte(static_cast<int>(controlIndex(id)));
        tolmark::click(calc_, id);
    }

    bool applyTouchKey(int key, KeyAction action) {
        log_ += 'T';
        log_ += static_cast<char>('A' + key);
        return perform(calc_, action);
    }

    // True when it opens the exchange-rate dialog.
    bool applyPanel(int index) {
        log_ += 'P';
        log_ += static_cast<char>('0' + index);
        return doubleClickPanel(calc_, static_cast<Panel>(index));
    }

    // A rate replayed from the journal: its two-decimal text read back, as Yes stores it.
    void applyRate(std::string_view twoDecimals) {
        calc_.setExchangeRate(numericPrefix(twoDecimals));
    }

    void journalRate(std::string_view twoDecimals) {
        log_ += 'R';
        log_ += twoDecimals;
        log_ += ';';
    }

    void applyRateDialogClosed() {
        log_ += 'X';
        rate_.close();
    }

    // The reply to an operation of that kind (none for the first mirror): {"ok": ...,
    // "changed": mask, then the values that changed, the journal's new entries ("log") and
    // "say" with the phrase to announce, if any}. For a key, `ok` is whether it had an effect,
    // and "mapped" whether the map knows it.
    const char* report(bool ok, std::optional<SpokenOperation> spoken, bool mapped = false) {
        const ChangeSet changed = changed_;
        changed_ = 0;
        out_.clear();
        JsonWriter json(out_);
        json.object().field("ok", ok);
        if (mapped) json.field("mapped", true);
        json.field("changed", changed);
        if (changed & kTextResults) json.field("entry", calc_.entryLine());
        static constexpr CoinBox kBoxes[] = {CoinBox::Galleons, CoinBox::Sickles, CoinBox::Knuts};
        // The page's elements carry the controls' names as their ids.
        static constexpr ControlId kBoxIds[] = {ControlId::TextGalleons, ControlId::TextSickles,
                                                ControlId::TextKnuts};
        static constexpr ControlId kButtonIds[] = {
            ControlId::CommandGalleons, ControlId::CommandSickles, ControlId::CommandKnuts};
        json.key("texts").object();
        for (CoinBox box : kBoxes)
            if (changed & coinBoxControl(box))
                json.field(controlName(kBoxIds[static_cast<int>(box)]), calc_.text(box));
        for (Panel panel : kPanels) {
            if (!(changed & panelControl(panel))) continue;
            json.field(panelElementName(panel), calc_.panel(panel));
        }
        // And the panels' spoken names, as the desktop's.
        json.end().key("names").object();
        for (Panel panel : kPanels) {
            if (!(changed & panelControl(panel))) continue;
            json.field(panelElementName(panel), panelSpokenName(panel, calc_.panel(panel)));
        }
        json.end().key("enabled").object();
        // The coin boxes' enabled flags are not in the change set: they are given every time.
        for (CoinBox box : kBoxes)
            json.field(controlName(kBoxIds[static_cast<int>(box)]), calc_.boxEnabled(box));
        for (CoinBox box : kBoxes)
            if (changed & coinButtonControl(box))
                json.field(controlName(kButtonIds[static_cast<int>(box)]),
                           calc_.coinButtonEnabled(box));
        if (changed & kEqualsButton)
            json.field(controlName(ControlId::cmdKeyOP_0), calc_.equalsButtonEnabled());
        json.end();
        if (changed & kTextOperands) appendTape(json);
        if (!log_.empty()) {
            json.field("log", log_);
            log_.clear();
        }
        const std::string phrase = spoken ? announcer_.after(*spoken, changed, ok) : std::string();
        if (!phrase.empty()) json.field("say", phrase);
        json.end();
        return out_.c_str();
    }

    // The tape from its first changed line on, and its selection, in the text the page
    // shows (LF line ends).
    void appendTape(JsonWriter& json) {
        const std::string_view tape = calc_.tape();
        const TapeDelta delta = calc_.takeTapeDelta();
        // What was counted of the tape before a change stays good.
        if (delta.changed && shown_.position > delta.position) shown_ = {};
        if (delta.changed || tapeFromStart_) {
            std::size_t start = tapeFromStart_ ? 0 : std::min(delta.position, tape.size());
            while (start > 0 && tape[start - 1] != '\n') --start;  // the changed line's start
            json.key("tape")
                .object()
                .field("from", shown(tape, start))
                .field("text", tapeWithLineFeeds(tape.substr(start)))
                .end();
            tapeFromStart_ = false;
        }
        const std::size_t selectionStart = calc_.tapeSelectionStart();
        json.key("selection")
            .array()
            .value(shown(tape, selectionStart))
            .value(shown(tape, selectionStart + calc_.tapeSelectionLength()))
            .end();
    }

    // A position in the tape's text, where each line ends with CR LF, in the text the page
    // shows, where it ends with LF alone: counted on from (or back to) the position asked
    // last, as the places asked lie near the tape's end, so that a key costs the same however
    // long the tape is.
    struct Counted {
        std::size_t position = 0;
        std::size_t returns = 0;  // the carriage returns before it
    };
    std::size_t shown(std::string_view tape, std::size_t position) {
        position = std::min(position, tape.size());
        const auto from = tape.begin();
        if (position >= shown_.position)
            shown_.returns +=
                static_cast<std::size_t>(std::count(from + shown_.position, from + position, '\r'));
        else
            shown_.returns -=
                static_cast<std::size_t>(std::count(from + position, from + shown_.position, '\r'));
        shown_.position = position;
        return position - shown_.returns;
    }
    Counted shown_;

    Calculator calc_;
    Announcer announcer_;
    RateSession rate_;
    RateCheck pending_;  // the last "Set", for the journal's rate
    ChangeSet changed_ = 0;
    bool tapeFromStart_ = false;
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
TOLMARK_EXPORT const char* tolmark_click(Page* page, int id) {
    return page->click(id);
}
TOLMARK_EXPORT const char* tolmark_touch_key(Page* page, int index) {
    return page->touchKey(index);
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
