// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The tape as a file: plain text exactly as the calculator holds it, or CSV with one row per
// tape line. Both are UTF-8; the tape itself is ASCII.
#pragma once

#include <string>
#include <string_view>

namespace tolmark {

enum class TapeFormat { Text, Csv };

// The tape's own text, CR LF line ends and TABs included, so that its columns line up in any
// editor with tab stops of 8.
std::string tapeAsText(std::string_view tape);

// A header row "operator,galleons,sickles,knuts", then one row per tape line. Operand and
// result lines give their operator ("" for an unmarked operand, "=" for a result) and their
// three coin figures; every other line (header, dashes, division by zero, the parenthesis
// markers) is one field holding its text. Rows end with CR LF; a field is quoted when it
// holds a comma, a double quote, a TAB or a line break, with its quotes doubled.
std::string tapeAsCsv(std::string_view tape);

std::string renderTape(std::string_view tape, TapeFormat format);

// The tape with each CR LF line end as a single LF, as a text widget or a terminal shows it.
std::string tapeWithLineFeeds(std::string_view tape);
// Where a place in the tape's own text falls in tapeWithLineFeeds's form.
std::size_t lineFeedPosition(std::string_view tape, std::size_t position);

}  // namespace tolmark
