// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// Drives tolmark-calc's text notation with arbitrary text, line by line on one calculator, as
// the program does with standard input. Checks that reading the keys always moves on and
// stays inside the line, that a rate is one number with nothing joined to it, that an unknown
// key is reported as text of the line and quoted without control characters, that a line
// without one runs exactly what the same keys of the window's keyboard do (a second
// calculator driven through the keyboard map) and refuses the same keys, that the tape's
// changes line by line rebuild the tape, and that the outputs stay well formed.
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
#include "text.h"

namespace {

using tolmark::Calculator;
using tolmark::KeyAction;
using tolmark::cli::Key;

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

// The tape as a reader of --tape or --json rebuilds it from each line's change.
struct RebuiltTape {
    tolmark::cli::TapeFollower follower;
    std::string text;
};

void checkLine(std::string_view line, Calculator& notation, Calculator& keyboard,
               RebuiltTape& rebuilt) {
    const auto unknown = tolmark::cli::firstUnknownKey(line);
    std::size_t keys = 0;
    bool sawUnknown = false;
    for (std::size_t from = 0;;) {
        const Key key = tolmark::cli::nextKey(line, from);
        REQUIRE(key.position >= from && key.position <= line.size(), "a key outside the line");
        if (key.kind == Key::Kind::End) {
            REQUIRE(key.position == line.size() && key.length == 0, "an end before the line's");
            break;
        }
        REQUIRE(key.length > 0 && key.position + key.length <= line.size(),
                "a key of no length or past the line's end");
        if (key.kind == Key::Kind::Unknown) sawUnknown = true;
        from = key.position + key.length;
        if (key.kind == Key::Kind::Rate) {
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
        for (std::size_t i = 0; i < quoted.size(); ++i) {
            const auto u = static_cast<unsigned char>(quoted[i]);
            REQUIRE(u >= 0x20 && u != 0x7f, "a control character quoted");
            REQUIRE(!(u == 0xc2 && i + 1 < quoted.size() &&
                      static_cast<unsigned char>(quoted[i + 1]) < 0xa0),
                    "a C1 control quoted");
        }
        return;
    }

    const std::string before = shown(notation);
    const tolmark::cli::LineResult result = tolmark::cli::runLine(notation, line);
    REQUIRE(result.keys == keys, "a line ran another number of keys than it holds");

    // The same keys through the keyboard map, the digits as the window's digit keys.
    std::vector<tolmark::cli::RefusedKey> refused;
    for (Key key = tolmark::cli::nextKey(line, 0); key.kind != Key::Kind::End;
         key = tolmark::cli::nextKey(line, key.position + key.length)) {
        switch (key.kind) {
            case Key::Kind::Digit:
                tolmark::keyDown(keyboard, {static_cast<tolmark::Key>(static_cast<int>(tolmark::Key::Digit0) + key.digit)});
                break;
            case Key::Kind::Action: {
                tolmark::keyDown(keyboard, chordFor(key.action));
                if (keyboard.lastOperationDividedByZero()) {
                    refused.push_back({key.position, tolmark::cli::Refusal::DivisionByZero});
                    continue;
                }
                break;
            }
            case Key::Kind::Sign:
                keyboard.sign();
                break;
            case Key::Kind::Rate: {
                keyboard.panelDoubleClicked(tolmark::Panel::Dollar);
                const auto check = tolmark::checkExchangeRate(key.text, keyboard.exchangeRate());
                if (check.decision == tolmark::RateDecision::Invalid) {
                    refused.push_back({key.position, tolmark::cli::Refusal::InvalidRate});
                    continue;
                }
                if (check.decision == tolmark::RateDecision::Ask)
                    keyboard.setExchangeRate(check.confirmedRate);
                keyboard.revalueEntryLine();
                break;
            }
            default:
                break;
        }
        if (keyboard.lastOperationRefused())
            refused.push_back({key.position, tolmark::cli::Refusal::Overflow});
    }
    REQUIRE(result.refused.size() == refused.size(), "another number of refused keys");
    for (std::size_t i = 0; i < refused.size(); ++i)
        REQUIRE(result.refused[i].position == refused[i].position &&
                    result.refused[i].refusal == refused[i].refusal,
                "another key refused");
    const std::string after = shown(notation);
    REQUIRE(after == shown(keyboard),
            "the notation shows " + after + " where the keyboard shows " + shown(keyboard));
    bool allRatesRefused = result.keys > 0;
    for (Key key = tolmark::cli::nextKey(line, 0); key.kind != Key::Kind::End;
         key = tolmark::cli::nextKey(line, key.position + key.length))
        allRatesRefused = allRatesRefused && key.kind == Key::Kind::Rate;
    allRatesRefused = allRatesRefused && result.refused.size() == result.keys;
    if (allRatesRefused) REQUIRE(after == before, "refused rates changed what is shown");

    const tolmark::cli::TapeChange change = rebuilt.follower.follow(notation);
    if (change.rewritten) rebuilt.text.clear();
    rebuilt.text += change.text;
    REQUIRE(rebuilt.text == notation.tape(), "the tape's changes do not rebuild the tape");

    // The outputs: lines of text without CR, and JSON on one line.
    const std::string panels = tolmark::cli::panelsText(notation);
    REQUIRE(panels.ends_with('\n') && std::count(panels.begin(), panels.end(), '\n') == 3,
            "the panels are not three lines");
    REQUIRE(tolmark::cli::tapeText(notation).find('\r') == std::string::npos,
            "the tape text keeps a CR");
    REQUIRE(after.starts_with("{\"line\":1,\"coins\":") && after.ends_with("}\n") &&
                after.find('\n') == after.size() - 1,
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
    std::size_t start = 0;
    while (start <= input.size()) {
        std::size_t end = input.find('\n', start);
        if (end == std::string_view::npos) end = input.size();
        checkLine(input.substr(start, end - start), notation, keyboard, rebuilt);
        start = end + 1;
    }
    return 0;
}
