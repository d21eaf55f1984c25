// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "exchange_rate.h"

#include <gtest/gtest.h>

#include <string>

namespace tolmark {
namespace {

struct RateCase {
    const char* name;
    std::string text;
    RateDecision decision;
    std::string shown;     // the two-decimal text asked about, when asked
    double confirmed = 0;  // what Yes stores, when asked
};

std::ostream& operator<<(std::ostream& out, const RateCase& c) {
    return out << c.name;
}

class RateDecisionTest : public ::testing::TestWithParam<RateCase> {};

TEST_P(RateDecisionTest, DecidesFromTheBoxText) {
    const RateCase& c = GetParam();
    const RateCheck check = checkExchangeRate(c.text, 7.33);
    ASSERT_EQ(check.decision, c.decision);
    if (c.decision == RateDecision::Ask) {
        EXPECT_EQ(check.enteredText, c.shown);
        EXPECT_EQ(check.question, "Set exhange rate to $" + c.shown);
        EXPECT_EQ(check.confirmedRate, c.confirmed);
    } else {
        EXPECT_EQ(check.question, "");
    }
}

const RateCase kRateCases[] = {
    // No number, or the number zero in any spelling.
    {"Empty", "", RateDecision::Invalid, "", 0},
    {"Letters", "abc", RateDecision::Invalid, "", 0},
    {"Zero", "0", RateDecision::Invalid, "", 0},
    {"NegativeZero", "-0", RateDecision::Invalid, "", 0},
    {"ZeroWithDecimals", "0.00", RateDecision::Invalid, "", 0},
    // Numbers that would store a rate of zero or no finite rate at all.
    {"BelowOneCent", "0.001", RateDecision::Invalid, "", 0},
    {"BelowMinusOneCent", "-0.004", RateDecision::Invalid, "", 0},
    {"BeyondDouble", "1e400", RateDecision::Invalid, "", 0},
    {"BeyondDoubleNegative", "-1e400", RateDecision::Invalid, "", 0},
    {"UnderflowsToZero", "1e-400", RateDecision::Invalid, "", 0},
    {"HundredThousandDigits", std::string(100000, '9'), RateDecision::Invalid, "", 0},
    // Digits of other scripts are not digits of a number: UTF-8 of Arabic-Indic eight, and
    // of a full-width eight.
    {"ArabicIndicDigit", "\xd9\xa8", RateDecision::Invalid, "", 0},
    {"FullWidthDigit", "\xef\xbc\x98", RateDecision::Invalid, "", 0},
    // The same rate to the cent closes without a question.
    {"SameRate", "7.33", RateDecision::Unchanged, "", 0},
    {"SameRateRoundedDown", "7.334", RateDecision::Unchanged, "", 0},
    {"SameRateRoundedUp", "7.325", RateDecision::Unchanged, "", 0},
    {"SameRateWithTrailingText", "7.33" + std::string(99996, 'x'), RateDecision::Unchanged, "", 0},
    // Anything else is asked, rounded to the cent.
    {"NewRate", "8.5", RateDecision::Ask, "8.50", 8.5},
    {"RoundsUpToTen", "9.999", RateDecision::Ask, "10.00", 10},
    {"Negative", "-2", RateDecision::Ask, "-2.00", -2},
    {"TrailingLetters", "12abc", RateDecision::Ask, "12.00", 12},
    {"LeadingBlank", " 8.5", RateDecision::Ask, "8.50", 8.5},
    {"DecimalComma", "8,5", RateDecision::Ask, "8.00", 8},
    {"Exponent", "1.5e1", RateDecision::Ask, "15.00", 15},
    {"OneCent", "0.005", RateDecision::Ask, "0.01", 0.01},
    {"Large", "1e15", RateDecision::Ask, "1000000000000000.00", 1e15},
};

INSTANTIATE_TEST_SUITE_P(BoxTexts, RateDecisionTest, ::testing::ValuesIn(kRateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RateDecision, ComparesWithTheCurrentRateToTheCent) {
    EXPECT_EQ(checkExchangeRate("8.5", 8.5).decision, RateDecision::Unchanged);
    EXPECT_EQ(checkExchangeRate("7.33", 8.5).decision, RateDecision::Ask);
    EXPECT_EQ(checkExchangeRate("-2.001", -2).decision, RateDecision::Unchanged);
}

TEST(RateBoxText, IsTheTwoDecimalText) {
    EXPECT_EQ(rateBoxText(7.33), "7.33");
    EXPECT_EQ(rateBoxText(8.5), "8.50");
    EXPECT_EQ(rateBoxText(-2), "-2.00");
    EXPECT_EQ(rateBoxText(10), "10.00");
}

}  // namespace
}  // namespace tolmark
