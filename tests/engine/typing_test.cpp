// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// Digit entry, Sign, Clear, Clear entry and the coin assignments.
#include <gtest/gtest.h>

#include "calculator.h"
#include "engine_testing.h"

namespace tolmark {
namespace {

using testing::press;
using testing::tags;
using testing::texts;

// A digit goes on from whatever number is in the entry line: two Clear entry presses cut "123" to
// "1", and 5 then makes "15". A leading zero is kept, so 0 and 5 give "05".
TEST(DigitEntry, TypesAfterTheCoinString) {
    Calculator c;
    press(c, "123");
    EXPECT_EQ(c.entryLine(), "123");
    c.clearEntry();
    c.clearEntry();
    press(c, "5");
    EXPECT_EQ(c.entryLine(), "15");
    Calculator d;
    press(d, "0");
    EXPECT_EQ(d.entryLine(), "0") << "index 9 enters 0";
    press(d, "5");
    EXPECT_EQ(d.entryLine(), "05");
}

// The digit after "=" performs Clear first because the operator panel shows "=" and nothing is
// pending. An open parenthesis, shown by P, suppresses this, since the tape and the outer
// calculation are still needed.
TEST(DigitEntry, FreshStartAfterEqualsButNeverInsideAParenthesis) {
    Calculator c;
    press(c, "5g+3s=");
    ASSERT_EQ(c.panel(Panel::Operator), "=");
    ASSERT_EQ(c.pendingOperator(), PendingOperator::None);
    press(c, "7");
    EXPECT_EQ(c.tape(), "") << "Clear emptied the tape";
    EXPECT_EQ(texts(c), "0/0/0");
    EXPECT_EQ(c.entryLine(), "7");

    // The caption alone decides: this "=" computed nothing and wrote no tape line, yet the next
    // digit still clears.
    Calculator e;
    press(e, "=");  // nothing pending, all zero: only the caption
    EXPECT_EQ(e.panel(Panel::Operator), "=");
    EXPECT_EQ(e.tape(), "");
    press(e, "4");
    EXPECT_EQ(e.panel(Panel::Operator), "") << "the digit performed Clear";

    Calculator p;
    press(p, "5g+(3s=");
    ASSERT_EQ(p.panel(Panel::Memory), "P");
    press(p, "7");
    EXPECT_NE(p.tape(), "") << "no Clear while P is shown";
    EXPECT_EQ(p.entryLine(), "7");
}

// During a multiplication the digits go straight into the knuts box, not into the entry line as a
// plain number. The text stays "78" while the tags hold it sorted: 78 = 2 * 29 + 20.
TEST(DigitEntry, MultiplierCollectsInTheKnutsBox) {
    Calculator c;
    press(c, "5g*78");
    EXPECT_EQ(c.text(CoinBox::Knuts), "78");
    EXPECT_EQ(tags(c), "0/2/20");
    EXPECT_EQ(c.entryLine(), "0 Galleons, 2 Sickles, 20 Knuts");
}

// 10 / 3 leaves 3 and a remainder of 1, which stays on the message panel until the next digit.
TEST(DigitEntry, ClearsTheMessagePanel) {
    Calculator c;
    press(c, "10k/3=");
    ASSERT_EQ(c.panel(Panel::Message), "1 knuts left over");
    press(c, "2");
    EXPECT_EQ(c.panel(Panel::Message), "");
}

// Sign toggles a typed number, except while a coin box holds a negative amount.
TEST(Sign, OnTypedNumbers) {
    Calculator c;
    press(c, "12 sign");
    EXPECT_EQ(c.entryLine(), "-12");
    press(c, "sign");
    EXPECT_EQ(c.entryLine(), "12");

    Calculator n;  // a negative coin box puts the "-" back
    // The knuts box keeps "-5" while 12 is typed, so the second Sign takes the "-" off and the box
    // puts it back: the text stays "-12".
    press(n, "5k sign");
    ASSERT_EQ(n.text(CoinBox::Knuts), "-5");
    press(n, "12 sign");
    EXPECT_EQ(n.entryLine(), "-12");
    press(n, "sign");
    EXPECT_EQ(n.entryLine(), "-12");
}

// Each box changes its own sign, and zero stays "0" rather than "-0". The dollar panel follows:
// -(5 * 493 + 3 * 29) = -2552 knuts, and 2552 / 493 * 7.33 is 37.94.
TEST(Sign, OnACoinStringRewritesTheBoxesOneByOne) {
    Calculator c;
    press(c, "5g3s");
    ASSERT_EQ(texts(c), "5/3/0");
    ASSERT_EQ(c.entryLine(), "5 Galleons, 3 Sickles, 0 Knuts");
    press(c, "sign");
    EXPECT_EQ(texts(c), "-5/-3/0");
    EXPECT_EQ(c.entryLine(), "-5 Galleons, -3 Sickles, 0 Knuts");
    EXPECT_EQ(c.panel(Panel::Dollar), "-$37.94");
    press(c, "sign");
    EXPECT_EQ(texts(c), "5/3/0");
    EXPECT_EQ(c.entryLine(), "5 Galleons, 3 Sickles, 0 Knuts");
}

TEST(Sign, IntermediateTextAfterTheGalleonsWrite) {
    // Sign writes "-5" into the galleons box while the sickles box still holds "3": the
    // handler sorts -5 * 493 + 3 * 29 = -2378 into -4, -14, 0.
    Calculator c;
    press(c, "5g3s");
    // The two writes are made by hand because a whole Sign press ends in -5, -3, 0 and hides the
    // state between them.
    c.writeEntryLine("-5 Galleons, 3 Sickles, 0 Knuts");
    c.writeText(CoinBox::Galleons, "-5");
    EXPECT_EQ(c.entryLine(), "-4 Galleons, -14 Sickles, 0 Knuts");
}

// The keys leave something in every place Clear could touch: 5 * 493 = 2465 in memory, an open
// parenthesis with a saved "+", and a pending "*" that has switched the coin buttons off.
TEST(Clear, TwelveStepsAndWhatItLeaves) {
    Calculator c;
    press(c, "5g ms 3s+(2k*");
    ASSERT_EQ(c.panel(Panel::Memory), "MP");
    // Copies taken before the press, to compare with afterwards.
    const auto stack = c.parenStack();
    const std::string saved(c.savedTape());
    press(c, "c");
    EXPECT_EQ(texts(c), "0/0/0");
    EXPECT_EQ(tags(c), "0/0/0");
    EXPECT_EQ(c.entryLine(), "0 Galleons, 0 Sickles, 0 Knuts");
    EXPECT_EQ(c.tape(), "");
    EXPECT_EQ(c.panel(Panel::Operator), "");
    EXPECT_EQ(c.panel(Panel::Memory), "M");
    EXPECT_EQ(c.panel(Panel::Message), "");
    EXPECT_EQ(c.pendingOperator(), PendingOperator::None);
    EXPECT_EQ(c.accumulator(), 0);
    EXPECT_EQ(c.lastOperand(), 0);
    EXPECT_TRUE(c.coinButtonEnabled(CoinBox::Galleons));
    // Untouched:
    EXPECT_EQ(c.memoryValue(), 2465);
    // The parenthesis is still open in the stack although "P" has left the memory panel, so the
    // panel alone does not tell whether one is open. The "=" button stays off for the same reason.
    EXPECT_EQ(c.parenStack(), stack);
    EXPECT_EQ(c.savedOperators(), "+");
    EXPECT_EQ(c.savedTape(), saved);
    EXPECT_FALSE(c.equalsButtonEnabled());
    EXPECT_EQ(c.lastCoinBox(), CoinBox::Knuts);
}

// Clear entry drops the last character. A single digit becomes "0" rather than an empty text, and
// "0" stays as it is.
TEST(ClearEntry, TypedNumbers) {
    struct Case {
        const char* keys;
        const char* entry;
    } cases[] = {
        {"123 ce", "12"},
        {"7 ce", "0"},
        {"0 ce", "0"},
        {"5 sign ce", "0 Galleons, 0 Sickles, 0 Knuts"},  // "-5" -> "-" -> rebuilt
    };
    for (const auto& t : cases) {
        Calculator c;
        press(c, t.keys);
        EXPECT_EQ(c.entryLine(), t.entry) << t.keys;
    }
    Calculator c;
    press(c, "5 sign ce");
    // The rebuilt coin string is valued too, so the dollar panel does not keep the value of the
    // text before it.
    EXPECT_EQ(c.panel(Panel::Dollar), "$0.00");
}

// With "+" pending, Clear entry puts back the text the last assigned box held before, here the "0"
// that 3 replaced in the sickles box.
TEST(ClearEntry, UndoesTheLastAssignmentWhileAnOperatorIsPending) {
    Calculator c;
    press(c, "5g+3s");
    press(c, "ce");
    EXPECT_EQ(c.text(CoinBox::Sickles), "0");
    EXPECT_EQ(c.entryLine(), "0 Galleons, 0 Sickles, 0 Knuts");
}

// With nothing pending after "=", Clear entry brings back the last operand in place of the result:
// 87 knuts show as 3 Sickles, not the sum of 5 Galleons, 3 Sickles.
TEST(ClearEntry, RecallsTheLastOperandAfterEquals) {
    Calculator c;
    press(c, "5g+3s=");
    ASSERT_EQ(c.lastOperand(), 87);
    press(c, "ce");
    EXPECT_EQ(c.entryLine(), "0 Galleons, 3 Sickles, 0 Knuts");
    EXPECT_EQ(texts(c), "0/3/0");

    Calculator n;
    press(n, "100 sign k=");  // LastOperand -100, nothing pending after "="
    ASSERT_EQ(n.lastOperand(), -100);
    press(n, "ce");
    // The signs survive the sorting: -100 = -3 * 29 - 13.
    EXPECT_EQ(tags(n), "0/-3/-13");
}

// No box has been assigned, so there is no earlier text to put back. Clear entry must cope with
// the empty lastCoinBox and leave the zero coins without refusing.
TEST(ClearEntry, OperatorPendingBeforeAnyAssignment) {
    Calculator c;
    press(c, "(");  // "+" pending on a fresh window, no coin assigned yet
    press(c, "+");
    ASSERT_FALSE(c.lastCoinBox());
    press(c, "ce");
    EXPECT_EQ(c.entryLine(), "0 Galleons, 0 Sickles, 0 Knuts");
    EXPECT_FALSE(c.lastOperationRefused());
}

// The box keeps the number as entered while the entry line shows the sorted coins: 500 knuts stay
// "500" but read 1 Galleon and 7 Knuts. In the last case the first k makes -4, -13, -27 of -2376,
// and the second k takes the -27 alone.
TEST(Assignment, TypedNumbersAndCoinStrings) {
    struct Case {
        const char* keys;
        const char* texts;
        const char* entry;
        // The knut total of all three boxes after the assignment, not just of the assigned one: 5
        // * 493 + 3 * 29 + 2 = 2554.
        std::int32_t lastOperand;
    } cases[] = {
        {"12g", "12/0/0", "12 Galleons, 0 Sickles, 0 Knuts", 5916},
        {"500k", "0/0/500", "1 Galleons, 0 Sickles, 7 Knuts", 500},
        {"30s", "0/30/0", "1 Galleons, 13 Sickles, 0 Knuts", 870},
        // From a coin string only the piece with the coin's word counts.
        {"5g3s2k s", "5/3/2", "5 Galleons, 3 Sickles, 2 Knuts", 2554},
        {"2376 sign k k", "0/0/-27", "0 Galleons, 0 Sickles, -27 Knuts", -27},
    };
    for (const auto& t : cases) {
        Calculator c;
        press(c, t.keys);
        EXPECT_EQ(texts(c), t.texts) << t.keys;
        EXPECT_EQ(c.entryLine(), t.entry) << t.keys;
        EXPECT_EQ(c.lastOperand(), t.lastOperand) << t.keys;
    }
    Calculator c;
    press(c, "12g");
    EXPECT_EQ(c.panel(Panel::Dollar), "$87.96");
    // The replaced text and its box are recorded together; Clear entry needs both to undo the
    // assignment.
    EXPECT_EQ(c.lastValue(), "0");
    EXPECT_EQ(c.lastCoinBox(), CoinBox::Galleons);
}

// A piece with the singular word counts only when no piece has the plural, even if the singular
// comes first. Upper and lower case are treated alike: "3 galleons" is found.
TEST(Assignment, SingularWordOnlyWithoutThePlural) {
    Calculator c;
    // Both texts are coin strings the entry line keeps as they are.
    c.writeEntryLine("1 Galleon sickle knut, 3 galleons, 2 Sickle");
    c.assign(CoinBox::Galleons);
    EXPECT_EQ(c.text(CoinBox::Galleons), "3") << "the plural is tried first";
    c.writeEntryLine("7 Galleon, 2 Sickle, 4 Knut");
    c.assign(CoinBox::Galleons);
    EXPECT_EQ(c.text(CoinBox::Galleons), "7");
    c.writeEntryLine("7 Galleon, 2 Sickle, 4 Knut");
    c.assign(CoinBox::Sickles);
    EXPECT_EQ(c.text(CoinBox::Sickles), "2");
}

// Writing "5" over "5" changes no text, so the sorting and the entry line must not depend on a
// change; otherwise the typed "5" would stay in the entry line.
TEST(Assignment, UnchangedTextStillSortsAndShows) {
    Calculator c;
    press(c, "5g");
    press(c, "5");
    ASSERT_EQ(c.entryLine(), "5");
    press(c, "g");
    EXPECT_EQ(c.lastValue(), "5");
    EXPECT_EQ(c.entryLine(), "5 Galleons, 0 Sickles, 0 Knuts");
}

// The entry line reads "0 Galleons, 2 Sickles, 20 Knuts" for the multiplier 78, so k takes only
// the knuts piece and the box drops from 78 to 20.
TEST(Assignment, CoinButtonsOffDuringMultiplicationButKnutsStillWorks) {
    Calculator c;
    press(c, "5g*78");
    press(c, "g");
    press(c, "s");
    EXPECT_EQ(c.text(CoinBox::Knuts), "78") << "Galleons and Sickles do nothing";
    press(c, "k");
    EXPECT_EQ(c.text(CoinBox::Knuts), "20");
    EXPECT_EQ(c.entryLine(), "0 Galleons, 0 Sickles, 20 Knuts");
}

// The box holds 5 beforehand, so an assignment that was skipped would not pass for one that wrote
// zero.
TEST(Assignment, TextWithoutANumberAssignsZero) {
    Calculator c;
    press(c, "5g");
    c.writeEntryLine("abc");
    c.assign(CoinBox::Galleons);
    EXPECT_EQ(c.text(CoinBox::Galleons), "0");
}

}  // namespace
}  // namespace tolmark
