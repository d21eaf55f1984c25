// Faults the calculator fuzzer found, each as the shortest sequence that shows it.
#include <gtest/gtest.h>

#include "calculator.h"
#include "keyboard_map.h"
#include "keys.h"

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
        press(c, "4+(3S*2355951");
        const std::string entry = c.entryLine();
        const bool closed =
            byKey ? keyDown(c, 48, kShift) : c.CloseParenthesis();  // Shift+0
        EXPECT_TRUE(closed) << (byKey ? "Shift+0" : "CloseParenthesis");
        EXPECT_TRUE(c.lastOperationRefused());
        EXPECT_EQ(c.panel(4), "Overflow");
        EXPECT_EQ(c.parenDepth(), 1u);
        EXPECT_EQ(c.savedOperators(), "+");
        EXPECT_EQ(texts(c), "0/0/2355951");
        EXPECT_EQ(c.entryLine(), entry);
    }
}

}  // namespace
}  // namespace tolmark
