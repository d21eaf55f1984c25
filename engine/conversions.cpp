#include "conversions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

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
    for (std::size_t i = from; i + word.size() <= text.size(); ++i) {
        std::size_t j = 0;
        while (j < word.size() && lower(text[i + j]) == lower(word[j])) ++j;
        if (j == word.size()) return i;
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
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
    std::string text = ec == std::errc() ? std::string(buffer, end) : std::string("0e+00");
    const std::size_t e = text.find('e');
    std::string digits = text.substr(0, e);
    std::erase(digits, '.');
    const int exponent = std::stoi(text.substr(e + 1));
    std::string whole, fraction;
    if (exponent >= 0) {
        const std::size_t wholeDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() < wholeDigits) digits.resize(wholeDigits, '0');
        whole = digits.substr(0, wholeDigits);
        fraction = digits.substr(wholeDigits);
    } else {
        whole = "0";
        fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    bool roundUp =
        fraction.size() > static_cast<std::size_t>(decimals) && fraction[decimals] >= '5';
    fraction.resize(decimals, '0');
    digits = whole + fraction;
    if (roundUp) {
        int i = static_cast<int>(digits.size()) - 1;
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i < 0) {
            digits.insert(digits.begin(), '1');
        } else {
            ++digits[i];
        }
    }
    r.whole = digits.substr(0, digits.size() - decimals);
    r.fraction = digits.substr(digits.size() - decimals);
    if (r.whole.empty()) r.whole = "0";
    return r;
}

}  // namespace

double numericPrefix(std::string_view text) {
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
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)ptr;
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

std::string numberText(double value) {
    if (value == 0.0) return "0";
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    char buffer[64];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    std::string text(buffer, ec == std::errc() ? end : buffer);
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
    return std::to_string(value);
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

bool isNumeric(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b])) ++b;
    while (e > b && isBlank(text[e - 1])) --e;
    std::size_t i = b;
    if (i < e && (text[i] == '+' || text[i] == '-')) ++i;
    bool digit = false, point = false;
    for (; i < e; ++i) {
        if (isDigit(text[i])) {
            digit = true;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digit) return false;
    if (i < e && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < e && (text[i] == '+' || text[i] == '-')) ++i;
        bool expDigit = false;
        while (i < e && isDigit(text[i])) {
            expDigit = true;
            ++i;
        }
        if (!expDigit) return false;
    }
    return i == e;
}

bool containsIgnoringCase(std::string_view text, std::string_view word) {
    return find(text, word, 0, true) != std::string_view::npos;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && find(a, b, 0, true) == 0;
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

std::string dollarFormat(double value) {
    RoundedDecimal r = roundDecimal(value, 2);
    std::string grouped;
    std::size_t n = r.whole.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) grouped.push_back(',');
        grouped.push_back(r.whole[i]);
    }
    std::string sign = r.negative && !r.isZero() ? "-" : "";
    return sign + "$" + grouped + "." + r.fraction;
}

std::string twoDecimalText(double value) {
    RoundedDecimal r = roundDecimal(value, 2);
    return (value < 0 ? "-" : "") + r.whole + "." + r.fraction;
}

}  // namespace tolmark
