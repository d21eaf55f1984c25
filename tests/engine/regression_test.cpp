// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// Faults the calculator fuzzer found, each as the shortest sequence that shows it.
#include <gtest/gtest.h>

#include "calculator.h"
#include "engine_testing.h"
#include "keyboard_map.h"

namespace tolmark {
namespace {

using testing::press;
using testing::texts;

// A closing refused by the overflow rule still had a parenthesis to close: it reports true, so
// the closing key is consumed, and the parenthesis stays open for a correction.
TEST(Regression, RefusedClosingStillReportsTheOpenParenthesis) {
    for (bool byKey : {false, true}) {
        Calculator c;
        // 43 Sickles is 1247 knuts; times 2355951 leaves the 32-bit range.
        press(c, "4+(3s*2355951");
        const std::string entry = c.entryLine();
        const bool closed = byKey ? keyDown(c, {Key::Digit0, kShift}) : c.closeParenthesis();
        EXPECT_TRUE(closed) << (byKey ? "Shift+0" : "CloseParenthesis");
        EXPECT_TRUE(c.lastOperationRefused());
        EXPECT_EQ(c.panel(Panel::Message), "Overflow");
        EXPECT_EQ(c.parenDepth(), 1u);
        EXPECT_EQ(c.savedOperators(), "+");
        EXPECT_EQ(texts(c), "0/0/2355951");
        EXPECT_EQ(c.entryLine(), entry);
    }
}

// Recall replaces all three boxes with the register's sorted coins; the register is always
// within the range, so recall has nothing to refuse. The boxes may hold raw amounts whose total
// is in range only together: after a closing that leaves -1 Galleon with "*" pending, the
// multiplier 2147483648 is typed into the knuts box (total 2147483155). Recall writes the
// galleons box "0" first, and those 2147483648 knuts must not be sorted on their own.
TEST(Regression, MemoryRecallIsNotRefusedForAnAmountItReplaces) {
    for (const char* stored : {"", "7k"}) {
        Calculator c;
        if (*stored) {
            press(c, stored);
            c.memoryStore();
            c.clear();
        }
        const std::int32_t memory = c.memoryValue();
        press(c, "5g*(493 sign k)2147483648");
        ASSERT_EQ(texts(c), "-1/0/2147483648");
        ASSERT_FALSE(c.lastOperationRefused());

        c.memoryRecall();
        EXPECT_FALSE(c.lastOperationRefused()) << stored;
        EXPECT_EQ(c.panel(Panel::Message), "") << stored;
        EXPECT_EQ(texts(c), memory == 0 ? "0/0/0" : "0/0/7") << stored;
        EXPECT_EQ(c.pendingOperator(), PendingOperator::Multiply)
            << "recall leaves the calculation as it was";
        EXPECT_EQ(c.accumulator(), 2465);
    }
}

}  // namespace
}  // namespace tolmark
