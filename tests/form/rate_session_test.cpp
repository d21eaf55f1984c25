// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The exchange-rate dialog's session and the dispatch of clicks, without any window.
#include <gtest/gtest.h>

#include "calculator.h"
#include "dispatch.h"
#include "rate_session.h"
#include "window_data.h"

namespace tolmark {
namespace {

TEST(RateSession, AskedRateIsStoredOnYesAndValuedOnClose) {
    Calculator calc;
    calc.assign(CoinBox::Galleons);  // "0 Galleons, ..." valued at the start rate
    RateSession session(calc);
    EXPECT_EQ(session.boxText(), "7.33");
    EXPECT_EQ(session.set("8.5").decision, RateDecision::Ask);
    EXPECT_EQ(session.set("8.5").question, "Set exhange rate to $8.50");
    EXPECT_FALSE(session.answer(false));  // No: the dialog stays open, nothing stored
    EXPECT_EQ(calc.exchangeRate(), 7.33);
    session.set("8.5");
    EXPECT_TRUE(session.answer(true));
    EXPECT_EQ(calc.exchangeRate(), 8.5);
    EXPECT_FALSE(session.answer(true));  // no question pending
    session.close();
    EXPECT_EQ(calc.panel(Panel::Dollar), "$0.00");
}

// The dialog values the entry line as it closes, however its "Set" went: the dollar panel,
// empty at start, shows the value then.
TEST(RateSession, ClosingValuesTheEntryLineWhateverSetDecided) {
    struct Case {
        const char* text;
        RateDecision decision;
        double rate;
    };
    for (const Case& c :
         {Case{"0", RateDecision::Invalid, 7.33}, Case{"7.33", RateDecision::Unchanged, 7.33},
          Case{"10", RateDecision::Ask, 10}}) {
        Calculator calc;
        EXPECT_EQ(calc.panel(Panel::Dollar), "");
        EXPECT_EQ(setRateThroughDialog(calc, c.text), c.decision) << c.text;
        EXPECT_EQ(calc.exchangeRate(), c.rate) << c.text;
        EXPECT_EQ(calc.panel(Panel::Dollar), "$0.00") << c.text;
    }
}

TEST(Dispatch, EveryButtonRunsItsOperationAndNothingElseDoes) {
    for (const ControlRow& row : controlTable()) {
        Calculator calc;
        calc.digit(numericKeyDigit(4));  // a typed 5, for the operations to work on
        const std::string before = calc.entryLine();
        const bool clicked = click(calc, row.id);
        EXPECT_EQ(clicked, row.kind == ControlKind::Button) << row.name;
        EXPECT_EQ(clickable(row.id), clicked) << row.name;
        if (!clicked) {
            EXPECT_EQ(calc.entryLine(), before) << row.name;
        }
    }
    Calculator calc;
    click(calc, ControlId::cmdNumericKey_0);
    click(calc, ControlId::cmdNumericKey_9);
    click(calc, ControlId::CommandSickles);
    EXPECT_EQ(calc.entryLine(), "0 Galleons, 10 Sickles, 0 Knuts");
    click(calc, ControlId::cmdKeyOP_2);  // +
    click(calc, ControlId::cmdNumericKey_6);
    click(calc, ControlId::CommandSickles);
    click(calc, ControlId::cmdKeyOP_0);  // =
    EXPECT_EQ(calc.entryLine(), "1 Galleons, 0 Sickles, 0 Knuts");
}

TEST(Dispatch, TheDollarPanelOpensTheRateDialogAndTheMemoryPanelClearsTheMemory) {
    Calculator calc;
    calc.digit(numericKeyDigit(4));
    calc.assign(CoinBox::Galleons);
    calc.memoryStore();
    EXPECT_FALSE(doubleClickPanel(calc, Panel::Operator));
    EXPECT_TRUE(calc.showsMemoryIndicator());
    EXPECT_FALSE(doubleClickPanel(calc, Panel::Memory));
    EXPECT_FALSE(calc.showsMemoryIndicator());
    EXPECT_TRUE(doubleClickPanel(calc, Panel::Dollar));
}

}  // namespace
}  // namespace tolmark
