// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "exchange_rate.h"

#include <cmath>

#include "conversions.h"

namespace tolmark {

std::string rateBoxText(double rate) {
    return twoDecimalText(rate);
}

RateCheck checkExchangeRate(std::string_view boxText, double currentRate) {
    RateCheck check;
    check.enteredRate = numericPrefix(boxText);
    // A text with no digit reads as 0, so an empty box ends here too.
    if (check.enteredRate == 0 || !std::isfinite(check.enteredRate)) {
        return check;  // Invalid
    }
    check.enteredText = twoDecimalText(check.enteredRate);
    if (check.enteredText == "0.00" || check.enteredText == "-0.00") {
        return check;  // Invalid: would store a rate of zero
    }
    // Comparing texts, not doubles, makes 8.5 and 8.504 the same rate, both "8.50"; confirmedRate
    // then stays 0.
    if (check.enteredText == twoDecimalText(currentRate)) {
        check.decision = RateDecision::Unchanged;
        return check;
    }
    check.decision = RateDecision::Ask;
    // Reading the rounded text back keeps this number equal to the one in the question: "8.505"
    // asks about, and yields, 8.51.
    check.confirmedRate = numericPrefix(check.enteredText);
    check.question = kRateQuestionStart + check.enteredText;
    return check;
}

}  // namespace tolmark
