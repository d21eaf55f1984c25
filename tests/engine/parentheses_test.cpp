// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// Parentheses: opening, closing, the "P" indicator and the saved tape.
#include <gtest/gtest.h>

#include "calculator.h"
#include "engine_testing.h"

namespace tolmark {
namespace {

using testing::press;
using testing::texts;

// Follows calculations into and out of parentheses and checks what is set aside and what comes
// back. An opening saves the outer accumulator and operator on two stacks and starts an inner
// calculation from zero. A closing evaluates the inner one, puts its result in the boxes as the
// next operand and restores the outer pair, which is applied only by the next operator, equals or
// closing. The "P" in the memory panel is an indicator and not the state itself: clearing can
// remove it while the parenthesis stays open.
const std::string kHeader = "Galleon\tSickle\tKnut\r\n--------------------\r\n";
const std::string kDashes = "--------------------\r\n";

// One calculator carries its state through all the steps, so their order matters. The inner 87 * 2
// = 174 knuts comes back as 6 Sickles; the outer 2465 and its plus return with it, and equals
// makes 2639.
TEST(Parentheses, WorkedExampleStepByStep) {
    using enum PendingOperator;
    // Digits typed under a pending "*" go straight to the knuts box, whereas "5" and "3" show only
    // in the entry line until a coin key assigns them.
    struct Step {
        const char* key;
        std::int32_t accumulator;
        PendingOperator pending;
        std::vector<std::int32_t> stack;  // elements 1..
        const char* savedOps;
        const char* opPanel;
        const char* memPanel;
        const char* boxes;
        const char* entry;
    } steps[] = {
        {"5", 0, None, {}, "", "", "", "0/0/0", "5"},
        {"g", 0, None, {}, "", "", "", "5/0/0", "5 Galleons, 0 Sickles, 0 Knuts"},
        {"+", 2465, Add, {}, "", "+", "", "0/0/0", "5 Galleons, 0 Sickles, 0 Knuts"},
        {"(", 0, None, {2465}, "+", "+", "P", "0/0/0", "5 Galleons, 0 Sickles, 0 Knuts"},
        {"3", 0, None, {2465}, "+", "+", "P", "0/0/0", "3"},
        {"s", 0, None, {2465}, "+", "+", "P", "0/3/0", "0 Galleons, 3 Sickles, 0 Knuts"},
        {"*", 87, Multiply, {2465}, "+", "*", "P", "0/0/0", "0 Galleons, 3 Sickles, 0 Knuts"},
        {"2", 87, Multiply, {2465}, "+", "*", "P", "0/0/2", "0 Galleons, 0 Sickles, 2 Knuts"},
        {")", 2465, Add, {}, "", "+", "", "0/6/0", "0 Galleons, 6 Sickles, 0 Knuts"},
        {"=", 2639, None, {}, "", "=", "", "5/6/0", "5 Galleons, 6 Sickles, 0 Knuts"},
    };
    Calculator c;
    for (const auto& s : steps) {
        press(c, s.key);
        // Element 0 is there even with nothing open, so it is skipped and the table lists just the
        // saved accumulators.
        std::vector<std::int32_t> stack(c.parenStack().begin() + 1, c.parenStack().end());
        EXPECT_EQ(c.accumulator(), s.accumulator) << s.key;
        EXPECT_EQ(c.pendingOperator(), s.pending) << s.key;
        EXPECT_EQ(stack, s.stack) << s.key;
        EXPECT_EQ(c.savedOperators(), s.savedOps) << s.key;
        EXPECT_EQ(c.panel(Panel::Operator), s.opPanel) << s.key;
        EXPECT_EQ(c.panel(Panel::Memory), s.memPanel) << s.key;
        EXPECT_EQ(texts(c), s.boxes) << s.key;
        EXPECT_EQ(c.entryLine(), s.entry) << s.key;
    }
    // The closing writes the inner "=" line and dashes itself, though no equals key was pressed
    // inside. The result then appears again as the operand of the outer plus.
    EXPECT_EQ(c.tape(), kHeader + "  5\t0\t0\r\n" + "###Start Parenthesis\r\n" + kHeader +
                            "  0\t3\t0\r\n" + "* 0\t0\t2\r\n" + "= 0\t6\t0\r\n" + kDashes +
                            "#####End Parenthesis\r\n" + "+ 0\t6\t0\r\n" + "= 5\t6\t0\r\n" +
                            kDashes);
}

// The button state does not block the key, because press() performs the action without asking it.
// The inner equals leaves 3 Sickles to be handed out by the closing: 2465 + 87 = 2552.
TEST(Parentheses, EqualsButtonOffUntilTheNextClosing) {
    Calculator c;
    press(c, "5g+(");
    EXPECT_FALSE(c.equalsButtonEnabled());
    press(c, "3s=");  // the key still evaluates
    EXPECT_EQ(c.entryLine(), "0 Galleons, 3 Sickles, 0 Knuts");
    press(c, ")");
    EXPECT_TRUE(c.equalsButtonEnabled());
    press(c, "=");
    EXPECT_EQ(c.accumulator(), 2552);
}

// The return value tells a caller whether there was a parenthesis to close; with none, the tape
// and the pending plus must stay untouched.
TEST(Parentheses, ClosingWithNothingOpenDoesNothing) {
    Calculator c;
    press(c, "5g+");
    const std::string tape(c.tape());
    EXPECT_FALSE(c.closeParenthesis());
    EXPECT_EQ(c.tape(), tape);
    EXPECT_EQ(c.pendingOperator(), PendingOperator::Add);
}

// With no operator pending, the opening supplies a plus and saves 0. An earlier result is not
// carried in: after "5g+3s=" the final sum is 87, not 2552 + 87.
TEST(Parentheses, OpeningAtAFreshStartOrAfterEqualsAddsToZero) {
    for (const char* before : {"", "5g+3s="}) {
        Calculator c;
        press(c, before);
        press(c, "(");
        EXPECT_EQ(c.panel(Panel::Operator), "+") << before;
        EXPECT_EQ(c.parenStack(), (std::vector<std::int32_t>{0, 0})) << before;
        press(c, "3s)");
        EXPECT_EQ(texts(c), "0/3/0") << before;
        EXPECT_EQ(c.accumulator(), 0) << before;
        EXPECT_EQ(c.pendingOperator(), PendingOperator::Add) << before;
        press(c, "=");
        EXPECT_EQ(c.accumulator(), 87) << before;
    }
}

TEST(Parentheses, OperatorThenEmptyParenthesisResumesTheOuterOperator) {
    Calculator c;
    press(c, "5g+()");
    EXPECT_EQ(texts(c), "0/0/0");
    EXPECT_EQ(c.pendingOperator(), PendingOperator::Add);
    EXPECT_EQ(c.accumulator(), 2465);
}

// The 3 Sickles move inside and are not added outside as well: 87 * 2 = 174, and 2465 + 174 =
// 2639.
TEST(Parentheses, AmountAssignedBeforeTheOpeningIsTheFirstInnerOperand) {
    Calculator c;
    press(c, "5g+3s(*2)=");
    EXPECT_EQ(c.accumulator(), 2639);
    EXPECT_EQ(texts(c), "5/6/0");
}

// Each closing restores just one level: 1 + 1 = 2 returns to the plus, 2 + 2 = 4 to the multiply,
// and 5 * 4 = 20. The equals button comes back on at the first closing, although one parenthesis
// is still open.
TEST(Parentheses, TwoLevels) {
    Calculator c;
    press(c, "5k*(2k+(1k+1k)");
    EXPECT_EQ(c.pendingOperator(), PendingOperator::Add);
    EXPECT_EQ(texts(c), "0/0/2");
    EXPECT_EQ(c.panel(Panel::Memory), "P");
    EXPECT_TRUE(c.equalsButtonEnabled());
    press(c, ")");
    EXPECT_EQ(c.pendingOperator(), PendingOperator::Multiply);
    EXPECT_EQ(texts(c), "0/0/4");
    EXPECT_EQ(c.panel(Panel::Memory), "");
    press(c, "=");
    EXPECT_EQ(c.accumulator(), 20);
    EXPECT_EQ(c.parenDepth(), 0u);
}

// Clear drops the inner 3 Sickles and the "P", but not the saved level, so the closing still finds
// 2465 and its plus: 2465 + 2 = 2467.
TEST(Parentheses, ClearInsideKeepsTheOuterCalculation) {
    Calculator c;
    press(c, "5g+(3s c");
    EXPECT_EQ(c.panel(Panel::Memory), "");
    EXPECT_FALSE(c.equalsButtonEnabled());
    press(c, "2k)");
    EXPECT_EQ(c.accumulator(), 2465);
    EXPECT_EQ(c.pendingOperator(), PendingOperator::Add);
    press(c, "=");
    EXPECT_EQ(c.accumulator(), 2467);
}

// Clearing the memory touches the register and the panel, not the stacks, so the closing still
// succeeds and restores 2465.
TEST(Parentheses, ClearMemoryWithAParenthesisOpen) {
    Calculator c;
    press(c, "5g+(3s");
    c.memoryClear();
    EXPECT_EQ(c.memoryValue(), 0);
    EXPECT_EQ(c.panel(Panel::Memory), "");
    EXPECT_EQ(c.parenDepth(), 1u);
    EXPECT_TRUE(c.closeParenthesis());
    EXPECT_EQ(c.accumulator(), 2465);
}

// The letters stand in the order in which they were raised, and further openings add no second
// "P".
TEST(Parentheses, OnePAtAnyDepthAndMInOrder) {
    Calculator c;
    press(c, "(((");
    EXPECT_EQ(c.panel(Panel::Memory), "P");
    press(c, "5g m+");
    EXPECT_EQ(c.panel(Panel::Memory), "PM");
    Calculator m;
    press(m, "5g m+ (((");
    EXPECT_EQ(m.panel(Panel::Memory), "MP");
}

// The failed division leaves the dividend 10 as the inner result. The closing empties the message,
// so the tape is the only place that still tells of the error.
TEST(Parentheses, DivisionByZeroInsideClosesWithTheDividend) {
    Calculator c;
    press(c, "1k+(10k/)");
    EXPECT_EQ(texts(c), "0/0/10");
    EXPECT_EQ(c.panel(Panel::Message), "");
    EXPECT_NE(c.tape().find("**Division by zero**"), std::string_view::npos);
}

// The second opening drops the earlier lines from the tape, but not the saved outer amount. The
// inner 3 Sickles are lost with the finished calculation, so the total is 2465 + 2 = 2467.
TEST(Parentheses, OpeningRightAfterEqualsStartsTheTapeAfresh) {
    Calculator c;
    press(c, "5g+(3s=(2k))");
    EXPECT_EQ(c.tape(), "###Start Parenthesis\r\n" + kHeader + "  0\t0\t2\r\n" + "= 0\t0\t2\r\n" +
                            kDashes + "#####End Parenthesis\r\n" + "+ 0\t0\t2\r\n" +
                            "= 0\t0\t2\r\n" + kDashes + "#####End Parenthesis\r\n");
    press(c, "=");
    EXPECT_EQ(c.accumulator(), 2467);
}

// The Clear discards the pending 1k, so the inner result is 4 and not 5, yet the lines saved up to
// the nested closing stay on the tape, each written once.
TEST(Parentheses, ClearAfterANestedClosingBringsTheSavedLinesBackOnce) {
    Calculator c;
    press(c, "5g+(1k+(2k) c 4k)");
    EXPECT_EQ(c.tape(), kHeader + "  5\t0\t0\r\n" + "###Start Parenthesis\r\n" + kHeader +
                            "  0\t0\t1\r\n" + "###Start Parenthesis\r\n" + kHeader +
                            "  0\t0\t2\r\n" + "= 0\t0\t2\r\n" + kDashes +
                            "#####End Parenthesis\r\n" + kHeader + "  0\t0\t4\r\n" +
                            "= 0\t0\t4\r\n" + kDashes + "#####End Parenthesis\r\n");
}

TEST(Parentheses, OuterLinesComeBackAfterAClearInside) {
    Calculator c;
    press(c, "5g+(3s c 2k)");
    EXPECT_EQ(c.tape(), kHeader + "  5\t0\t0\r\n" + "###Start Parenthesis\r\n" + kHeader +
                            "  0\t0\t2\r\n" + "= 0\t0\t2\r\n" + kDashes +
                            "#####End Parenthesis\r\n");
}

// The innermost level is empty and gives 0. Each later closing adds the 1 of its level, so 39999
// stands in the boxes at the end and equals adds the outermost 1.
TEST(Parentheses, NoFixedDepthLimit) {
    Calculator c;
    for (int i = 0; i < 40000; ++i) press(c, "1k+(");
    EXPECT_EQ(c.parenDepth(), 40000u);
    EXPECT_EQ(c.savedOperators().size(), 40000u);
    // ASSERT leaves the test at the first closing that fails, which avoids thousands of repeated
    // failures.
    for (int i = 0; i < 40000; ++i) ASSERT_TRUE(c.closeParenthesis());
    press(c, "=");
    EXPECT_EQ(c.accumulator(), 40000);
    EXPECT_EQ(c.panel(Panel::Memory), "");
}

}  // namespace
}  // namespace tolmark
