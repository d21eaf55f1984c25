// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// Text <-> number conversions shared by every operation. All are pure and locale-free:
// "." is the decimal point whatever the C or Qt locale says.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tolmark {

// The value of a text read as a number: blanks, tabs and line feeds are skipped wherever they
// stand, then an optional sign, digits with at most one ".", and an optional exponent. Reading
// stops at the first character that does not fit; no digit at all gives 0. A number beyond the
// range of a double gives +/-infinity.
double numericPrefix(std::string_view text);

// How a double is written into a coin box: 15 significant digits, shortest form, exponent form
// ("1E+15") from 10^15 up. Zero, also negative zero, is "0".
std::string numberText(double value);

// Digits of a 32-bit integer with a leading "-" when negative.
std::string decimalText(std::int32_t value);
// The same assigned to `text`, reusing its capacity.
void assignDecimalText(std::string& text, std::int32_t value);

// Nearest 32-bit integer, an exact half to the even neighbour; nullopt when the value is
// outside the 32-bit range, infinite or not a number.
std::optional<std::int32_t> roundToInt32(double value);

struct Division {
    std::int32_t quotient;
    std::int32_t remainder;
};
// Truncating division; the remainder takes the sign of the dividend. Divisor must not be 0,
// and INT32_MIN / -1 is the caller's to refuse.
Division integerDivision(std::int32_t dividend, std::int32_t divisor);

// The length of the number at the start of the text: a sign, digits with at most one ".",
// and an exponent that has a digit; 0 when no digit starts it.
std::size_t numberLength(std::string_view text);

// Whether the text, apart from leading and trailing blanks, is one number.
bool isNumeric(std::string_view text);

bool containsIgnoringCase(std::string_view text, std::string_view word);

// The parts between the occurrences of the separator, empty parts included; an empty text
// has no pieces.
std::vector<std::string> pieces(std::string_view text, std::string_view separator);
std::vector<std::string> piecesIgnoringCase(std::string_view text, std::string_view separator);

// The pieces that contain the word, ignoring case.
std::vector<std::string> filterPieces(const std::vector<std::string>& list, std::string_view word);

std::string joinPieces(const std::vector<std::string>& list, std::string_view separator);

std::string firstCharacter(std::string_view text);

// "$##,###,##0.00": "$36.65", "-$36.65", "$1,234,567.89". A value that rounds to zero cents
// loses its "-".
std::string dollarFormat(double value);

// The "0.00" pattern: two decimals, halves away from zero, no grouping ("7.33", "-2.00",
// and "-0.00" for a small negative value).
// Rounding works on the shortest decimal form of the double, so "1.005" gives "1.01".
std::string twoDecimalText(double value);

// Floating-point text for standard libraries whose <charconv> has only the integer forms
// (libc++ 14, which the WebAssembly build uses). They give the same text as the standard
// forms; the conversions above use them only where those are missing, and the tests compare
// the two wherever both exist.
namespace portable {
// As std::to_chars(first, last, value, std::chars_format::scientific): the shortest digits
// that read back to the same double ("1.25e-01"). Returns the end of the text, or nullptr
// when the buffer (64 characters are always enough) is too small.
char* shortestScientific(char* first, char* last, double value);
// As std::to_chars(first, last, value, std::chars_format::general, precision).
char* general(char* first, char* last, double value, int precision);
// As std::from_chars for a text of digits with an optional "." and exponent, all of which
// is read: std::errc::result_out_of_range, leaving `value` alone, for a number too large or
// too small for a double.
std::errc readDouble(std::string_view text, double& value);
}  // namespace portable

}  // namespace tolmark
