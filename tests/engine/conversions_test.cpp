// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "conversions.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace tolmark {
namespace {

// Blanks, tabs and line breaks are skipped even between digits, so "1 2" reads as 12. Reading
// stops at the first character that cannot continue the number: "7-3" gives 7 and "1.5.2" gives
// 1.5. An exponent without digits is dropped, so "2e" is 2. Text without a number gives 0, which
// the caller cannot tell from a written zero.
TEST(NumericPrefix, ReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"5  Galleons", 5}, {" -13 Sickles", -13},
        {"05", 5},          {"1 2", 12},
        {"1E+15", 1e15},    {"", 0},
        {"-", 0},           {"Knuts", 0},
        {"  -7x", -7},      {"7-3", 7},
        {"1.5.2", 1.5},     {"+", 0},
        {"2e", 2},          {"3e+", 3},
        {"1e-2", 0.01},     {"\t4\n2", 42},
        {".5", 0.5},        {"1e-400", 0},
        {"7 ", 7},          {"+8", 8},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(numericPrefix(c.text), c.value) << c.text;
    // Too large a number becomes infinity with its sign, not 0 or the largest double. roundToInt32
    // turns an infinity into no value, so the overflow is still noticed further on.
    EXPECT_EQ(numericPrefix("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(numericPrefix("-1e400"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(numericPrefix(std::string(10000, '9')), std::numeric_limits<double>::infinity());
    // A number too small for a double quietly becomes zero.
    EXPECT_EQ(numericPrefix("0." + std::string(500, '0') + "1"), 0.0);
}

// At most 15 significant digits are written, so the 16 digits of 1234567890123456 are rounded to
// 1.23456789012346E+15. The switch to an exponent comes at 1e15: 999999999999999 is still written
// out. Negative zero loses its sign.
TEST(NumberText, FifteenDigitsAndExponentFromTenToTheFifteen) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {12, "12"},
        {-5, "-5"},
        {0, "0"},
        {-0.0, "0"},
        {999999999999999, "999999999999999"},
        {1e15, "1E+15"},
        {1234567890123456, "1.23456789012346E+15"},
        {-2147483648.0, "-2147483648"},
        {1e100, "1E+100"},
    };
    for (const auto& c : cases) EXPECT_EQ(numberText(c.value), c.text) << c.value;
}

// Ties go to the even neighbour, so 739.5 and 740.5 both give 740. The range counts after
// rounding: 2147483647.4 still fits, 2147483648 does not. Infinity and NaN give no value either,
// so callers must check the result before using it.
TEST(RoundToInt32, HalfToEvenAndOverflow) {
    struct Case {
        double value;
        std::optional<std::int32_t> result;
    } cases[] = {
        {739.5, 740},
        {740.5, 740},
        {2.5, 2},
        {-0.5, 0},
        {-1.5, -2},
        {2147483647.4, 2147483647},
        {-2147483648.0, -2147483647 - 1},
        {2147483648.0, std::nullopt},
        {-2147483649.0, std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {std::nan(""), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(roundToInt32(c.value), c.result) << c.value;
}

// The remainder takes the sign of the dividend, and quotient * divisor + remainder gives the
// dividend back: -3 * -2 + 1 = 7. Splitting a negative total into coins relies on this. -2376 /
// 493 leaves -404, which divides on into -13 sickles and -27 knuts; rounding down instead would
// mix signs.
TEST(IntegerDivision, TruncatesTowardZero) {
    EXPECT_EQ(integerDivision(7, 2).quotient, 3);
    EXPECT_EQ(integerDivision(7, 2).remainder, 1);
    EXPECT_EQ(integerDivision(-7, 2).quotient, -3);
    EXPECT_EQ(integerDivision(-7, 2).remainder, -1);
    EXPECT_EQ(integerDivision(7, -2).quotient, -3);
    EXPECT_EQ(integerDivision(7, -2).remainder, 1);
    EXPECT_EQ(integerDivision(-2376, 493).quotient, -4);
    EXPECT_EQ(integerDivision(-2376, 493).remainder, -404);
}

// This is stricter than numericPrefix, which reads "5 5" as 55 and "1e" as 1. Here the whole text
// must be one complete number, with blanks allowed around it but not inside it.
TEST(IsNumeric, OneNumberBetweenBlanks) {
    for (const char* yes : {"12", "-12", "05", "5 ", " 7", "-0", "1E+15", "1.5", "+3", "2e5"})
        EXPECT_TRUE(isNumeric(yes)) << yes;
    for (const char* no :
         {"", "-", "5 galleon", "0 Galleons, 0 Sickles, 0 Knuts", "5 5", ".", "1e", "1.2.3", "- 5"})
        EXPECT_FALSE(isNumeric(no)) << no;
}

TEST(Pieces, ExactAndIgnoringCase) {
    using V = std::vector<std::string>;
    // Blanks around a separator stay in the pieces.
    EXPECT_EQ(pieces("5 Galleons, 3 Sickles, 2 Knuts", ","),
              (V{"5 Galleons", " 3 Sickles", " 2 Knuts"}));
    EXPECT_EQ(pieces("a,,b", ","), (V{"a", "", "b"}));
    // An empty text has no pieces at all, not one empty piece, so code must not take the first
    // piece without a check.
    EXPECT_EQ(pieces("", ","), V{});
    EXPECT_EQ(pieces("abc", ","), V{"abc"});
    // A separator at the end leaves an empty last piece, and the blank before the coin word stays
    // with the number.
    EXPECT_EQ(piecesIgnoringCase("5 galleon", "galleon"), (V{"5 ", ""}));
    EXPECT_EQ(piecesIgnoringCase("GALLEON", "galleon"), (V{"", ""}));
    // The filter ignores case, returns the whole piece and not just the part that matched.
    EXPECT_EQ(filterPieces(V{"5 Galleons", " 3 Sickles"}, "sickles"), V{" 3 Sickles"});
    EXPECT_EQ(joinPieces(V{"a", "b", "c"}, ", "), "a, b, c");
    // An empty text gives an empty result, so a test for a leading minus needs no length check
    // first.
    EXPECT_EQ(firstCharacter(""), "");
    EXPECT_EQ(firstCharacter("-5"), "-");
}

// Rounding can carry into a new group: 999.995 becomes $1,000.00. The minus sign depends on the
// rounded amount, so -0.004 shows "$0.00" while -0.005 shows "-$0.01". The double for 1.005 lies
// slightly below it, and rounding its exact binary value would give $1.00.
TEST(DollarFormat, GroupsAndTwoDecimals) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {36.65, "$36.65"},
        {0, "$0.00"},
        {1234567.891, "$1,234,567.89"},
        {1234567890, "$1,234,567,890.00"},
        {-36.65, "-$36.65"},
        {0.004, "$0.00"},
        {-0.004, "$0.00"},
        {1000, "$1,000.00"},
        {0.5, "$0.50"},
        {999.995, "$1,000.00"},
        {100, "$100.00"},
        // Half cents as written round away from zero, also where the double lies just below.
        {1.005, "$1.01"},
        {2.675, "$2.68"},
        {12.345, "$12.35"},
        {-0.005, "-$0.01"},
        {0.0049, "$0.00"},
        {0.285, "$0.29"},
        {37.94, "$37.94"},
        {999999999.995, "$1,000,000,000.00"},
        {1000000000.125, "$1,000,000,000.13"},
        {-1e15, "-$1,000,000,000,000,000.00"},
    };
    for (const auto& c : cases) EXPECT_EQ(dollarFormat(c.value), c.text) << c.value;
}

// Halves round as in dollarFormat, but there is no dollar sign and no grouping, and a negative
// value keeps its minus sign even when it rounds to zero: -0.001 gives "-0.00". 0.125 is an exact
// tie in binary; rounding it to even would give 0.12.
TEST(TwoDecimalText, HalvesAwayFromZero) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {7.33, "7.33"},  {7.334, "7.33"},   {8.5, "8.50"},     {9.999, "10.00"},
        {-2, "-2.00"},   {0.001, "0.00"},   {-0.001, "-0.00"}, {1.005, "1.01"},
        {0.125, "0.13"}, {-0.125, "-0.13"}, {0, "0.00"},       {1e20, "100000000000000000000.00"},
    };
    for (const auto& c : cases) EXPECT_EQ(twoDecimalText(c.value), c.text) << c.value;
    // The double nearest 1e300 is not exactly that power of ten. The text shows the short decimal
    // form filled up with zeros, not the exact binary value.
    EXPECT_EQ(twoDecimalText(1e300), "1" + std::string(300, '0') + ".00");
    EXPECT_EQ(twoDecimalText(-1e-300), "-0.00");
}

TEST(Conversions, IgnoreTheLocale) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    // The pointer from setlocale may be overwritten by the next call, so the name is copied before
    // the locale changes.
    std::string saved = old ? old : "C";
    // Both locales write a decimal comma. On a machine with neither installed the checks are
    // skipped and the test passes.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8")) {
        EXPECT_DOUBLE_EQ(numericPrefix("1.5"), 1.5);
        EXPECT_EQ(numberText(1.5), "1.5");
        EXPECT_EQ(dollarFormat(1234.5), "$1,234.50");
        EXPECT_EQ(twoDecimalText(8.5), "8.50");
    }
    // The locale belongs to the whole process, so it must be put back for the tests that run after
    // this one.
    std::setlocale(LC_ALL, saved.c_str());
}

// The replacement of the floating-point <charconv> forms, used where the standard library
// lacks them (the WebAssembly build).
std::string shortest(double value) {
    char buffer[64];
    char* end = portable::shortestScientific(buffer, buffer + sizeof buffer, value);
    // The writer returns the end of the text and adds no terminator, or returns null if the text
    // does not fit. The string is therefore built from two pointers, and null has to be handled
    // first.
    return end ? std::string(buffer, end) : std::string("(none)");
}
std::string general15(double value) {
    char buffer[64];
    char* end = portable::general(buffer, buffer + sizeof buffer, value, 15);
    return end ? std::string(buffer, end) : std::string("(none)");
}

TEST(PortableFloatText, WritesAndReadsWhatTheConversionsNeed) {
    struct Case {
        double value;
        const char* shortest;
        const char* general;
    } cases[] = {
        {0.1, "1e-01", "0.1"},
        {0.0, "0e+00", "0"},
        {36.65, "3.665e+01", "36.65"},
        {1.005, "1.005e+00", "1.005"},
        {5e-324, "5e-324", "4.94065645841247e-324"},
        {1e300, "1e+300", "1e+300"},
        {1234567890123456.0, "1.234567890123456e+15", "1.23456789012346e+15"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308", "1.79769313486232e+308"},
        {9007199254740993.0, "9.007199254740992e+15", "9.00719925474099e+15"},
        // Powers of two, where the nearest decimal of a length may not read back but the
        // next larger one does.
        {std::ldexp(1.0, -1074 + 52), "2.2250738585072014e-308", "2.2250738585072e-308"},
        {std::ldexp(1.0, 1023), "8.98846567431158e+307", "8.98846567431158e+307"},
    };
    // The two forms can differ widely for the same double: the smallest one is "5e-324" at its
    // shortest but 4.94065645841247e-324 with 15 digits. 9007199254740993 has no double of its own
    // and becomes the even neighbour ending in 992.
    for (const auto& c : cases) {
        EXPECT_EQ(shortest(c.value), c.shortest) << c.shortest;
        EXPECT_EQ(general15(c.value), c.general) << c.general;
    }
    char tiny[4];
    // "3.665e+01" needs nine characters, so a buffer of four must give null and not a shortened
    // text.
    EXPECT_EQ(portable::shortestScientific(tiny, tiny + sizeof tiny, 36.65), nullptr);

    struct Read {
        const char* text;
        double value;
        bool outOfRange;
    } reads[] = {
        {"1.5", 1.5, false},   {"0.001", 0.001, false}, {"1e400", 0, true},
        {"1e-400", 0, true},   {"0e-400", 0, false},    {"4.9e-324", 5e-324, false},
        {"000.000", 0, false}, {"12", 12, false},
    };
    for (const auto& r : reads) {
        // -1 is not among the expected values, so a call that reports success without storing a
        // number is caught.
        double value = -1;
        const std::errc ec = portable::readDouble(r.text, value);
        // Too small counts as out of range just as too large does, but "0e-400" is a true zero and
        // is accepted.
        EXPECT_EQ(ec == std::errc::result_out_of_range, r.outOfRange) << r.text;
        if (!r.outOfRange) {
            EXPECT_EQ(value, r.value) << r.text;
        }
    }

    // The C library's own decimal point is not these texts'.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8")) {
        EXPECT_EQ(shortest(36.65), "3.665e+01");
        EXPECT_EQ(general15(0.5), "0.5");
        double value = 0;
        EXPECT_EQ(portable::readDouble("8.5", value), std::errc());
        EXPECT_EQ(value, 8.5);
    }
    std::setlocale(LC_ALL, saved.c_str());
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
// Both paths, where both exist, give the same texts for the doubles a calculation makes
// and for doubles of any bit pattern.
TEST(PortableFloatText, MatchesTheStandardLibrary) {
#if defined(__MINGW32__)
    // The portable form trusts the C library's strtod to tell whether a text reads back;
    // MinGW's reads some numbers near 1e-230 one unit off (3.839223843572815e-239 as
    // 3.8392238435728152e-239). It is used only where the standard library lacks
    // floating-point to_chars, which MinGW's has.
    GTEST_SKIP() << "MinGW's strtod misreads some very small numbers";
#endif
    // The fixed seed repeats the same bit patterns in each run. The distributions below may still
    // draw other numbers with another standard library.
    std::mt19937_64 random(20261225);
    std::vector<double> values;
    for (int i = 0; i < 6000; ++i) {
        const std::uint64_t bits = random();
        const double value = std::bit_cast<double>(bits);
        // Random bits can also form an infinity or a NaN, which have no decimal text to compare.
        if (std::isfinite(value)) values.push_back(std::fabs(value));
    }
    std::uniform_int_distribution<std::int32_t> knuts(-2147483647, 2147483647);
    std::uniform_int_distribution<int> cents(1, 100000);
    for (int i = 0; i < 6000; ++i) {
        const double rate = cents(random) / 100.0;
        // These are dollar values as a calculation makes them: a 32-bit knuts total over 493,
        // times a rate from 0.01 to 1000.00.
        values.push_back(std::fabs(knuts(random) / 493.0 * rate));
        values.push_back(knuts(random) / 29.0);
    }
    // This covers each power of two a double can hold, from the smallest subnormal to 2^1023.
    for (int e = -1074; e <= 1023; ++e) values.push_back(std::ldexp(1.0, e));
    int mismatches = 0;
    for (double value : values) {
        char scientific[64];
        // Without a precision to_chars writes the shortest text that reads back to the same
        // double; with 15 below it rounds to that many digits.
        auto [s, sec] = std::to_chars(scientific, scientific + sizeof scientific, value,
                                      std::chars_format::scientific);
        ASSERT_EQ(sec, std::errc());
        const std::string standardShortest(scientific, s);
        char generalText[64];
        auto [g, gec] = std::to_chars(generalText, generalText + sizeof generalText, value,
                                      std::chars_format::general, 15);
        ASSERT_EQ(gec, std::errc());
        const std::string standardGeneral(generalText, g);
        if (shortest(value) != standardShortest || general15(value) != standardGeneral) {
            // Only the first ten differences are printed, so a general fault does not flood the
            // log. The count goes on for the check at the end.
            if (++mismatches <= 10)
                ADD_FAILURE() << standardShortest << " " << shortest(value) << " "
                              << standardGeneral << " " << general15(value);
        }
        double standardRead = 0, portableRead = 0;
        std::from_chars(standardShortest.data(), standardShortest.data() + standardShortest.size(),
                        standardRead);
        ASSERT_EQ(portable::readDouble(standardShortest, portableRead), std::errc());
        // Exact equality is right here: both readers must choose the nearest double for the same
        // text.
        EXPECT_EQ(portableRead, standardRead) << standardShortest;
    }
    EXPECT_EQ(mismatches, 0);
}
#endif

}  // namespace
}  // namespace tolmark
