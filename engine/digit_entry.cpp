// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// Typing a number, its sign, Clear and Clear entry.
#include <cmath>

#include "calculator.h"
#include "conversions.h"

namespace tolmark {

void Calculator::digit(Digit digit) {
    // A digit that would take the multiplier or divisor out of range is refused before
    // anything is written, as the knuts box's handler would refuse it, and without the copy of
    // the state that a refusal puts back: a pasted line of such digits can hold millions.
    if (multiplierDigitOverflows(digit)) {
        showRefusal();
        endTransaction();
        return;
    }
    transaction([&] { return doDigit(digit); });
}

// Whether the digit's write to the knuts box would leave the knut total of the texts out of
// range, the one refusal a digit can meet while "*" or "/" is pending.
bool Calculator::multiplierDigitOverflows(Digit digit) const {
    const TextBox& knuts = s_.coins[index(CoinBox::Knuts)];
    if (!multiplierPending() || !knuts.enabled) return false;
    std::string text = knuts.text == "0" ? std::string() : knuts.text;
    text += static_cast<char>('0' + static_cast<int>(digit));
    return !knutTotalInRange(s_.coins[0].text, s_.coins[1].text, text);
}

Calculator::Step Calculator::doDigit(Digit digit) {
    const char d = static_cast<char>('0' + static_cast<int>(digit));
    // Fresh start: right after "=", or after an operator that found nothing to operate on;
    // never while a parenthesis is open.
    if (!panel(Panel::Operator).empty() && pendingIs(PendingOperator::None) &&
        !showsParenthesisIndicator() && refused(doClear()))
        return Step::Refused;
    // A typed number holds no comma; only other texts need the search.
    if (!entryTypedNumber_ && entry_.find(',') != std::string::npos) setEntry("");
    appendDigitToEntry(d);
    // The multiplier or divisor collects in the knuts box; a digit that takes it out of range
    // is refused there, by the knuts box's handler.
    if (multiplierPending()) {
        if (s_.coins[index(CoinBox::Knuts)].text == "0" && refused(setText(CoinBox::Knuts, "")))
            return Step::Refused;
        if (refused(setText(CoinBox::Knuts, s_.coins[index(CoinBox::Knuts)].text + d)))
            return Step::Refused;
    }
    setPanel(Panel::Message, "");
    return Step::Done;
}

void Calculator::sign() {
    transaction([&] {
        const bool negative = entry_.find('-') != std::string::npos;
        if (negative) {
            std::string text = entry_;
            std::erase(text, '-');
            setEntry(text);
        } else {
            setEntry("-" + entry_);
        }
        if (!containsIgnoringCase(entry_, "galleon")) return Step::Done;
        for (int i = 0; i < 3; ++i) {
            double value = numericPrefix(s_.coins[i].text);
            value = negative ? std::fabs(value) : -value;
            if (!std::isfinite(value)) return Step::Refused;
            if (refused(setText(static_cast<CoinBox>(i), numberText(value)))) return Step::Refused;
        }
        return Step::Done;
    });
}

void Calculator::clear() {
    transaction([&] { return doClear(); });
}

Calculator::Step Calculator::doClear() {
    TextBox& g = s_.coins[0];
    TextBox& s = s_.coins[1];
    g.enabled = false;
    (void)setText(CoinBox::Galleons, "0");  // held off: it sorts nothing
    g.tag = "0";
    s.enabled = false;
    (void)setText(CoinBox::Sickles, "0");
    s.tag = "0";
    s_.coins[2].tag = "0";
    if (refused(setText(CoinBox::Knuts, "0"))) return Step::Refused;
    s_.accumulator = 0;
    s_.pendingOp = PendingOperator::None;
    setCoinButtons(true);
    s_.lastOperand = 0;
    setPanel(Panel::Operator, "");
    std::string memory = panel(Panel::Memory);
    std::erase(memory, 'P');
    setPanel(Panel::Memory, memory);
    g.enabled = true;
    s.enabled = true;
    setEntry(kZeroCoinString);
    setTape(SharedText());
    setPanel(Panel::Message, "");
    return Step::Done;
}

void Calculator::clearEntry() {
    transaction([&] {
        if (isNumeric(entry_)) {
            if (entry_.size() < 2) {
                setEntry("0");
            } else {
                setEntry(entry_.substr(0, entry_.size() - 1));
            }
            return Step::Done;
        }
        if (s_.pendingOp > PendingOperator::Equals) {
            // Undo the last coin assignment of the operand being entered; before any
            // assignment there is nothing to undo.
            if (s_.lastCoinBox && refused(setText(*s_.lastCoinBox, s_.lastValue)))
                return Step::Refused;
        } else {
            // After "=": recall the last operand entered.
            Division g = integerDivision(s_.lastOperand, kKnutsPerGalleon);
            s_.coins[0].tag = decimalText(g.quotient);
            s_.coins[1].tag = decimalText(integerDivision(g.remainder, kKnutsPerSickle).quotient);
            s_.coins[2].tag =
                decimalText(integerDivision(s_.lastOperand, kKnutsPerSickle).remainder);
            showSortedCoins();
        }
        setEntry(coinStringOfTags());
        return Step::Done;
    });
}

}  // namespace tolmark
