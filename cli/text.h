// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The user's text in messages: characters read from UTF-8, places counted in characters,
// and keys quoted so that what the terminal would not show as a character is seen as its
// bytes or its code point.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tolmark::cli {

// One character of UTF-8 text: a well-formed sequence (no overlong form, no surrogate,
// nothing past U+10FFFF), or one byte of anything else.
struct Character {
    std::size_t length = 1;  // in bytes
    char32_t code = 0;       // the code point; the byte itself when not well formed
    bool wellFormed = false;
};

// The character that starts at `at` (which must be inside the text).
Character characterAt(std::string_view text, std::size_t at);

// How a message shows a character: as it is, as its bytes (\xNN: controls, C0 and C1, DEL,
// bytes outside a well-formed sequence), or as its code point (\u{202E}) where a terminal
// would not show it as a character of its own: format characters, which would hide or
// reorder the text around them, blanks other than the space, line and paragraph
// separators, combining marks, which would join the quote, default-ignorable, private-use
// and unassigned code points (the table comes from the Unicode Character Database).
enum class Shown { AsIs, Bytes, CodePoint };
Shown shownAs(const Character& character);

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

// The text in double quotes, each character shown as shownAs says (and each " and \ as
// \xNN); a longer text is cut after kQuotedCharacters characters and its length given.
std::string quoted(std::string_view text);

}  // namespace tolmark::cli
