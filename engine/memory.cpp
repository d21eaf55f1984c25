// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The memory register and its "M" in the memory panel.
#include "calculator_impl.h"
#include "conversions.h"

namespace tolmark {

void Calculator::Impl::memoryStore() {
    transaction([&] {
        s_.memory = knutTotalOfTexts();
        updateMemoryIndicator();
    });
}

void Calculator::Impl::memoryAdd() {
    transaction([&] {
        const auto& c = s_.coins;
        s_.memory =
            toKnuts(((numericPrefix(c[0].text) * 493 + s_.memory) + numericPrefix(c[1].text) * 29) +
                    numericPrefix(c[2].text));
        updateMemoryIndicator();
    });
}

void Calculator::Impl::updateMemoryIndicator() {
    std::string panel = this->panel(Panel::Memory);
    if (s_.memory != 0) {
        if (panel.find('M') == std::string::npos) panel += 'M';
    } else {
        std::erase(panel, 'M');
    }
    setPanel(Panel::Memory, panel);
}

void Calculator::Impl::memoryRecall() {
    transaction([&] {
        // The galleons and sickles writes sort amounts that the knuts write replaces at once.
        // Raw amounts in range only together (-1 Galleon beside 2147483648 Knuts typed as a
        // multiplier) leave the range while half replaced; such a passing sort is skipped
        // rather than refusing the recall, whose own amount always fits.
        auto replace = [this](CoinBox box) {
            s_.coins[index(box)].tag = "0";
            try {
                setText(box, "0");
            } catch (const Overflow&) {
            }
        };
        replace(CoinBox::Galleons);
        replace(CoinBox::Sickles);
        s_.coins[2].tag = decimalText(s_.memory);
        // The trailing blank always changes the text, so the knuts handler always runs; it
        // sorts the coins, which nothing changes before they are shown.
        setText(CoinBox::Knuts, decimalText(s_.memory) + " ");
        showSortedCoins();
    });
}

void Calculator::Impl::memoryClear() {
    transaction([&] { doMemoryClear(); });
}

void Calculator::Impl::doMemoryClear() {
    s_.memory = 0;
    setPanel(Panel::Memory, "");
}

}  // namespace tolmark
