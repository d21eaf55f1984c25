// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "conversions.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

// Whether <charconv> has the floating-point forms; libc++ 14 has only the integer ones.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define TOLMARK_FLOAT_CHARCONV 1
#else
#define TOLMARK_FLOAT_CHARCONV 0
#endif

namespace tolmark {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isSkipped(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Finds `word` in `text` from `from` on; npos when absent.
std::size_t find(std::string_view text, std::string_view word, std::size_t from, bool ignoreCase) {
    if (!ignoreCase) return text.find(word, from);
    if (word.empty()) return from <= text.size() ? from : std::string_view::npos;
    // A letter matches its two cases, and both have it with bit 0x20 set: that one test
    // passes over the characters that cannot start the word.
    const char first = lower(word[0]);
    const bool letter = first >= 'a' && first <= 'z';
    if (from + word.size() > text.size()) return std::string_view::npos;
    const char* const begin = text.data();
    const char* const last = begin + (text.size() - word.size());
    for (const char* p = begin + from; p <= last; ++p) {
        if (letter ? (*p | 0x20) != first : lower(*p) != first) continue;
        std::size_t j = 1;
        while (j < word.size() && lower(p[j]) == lower(word[j])) ++j;
        if (j == word.size()) return static_cast<std::size_t>(p - begin);
    }
    return std::string_view::npos;
}

std::vector<std::string> split(std::string_view text, std::string_view separator, bool ignoreCase) {
    std::vector<std::string> result;
    if (text.empty()) return result;
    if (separator.empty()) {
        result.emplace_back(text);
        return result;
    }
    std::size_t start = 0;
    for (;;) {
        std::size_t at = find(text, separator, start, ignoreCase);
        if (at == std::string_view::npos) break;
        result.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    result.emplace_back(text.substr(start));
    return result;
}

// A decimal number rounded to `decimals` places, halves away from zero, from the shortest
// decimal form of the double: sign, whole digits, fraction digits.
struct RoundedDecimal {
    bool negative = false;
    std::string whole;
    std::string fraction;
    bool isZero() const {
        return whole.find_first_not_of('0') == std::string::npos &&
               fraction.find_first_not_of('0') == std::string::npos;
    }
};

RoundedDecimal roundDecimal(double value, int decimals) {
    RoundedDecimal r;
    r.negative = std::signbit(value);
    double magnitude = std::fabs(value);
    // The shortest digits that read back to the same double, placed by their exponent:
    // 1e300 is a 1 and 300 zeros, 0.125 is "0" and "125".
    char buffer[64];
#if TOLMARK_FLOAT_CHARCONV
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
    if (ec != std::errc()) end = nullptr;
#else
    char* end = portable::shortestScientific(buffer, buffer + sizeof buffer, magnitude);
#endif
    const std::string_view text =
        end ? std::string_view(buffer, static_cast<std::size_t>(end - buffer))
            : std::string_view("0e+00");
    const std::size_t e = text.find('e');
    int exponent = 0;
    for (char c : text.substr(e + 2)) exponent = exponent * 10 + (c - '0');
    if (text[e + 1] == '-') exponent = -exponent;
    // The whole digits followed by the fraction digits; the first `wholeDigits` are whole.
    // At most 309 whole digits (1e308), or 324 zeros and 17 digits (5e-324), and a carry.
    char digits[400];
    std::size_t size = 0;
    std::size_t wholeDigits = 1;
    if (exponent >= 0) {
        wholeDigits = static_cast<std::size_t>(exponent) + 1;
    } else {
        size = static_cast<std::size_t>(-exponent);
        std::fill_n(digits + 1, size, '0');
    }
    for (char c : text.substr(0, e))
        if (c != '.') digits[1 + size++] = c;
    const std::size_t kept = wholeDigits + static_cast<std::size_t>(decimals);
    const bool roundUp = size > kept && digits[1 + kept] >= '5';
    if (size < kept) std::fill(digits + 1 + size, digits + 1 + kept, '0');
    size = kept;
    // digits[0] is reserved for a carry out of the first digit.
    char* begin = digits + 1;
    if (roundUp) {
        std::size_t i = size;
        while (i > 0 && begin[i - 1] == '9') begin[--i] = '0';
        if (i == 0) {
            *--begin = '1';
            ++size;
        } else {
            ++begin[i - 1];
        }
    }
    const std::size_t whole = size - static_cast<std::size_t>(decimals);
    r.whole.assign(begin, whole);
    r.fraction.assign(begin + whole, static_cast<std::size_t>(decimals));
    if (r.whole.empty()) r.whole = "0";
    return r;
}

}  // namespace

namespace {

// The common case of numericPrefix, a whole number of up to 15 digits with nothing after it
// that could continue it ("16 Sickles"), read without collecting its characters; nullopt
// for anything else.
std::optional<double> wholeNumberPrefix(std::string_view text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p != end && isSkipped(*p)) ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    const char* const first = p;
    const char* const last = end - first > 15 ? first + 15 : end;
    std::int64_t whole = 0;
    while (p != last && isDigit(*p)) whole = whole * 10 + (*p++ - '0');
    if (p == first) return std::nullopt;
    while (p != end && isSkipped(*p)) ++p;
    if (p != end) {
        const char c = *p;
        if (isDigit(c) || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-')
            return std::nullopt;
    }
    const double value = static_cast<double>(whole);
    return negative ? -value : value;
}

// numericPrefix for everything but a plain whole number; kept out of line, so that the
// common case does not pay for this function's std::string and its stack frame.
[[gnu::noinline]] double numberPrefixRead(std::string_view text) {
    // Collect the characters that form the number, dropping skipped blanks.
    std::string number;
    std::size_t i = 0;
    auto next = [&]() -> int {
        while (i < text.size() && isSkipped(text[i])) ++i;
        return i < text.size() ? static_cast<unsigned char>(text[i]) : -1;
    };
    bool negative = false;
    int c = next();
    if (c == '+' || c == '-') {
        negative = c == '-';
        ++i;
        c = next();
    }
    bool seenPoint = false;
    bool seenDigit = false;
    for (;; c = next()) {
        if (c >= 0 && isDigit(static_cast<char>(c))) {
            seenDigit = true;
            number.push_back(static_cast<char>(c));
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
            number.push_back('.');
        } else {
            break;
        }
        ++i;
    }
    if (!seenDigit) return 0.0;
    // An exponent counts only when at least one digit follows it.
    if (c == 'e' || c == 'E') {
        std::size_t save = i;
        std::string exponent = "e";
        ++i;
        int d = next();
        if (d == '+' || d == '-') {
            exponent.push_back(static_cast<char>(d));
            ++i;
            d = next();
        }
        bool expDigit = false;
        while (d >= 0 && isDigit(static_cast<char>(d))) {
            expDigit = true;
            exponent.push_back(static_cast<char>(d));
            ++i;
            d = next();
        }
        if (expDigit) {
            number += exponent;
        } else {
            i = save;
        }
    }
    double value = 0.0;
#if TOLMARK_FLOAT_CHARCONV
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)ptr;
#else
    const std::errc ec = portable::readDouble(number, value);
#endif
    if (ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: tell the two apart by the decimal exponent.
        std::size_t e = number.find('e');
        std::string mantissa = number.substr(0, e);
        long long exp10 = 0;
        if (e != std::string::npos) {
            // Exponent digits may be many; clamp while reading.
            const char* p = number.c_str() + e + 1;
            bool expNegative = *p == '-';
            if (*p == '+' || *p == '-') ++p;
            for (; *p; ++p) exp10 = std::min<long long>(exp10 * 10 + (*p - '0'), 1'000'000'000LL);
            if (expNegative) exp10 = -exp10;
        }
        std::size_t point = mantissa.find('.');
        std::string wholePart = mantissa.substr(0, point);
        std::size_t firstNonZero = wholePart.find_first_not_of('0');
        long long magnitude;
        if (firstNonZero != std::string::npos) {
            magnitude = static_cast<long long>(wholePart.size() - firstNonZero);
        } else {
            std::string frac = point == std::string::npos ? "" : mantissa.substr(point + 1);
            std::size_t nz = frac.find_first_not_of('0');
            magnitude = nz == std::string::npos ? -1'000'000'000LL : -static_cast<long long>(nz);
        }
        value = magnitude + exp10 > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -value : value;
}

}  // namespace

double numericPrefix(std::string_view text) {
    if (auto value = wholeNumberPrefix(text)) return *value;
    return numberPrefixRead(text);
}

std::string numberText(double value) {
    if (value == 0.0) return "0";
    // Whole numbers below 10^15 are written as they are: their 15 significant digits are all
    // there is.
    if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
        char buffer[24];
        auto [end, ec] =
            std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(value));
        return std::string(buffer, end);
    }
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    char buffer[64];
#if TOLMARK_FLOAT_CHARCONV
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    std::string text(buffer, ec == std::errc() ? end : buffer);
#else
    char* end = portable::general(buffer, buffer + sizeof buffer, value, 15);
    std::string text(buffer, end ? end : buffer);
#endif
    std::size_t e = text.find('e');
    if (e != std::string::npos) {
        // "1e+15" -> "1E+15"; the exponent keeps at least two digits.
        std::string mantissa = text.substr(0, e);
        char expSign = text[e + 1];
        std::string digits = text.substr(e + 2);
        if (digits.size() < 2) digits.insert(digits.begin(), '0');
        text = mantissa + "E" + expSign + digits;
    }
    return text;
}

std::string decimalText(std::int32_t value) {
    std::string text;
    assignDecimalText(text, value);
    return text;
}

void assignDecimalText(std::string& text, std::int32_t value) {
    char buffer[12];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.assign(buffer, end);
}

std::optional<std::int32_t> roundToInt32(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    double whole = std::floor(value);
    double fraction = value - whole;
    double rounded;
    if (fraction > 0.5) {
        rounded = whole + 1;
    } else if (fraction < 0.5) {
        rounded = whole;
    } else {
        rounded = std::fmod(whole, 2.0) == 0.0 ? whole : whole + 1;
    }
    if (rounded < -2147483648.0 || rounded > 2147483647.0) return std::nullopt;
    return static_cast<std::int32_t>(rounded);
}

Division integerDivision(std::int32_t dividend, std::int32_t divisor) {
    std::int32_t q = dividend / divisor;
    return {q, static_cast<std::int32_t>(dividend - q * divisor)};
}

std::size_t numberLength(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    bool digit = false, point = false;
    for (; i < text.size(); ++i) {
        if (isDigit(text[i])) {
            digit = true;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digit) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t e = i + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
        if (e < text.size() && isDigit(text[e])) {
            while (e < text.size() && isDigit(text[e])) ++e;
            i = e;
        }
    }
    return i;
}

bool isNumeric(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b])) ++b;
    while (e > b && isBlank(text[e - 1])) --e;
    const std::string_view number = text.substr(b, e - b);
    const std::size_t length = numberLength(number);
    return length > 0 && length == number.size();
}

bool containsIgnoringCase(std::string_view text, std::string_view word) {
    return find(text, word, 0, true) != std::string_view::npos;
}

std::vector<std::string> pieces(std::string_view text, std::string_view separator) {
    return split(text, separator, false);
}

std::vector<std::string> piecesIgnoringCase(std::string_view text, std::string_view separator) {
    return split(text, separator, true);
}

std::vector<std::string> filterPieces(const std::vector<std::string>& list, std::string_view word) {
    std::vector<std::string> kept;
    for (const auto& piece : list) {
        if (containsIgnoringCase(piece, word)) kept.push_back(piece);
    }
    return kept;
}

std::string joinPieces(const std::vector<std::string>& list, std::string_view separator) {
    std::string result;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) result += separator;
        result += list[i];
    }
    return result;
}

std::string firstCharacter(std::string_view text) {
    return std::string(text.substr(0, 1));
}

namespace {

// "$" and the whole digits grouped by threes, then the fraction digits after a point.
std::string dollarText(bool negative, std::string_view whole, std::string_view fraction) {
    const std::size_t n = whole.size();
    std::string text;
    text.reserve(n + n / 3 + fraction.size() + 3);
    if (negative) text.push_back('-');
    text.push_back('$');
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) text.push_back(',');
        text.push_back(whole[i]);
    }
    text.push_back('.');
    text.append(fraction);
    return text;
}

}  // namespace

std::string dollarFormat(double value) {
    // Below 10^9 the double and its shortest decimal form lie within 10^-5 cent of each
    // other, so away from a half cent both round to the same cents, which are then counted
    // directly instead of from the digits.
    const double magnitude = std::fabs(value);
    if (magnitude < 1e9) {
        const double hundredths = magnitude * 100;
        const double below = std::floor(hundredths);
        const double fraction = hundredths - below;
        if (std::fabs(fraction - 0.5) > 1e-3) {
            const auto cents = static_cast<std::uint64_t>(below) + (fraction > 0.5 ? 1 : 0);
            char whole[16];
            auto [end, ec] = std::to_chars(whole, whole + sizeof whole, cents / 100);
            const char digits[2] = {static_cast<char>('0' + cents % 100 / 10),
                                    static_cast<char>('0' + cents % 10)};
            return dollarText(std::signbit(value) && cents != 0,
                              std::string_view(whole, static_cast<std::size_t>(end - whole)),
                              std::string_view(digits, 2));
        }
    }
    RoundedDecimal r = roundDecimal(value, 2);
    return dollarText(r.negative && !r.isZero(), r.whole, r.fraction);
}

std::string twoDecimalText(double value) {
    RoundedDecimal r = roundDecimal(value, 2);
    return (value < 0 ? "-" : "") + r.whole + "." + r.fraction;
}

namespace portable {
namespace {

// The C library reads and writes numbers with the decimal point of the C locale's
// LC_NUMERIC; these texts always use ".".
std::string_view localePoint() {
    const char* point = std::localeconv()->decimal_point;
    return point && *point ? std::string_view(point) : std::string_view(".");
}

// printf into [first, last) with the locale's point made "."; nullptr when it does not fit.
char* printNumber(char* first, char* last, const char* format, int precision, double value) {
    char text[512];
    const int n = std::snprintf(text, sizeof text, format, precision, value);
    if (n < 0 || static_cast<std::size_t>(n) >= sizeof text) return nullptr;
    std::string_view printed(text, static_cast<std::size_t>(n));
    const std::string_view point = localePoint();
    char* out = first;
    for (std::size_t i = 0; i < printed.size();) {
        if (out == last) return nullptr;
        if (point != "." && printed.substr(i, point.size()) == point) {
            *out++ = '.';
            i += point.size();
        } else {
            *out++ = printed[i++];
        }
    }
    return out;
}

// strtod of a text written with ".".
double readWithPoint(std::string_view text) {
    std::string copy;
    const std::string_view point = localePoint();
    for (char c : text) {
        if (c == '.')
            copy.append(point);
        else
            copy.push_back(c);
    }
    return std::strtod(copy.c_str(), nullptr);
}

bool readsBackAs(std::string_view text, double value) {
    return readWithPoint(text) == value;
}

// The next larger decimal of the same number of digits: "1.99e+05" -> "2.00e+05",
// "9.9e+05" -> "1.0e+06"; the mantissa is written in place, the exponent anew.
std::string nextUp(std::string_view text) {
    const std::size_t e = text.find('e');
    std::string mantissa(text.substr(0, e));
    int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    std::size_t i = mantissa.size();
    while (i > 0) {
        --i;
        if (mantissa[i] == '.') continue;
        if (mantissa[i] != '9') {
            ++mantissa[i];
            break;
        }
        mantissa[i] = '0';
        if (i == 0 || (i == 1 && mantissa[0] == '-')) {
            mantissa[i] = '1';  // 9.99 -> 1.00 and one more in the exponent
            ++exponent;
            break;
        }
    }
    char exponentText[16];
    std::snprintf(exponentText, sizeof exponentText, "e%c%02d", exponent < 0 ? '-' : '+',
                  exponent < 0 ? -exponent : exponent);
    return mantissa + exponentText;
}

char* copyText(char* first, char* last, std::string_view text) {
    if (static_cast<std::size_t>(last - first) < text.size()) return nullptr;
    return std::copy(text.begin(), text.end(), first);
}

}  // namespace

char* shortestScientific(char* first, char* last, double value) {
    if (std::isnan(value)) return copyText(first, last, std::signbit(value) ? "-nan" : "nan");
    if (std::isinf(value)) return copyText(first, last, value < 0 ? "-inf" : "inf");
    if (value == 0) return copyText(first, last, std::signbit(value) ? "-0e+00" : "0e+00");
    // The correctly rounded text of each length in turn, the first that reads back. Where
    // the double lies at a power of two, the interval that reads back to it is narrower
    // below than above, and the next larger decimal of that length may read back where the
    // nearest does not.
    for (int precision = 0; precision <= 17; ++precision) {
        char text[64];
        char* end = printNumber(text, text + sizeof text, "%.*e", precision, value);
        if (!end) return nullptr;
        const std::string_view nearest(text, static_cast<std::size_t>(end - text));
        if (readsBackAs(nearest, value)) return copyText(first, last, nearest);
        const std::string up = nextUp(nearest);
        if (readsBackAs(up, value)) return copyText(first, last, up);
    }
    return nullptr;  // not reached: 17 digits always read back
}

char* general(char* first, char* last, double value, int precision) {
    if (std::isnan(value)) return copyText(first, last, std::signbit(value) ? "-nan" : "nan");
    if (std::isinf(value)) return copyText(first, last, value < 0 ? "-inf" : "inf");
    return printNumber(first, last, "%.*g", precision, value);
}

std::errc readDouble(std::string_view text, double& value) {
    const double read = readWithPoint(text);
    const std::string_view mantissa = text.substr(0, text.find_first_of("eE"));
    const bool nonZero = mantissa.find_first_of("123456789") != std::string_view::npos;
    // Too large, or so small that nothing of it is left; a subnormal result is a value.
    if (std::isinf(read) || (read == 0 && nonZero)) return std::errc::result_out_of_range;
    value = read;
    return std::errc();
}

}  // namespace portable

}  // namespace tolmark
