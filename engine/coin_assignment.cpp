// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// Assigning the entry line's amount to one coin.
#include <cmath>

#include "calculator.h"
#include "conversions.h"

namespace tolmark {

void Calculator::assign(CoinBox box) {
    transaction([&] { doAssign(box); });
}

void Calculator::doAssign(CoinBox box) {
    static const char* const kWords[3][2] = {
        {"galleons", "galleon"}, {"sickles", "sickle"}, {"knuts", "knut"}};
    // The Galleons and Sickles buttons are off while "*" or "/" is pending; Knuts never is
    // tested, so the multiplier can still be assigned from the keyboard.
    if (box != CoinBox::Knuts && !s_.coinButton[index(box)]) return;
    auto cut = pieces(entry_, ",");
    auto kept = filterPieces(cut, kWords[index(box)][0]);
    if (kept.empty()) kept = filterPieces(cut, kWords[index(box)][1]);
    const std::string old = s_.coins[index(box)].text;
    s_.lastValue = old;
    s_.lastCoinBox = box;
    double amount = numericPrefix(kept.empty() ? entry_ : kept.front());
    if (!std::isfinite(amount)) overflow();
    setText(box, numberText(amount));
    if (s_.coins[index(box)].text == old) coinBoxChanged(box);
    s_.lastOperand = knutTotalOfTexts();
}

}  // namespace tolmark
