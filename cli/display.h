// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// What the window would show of a calculator, as text for the command line.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "shared_text.h"

namespace tolmark {
class Calculator;
}

namespace tolmark::cli {

// The entry line, the dollar panel and the message panel, one a line: always three lines,
// the last one empty when there is no message.
std::string panelsText(const Calculator& calculator);

// The tape as the window holds it, with LF for its CR LF.
std::string tapeText(std::string_view tape);

// What a line of keys did to the tape: the lines it added after all the lines told before,
// or, when it rewrote some of them (a Clear; a closing parenthesis after a Clear puts the
// outer lines back), the lines after the first `keptLines`, which stay as they were. `text`
// is the tape's own text, CR LF and all.
struct TapeChange {
    bool rewritten = false;
    std::size_t keptLines = 0;
    std::string_view text;
};

// Follows the tape from one line of keys to the next. The calculator's tape delta is taken
// by it, so no one else may take it.
class TapeFollower {
  public:
    TapeChange follow(Calculator& calculator);

  private:
    // The tape as told so far, to find the lines a rewrite keeps. It shares the tape's text
    // and holds back no write to it, so keeping it costs nothing while the tape only grows,
    // and what is written over once.
    SharedText::Watch told_;
};

// A tape change as --tape prints it: after a rewrite, "[tape rewritten]" (nothing kept) or
// "[tape rewritten after line N]", then the lines, with LF line ends.
std::string tapeChangeText(const TapeChange& change);

// A refused key of a line, for the JSON: its position as counted for the user and its
// message.
struct RefusalReport {
    std::size_t position = 0;
    std::string_view message;
};

// The whole visible state as one JSON object on one line: the line of input it answers, the
// coin boxes with their sorted values, the coin buttons and "=", the entry line, the four
// panels, the amount as numbers, the dollar value, the remainder and the rate as numbers,
// the tape's change, the memory and parenthesis indicators, the rate the rate dialog would
// show, the refused keys of the line reported one by one and how many more there were.
std::string jsonText(const Calculator& calculator, std::size_t line, const TapeChange& tape,
                     std::span<const RefusalReport> refused, std::size_t moreRefused = 0);

// The JSON object of a line that did not run: its number, "skipped": true and the error,
// with the position of the key that stopped it, if one did.
std::string skippedJsonText(std::size_t line, std::optional<std::size_t> position,
                            std::string_view message);

}  // namespace tolmark::cli
