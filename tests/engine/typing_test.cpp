// Digit entry, Sign, Clear, Clear entry and the coin assignments.
#include <gtest/gtest.h>

#include "calculator.h"
#include "keys.h"

namespace tolmark {
namespace {

using testing::press;
using testing::tags;
using testing::texts;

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

TEST(DigitEntry, FreshStartAfterEqualsButNeverInsideAParenthesis) {
    Calculator c;
    press(c, "5G+3S=");
    ASSERT_EQ(c.panel(2), "=");
    ASSERT_EQ(c.PendingOp(), 0);
    press(c, "7");
    EXPECT_EQ(c.tape(), "") << "Clear emptied the tape";
    EXPECT_EQ(texts(c), "0/0/0");
    EXPECT_EQ(c.entryLine(), "7");

    Calculator e;
    press(e, "=");  // nothing pending, all zero: only the caption
    EXPECT_EQ(e.panel(2), "=");
    EXPECT_EQ(e.tape(), "");
    press(e, "4");
    EXPECT_EQ(e.panel(2), "") << "the digit performed Clear";

    Calculator p;
    press(p, "5G+(3S=");
    ASSERT_EQ(p.panel(3), "P");
    press(p, "7");
    EXPECT_NE(p.tape(), "") << "no Clear while P is shown";
    EXPECT_EQ(p.entryLine(), "7");
}

TEST(DigitEntry, MultiplierCollectsInTheKnutsBox) {
    Calculator c;
    press(c, "5G*78");
    EXPECT_EQ(c.text(CoinBox::Knuts), "78");
    EXPECT_EQ(tags(c), "0/2/20");
    EXPECT_EQ(c.entryLine(), "0 Galleons, 2 Sickles, 20 Knuts");
}

TEST(DigitEntry, ClearsTheMessagePanel) {
    Calculator c;
    press(c, "10K/3=");
    ASSERT_EQ(c.panel(4), "1 knuts left over");
    press(c, "2");
    EXPECT_EQ(c.panel(4), "");
}

TEST(Sign, OnTypedNumbers) {
    Calculator c;
    press(c, "12~");
    EXPECT_EQ(c.entryLine(), "-12");
    press(c, "~");
    EXPECT_EQ(c.entryLine(), "12");

    Calculator n;  // a negative coin box puts the "-" back
    press(n, "5K~");
    ASSERT_EQ(n.text(CoinBox::Knuts), "-5");
    press(n, "12~");
    EXPECT_EQ(n.entryLine(), "-12");
    press(n, "~");
    EXPECT_EQ(n.entryLine(), "-12");
}

TEST(Sign, OnACoinStringRewritesTheBoxesOneByOne) {
    Calculator c;
    press(c, "5G3S");
    ASSERT_EQ(texts(c), "5/3/0");
    ASSERT_EQ(c.entryLine(), "5 Galleons, 3 Sickles, 0 Knuts");
    press(c, "~");
    EXPECT_EQ(texts(c), "-5/-3/0");
    EXPECT_EQ(c.entryLine(), "-5 Galleons, -3 Sickles, 0 Knuts");
    EXPECT_EQ(c.panel(1), "-$37.94");
    press(c, "~");
    EXPECT_EQ(texts(c), "5/3/0");
    EXPECT_EQ(c.entryLine(), "5 Galleons, 3 Sickles, 0 Knuts");
}

TEST(Sign, IntermediateTextAfterTheGalleonsWrite) {
    // Sign writes "-5" into the galleons box while the sickles box still holds "3": the
    // handler sorts -5 * 493 + 3 * 29 = -2378 into -4, -14, 0.
    Calculator c;
    press(c, "5G3S");
    c.writeEntryLine("-5 Galleons, 3 Sickles, 0 Knuts");
    c.writeText(CoinBox::Galleons, "-5");
    EXPECT_EQ(c.entryLine(), "-4 Galleons, -14 Sickles, 0 Knuts");
}

TEST(Clear, TwelveStepsAndWhatItLeaves) {
    Calculator c;
    press(c, "5G M 3S+(2K*");
    ASSERT_EQ(c.panel(3), "MP");
    const auto stack = c.ParenStack();
    const std::string saved(c.savedTape());
    press(c, "C");
    EXPECT_EQ(texts(c), "0/0/0");
    EXPECT_EQ(tags(c), "0/0/0");
    EXPECT_EQ(c.entryLine(), "0 Galleons, 0 Sickles, 0 Knuts");
    EXPECT_EQ(c.tape(), "");
    EXPECT_EQ(c.panel(2), "");
    EXPECT_EQ(c.panel(3), "M");
    EXPECT_EQ(c.panel(4), "");
    EXPECT_EQ(c.PendingOp(), 0);
    EXPECT_EQ(c.Accumulator(), 0);
    EXPECT_EQ(c.LastOperand(), 0);
    EXPECT_TRUE(c.coinButtonEnabled(CoinBox::Galleons));
    // Untouched:
    EXPECT_EQ(c.MemoryValue(), 2465);
    EXPECT_EQ(c.ParenStack(), stack);
    EXPECT_EQ(c.savedOperators(), "+");
    EXPECT_EQ(c.savedTape(), saved);
    EXPECT_FALSE(c.equalsButtonEnabled());
    EXPECT_EQ(c.LastCoinBox(), CoinBox::Knuts);
}

TEST(ClearEntry, TypedNumbers) {
    struct Case {
        const char* keys;
        const char* entry;
    } cases[] = {
        {"123E", "12"},
        {"7E", "0"},
        {"0E", "0"},
        {"5~E", "0 Galleons, 0 Sickles, 0 Knuts"},  // "-5" -> "-" -> rebuilt
    };
    for (const auto& t : cases) {
        Calculator c;
        press(c, t.keys);
        EXPECT_EQ(c.entryLine(), t.entry) << t.keys;
    }
    Calculator c;
    press(c, "5~E");
    EXPECT_EQ(c.panel(1), "$0.00");
}

TEST(ClearEntry, UndoesTheLastAssignmentWhileAnOperatorIsPending) {
    Calculator c;
    press(c, "5G+3S");
    press(c, "E");
    EXPECT_EQ(c.text(CoinBox::Sickles), "0");
    EXPECT_EQ(c.entryLine(), "0 Galleons, 0 Sickles, 0 Knuts");
}

TEST(ClearEntry, RecallsTheLastOperandAfterEquals) {
    Calculator c;
    press(c, "5G+3S=");
    ASSERT_EQ(c.LastOperand(), 87);
    press(c, "E");
    EXPECT_EQ(c.entryLine(), "0 Galleons, 3 Sickles, 0 Knuts");
    EXPECT_EQ(texts(c), "0/3/0");

    Calculator n;
    press(n, "100~K=");  // LastOperand -100, nothing pending after "="
    ASSERT_EQ(n.LastOperand(), -100);
    press(n, "E");
    EXPECT_EQ(tags(n), "0/-3/-13");
}

TEST(ClearEntry, OperatorPendingBeforeAnyAssignment) {
    Calculator c;
    press(c, "(");  // "+" pending on a fresh window, no coin assigned yet
    press(c, "+");
    ASSERT_FALSE(c.LastCoinBox());
    press(c, "E");
    EXPECT_EQ(c.entryLine(), "0 Galleons, 0 Sickles, 0 Knuts");
    EXPECT_FALSE(c.lastOperationRefused());
}

TEST(Assignment, TypedNumbersAndCoinStrings) {
    struct Case {
        const char* keys;
        const char* texts;
        const char* entry;
        std::int32_t lastOperand;
    } cases[] = {
        {"12G", "12/0/0", "12 Galleons, 0 Sickles, 0 Knuts", 5916},
        {"500K", "0/0/500", "1 Galleons, 0 Sickles, 7 Knuts", 500},
        {"30S", "0/30/0", "1 Galleons, 13 Sickles, 0 Knuts", 870},
        // From a coin string only the piece with the coin's word counts.
        {"5G3S2K S", "5/3/2", "5 Galleons, 3 Sickles, 2 Knuts", 2554},
        {"2376~K K", "0/0/-27", "0 Galleons, 0 Sickles, -27 Knuts", -27},
    };
    for (const auto& t : cases) {
        Calculator c;
        press(c, t.keys);
        EXPECT_EQ(texts(c), t.texts) << t.keys;
        EXPECT_EQ(c.entryLine(), t.entry) << t.keys;
        EXPECT_EQ(c.LastOperand(), t.lastOperand) << t.keys;
    }
    Calculator c;
    press(c, "12G");
    EXPECT_EQ(c.panel(1), "$87.96");
    EXPECT_EQ(c.LastValue(), "0");
    EXPECT_EQ(c.LastCoinBox(), CoinBox::Galleons);
}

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

TEST(Assignment, UnchangedTextStillSortsAndShows) {
    Calculator c;
    press(c, "5G");
    press(c, "5");
    ASSERT_EQ(c.entryLine(), "5");
    press(c, "G");
    EXPECT_EQ(c.LastValue(), "5");
    EXPECT_EQ(c.entryLine(), "5 Galleons, 0 Sickles, 0 Knuts");
}

TEST(Assignment, CoinButtonsOffDuringMultiplicationButKnutsStillWorks) {
    Calculator c;
    press(c, "5G*78");
    press(c, "G");
    press(c, "S");
    EXPECT_EQ(c.text(CoinBox::Knuts), "78") << "Galleons and Sickles do nothing";
    press(c, "K");
    EXPECT_EQ(c.text(CoinBox::Knuts), "20");
    EXPECT_EQ(c.entryLine(), "0 Galleons, 0 Sickles, 20 Knuts");
}

TEST(Assignment, TextWithoutANumberAssignsZero) {
    Calculator c;
    press(c, "5G");
    c.writeEntryLine("abc");
    c.assign(CoinBox::Galleons);
    EXPECT_EQ(c.text(CoinBox::Galleons), "0");
}

}  // namespace
}  // namespace tolmark
