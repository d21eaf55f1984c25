// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// Assigning the entry line's amount to one coin.
#include <cmath>

#include "calculator.h"
#include "conversions.h"

namespace tolmark {

void Calculator::assign(CoinBox box) {
    transaction([&] { return doAssign(box); });
}

Calculator::Step Calculator::doAssign(CoinBox box) {
    static const char* const kWords[3][2] = {
        {"galleons", "galleon"}, {"sickles", "sickle"}, {"knuts", "knut"}};
    // The Galleons and Sickles buttons are off while "*" or "/" is pending; Knuts never is
    // tested, so the multiplier can still be assigned from the keyboard.
    if (box != CoinBox::Knuts && !s_.coinButton[index(box)]) return Step::Done;
    auto cut = pieces(entry_, ",");
    auto kept = filterPieces(cut, kWords[index(box)][0]);
    if (kept.empty()) kept = filterPieces(cut, kWords[index(box)][1]);
    const std::string old = s_.coins[index(box)].text;
    s_.lastValue = old;
    s_.lastCoinBox = box;
    double amount = numericPrefix(kept.empty() ? entry_ : kept.front());
    if (!std::isfinite(amount)) return Step::Refused;
    if (refused(setText(box, numberText(amount)))) return Step::Refused;
    if (s_.coins[index(box)].text == old && refused(coinBoxChanged(box))) return Step::Refused;
    const Knuts operand = knutTotalOfTexts();
    if (!operand) return Step::Refused;
    s_.lastOperand = *operand;
    return Step::Done;
}

}  // namespace tolmark
