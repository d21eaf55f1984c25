// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The keyboard map: digits, the chord table and which keys are consumed.
#include "keyboard_map.h"

#include <gtest/gtest.h>

#include <set>

#include "calculator.h"
#include "keys.h"

namespace tolmark {
namespace {

using testing::press;
using testing::texts;

// What each action does, seen from the calculator, starting from "5 Galleons" typed in.
TEST(KeyboardMap, EveryChordRowPerformsItsAction) {
    struct Row {
        int code;
        const char* setup;  // keys pressed before the chord
        std::function<bool(const Calculator&)> effect;
    } rows[] = {
        {8, "123", [](const Calculator& c) { return c.entryLine() == "12"; }},
        {71, "5", [](const Calculator& c) { return c.text(CoinBox::Galleons) == "5"; }},
        {75, "5", [](const Calculator& c) { return c.text(CoinBox::Knuts) == "5"; }},
        {78, "5", [](const Calculator& c) { return c.text(CoinBox::Knuts) == "5"; }},
        {80, "", [](const Calculator& c) { return c.parenDepth() == 1; }},
        {83, "5", [](const Calculator& c) { return c.text(CoinBox::Sickles) == "5"; }},
        {106, "5k",
         [](const Calculator& c) { return c.pendingOperator() == PendingOperator::Multiply; }},
        {107, "5k",
         [](const Calculator& c) { return c.pendingOperator() == PendingOperator::Add; }},
        {109, "5k",
         [](const Calculator& c) { return c.pendingOperator() == PendingOperator::Subtract; }},
        {111, "5k",
         [](const Calculator& c) { return c.pendingOperator() == PendingOperator::Divide; }},
        {187, "5k+1k",
         [](const Calculator& c) {
             return c.accumulator() == 6 && c.pendingOperator() == PendingOperator::None;
         }},
        {189, "5k",
         [](const Calculator& c) { return c.pendingOperator() == PendingOperator::Subtract; }},
        {191, "5k",
         [](const Calculator& c) { return c.pendingOperator() == PendingOperator::Divide; }},
        {220, "5k",
         [](const Calculator& c) { return c.pendingOperator() == PendingOperator::Divide; }},
        {264, "5k+",
         [](const Calculator& c) {
             return c.tape().empty() && c.pendingOperator() == PendingOperator::None;
         }},
        {304, "(5k", [](const Calculator& c) { return c.parenDepth() == 0; }},
        {312, "5k",
         [](const Calculator& c) { return c.pendingOperator() == PendingOperator::Multiply; }},
        {313, "", [](const Calculator& c) { return c.parenDepth() == 1; }},
        {333, "5k ms c", [](const Calculator& c) { return c.text(CoinBox::Knuts) == "5"; }},
        {343, "5", [](const Calculator& c) { return c.text(CoinBox::Galleons) == "5"; }},
        {363, "5", [](const Calculator& c) { return c.text(CoinBox::Knuts) == "5"; }},
        {366, "5", [](const Calculator& c) { return c.text(CoinBox::Knuts) == "5"; }},
        {371, "5", [](const Calculator& c) { return c.text(CoinBox::Sickles) == "5"; }},
        {443, "5k",
         [](const Calculator& c) { return c.pendingOperator() == PendingOperator::Add; }},
        {589, "5k", [](const Calculator& c) { return c.memoryValue() == 5; }},
        {592, "(5k", [](const Calculator& c) { return c.parenDepth() == 0; }},
        {1101, "5k m+", [](const Calculator& c) { return c.memoryValue() == 10; }},
        {1613, "5k m+ (",
         [](const Calculator& c) {
             return c.memoryValue() == 0 && c.panel(Panel::Memory).empty() && c.parenDepth() == 1;
         }},
    };
    std::set<int> tested;
    for (const auto& row : rows) {
        Calculator c;
        press(c, row.setup);
        EXPECT_TRUE(isMapped(row.code % 256, row.code / 256)) << row.code;
        EXPECT_TRUE(keyDown(c, row.code % 256, row.code / 256)) << row.code << " is consumed";
        EXPECT_TRUE(row.effect(c)) << "chord " << row.code;
        tested.insert(row.code);
    }
    // The table holds exactly these chords.
    std::set<int> table;
    for (const auto& chord : chordTable()) table.insert(chord.code);
    EXPECT_EQ(table, tested);
}

TEST(KeyboardMap, Digits) {
    Calculator c;
    for (int code : {49, 50, 48, 96, 105, 101}) EXPECT_TRUE(keyDown(c, code, 0));
    EXPECT_EQ(c.entryLine(), "120095");
    const std::string before = c.entryLine();
    for (int mask : {kShift, kCtrl, kAlt}) {
        for (int code : {49, 55, 96, 100}) EXPECT_FALSE(keyDown(c, code, mask)) << code << mask;
    }
    EXPECT_EQ(c.entryLine(), before) << "digits with a modifier do nothing";
}

TEST(KeyboardMap, UnmappedKeysGoOnToTheFocusedControl) {
    Calculator c;
    press(c, "5");
    struct Key {
        int code;
        int mask;
    } unmapped[] = {
        {16, 0},    {16, kShift}, {13, 0},      {27, 0},      {46, 0},      {110, 0},
        {190, 0},   {188, 0},     {71, kShift}, {75, kShift}, {78, kShift}, {83, kShift},
        {71, kAlt}, {83, kAlt},   {78, kAlt},   {49, kShift}, {55, kShift}, {80, kShift},
        {77, 0},    {115, 0},     {48, kCtrl},  {8, kCtrl},
    };
    for (const auto& k : unmapped) {
        EXPECT_FALSE(isMapped(k.code, k.mask)) << k.code << "/" << k.mask;
        EXPECT_FALSE(keyDown(c, k.code, k.mask)) << k.code << "/" << k.mask;
    }
    EXPECT_EQ(c.entryLine(), "5");
}

TEST(KeyboardMap, ClosingKeysWithNothingOpenAreNotConsumed) {
    Calculator c;
    EXPECT_FALSE(keyDown(c, 48, kShift));
    EXPECT_FALSE(keyDown(c, 80, kCtrl));
    keyDown(c, 57, kShift);
    EXPECT_TRUE(keyDown(c, 80, kCtrl));
}

TEST(KeyboardMap, MappedKeyIsConsumedEvenWhenItDoesNothing) {
    Calculator c;
    press(c, "5g*7");
    EXPECT_TRUE(keyDown(c, 71, 0));        // G while the button is off
    EXPECT_TRUE(keyDown(c, 87, kShift));   // Shift+W
    EXPECT_TRUE(keyDown(c, 115, kShift));  // Shift+F4
    EXPECT_EQ(c.text(CoinBox::Knuts), "7");
    EXPECT_TRUE(keyDown(c, 110, kShift));  // Shift+keypad "." still assigns knuts
    EXPECT_EQ(c.entryLine(), "0 Galleons, 0 Sickles, 7 Knuts");
}

TEST(KeyboardMap, EqualsKeyWorksWhileTheButtonIsOff) {
    Calculator c;
    press(c, "5g+(3s");
    ASSERT_FALSE(c.equalsButtonEnabled());
    keyDown(c, 187, 0);
    EXPECT_EQ(c.pendingOperator(), PendingOperator::None);
    keyDown(c, 48, kShift);
    keyDown(c, 187, 0);
    EXPECT_EQ(c.accumulator(), 2552);
}

TEST(KeyboardMap, CtrlHeldOnlyForCtrlAlone) {
    Calculator c;
    c.entryLineKeyDown(kCtrl);
    EXPECT_TRUE(c.ctrlHeld());
    c.entryLineKeyDown(kCtrl | kShift);
    EXPECT_FALSE(c.ctrlHeld());
}

}  // namespace
}  // namespace tolmark
