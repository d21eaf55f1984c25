// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// Coin arithmetic, the change notification, the entry line's handler and the overflow rule.
#include "calculator.h"

#include <gtest/gtest.h>

#include "engine_testing.h"

namespace tolmark {
namespace {

using testing::press;
using testing::tags;
using testing::texts;

// The constructor has to leave a ready display without running a change handler. The entry line
// already spells out three zeros, yet the tags and panels are still empty, and those are what a
// handler run would have filled.
TEST(StartUp, StartTextsAndNoHandlerRun) {
    Calculator c;
    EXPECT_EQ(c.entryLine(), "0 Galleons, 0 Sickles, 0 Knuts");
    EXPECT_EQ(texts(c), "0/0/0");
    EXPECT_EQ(tags(c), "//");
    for (Panel p : kPanels) EXPECT_EQ(c.panel(p), "") << static_cast<int>(p);
    EXPECT_EQ(c.tape(), "");
    EXPECT_FALSE(c.lastCoinBox());
    EXPECT_EQ(c.lastValue(), "0");
    EXPECT_DOUBLE_EQ(c.exchangeRate(), 7.33);
    // The stack holds one zero before a parenthesis is opened, so its size is one more than
    // nothing at the start. Code that tests for an open parenthesis can't go by an empty stack.
    EXPECT_EQ(c.parenStack(), std::vector<std::int32_t>{0});
    EXPECT_TRUE(c.equalsButtonEnabled());
    for (auto box : {CoinBox::Galleons, CoinBox::Sickles, CoinBox::Knuts}) {
        EXPECT_TRUE(c.boxEnabled(box));
        EXPECT_TRUE(c.coinButtonEnabled(box));
    }
}

// The handler adds the three texts up in knuts, at 29 to a Sickle and 493 to a Galleon, and splits
// the total again. Galleons 1 with Knuts -1 is 492, which is 16 * 29 + 28, hence 0/16/28. Division
// rounds toward zero, so -2376 gives three negative parts and no borrowed coin. The two rows at
// the 32-bit limits must still sort, and an empty text counts as zero.
TEST(CoinBoxHandler, SortsTheThreeTextsIntoTheTags) {
    struct Case {
        const char* g;
        const char* s;
        const char* k;
        const char* tags;
        const char* entry;
    } cases[] = {
        {"0", "0", "500", "1/0/7", "1 Galleons, 0 Sickles, 7 Knuts"},
        {"1", "0", "-1", "0/16/28", "0 Galleons, 16 Sickles, 28 Knuts"},
        {"0", "0", "-2376", "-4/-13/-27", "-4 Galleons, -13 Sickles, -27 Knuts"},
        {"0", "0", "2147483647", "4355950/10/7", "4355950 Galleons, 10 Sickles, 7 Knuts"},
        {"0", "0", "-2147483648", "-4355950/-10/-8", "-4355950 Galleons, -10 Sickles, -8 Knuts"},
        {"5", "30", "", "6/13/0", "6 Galleons, 13 Sickles, 0 Knuts"},
    };
    // The boxes are written one after the other and the handler may run after each, so only the
    // state after the Knuts write is compared.
    for (const auto& t : cases) {
        Calculator c;
        c.writeText(CoinBox::Galleons, t.g);
        c.writeText(CoinBox::Sickles, t.s);
        c.writeText(CoinBox::Knuts, t.k);
        EXPECT_EQ(tags(c), t.tags) << t.k;
        EXPECT_EQ(c.entryLine(), t.entry) << t.k;
        EXPECT_EQ(texts(c), std::string(t.g) + "/" + t.s + "/" + t.k) << "texts stay unsorted";
    }
}

TEST(ChangeNotification, RunsOnlyWhenTheTextReallyChanges) {
    Calculator c;
    c.writeText(CoinBox::Knuts, "0");  // equal text: no handler
    EXPECT_EQ(tags(c), "//");
    EXPECT_EQ(c.panel(Panel::Dollar), "");

    // The entry line is overwritten with "12" to make the next handler run visible. The coin text
    // comes back only if writing "7 " counts as a change, although its value is still 7.
    c.writeText(CoinBox::Knuts, "7");
    c.writeEntryLine("12");  // the entry line changes; the coin handler does not run again
    c.writeText(CoinBox::Knuts, "7 ");  // a trailing blank is a change
    EXPECT_EQ(c.entryLine(), "0 Galleons, 0 Sickles, 7 Knuts");
}

// One write sets off a chain: the box's handler writes the entry line, whose own handler writes
// the dollar panel, 5 * 7.33 = 36.65. The observer must hear of it once, after the chain, with the
// flags joined. The Sickles and Knuts flags are missing because those texts didn't change.
TEST(ChangeNotification, NestedChainReachesTheDollarPanel) {
    Calculator c;
    std::vector<ChangeSet> notified;
    c.setObserver([&](ChangeSet set) { notified.push_back(set); });
    c.writeText(CoinBox::Galleons, "5");
    EXPECT_EQ(c.entryLine(), "5 Galleons, 0 Sickles, 0 Knuts");
    EXPECT_EQ(c.panel(Panel::Dollar), "$36.65");
    ASSERT_EQ(notified.size(), 1u) << "one notification per operation";
    EXPECT_EQ(notified[0], kTextGalleons | kTextResults | kPanelDollar);
}

// A plain number has no dollar value, so the panel stays as it was, but it takes a minus sign when
// a coin box is negative. Text with coin words is read as coins: 3 Sickles and 2 Knuts are 89
// knuts, 89 / 493 * 7.33 = 1.32, and with 36.65 for the Galleons that makes $37.97. Text that
// doesn't fit the full pattern is rewritten, which is where the doubled blank in "5  Galleons"
// comes from.
TEST(EntryLine, WorkedValuesAtTheStartRate) {
    struct Case {
        const char* before;
        const char* negativeBox;  // a knuts text, or null
        const char* after;
        const char* dollars;  // null: unchanged (empty)
    } cases[] = {
        {"12", nullptr, "12", nullptr},
        {"12", "-1", "-12", nullptr},
        {"-12", nullptr, "-12", nullptr},
        {"0", "-5", "-0", nullptr},
        {"5 Galleons, 3 Sickles, 2 Knuts", nullptr, "5 Galleons, 3 Sickles, 2 Knuts", "$37.97"},
        {"-5 Galleons, 0 Sickles, 0 Knuts", nullptr, "-5 Galleons, 0 Sickles, 0 Knuts", "-$36.65"},
        {"0 Galleons, 16 Sickles, 28 Knuts", nullptr, "0 Galleons, 16 Sickles, 28 Knuts", "$7.32"},
        {"4355950 Galleons, 10 Sickles, 7 Knuts", nullptr, "4355950 Galleons, 10 Sickles, 7 Knuts",
         "$31,929,117.92"},
        {"0 Galleons, 0 Sickles, 1 Knuts", nullptr, "0 Galleons, 0 Sickles, 1 Knuts", "$0.01"},
        {"0 Galleons, 0 Sickles, -1 Knuts", nullptr, "0 Galleons, 0 Sickles, -1 Knuts", "-$0.01"},
        {"5 galleon", nullptr, "5  Galleons, 0 Sickles, 0 Knuts", "$36.65"},
        {"-", nullptr, "0 Galleons, 0 Sickles, 0 Knuts", "$0.00"},
        {"3 sickle 5 galleon", nullptr, "0 Galleons, 3  Sickles, 0 Knuts", "$1.29"},
        {"GALLEON", nullptr, "0 Galleons, 0 Sickles, 0 Knuts", "$0.00"},
        {"1 Galleons, 2 Sickles, 3 Knuts, 4", nullptr, "1  Galleons, 0 Sickles, 0 Knuts", "$7.33"},
    };
    for (const auto& t : cases) {
        Calculator c;
        if (t.negativeBox) {
            // Put a negative text in a box without letting its handler rewrite the entry line
            // afterwards: the entry line is written last.
            c.writeText(CoinBox::Knuts, t.negativeBox);
        }
        // Read after the box write, because that write already fills the panel: -1 knut shows as
        // -$0.01. A row without dollars must find this same text again.
        std::string panelBefore = c.panel(Panel::Dollar);
        c.writeEntryLine(t.before);
        EXPECT_EQ(c.entryLine(), t.after) << t.before;
        EXPECT_EQ(c.panel(Panel::Dollar), t.dollars ? t.dollars : panelBefore) << t.before;
    }
}

// The empty text is stored as it is, and the dollar panel keeps the value of the last coins
// instead of falling to $0.00.
TEST(EntryLine, EmptyTextChangesNothing) {
    Calculator c;
    c.writeText(CoinBox::Galleons, "1");
    c.writeEntryLine("");
    EXPECT_EQ(c.entryLine(), "");
    EXPECT_EQ(c.panel(Panel::Dollar), "$7.33");
}

// Revaluing reads the coins from the entry line, so 5 Galleons at a rate of 10 give $50.00. Once
// the line holds only "12" there are no coins to value, and the rate of 20 must not touch the
// panel.
TEST(EntryLine, DirectCallRevaluesAtTheNewRate) {
    Calculator c;
    c.writeText(CoinBox::Galleons, "5");
    c.setExchangeRate(10);
    c.revalueEntryLine();
    EXPECT_EQ(c.panel(Panel::Dollar), "$50.00");
    c.writeEntryLine("12");
    c.setExchangeRate(20);
    c.revalueEntryLine();
    EXPECT_EQ(c.panel(Panel::Dollar), "$50.00") << "a typed number keeps the old value";
}

// 5 * 1e308 is more than a double can hold. Only the dollar panel reports this; the coins fit
// their own range, so the text stays and the operation counts as accepted.
TEST(EntryLine, DollarValueBeyondADoubleShowsOverflowAndRefusesNothing) {
    Calculator c;
    c.setExchangeRate(1e308);
    c.writeText(CoinBox::Galleons, "5");
    EXPECT_EQ(c.panel(Panel::Dollar), "Overflow");
    EXPECT_EQ(c.text(CoinBox::Galleons), "5");
    EXPECT_FALSE(c.lastOperationRefused());
    EXPECT_EQ(c.panel(Panel::Message), "");
}

TEST(SortedCoins, CopiesTagsWithoutTouchingTheEntryLine) {
    Calculator c;
    // The box keeps the 500 as typed while the tags hold the sorted 1/0/7. The number written next
    // would be lost if showing the sorted coins ran the entry line through the coin handler again.
    press(c, "500k");
    EXPECT_EQ(texts(c), "0/0/500");
    c.writeEntryLine("12");
    press(c, "+");  // the operator shows the sorted coins through the tags
    EXPECT_EQ(c.entryLine(), "12");
}

// Everything a user can see or the engine keeps, for comparing before and after.
std::string everything(const Calculator& c) {
    std::string all = texts(c) + "|" + tags(c) + "|" + c.entryLine() + "|" + std::string(c.tape()) +
                      "|" + std::string(c.savedTape()) + "|" + c.savedOperators() + "|" +
                      c.lastValue() + "|";
    // The message panel is left out on purpose: a refusal writes "Overflow" there, so the strings
    // before and after would differ in the very case they are meant to compare.
    for (Panel p : {Panel::Dollar, Panel::Operator, Panel::Memory}) all += c.panel(p) + "|";
    for (auto box : {CoinBox::Galleons, CoinBox::Sickles, CoinBox::Knuts})
        all += std::to_string(c.coinButtonEnabled(box)) + std::to_string(c.boxEnabled(box));
    // Commas part the numbers so that two different states can't join into the same digits, as 1
    // and 23 would with 12 and 3. The box stands as -1 when none has been used yet.
    all += std::to_string(c.equalsButtonEnabled()) +
           std::to_string(static_cast<int>(c.pendingOperator())) + "," +
           std::to_string(c.accumulator()) + "," + std::to_string(c.lastOperand()) + "," +
           std::to_string(c.memoryValue()) + "," + std::to_string(c.parenStack().size()) + "," +
           std::to_string(c.lastCoinBox() ? static_cast<int>(*c.lastCoinBox()) : -1);
    return all;
}

// The refused text itself is rolled back too, so the box shows its earlier content and not
// "1E+15". The pending addition survives, which the final "=" proves.
TEST(OverflowRule, OneEFifteenInTheGalleonsBoxIsRefusedWhole) {
    Calculator c;
    press(c, "5g+3s");
    const std::string before = everything(c);
    c.writeText(CoinBox::Galleons, "1E+15");
    EXPECT_TRUE(c.lastOperationRefused());
    EXPECT_EQ(everything(c), before);
    EXPECT_EQ(c.panel(Panel::Message), "Overflow");
    press(c, "=");
    EXPECT_EQ(c.entryLine(), "5 Galleons, 3 Sickles, 0 Knuts") << "the calculation goes on";
}

// The limit is the signed 32-bit range, counted in knuts. 4355951 Galleons are 2147483843 knuts,
// just over 2147483647. The smallest total can't change sign because its positive counterpart
// doesn't exist. After recalled Galleons the multiplier is 2147483350 plus the typed knuts: 29
// still fits, 298 makes 2147483648.
TEST(OverflowRule, RefusalsAtEverySiteLeaveEverythingElse) {
    struct Case {
        const char* name;
        std::string setup;
        const char* operation;
    } cases[] = {
        {"typed 10^15 assigned", "1000000000000000", "g"},
        {"4355951 galleons", "4355951", "g"},
        {"10,000 digits", std::string(10000, '7'), "k"},
        {"sign of the smallest total", "2147483648 sign k", "sign"},
        {"a digit of the multiplier", "5k*214748364", "8"},
        {"a digit of the multiplier after recalled Galleons", "4355950g ms c 1k* mr 29", "8"},
        {"sum", "2147483647k+1k", "="},
        {"difference", "2147483648 sign k-1k", "="},
        {"product", "65536k*65536", "="},
        {"smallest divided by -1", "2147483648 sign k/1 sign", "="},
        {"memory add", "2147483647k ms", "m+"},
        {"closing a parenthesis", "(2147483647k+1k", ")"},
    };
    for (const auto& t : cases) {
        Calculator c;
        press(c, t.setup);
        // A setup that was itself refused would leave its own message behind, and the checks below
        // could pass without the operation being tried.
        ASSERT_FALSE(c.lastOperationRefused()) << t.name;
        std::string before = everything(c);
        press(c, t.operation);
        EXPECT_TRUE(c.lastOperationRefused()) << t.name;
        EXPECT_EQ(everything(c), before) << t.name;
        EXPECT_EQ(c.panel(Panel::Message), "Overflow") << t.name;
    }
}

// A refused digit puts back the entry line it was appended to, also a typed number, which a
// digit extends in place.
TEST(OverflowRule, RefusedDigitPutsBackTheEntryLine) {
    // The multiplier lives in the Knuts text, apart from the entry line, which is overwritten here
    // with another number. The digit 8 would make the multiplier 2147483648, so both texts must go
    // back: the entry line without the 8, the box at 214748364.
    for (const std::string& entry : {std::string("123"), std::string(5000, '4')}) {
        Calculator c;
        press(c, "5g*214748364");
        c.writeEntryLine(entry);
        press(c, "8");
        ASSERT_TRUE(c.lastOperationRefused());
        EXPECT_EQ(c.entryLine(), entry);
        EXPECT_EQ(c.text(CoinBox::Knuts), "214748364");
    }
}

// Assigning 4355951 Galleons fails, but the number stays typed so that it can be shortened.
// Dropping the 1 leaves 435595, which fits.
TEST(OverflowRule, TypedNumberStaysForCorrection) {
    Calculator c;
    press(c, "4355951g");
    EXPECT_EQ(c.entryLine(), "4355951");
    EXPECT_EQ(c.panel(Panel::Message), "Overflow");
    press(c, "ce");  // Clear entry drops the last digit
    press(c, "g");
    EXPECT_EQ(c.entryLine(), "435595 Galleons, 0 Sickles, 0 Knuts");
    EXPECT_EQ(c.panel(Panel::Message), "Overflow") << "only the next digit clears the message";
    press(c, "1");
    EXPECT_EQ(c.panel(Panel::Message), "");
}

// Adding the shown amount to an equal memory would need 4294967294. The register keeps its old
// value, and the "M" mark stays with it.
TEST(OverflowRule, MemoryRegisterNeverWraps) {
    Calculator c;
    press(c, "2147483647k ms m+");
    EXPECT_EQ(c.memoryValue(), 2147483647);
    EXPECT_EQ(c.panel(Panel::Memory), "M");
}

// What a front end reads instead of the texts: the amount shown, the dollars, the remainder.
TEST(Values, BehindTheShownTexts) {
    using Kind = DollarValue::Kind;
    struct Case {
        const char* keys;
        std::optional<CoinAmount> amount;
        Kind dollars;
        double value;
        std::optional<std::int32_t> remainder;
    };
    // 500 / 3 is 166 with 2 left over, and 166 knuts are 5 Sickles and 21 Knuts. The next digit
    // ends that result: the amount and the remainder go and the dollars fall to 0. Division by
    // zero gives zero coins and no remainder. In the last row the sum is refused, so the 1 Knut
    // typed last is still shown.
    const Case cases[] = {
        {"", CoinAmount{0, 0, 0}, Kind::None, 0, std::nullopt},
        {"5", std::nullopt, Kind::None, 0, std::nullopt},
        {"5g", CoinAmount{5, 0, 0}, Kind::Dollars, 5 * 7.33, std::nullopt},
        {"500k", CoinAmount{1, 0, 7}, Kind::Dollars, 7.33 + 7 / 493.0 * 7.33, std::nullopt},
        {"500k sign", CoinAmount{-1, 0, -7}, Kind::Dollars, -(7.33 + 7 / 493.0 * 7.33),
         std::nullopt},
        {"500k / 3k =", CoinAmount{0, 5, 21}, Kind::Dollars, 166 / 493.0 * 7.33, 2},
        {"500k / 3k = 1", std::nullopt, Kind::Dollars, 0, std::nullopt},  // a fresh start
        {"5k / 0k =", CoinAmount{0, 0, 0}, Kind::Dollars, 0, std::nullopt},
        {"2147483647k + 1k =", CoinAmount{0, 0, 1}, Kind::Dollars, 1 / 493.0 * 7.33, std::nullopt},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.keys);
        Calculator c;
        press(c, test.keys);
        const std::optional<CoinAmount> amount = c.shownAmount();
        // This has to stop the test on a mismatch, since the block below reads both optionals once
        // the first holds a value.
        ASSERT_EQ(amount.has_value(), test.amount.has_value()) << c.entryLine();
        if (amount) {
            EXPECT_EQ(*amount, *test.amount) << c.entryLine();
            EXPECT_EQ(amount->inKnuts(), test.amount->inKnuts());
        }
        EXPECT_EQ(c.dollarValue().kind, test.dollars) << c.panel(Panel::Dollar);
        // The expected dollars are computed here in another order than in the engine may be, so
        // they are compared within a tolerance, not for equality.
        EXPECT_NEAR(c.dollarValue().dollars, test.value, 1e-9);
        EXPECT_EQ(c.divisionRemainder(), test.remainder) << c.panel(Panel::Message);
    }
}

TEST(Values, DollarOverflowAndARefusedOperation) {
    Calculator c;
    c.setExchangeRate(1e308);
    press(c, "5g");
    EXPECT_EQ(c.panel(Panel::Dollar), "Overflow");
    EXPECT_EQ(c.dollarValue().kind, DollarValue::Kind::Overflow);

    Calculator d;
    press(d, "500k / 3k =");
    // Makes sure there is a remainder to lose. The product 4294967294 is then refused, and the old
    // 2 must not be reported beside the overflow message.
    ASSERT_EQ(d.divisionRemainder(), 2);
    press(d, "2147483647k * 2k =");  // refused: the message panel says "Overflow"
    EXPECT_EQ(d.panel(Panel::Message), "Overflow");
    EXPECT_EQ(d.divisionRemainder(), std::nullopt);
}

}  // namespace
}  // namespace tolmark
