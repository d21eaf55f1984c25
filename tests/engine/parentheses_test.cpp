// Parentheses: opening, closing, the "P" indicator and the saved tape.
#include <gtest/gtest.h>

#include "calculator.h"
#include "keys.h"

namespace tolmark {
namespace {

using testing::press;
using testing::texts;

const std::string kHeader = "Galleon\tSickle\tKnut\r\n--------------------\r\n";
const std::string kDashes = "--------------------\r\n";

TEST(Parentheses, WorkedExampleStepByStep) {
    struct Step {
        const char* key;
        std::int32_t accumulator;
        std::int32_t pending;
        std::vector<std::int32_t> stack;  // elements 1..
        const char* savedOps;
        const char* opPanel;
        const char* memPanel;
        const char* boxes;
        const char* entry;
    } steps[] = {
        {"5", 0, 0, {}, "", "", "", "0/0/0", "5"},
        {"G", 0, 0, {}, "", "", "", "5/0/0", "5 Galleons, 0 Sickles, 0 Knuts"},
        {"+", 2465, 3, {}, "", "+", "", "0/0/0", "5 Galleons, 0 Sickles, 0 Knuts"},
        {"(", 0, 0, {2465}, "+", "+", "P", "0/0/0", "5 Galleons, 0 Sickles, 0 Knuts"},
        {"3", 0, 0, {2465}, "+", "+", "P", "0/0/0", "3"},
        {"S", 0, 0, {2465}, "+", "+", "P", "0/3/0", "0 Galleons, 3 Sickles, 0 Knuts"},
        {"*", 87, 4, {2465}, "+", "*", "P", "0/0/0", "0 Galleons, 3 Sickles, 0 Knuts"},
        {"2", 87, 4, {2465}, "+", "*", "P", "0/0/2", "0 Galleons, 0 Sickles, 2 Knuts"},
        {")", 2465, 3, {}, "", "+", "", "0/6/0", "0 Galleons, 6 Sickles, 0 Knuts"},
        {"=", 2639, 0, {}, "", "=", "", "5/6/0", "5 Galleons, 6 Sickles, 0 Knuts"},
    };
    Calculator c;
    for (const auto& s : steps) {
        press(c, s.key);
        std::vector<std::int32_t> stack(c.ParenStack().begin() + 1, c.ParenStack().end());
        EXPECT_EQ(c.Accumulator(), s.accumulator) << s.key;
        EXPECT_EQ(c.PendingOp(), s.pending) << s.key;
        EXPECT_EQ(stack, s.stack) << s.key;
        EXPECT_EQ(c.savedOperators(), s.savedOps) << s.key;
        EXPECT_EQ(c.panel(2), s.opPanel) << s.key;
        EXPECT_EQ(c.panel(3), s.memPanel) << s.key;
        EXPECT_EQ(texts(c), s.boxes) << s.key;
        EXPECT_EQ(c.entryLine(), s.entry) << s.key;
    }
    EXPECT_EQ(c.tape(), kHeader + "  5\t0\t0\r\n" + "###Start Parenthesis\r\n" + kHeader +
                            "  0\t3\t0\r\n" + "* 0\t0\t2\r\n" + "= 0\t6\t0\r\n" + kDashes +
                            "#####End Parenthesis\r\n" + "+ 0\t6\t0\r\n" + "= 5\t6\t0\r\n" +
                            kDashes);
}

TEST(Parentheses, EqualsButtonOffUntilTheNextClosing) {
    Calculator c;
    press(c, "5G+(");
    EXPECT_FALSE(c.equalsButtonEnabled());
    press(c, "3S=");  // the key still evaluates
    EXPECT_EQ(c.entryLine(), "0 Galleons, 3 Sickles, 0 Knuts");
    press(c, ")");
    EXPECT_TRUE(c.equalsButtonEnabled());
    press(c, "=");
    EXPECT_EQ(c.Accumulator(), 2552);
}

TEST(Parentheses, ClosingWithNothingOpenDoesNothing) {
    Calculator c;
    press(c, "5G+");
    const std::string tape(c.tape());
    EXPECT_FALSE(c.CloseParenthesis());
    EXPECT_EQ(c.tape(), tape);
    EXPECT_EQ(c.PendingOp(), 3);
}

TEST(Parentheses, OpeningAtAFreshStartOrAfterEqualsAddsToZero) {
    for (const char* before : {"", "5G+3S="}) {
        Calculator c;
        press(c, before);
        press(c, "(");
        EXPECT_EQ(c.panel(2), "+") << before;
        EXPECT_EQ(c.ParenStack(), (std::vector<std::int32_t>{0, 0})) << before;
        press(c, "3S)");
        EXPECT_EQ(texts(c), "0/3/0") << before;
        EXPECT_EQ(c.Accumulator(), 0) << before;
        EXPECT_EQ(c.PendingOp(), 3) << before;
        press(c, "=");
        EXPECT_EQ(c.Accumulator(), 87) << before;
    }
}

TEST(Parentheses, OperatorThenEmptyParenthesisResumesTheOuterOperator) {
    Calculator c;
    press(c, "5G+()");
    EXPECT_EQ(texts(c), "0/0/0");
    EXPECT_EQ(c.PendingOp(), 3);
    EXPECT_EQ(c.Accumulator(), 2465);
}

TEST(Parentheses, AmountAssignedBeforeTheOpeningIsTheFirstInnerOperand) {
    Calculator c;
    press(c, "5G+3S(*2)=");
    EXPECT_EQ(c.Accumulator(), 2639);
    EXPECT_EQ(texts(c), "5/6/0");
}

TEST(Parentheses, TwoLevels) {
    Calculator c;
    press(c, "5K*(2K+(1K+1K)");
    EXPECT_EQ(c.PendingOp(), 3);
    EXPECT_EQ(texts(c), "0/0/2");
    EXPECT_EQ(c.panel(3), "P");
    EXPECT_TRUE(c.equalsButtonEnabled());
    press(c, ")");
    EXPECT_EQ(c.PendingOp(), 4);
    EXPECT_EQ(texts(c), "0/0/4");
    EXPECT_EQ(c.panel(3), "");
    press(c, "=");
    EXPECT_EQ(c.Accumulator(), 20);
    EXPECT_EQ(c.parenDepth(), 0u);
}

TEST(Parentheses, ClearInsideKeepsTheOuterCalculation) {
    Calculator c;
    press(c, "5G+(3S C");
    EXPECT_EQ(c.panel(3), "");
    EXPECT_FALSE(c.equalsButtonEnabled());
    press(c, "2K)");
    EXPECT_EQ(c.Accumulator(), 2465);
    EXPECT_EQ(c.PendingOp(), 3);
    press(c, "=");
    EXPECT_EQ(c.Accumulator(), 2467);
}

TEST(Parentheses, ClearMemoryWithAParenthesisOpen) {
    Calculator c;
    press(c, "5G+(3S");
    c.memoryClear();
    EXPECT_EQ(c.MemoryValue(), 0);
    EXPECT_EQ(c.panel(3), "");
    EXPECT_EQ(c.parenDepth(), 1u);
    EXPECT_TRUE(c.CloseParenthesis());
    EXPECT_EQ(c.Accumulator(), 2465);
}

TEST(Parentheses, OnePAtAnyDepthAndMInOrder) {
    Calculator c;
    press(c, "(((");
    EXPECT_EQ(c.panel(3), "P");
    press(c, "5GA");
    EXPECT_EQ(c.panel(3), "PM");
    Calculator m;
    press(m, "5GA(((");
    EXPECT_EQ(m.panel(3), "MP");
}

TEST(Parentheses, DivisionByZeroInsideClosesWithTheDividend) {
    Calculator c;
    press(c, "1K+(10K/)");
    EXPECT_EQ(texts(c), "0/0/10");
    EXPECT_EQ(c.panel(4), "");
    EXPECT_NE(c.tape().find("**Division by zero**"), std::string_view::npos);
}

TEST(Parentheses, OpeningRightAfterEqualsStartsTheTapeAfresh) {
    Calculator c;
    press(c, "5G+(3S=(2K))");
    EXPECT_EQ(c.tape(), "###Start Parenthesis\r\n" + kHeader + "  0\t0\t2\r\n" + "= 0\t0\t2\r\n" +
                            kDashes + "#####End Parenthesis\r\n" + "+ 0\t0\t2\r\n" +
                            "= 0\t0\t2\r\n" + kDashes + "#####End Parenthesis\r\n");
    press(c, "=");
    EXPECT_EQ(c.Accumulator(), 2467);
}

TEST(Parentheses, ClearAfterANestedClosingBringsTheSavedLinesBackOnce) {
    Calculator c;
    press(c, "5G+(1K+(2K) C 4K)");
    EXPECT_EQ(c.tape(), kHeader + "  5\t0\t0\r\n" + "###Start Parenthesis\r\n" + kHeader +
                            "  0\t0\t1\r\n" + "###Start Parenthesis\r\n" + kHeader +
                            "  0\t0\t2\r\n" + "= 0\t0\t2\r\n" + kDashes +
                            "#####End Parenthesis\r\n" + kHeader + "  0\t0\t4\r\n" +
                            "= 0\t0\t4\r\n" + kDashes + "#####End Parenthesis\r\n");
}

TEST(Parentheses, OuterLinesComeBackAfterAClearInside) {
    Calculator c;
    press(c, "5G+(3S C 2K)");
    EXPECT_EQ(c.tape(), kHeader + "  5\t0\t0\r\n" + "###Start Parenthesis\r\n" + kHeader +
                            "  0\t0\t2\r\n" + "= 0\t0\t2\r\n" + kDashes +
                            "#####End Parenthesis\r\n");
}

TEST(Parentheses, NoFixedDepthLimit) {
    Calculator c;
    for (int i = 0; i < 40000; ++i) press(c, "1K+(");
    EXPECT_EQ(c.parenDepth(), 40000u);
    EXPECT_EQ(c.savedOperators().size(), 40000u);
    for (int i = 0; i < 40000; ++i) ASSERT_TRUE(c.CloseParenthesis());
    press(c, "=");
    EXPECT_EQ(c.Accumulator(), 40000);
    EXPECT_EQ(c.panel(3), "");
}

}  // namespace
}  // namespace tolmark
