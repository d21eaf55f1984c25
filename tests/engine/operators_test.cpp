// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The operator keys, the tape and the memory register.
#include <gtest/gtest.h>

#include "calculator.h"
#include "engine_testing.h"

namespace tolmark {
namespace {

using testing::press;
using testing::tags;
using testing::texts;

// Runs key strings through fresh calculators and compares what they then hold and show: tape,
// accumulator, panels and boxes. Amounts are counted in knuts, 29 to a Sickle and 493 to a
// Galleon, so 5g reads back as 2465. An operator key first settles the operand in the boxes under
// the operator already pending, then becomes the pending one itself; equals settles the last
// operand and ends the block with dashes. Expected tapes are put together from the two constants
// here, so a change in the tape layout must be matched in them.
const std::string kHeader = "Galleon\tSickle\tKnut\r\n--------------------\r\n";
const std::string kDashes = "--------------------\r\n";

TEST(Operators, FirstWorkedExample) {
    Calculator c;
    press(c, "5g+3s=");
    EXPECT_EQ(c.tape(), kHeader + "  5\t0\t0\r\n" + "+ 0\t3\t0\r\n" + "= 5\t3\t0\r\n" + kDashes);
    EXPECT_EQ(c.accumulator(), 2552);
    EXPECT_EQ(c.pendingOperator(), PendingOperator::None);
    EXPECT_EQ(c.panel(Panel::Operator), "=");
    EXPECT_EQ(texts(c), "5/3/0");
    EXPECT_EQ(c.entryLine(), "5 Galleons, 3 Sickles, 0 Knuts");
    EXPECT_EQ(c.panel(Panel::Dollar), "$37.94");
}

// The quotient is whole knuts: 10 / 3 gives 3, and the 1 left from 10 - 3 * 3 is reported only in
// the message panel, not on the tape or in the accumulator.
TEST(Operators, SecondWorkedExampleWithRemainder) {
    Calculator c;
    press(c, "10k/3=");
    EXPECT_EQ(c.tape(), kHeader + "  0\t0\t10\r\n" + "/ 0\t0\t3\r\n" + "= 0\t0\t3\r\n" + kDashes);
    EXPECT_EQ(c.accumulator(), 3);
    EXPECT_EQ(c.panel(Panel::Message), "1 knuts left over");
    EXPECT_EQ(c.entryLine(), "0 Galleons, 0 Sickles, 3 Knuts");
}

// A number typed after "*" needs no coin key: 78 makes 2465 * 78 = 192270, or 390 Galleons, though
// the tape writes the factor as 2 Sickles 20 Knuts. Once a calculation has begun, empty boxes
// count as a zero operand, so "5g*=" gives 0. Division truncates toward zero: -7 / 2 leaves -3
// with remainder -1.
TEST(Operators, EdgeCases) {
    using enum PendingOperator;
    // A failed division keeps both the accumulator and the pending operator. After "10k/=" the 10
    // and Divide are still there, so going on with "2=" gives 5 and empties the message.
    struct Case {
        const char* keys;
        std::string tape;
        std::int32_t accumulator;
        PendingOperator pending;
        const char* message;
    } cases[] = {
        {"=", "", 0, None, ""},
        {"5g=", kHeader + "  5\t0\t0\r\n= 5\t0\t0\r\n" + kDashes, 2465, None, ""},
        {"5g++", kHeader + "  5\t0\t0\r\n+ 0\t0\t0\r\n", 2465, Add, ""},
        {"5g+3s-", kHeader + "  5\t0\t0\r\n+ 0\t3\t0\r\n", 2552, Subtract, ""},
        {"5g*78", kHeader + "  5\t0\t0\r\n", 2465, Multiply, ""},
        {"5g*78=", kHeader + "  5\t0\t0\r\n* 0\t2\t20\r\n= 390\t0\t0\r\n" + kDashes, 192270, None,
         ""},
        {"5g*=", kHeader + "  5\t0\t0\r\n* 0\t0\t0\r\n= 0\t0\t0\r\n" + kDashes, 0, None, ""},
        {"7 sign k/2=", kHeader + "  0\t0\t-7\r\n/ 0\t0\t2\r\n= 0\t0\t-3\r\n" + kDashes, -3, None,
         "-1 knuts left over"},
        {"10k/5=", kHeader + "  0\t0\t10\r\n/ 0\t0\t5\r\n= 0\t0\t2\r\n" + kDashes, 2, None, ""},
        {"10k/=", kHeader + "  0\t0\t10\r\n0\t0\t0\r\n**Division by zero**\r\n", 10, Divide,
         "Division by zero"},
        {"10k/=2=",
         kHeader + "  0\t0\t10\r\n0\t0\t0\r\n**Division by zero**\r\n/ 0\t0\t2\r\n= 0\t0\t5\r\n" +
             kDashes,
         5, None, ""},
        {"5g+3s=+",
         kHeader + "  5\t0\t0\r\n+ 0\t3\t0\r\n= 5\t3\t0\r\n" + kDashes + kHeader + "  5\t3\t0\r\n",
         2552, Add, ""},
    };
    for (const auto& t : cases) {
        Calculator c;
        press(c, t.keys);
        EXPECT_EQ(c.tape(), t.tape) << t.keys;
        EXPECT_EQ(c.accumulator(), t.accumulator) << t.keys;
        EXPECT_EQ(c.pendingOperator(), t.pending) << t.keys;
        EXPECT_EQ(c.panel(Panel::Message), t.message) << t.keys;
    }
}

// The tags stay empty here: "//" is three empty strings joined by two slashes.
TEST(Operators, EqualsOnAFreshWindowOnlyShowsItsCaption) {
    Calculator c;
    press(c, "=");
    EXPECT_EQ(c.panel(Panel::Operator), "=");
    EXPECT_EQ(c.entryLine(), "0 Galleons, 0 Sickles, 0 Knuts");
    EXPECT_EQ(tags(c), "//");
}

TEST(Operators, CoinButtonsOffWhileMultiplyOrDivideIsPending) {
    Calculator c;
    press(c, "5g*");
    for (auto box : {CoinBox::Galleons, CoinBox::Sickles, CoinBox::Knuts})
        EXPECT_FALSE(c.coinButtonEnabled(box));
    // A successful equals leaves no operator pending, and that is what turns the coin buttons on
    // again.
    press(c, "2=");
    for (auto box : {CoinBox::Galleons, CoinBox::Sickles, CoinBox::Knuts})
        EXPECT_TRUE(c.coinButtonEnabled(box));
    press(c, "/");
    press(c, "=");  // division by zero leaves the buttons as they were
    EXPECT_FALSE(c.coinButtonEnabled(CoinBox::Galleons));
}

TEST(Operators, CaretAtTheEndAfterAnOperatorAndTapeSelectedAfterDivisionByZero) {
    Calculator c;
    press(c, "5g+");
    EXPECT_EQ(c.tapeSelectionStart(), c.tape().size());
    EXPECT_EQ(c.tapeSelectionLength(), 0u);
    // The slash first settles the pending plus with a zero operand; equals then divides by the
    // empty boxes, which is a division by zero.
    press(c, "/=");
    EXPECT_EQ(c.tapeSelectionStart(), 0u);
    EXPECT_EQ(c.tapeSelectionLength(), c.tape().size());
}

TEST(Operators, TapeDeltaNamesTheFirstChangedLine) {
    Calculator c;
    press(c, "5g+");
    // Taking the delta also resets it, so this call discards the changes of the setup keys and the
    // next delta covers "3s=" alone.
    c.takeTapeDelta();
    // Measured before the next keys: as the tape only grows from here, the old line count is the
    // zero-based index of the first new line, and the old size is its position.
    const std::size_t lines = c.tapeLines();
    const std::size_t size = c.tape().size();
    press(c, "3s=");
    TapeDelta d = c.takeTapeDelta();
    EXPECT_TRUE(d.changed);
    EXPECT_EQ(d.line, lines - 0) << "the operand line is new; earlier lines are kept";
    EXPECT_EQ(d.position, size);
    press(c, "c");
    d = c.takeTapeDelta();
    EXPECT_EQ(d.line, 0u);
    EXPECT_FALSE(c.takeTapeDelta().changed);

    // A closing parenthesis puts the whole tape back: the lines it had are kept.
    press(c, "5g+(1k+2k");
    c.takeTapeDelta();
    const std::size_t open = c.tapeLines();
    press(c, ")");
    d = c.takeTapeDelta();
    EXPECT_TRUE(d.changed);
    EXPECT_EQ(d.line, open);
    // After a Clear inside the parenthesis the outer lines come back in front: rewritten.
    press(c, "(1k+c 2k");
    c.takeTapeDelta();
    press(c, ")");
    EXPECT_EQ(c.takeTapeDelta().line, 0u);
}

// Adding does not empty the boxes, so a second "m+" counts 5g again: 2 * 2465 = 4930. The "M"
// follows the value, not the key: storing zero or adding back to zero leaves no "M". Clear keeps
// the register, while "mc" also wipes the "P" of an open parenthesis.
TEST(Memory, StoreAddRecallClear) {
    struct Case {
        const char* keys;
        std::int32_t memory;
        const char* panel;
    } cases[] = {
        {"ms", 0, ""},           {"5g ms c mc ms", 0, ""},
        {"5g m+ m+", 4930, "M"}, {"5g m+ 5 sign g m+", 0, ""},
        {"30s ms", 870, "M"},    {"5g m+ ( mc", 0, ""},
        {"5g m+ c", 2465, "M"},
    };
    for (const auto& t : cases) {
        Calculator c;
        press(c, t.keys);
        EXPECT_EQ(c.memoryValue(), t.memory) << t.keys;
        EXPECT_EQ(c.panel(Panel::Memory), t.panel) << t.keys;
    }
}

// Reaching zero by adding removes just the "M", unlike clearing the memory, which empties the
// whole panel.
TEST(Memory, AddBackToZeroKeepsTheP) {
    Calculator c;
    press(c, "5g m+ (");
    ASSERT_EQ(c.panel(Panel::Memory), "MP");
    press(c, "5 sign g m+");
    EXPECT_EQ(c.memoryValue(), 0);
    EXPECT_EQ(c.panel(Panel::Memory), "P");
}

// Recall overwrites typed digits, even with an empty register, and sorts the amount into coins
// that each carry the sign: -100 is -3 * 29 - 13, hence -3 Sickles and -13 Knuts.
TEST(Memory, Recall) {
    struct Case {
        const char* keys;
        const char* texts;
        const char* entry;
    } cases[] = {
        {"5g3s+= ms c mr", "5/3/0", "5 Galleons, 3 Sickles, 0 Knuts"},
        {"123 mr", "0/0/0", "0 Galleons, 0 Sickles, 0 Knuts"},
        {"100 sign k ms c 5 mr", "0/-3/-13", "0 Galleons, -3 Sickles, -13 Knuts"},
    };
    for (const auto& t : cases) {
        Calculator c;
        press(c, t.keys);
        EXPECT_EQ(texts(c), t.texts) << t.keys;
        EXPECT_EQ(c.entryLine(), t.entry) << t.keys;
    }
}

// No coin key is needed after the recall: equals takes the boxes as they stand, 5 + 2 = 7.
TEST(Memory, RecalledAmountIsTheNextOperand) {
    Calculator c;
    press(c, "2k ms c 5k+ mr =");
    EXPECT_EQ(c.accumulator(), 7);
}

// The first two double clicks show that other panels leave the memory alone.
TEST(Memory, DoubleClickOnThePanelEmptiesItWhole) {
    Calculator c;
    press(c, "5g m+ (");
    ASSERT_EQ(c.panel(Panel::Memory), "MP");
    c.panelDoubleClicked(Panel::Operator);
    c.panelDoubleClicked(Panel::Message);
    EXPECT_EQ(c.panel(Panel::Memory), "MP");
    c.panelDoubleClicked(Panel::Memory);
    EXPECT_EQ(c.panel(Panel::Memory), "");
    EXPECT_EQ(c.memoryValue(), 0);
    EXPECT_EQ(c.parenDepth(), 1u) << "the parenthesis stays open";
}

}  // namespace
}  // namespace tolmark
