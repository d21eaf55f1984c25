// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The user's text in messages: places counted in characters, and keys quoted so that what
// the terminal would not show as a character is seen as its bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tolmark::cli {

// The length of the character at `at`: a well-formed UTF-8 sequence, or one byte of
// anything else. `printable` tells whether a terminal shows it as a character: not a C0 or
// C1 control, not DEL, not a byte outside a well-formed sequence.
std::size_t characterAt(std::string_view text, std::size_t at, bool* printable = nullptr);

// The place of a byte as a user counts it: in characters, from 1.
std::size_t characterPosition(std::string_view line, std::size_t byte);

// The same for places met in order, each found from the one before.
class CharacterCounter {
  public:
    explicit CharacterCounter(std::string_view line) : line_(line) {}
    std::size_t position(std::size_t byte);

  private:
    std::string_view line_;
    std::size_t byte_ = 0;
    std::size_t position_ = 1;
};

// At most this many characters of a text are quoted.
inline constexpr std::size_t kQuotedCharacters = 64;

// The text in double quotes, each byte that is not printable (and each " and \) as \xNN;
// a longer text is cut after kQuotedCharacters characters and its length given.
std::string quoted(std::string_view text);

}  // namespace tolmark::cli
