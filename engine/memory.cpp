// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The memory register and its "M" in the memory panel.
#include "calculator.h"
#include "conversions.h"

namespace tolmark {

void Calculator::memoryStore() {
    transaction([&] {
        const Knuts total = knutTotalOfTexts();
        if (!total) return Step::Refused;
        s_.memory = *total;
        updateMemoryIndicator();
        return Step::Done;
    });
}

void Calculator::memoryAdd() {
    transaction([&] {
        const auto& c = s_.coins;
        const Knuts sum = toKnuts(((numericPrefix(c[0].text) * kKnutsPerGalleon + s_.memory) +
                                   numericPrefix(c[1].text) * kKnutsPerSickle) +
                                  numericPrefix(c[2].text));
        if (!sum) return Step::Refused;
        s_.memory = *sum;
        updateMemoryIndicator();
        return Step::Done;
    });
}

void Calculator::updateMemoryIndicator() {
    std::string panel = this->panel(Panel::Memory);
    if (s_.memory != 0) {
        if (panel.find('M') == std::string::npos) panel += 'M';
    } else {
        std::erase(panel, 'M');
    }
    setPanel(Panel::Memory, panel);
}

void Calculator::memoryRecall() {
    transaction([&] {
        // The galleons and sickles writes sort amounts that the knuts write replaces at once.
        // Raw amounts in range only together (-1 Galleon beside 2147483648 Knuts typed as a
        // multiplier) leave the range while half replaced; such a passing sort is skipped
        // rather than refusing the recall, whose own amount always fits.
        auto replace = [this](CoinBox box) {
            TextBox& b = s_.coins[index(box)];
            b.tag = "0";
            if (b.text == "0") return;
            b.text = "0";
            mark(coinBoxControl(box));
            if (knutTotalOfTexts()) (void)coinBoxChanged(box);  // in range: it sorts
        };
        replace(CoinBox::Galleons);
        replace(CoinBox::Sickles);
        s_.coins[2].tag = decimalText(s_.memory);
        // The trailing blank always changes the text, so the knuts handler always runs; it
        // sorts the coins, which nothing changes before they are shown.
        if (refused(setText(CoinBox::Knuts, decimalText(s_.memory) + " "))) return Step::Refused;
        showSortedCoins();
        return Step::Done;
    });
}

void Calculator::memoryClear() {
    transaction([&] { doMemoryClear(); });
}

void Calculator::doMemoryClear() {
    s_.memory = 0;
    setPanel(Panel::Memory, "");
}

}  // namespace tolmark
