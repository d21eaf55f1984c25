// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// What the "Set" button of the exchange-rate dialog does with the text of the rate box. Pure:
// the dialog shows the messages and writes the rate; this only decides.
#pragma once

#include <string>
#include <string_view>

namespace tolmark {

inline constexpr const char* kInvalidRateMessage = "Invalid Exchange Rate. Please try again";
inline constexpr const char* kRateQuestionStart = "Set exhange rate to $";  // spelt so
inline constexpr const char* kConfirmRateTitle = "Confirm Rate";

enum class RateDecision {
    Invalid,    // tell the user, put the current rate back into the box, stay open
    Unchanged,  // the same rate to the cent: close without asking
    Ask,        // ask `question`; Yes stores `confirmedRate` and closes, No resets the box
};

struct RateCheck {
    RateDecision decision = RateDecision::Invalid;
    double enteredRate = 0;    // the numeric prefix of the box's text
    std::string enteredText;   // its two-decimal text ("8.50")
    double confirmedRate = 0;  // the number read back from enteredText: what Yes stores
    std::string question;      // "Set exhange rate to $8.50" when the decision is Ask
};

// A rate of zero is invalid, and so is one that shows as zero to the cent ("0.001" is
// "0.00", "-0.001" is "-0.00") or that lies beyond the range of a double ("1e400"): none of
// them could be stored as a usable rate. Negative rates are asked like any other.
RateCheck checkExchangeRate(std::string_view boxText, double currentRate);

// The text the rate box shows for a rate: its two-decimal text.
std::string rateBoxText(double rate);

}  // namespace tolmark
