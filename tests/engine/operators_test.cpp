// The operator keys, the tape and the memory register.
#include <gtest/gtest.h>

#include "calculator.h"
#include "keys.h"

namespace tolmark {
namespace {

using testing::press;
using testing::tags;
using testing::texts;

const std::string kHeader = "Galleon\tSickle\tKnut\r\n--------------------\r\n";
const std::string kDashes = "--------------------\r\n";

TEST(Operators, FirstWorkedExample) {
    Calculator c;
    press(c, "5G+3S=");
    EXPECT_EQ(c.tape(), kHeader + "  5\t0\t0\r\n" + "+ 0\t3\t0\r\n" + "= 5\t3\t0\r\n" + kDashes);
    EXPECT_EQ(c.Accumulator(), 2552);
    EXPECT_EQ(c.PendingOp(), 0);
    EXPECT_EQ(c.panel(2), "=");
    EXPECT_EQ(texts(c), "5/3/0");
    EXPECT_EQ(c.entryLine(), "5 Galleons, 3 Sickles, 0 Knuts");
    EXPECT_EQ(c.panel(1), "$37.94");
}

TEST(Operators, SecondWorkedExampleWithRemainder) {
    Calculator c;
    press(c, "10K/3=");
    EXPECT_EQ(c.tape(), kHeader + "  0\t0\t10\r\n" + "/ 0\t0\t3\r\n" + "= 0\t0\t3\r\n" + kDashes);
    EXPECT_EQ(c.Accumulator(), 3);
    EXPECT_EQ(c.panel(4), "1 knuts left over");
    EXPECT_EQ(c.entryLine(), "0 Galleons, 0 Sickles, 3 Knuts");
}

TEST(Operators, EdgeCases) {
    struct Case {
        const char* keys;
        std::string tape;
        std::int32_t accumulator;
        std::int32_t pending;
        const char* message;
    } cases[] = {
        {"=", "", 0, 0, ""},
        {"5G=", kHeader + "  5\t0\t0\r\n= 5\t0\t0\r\n" + kDashes, 2465, 0, ""},
        {"5G++", kHeader + "  5\t0\t0\r\n+ 0\t0\t0\r\n", 2465, 3, ""},
        {"5G+3S-", kHeader + "  5\t0\t0\r\n+ 0\t3\t0\r\n", 2552, 2, ""},
        {"5G*78", kHeader + "  5\t0\t0\r\n", 2465, 4, ""},
        {"5G*78=", kHeader + "  5\t0\t0\r\n* 0\t2\t20\r\n= 390\t0\t0\r\n" + kDashes, 192270, 0, ""},
        {"5G*=", kHeader + "  5\t0\t0\r\n* 0\t0\t0\r\n= 0\t0\t0\r\n" + kDashes, 0, 0, ""},
        {"7~K/2=", kHeader + "  0\t0\t-7\r\n/ 0\t0\t2\r\n= 0\t0\t-3\r\n" + kDashes, -3, 0,
         "-1 knuts left over"},
        {"10K/5=", kHeader + "  0\t0\t10\r\n/ 0\t0\t5\r\n= 0\t0\t2\r\n" + kDashes, 2, 0, ""},
        {"10K/=", kHeader + "  0\t0\t10\r\n0\t0\t0\r\n**Division by zero**\r\n", 10, 5,
         "Division by zero"},
        {"10K/=2=",
         kHeader + "  0\t0\t10\r\n0\t0\t0\r\n**Division by zero**\r\n/ 0\t0\t2\r\n= 0\t0\t5\r\n" +
             kDashes,
         5, 0, ""},
        {"5G+3S=+",
         kHeader + "  5\t0\t0\r\n+ 0\t3\t0\r\n= 5\t3\t0\r\n" + kDashes + kHeader + "  5\t3\t0\r\n",
         2552, 3, ""},
    };
    for (const auto& t : cases) {
        Calculator c;
        press(c, t.keys);
        EXPECT_EQ(c.tape(), t.tape) << t.keys;
        EXPECT_EQ(c.Accumulator(), t.accumulator) << t.keys;
        EXPECT_EQ(c.PendingOp(), t.pending) << t.keys;
        EXPECT_EQ(c.panel(4), t.message) << t.keys;
    }
}

TEST(Operators, EqualsOnAFreshWindowOnlyShowsItsCaption) {
    Calculator c;
    press(c, "=");
    EXPECT_EQ(c.panel(2), "=");
    EXPECT_EQ(c.entryLine(), "0 Galleons, 0 Sickles, 0 Knuts");
    EXPECT_EQ(tags(c), "//");
}

TEST(Operators, CoinButtonsOffWhileMultiplyOrDivideIsPending) {
    Calculator c;
    press(c, "5G*");
    for (auto box : {CoinBox::Galleons, CoinBox::Sickles, CoinBox::Knuts})
        EXPECT_FALSE(c.coinButtonEnabled(box));
    press(c, "2=");
    for (auto box : {CoinBox::Galleons, CoinBox::Sickles, CoinBox::Knuts})
        EXPECT_TRUE(c.coinButtonEnabled(box));
    press(c, "/");
    press(c, "=");  // division by zero leaves the buttons as they were
    EXPECT_FALSE(c.coinButtonEnabled(CoinBox::Galleons));
}

TEST(Operators, CaretAtTheEndAfterAnOperatorAndTapeSelectedAfterDivisionByZero) {
    Calculator c;
    press(c, "5G+");
    EXPECT_EQ(c.tapeSelectionStart(), c.tape().size());
    EXPECT_EQ(c.tapeSelectionLength(), 0u);
    press(c, "/=");
    EXPECT_EQ(c.tapeSelectionStart(), 0u);
    EXPECT_EQ(c.tapeSelectionLength(), c.tape().size());
}

TEST(Operators, TapeDeltaNamesTheFirstChangedLine) {
    Calculator c;
    press(c, "5G+");
    c.takeTapeDelta();
    const std::size_t lines = c.tapeLines();
    const std::size_t size = c.tape().size();
    press(c, "3S=");
    TapeDelta d = c.takeTapeDelta();
    EXPECT_TRUE(d.changed);
    EXPECT_EQ(d.line, lines - 0) << "the operand line is new; earlier lines are kept";
    EXPECT_EQ(d.position, size);
    press(c, "C");
    d = c.takeTapeDelta();
    EXPECT_EQ(d.line, 0u);
    EXPECT_FALSE(c.takeTapeDelta().changed);
}

TEST(Memory, StoreAddRecallClear) {
    struct Case {
        const char* keys;
        std::int32_t memory;
        const char* panel;
    } cases[] = {
        {"M", 0, ""},        {"5GMC X M", 0, ""}, {"5GA A", 4930, "M"}, {"5GA 5~GA", 0, ""},
        {"30S M", 870, "M"}, {"5GA (X", 0, ""},   {"5GA C", 2465, "M"},
    };
    for (const auto& t : cases) {
        Calculator c;
        press(c, t.keys);
        EXPECT_EQ(c.MemoryValue(), t.memory) << t.keys;
        EXPECT_EQ(c.panel(3), t.panel) << t.keys;
    }
}

TEST(Memory, AddBackToZeroKeepsTheP) {
    Calculator c;
    press(c, "5GA (");
    ASSERT_EQ(c.panel(3), "MP");
    press(c, "5~GA");
    EXPECT_EQ(c.MemoryValue(), 0);
    EXPECT_EQ(c.panel(3), "P");
}

TEST(Memory, Recall) {
    struct Case {
        const char* keys;
        const char* texts;
        const char* entry;
    } cases[] = {
        {"5G3S+=MC R", "5/3/0", "5 Galleons, 3 Sickles, 0 Knuts"},
        {"123 R", "0/0/0", "0 Galleons, 0 Sickles, 0 Knuts"},
        {"100~K M C 5 R", "0/-3/-13", "0 Galleons, -3 Sickles, -13 Knuts"},
    };
    for (const auto& t : cases) {
        Calculator c;
        press(c, t.keys);
        EXPECT_EQ(texts(c), t.texts) << t.keys;
        EXPECT_EQ(c.entryLine(), t.entry) << t.keys;
    }
}

TEST(Memory, RecalledAmountIsTheNextOperand) {
    Calculator c;
    press(c, "2K M C 5K+ R =");
    EXPECT_EQ(c.Accumulator(), 7);
}

TEST(Memory, DoubleClickOnThePanelEmptiesItWhole) {
    Calculator c;
    press(c, "5GA (");
    ASSERT_EQ(c.panel(3), "MP");
    c.panelDoubleClicked(2);
    c.panelDoubleClicked(4);
    EXPECT_EQ(c.panel(3), "MP");
    c.panelDoubleClicked(3);
    EXPECT_EQ(c.panel(3), "");
    EXPECT_EQ(c.MemoryValue(), 0);
    EXPECT_EQ(c.parenDepth(), 1u) << "the parenthesis stays open";
}

}  // namespace
}  // namespace tolmark
