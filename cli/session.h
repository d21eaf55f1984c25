// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// One calculator fed line after line of keys, as tolmark-calc runs its arguments, standard
// input or a terminal: each line's answer in the chosen form, and its messages.
#pragma once

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "calculator.h"
#include "display.h"

namespace tolmark::cli {

enum class Format { Panels, Tape, Json };

class Session {
  public:
    // Lines are numbered in the messages when they come from standard input or a terminal.
    Session(Format format, bool numberedLines) : format_(format), numberedLines_(numberedLines) {}

    // Runs one line of keys, or, when it holds an unknown key, none of them. Appends the
    // line's one answer to `out` (for a skipped line, the calculator as it was, with the
    // error) and the messages to `messages`, one a line, each beginning "tolmark-calc: ".
    // Every answer has an end a reader can wait for: the panels are three lines, JSON one;
    // --tape's lines of standard input end with "[line N]" or "[line N skipped]".
    // When `interrupted` turns true while the line runs, the rest of it is left out.
    void runLine(std::string_view line, std::string& out, std::string& messages,
                 const std::atomic<bool>* interrupted = nullptr);

    // A line refused before any of it was read as keys; answered as a skipped line.
    void refuseLine(std::string_view why, std::string& out, std::string& messages);

    bool skippedLine() const { return skippedLine_; }
    // Whether a key was not carried out.
    bool refusedKey() const { return refusedKey_; }

  private:
    void report(std::string& messages, std::optional<std::size_t> position,
                std::string_view what) const;
    void skip(std::optional<std::size_t> position, std::string_view why, std::string& out,
              std::string& messages);

    Calculator calculator_;
    TapeFollower tape_;
    Format format_;
    bool numberedLines_;
    std::size_t lineNumber_ = 0;
    bool skippedLine_ = false;
    bool refusedKey_ = false;
};

}  // namespace tolmark::cli
