// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// Drives tolmark-calc's text notation with arbitrary text, line by line on one calculator, as
// the program does with standard input. Checks that reading the keys always moves on and
// stays inside the line, that a rate is one number with nothing joined to it, that an unknown
// key is reported as text of the line and quoted without control or format characters, that
// a line without one runs exactly what the same keys of the window's keyboard do (a second
// calculator driven through the keyboard map) and refuses the same keys (overflows, refused
// rates, divisions by zero, coin keys whose button is off, closings with nothing open, dollar
// values that overflow), keeping the first few and counting the rest, that the tape's changes
// line by line rebuild the tape and keep no line that changed, and that sessions in the three
// output forms answer every line once, report a bounded number of messages, and that the
// lines --tape prints rebuild the tape.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "calculator.h"
#include "conversions.h"
#include "display.h"
#include "exchange_rate.h"
#include "keyboard_map.h"
#include "notation.h"
#include "session.h"
#include "text.h"

namespace {

using tolmark::Calculator;
using tolmark::KeyAction;
using tolmark::cli::NotationKey;

[[noreturn]] void broken(std::string_view line, const std::string& what) {
    std::fprintf(stderr, "BROKEN in the line \"%.*s\": %s\n", static_cast<int>(line.size()),
                 line.data(), what.c_str());
    std::fflush(stderr);
    std::abort();
}

#define REQUIRE(condition, message)              \
    do {                                         \
        if (!(condition)) broken(line, message); \
    } while (false)

// The keyboard's chord for an action of the notation.
tolmark::Chord chordFor(KeyAction action) {
    for (const tolmark::ChordAction& row : tolmark::chordTable())
        if (row.action == action) return row.chord;
    std::abort();
}

// What a user sees, to compare the two calculators.
std::string shown(const Calculator& c) {
    return tolmark::cli::jsonText(c, 1, {}, {});
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The lines of a text with LF line ends, each with its LF.
std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size() - 1);
        lines.emplace_back(text.substr(0, end + 1));
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line;
    return text;
}

// The tape as a reader of --json rebuilds it from each line's change, and as a reader of
// --tape rebuilds it from what that session prints.
struct RebuiltTape {
    tolmark::cli::TapeFollower follower;
    std::vector<std::string> lines;    // the tape's own lines, CR LF and all
    std::vector<std::string> printed;  // the lines --tape printed, LF only
};

// The sessions of the three output forms, fed the same lines.
struct Sessions {
    tolmark::cli::Session panels{tolmark::cli::Format::Panels, true};
    tolmark::cli::Session tape{tolmark::cli::Format::Tape, true};
    tolmark::cli::Session json{tolmark::cli::Format::Json, true};
    std::size_t line = 0;
};

// What the keyboard refused of a key, found through the keyboard map and the window's own
// texts rather than the notation's.
struct KeyboardRefusal {
    std::size_t position;
    tolmark::cli::Refusal refusal;
};

void checkMessages(std::string_view line, const std::string& messages, std::size_t most) {
    const std::size_t count =
        static_cast<std::size_t>(std::count(messages.begin(), messages.end(), '\n'));
    REQUIRE(count <= most, "more messages than the refused keys kept and their count");
    REQUIRE(messages.empty() || messages.ends_with('\n'), "a message without its line end");
    for (const std::string& message : linesOf(messages)) {
        REQUIRE(message.starts_with("tolmark-calc: line "), "a message without its line");
        for (std::size_t i = 0; i + 1 < message.size(); ++i)
            REQUIRE(static_cast<unsigned char>(message[i]) >= 0x20 && message[i] != 0x7f,
                    "a control character in a message");
    }
}

// Each session answers the line once; the tape session's lines rebuild the tape.
void checkSessions(std::string_view line, Sessions& sessions, RebuiltTape& rebuilt,
                   const Calculator& notation, bool skipped) {
    ++sessions.line;
    const std::size_t most = skipped ? 1 : tolmark::cli::kRefusalsKept + 2;
    std::string out, messages;
    sessions.panels.runLine(line, out, messages);
    REQUIRE(std::count(out.begin(), out.end(), '\n') == 3 && out.ends_with('\n'),
            "a line not answered with three lines");
    REQUIRE(!skipped || linesOf(out)[2].starts_with("skipped: "),
            "a skipped line's answer does not say so");
    checkMessages(line, messages, most);
    REQUIRE(skipped == messages.starts_with("tolmark-calc: line " + std::to_string(sessions.line) +
                                            ", position ") ||
                !skipped,
            "a skipped line not reported with its position");

    out.clear();
    messages.clear();
    sessions.json.runLine(line, out, messages);
    const std::string start = "{\"line\":" + std::to_string(sessions.line) +
                              (skipped ? ",\"skipped\":true,\"error\":" : ",\"skipped\":false,");
    REQUIRE(out.starts_with(start) && out.ends_with("}\n") && out.find('\n') == out.size() - 1,
            "a line not answered with one JSON object: " + out);
    checkMessages(line, messages, most);

    out.clear();
    messages.clear();
    sessions.tape.runLine(line, out, messages);
    checkMessages(line, messages, most);
    if (skipped) {
        REQUIRE(out == "[line " + std::to_string(sessions.line) + " skipped]\n",
                "a skipped line not marked on the tape");
        return;
    }
    // Every answer ends with its line's mark, and no other line of it is one.
    const std::string mark = "[line " + std::to_string(sessions.line) + "]\n";
    REQUIRE(out.ends_with(mark), "a line's tape answer without its end mark: " + out);
    out.resize(out.size() - mark.size());
    std::vector<std::string> printed = linesOf(out);
    std::size_t from = 0;
    if (!printed.empty() && printed[0].starts_with("[tape rewritten")) {
        std::size_t kept = 0;
        if (printed[0] != "[tape rewritten]\n") {
            const std::string_view marker = "[tape rewritten after line ";
            REQUIRE(printed[0].starts_with(marker) && printed[0].ends_with("]\n"),
                    "a rewrite marked otherwise: " + printed[0]);
            kept = std::stoul(printed[0].substr(marker.size()));
            REQUIRE(kept > 0 && kept < rebuilt.printed.size(), "a rewrite keeps what it cannot");
        }
        rebuilt.printed.resize(kept);
        from = 1;
    }
    rebuilt.printed.insert(rebuilt.printed.end(),
                           printed.begin() + static_cast<std::ptrdiff_t>(from), printed.end());
    REQUIRE(joined(rebuilt.printed) == tolmark::cli::tapeText(notation.tape()),
            "the lines --tape printed do not rebuild the tape");
}

void checkLine(std::string_view line, Calculator& notation, Calculator& keyboard,
               RebuiltTape& rebuilt, Sessions& sessions) {
    const auto unknown = tolmark::cli::firstUnknownKey(line);
    std::size_t keys = 0;
    bool sawUnknown = false;
    for (std::size_t from = 0;;) {
        const NotationKey key = tolmark::cli::nextKey(line, from);
        REQUIRE(key.position >= from && key.position <= line.size(), "a key outside the line");
        if (key.kind == NotationKey::Kind::End) {
            REQUIRE(key.position == line.size() && key.length == 0, "an end before the line's");
            break;
        }
        REQUIRE(key.length > 0 && key.position + key.length <= line.size(),
                "a key of no length or past the line's end");
        if (key.kind == NotationKey::Kind::Unknown) sawUnknown = true;
        from = key.position + key.length;
        if (key.kind == NotationKey::Kind::Rate) {
            REQUIRE(from == line.size() || isBlank(line[from]), "a rate with something joined");
            REQUIRE(key.text.empty() || tolmark::isNumeric(key.text),
                    "a rate that is not one number");
        }
        ++keys;
    }
    REQUIRE(sawUnknown == unknown.has_value(), "the unknown key is not the one the keys hold");
    if (unknown) {
        REQUIRE(unknown->length > 0 && unknown->position + unknown->length <= line.size() &&
                    line.substr(unknown->position, unknown->length) == unknown->text,
                "the unknown key is not text of the line");
        const std::string quoted = tolmark::cli::quoted(unknown->text);
        for (std::size_t i = 0; i < quoted.size();) {
            const tolmark::cli::Character c = tolmark::cli::characterAt(quoted, i);
            REQUIRE(c.wellFormed, "malformed UTF-8 quoted");
            REQUIRE(tolmark::cli::shownAs(c) == tolmark::cli::Shown::AsIs,
                    "a control or format character quoted");
            i += c.length;
        }
        checkSessions(line, sessions, rebuilt, notation, true);
        return;
    }

    const std::string before = shown(notation);
    const tolmark::cli::LineResult result = tolmark::cli::runLine(notation, line);
    REQUIRE(result.keys == keys, "a line ran another number of keys than it holds");

    // The same keys through the keyboard map, the digits as the window's digit keys.
    using tolmark::cli::Refusal;
    std::vector<KeyboardRefusal> refused;
    for (NotationKey key = tolmark::cli::nextKey(line, 0); key.kind != NotationKey::Kind::End;
         key = tolmark::cli::nextKey(line, key.position + key.length)) {
        const bool overflowedBefore = keyboard.panel(tolmark::Panel::Dollar) == "Overflow";
        Refusal refusal = Refusal::None;
        switch (key.kind) {
            case NotationKey::Kind::Digit:
                tolmark::keyDown(keyboard, {tolmark::digitKey(key.digit)});
                break;
            case NotationKey::Kind::Action: {
                const bool buttonOff = (key.action == KeyAction::AssignGalleons &&
                                        !keyboard.coinButtonEnabled(tolmark::CoinBox::Galleons)) ||
                                       (key.action == KeyAction::AssignSickles &&
                                        !keyboard.coinButtonEnabled(tolmark::CoinBox::Sickles));
                // The map consumes every mapped key but a closing with nothing open.
                if (!tolmark::keyDown(keyboard, chordFor(key.action))) {
                    refusal = Refusal::NothingToClose;
                } else if (keyboard.lastOperationDividedByZero()) {
                    refusal = Refusal::DivisionByZero;
                } else if (buttonOff) {
                    refusal = Refusal::CoinButtonOff;
                }
                break;
            }
            case NotationKey::Kind::Sign:
                keyboard.sign();
                break;
            case NotationKey::Kind::Rate: {
                keyboard.panelDoubleClicked(tolmark::Panel::Dollar);
                const auto check = tolmark::checkExchangeRate(key.text, keyboard.exchangeRate());
                // Refused or set, the dialog closes and values the entry line again.
                if (check.decision == tolmark::RateDecision::Invalid)
                    refusal = Refusal::InvalidRate;
                if (check.decision == tolmark::RateDecision::Ask)
                    keyboard.setExchangeRate(check.confirmedRate);
                keyboard.revalueEntryLine();  // the dialog closed, however "Set" went
                break;
            }
            default:
                break;
        }
        if (refusal == Refusal::None && keyboard.lastOperationRefused())
            refusal = Refusal::Overflow;
        if (refusal == Refusal::None && !overflowedBefore &&
            keyboard.panel(tolmark::Panel::Dollar) == "Overflow")
            refusal = Refusal::DollarOverflow;
        if (refusal != Refusal::None) refused.push_back({key.position, refusal});
    }
    REQUIRE(result.refusedCount == refused.size(), "another number of refused keys");
    REQUIRE(result.refused.size() == std::min(refused.size(), tolmark::cli::kRefusalsKept),
            "another number of refused keys kept");
    for (std::size_t i = 0; i < result.refused.size(); ++i) {
        REQUIRE(result.refused[i].position == refused[i].position &&
                    result.refused[i].refusal == refused[i].refusal,
                "another key refused");
        REQUIRE(!result.refused[i].message.empty(), "a refused key without a message");
    }
    const std::string after = shown(notation);
    REQUIRE(after == shown(keyboard),
            "the notation shows " + after + " where the keyboard shows " + shown(keyboard));
    bool allRatesRefused = result.keys > 0;
    for (NotationKey key = tolmark::cli::nextKey(line, 0); key.kind != NotationKey::Kind::End;
         key = tolmark::cli::nextKey(line, key.position + key.length))
        allRatesRefused = allRatesRefused && key.kind == NotationKey::Kind::Rate;
    allRatesRefused = allRatesRefused && result.refusedCount == result.keys;
    // At the same rate, valuing the entry line again changes only a dollar panel still empty.
    if (allRatesRefused)
        REQUIRE(after == before || before.find("\"dollar\":\"\"") != std::string::npos,
                "refused rates changed what is shown");

    // A change keeps every line told when it is no rewrite, and no line that changed when it
    // is one.
    const std::size_t told = rebuilt.lines.size();
    const tolmark::cli::TapeChange change = rebuilt.follower.follow(notation);
    const std::vector<std::string> added = linesOf(change.text);
    if (change.rewritten) {
        REQUIRE(change.keptLines < told, "a rewrite that keeps every line");
        REQUIRE(added.empty() || added[0] != rebuilt.lines[change.keptLines],
                "a rewrite that does not keep a line that stayed");
    } else {
        REQUIRE(change.keptLines == told, "a change that is no rewrite drops lines");
    }
    rebuilt.lines.resize(change.keptLines);
    rebuilt.lines.insert(rebuilt.lines.end(), added.begin(), added.end());
    REQUIRE(joined(rebuilt.lines) == notation.tape(), "the tape's changes do not rebuild the tape");
    checkSessions(line, sessions, rebuilt, notation, false);

    // The outputs: lines of text without CR, and JSON on one line.
    const std::string panels = tolmark::cli::panelsText(notation);
    REQUIRE(panels.ends_with('\n') && std::count(panels.begin(), panels.end(), '\n') == 3,
            "the panels are not three lines");
    REQUIRE(tolmark::cli::tapeText(notation.tape()).find('\r') == std::string::npos,
            "the tape text keeps a CR");
    REQUIRE(after.starts_with("{\"line\":1,\"skipped\":false,\"coins\":") &&
                after.ends_with("}\n") && after.find('\n') == after.size() - 1,
            "the JSON is not one object on one line");
    for (char c : after)
        REQUIRE(static_cast<unsigned char>(c) >= 0x20 || c == '\n',
                "the JSON holds a control character");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    Calculator notation;
    Calculator keyboard;
    RebuiltTape rebuilt;
    Sessions sessions;
    std::size_t start = 0;
    while (start <= input.size()) {
        std::size_t end = input.find('\n', start);
        if (end == std::string_view::npos) end = input.size();
        checkLine(input.substr(start, end - start), notation, keyboard, rebuilt, sessions);
        start = end + 1;
    }
    return 0;
}
