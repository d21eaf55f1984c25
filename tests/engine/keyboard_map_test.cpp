// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The keyboard map: digits, the chord table and which keys are consumed.
#include "keyboard_map.h"

#include <gtest/gtest.h>

#include <set>

#include "calculator.h"
#include "engine_testing.h"

namespace tolmark {
namespace {

using testing::press;
using testing::texts;

// A chord as the table names it, or its key code and mask.
std::string nameOf(Chord chord) {
    // The table is searched from the top and the key and the modifiers must both match, so Shift+G
    // isn't found under the name of G.
    for (const ChordAction& row : chordTable())
        if (row.chord == chord) return row.name;
    // Reached for chords outside the table, which the test of unmapped keys names in its failure
    // messages.
    return std::to_string(static_cast<int>(chord.key)) + "/" + std::to_string(chord.modifiers);
}

// What each action does, seen from the calculator, starting from "5 Galleons" typed in.
TEST(KeyboardMap, EveryChordRowPerformsItsAction) {
    // A chord given by its key alone has no modifiers. The effect looks at the calculator after
    // the chord, so a row passes only if the right operation ran, not merely if the key was
    // accepted.
    struct Row {
        Chord chord;
        const char* setup;  // keys pressed before the chord
        std::function<bool(const Calculator&)> effect;
    } rows[] = {
        {{Key::Backspace}, "123", [](const Calculator& c) { return c.entryLine() == "12"; }},
        {{Key::G}, "5", [](const Calculator& c) { return c.text(CoinBox::Galleons) == "5"; }},
        {{Key::K}, "5", [](const Calculator& c) { return c.text(CoinBox::Knuts) == "5"; }},
        {{Key::N}, "5", [](const Calculator& c) { return c.text(CoinBox::Knuts) == "5"; }},
        {{Key::P}, "", [](const Calculator& c) { return c.parenDepth() == 1; }},
        {{Key::S}, "5", [](const Calculator& c) { return c.text(CoinBox::Sickles) == "5"; }},
        {{Key::KeypadMultiply},
         "5k",
         [](const Calculator& c) { return c.pendingOperator() == PendingOperator::Multiply; }},
        {{Key::KeypadAdd},
         "5k",
         [](const Calculator& c) { return c.pendingOperator() == PendingOperator::Add; }},
        {{Key::KeypadSubtract},
         "5k",
         [](const Calculator& c) { return c.pendingOperator() == PendingOperator::Subtract; }},
        {{Key::KeypadDivide},
         "5k",
         [](const Calculator& c) { return c.pendingOperator() == PendingOperator::Divide; }},
        {{Key::Equals},
         "5k+1k",
         [](const Calculator& c) {
             // Both halves are needed: 5 + 1 = 6 shows that the sum was worked out, and the empty
             // operator shows that it was also finished.
             return c.accumulator() == 6 && c.pendingOperator() == PendingOperator::None;
         }},
        {{Key::Minus},
         "5k",
         [](const Calculator& c) { return c.pendingOperator() == PendingOperator::Subtract; }},
        {{Key::Slash},
         "5k",
         [](const Calculator& c) { return c.pendingOperator() == PendingOperator::Divide; }},
        {{Key::Backslash},
         "5k",
         [](const Calculator& c) { return c.pendingOperator() == PendingOperator::Divide; }},
        {{Key::Backspace, kShift},
         "5k+",
         [](const Calculator& c) {
             // The setup leaves a tape and a pending addition, so that there is something to
             // clear. Plain Backspace would only shorten the entry.
             return c.tape().empty() && c.pendingOperator() == PendingOperator::None;
         }},
        {{Key::Digit0, kShift}, "(5k", [](const Calculator& c) { return c.parenDepth() == 0; }},
        {{Key::Digit8, kShift},
         "5k",
         [](const Calculator& c) { return c.pendingOperator() == PendingOperator::Multiply; }},
        {{Key::Digit9, kShift}, "", [](const Calculator& c) { return c.parenDepth() == 1; }},
        {{Key::M, kShift},
         "5k ms c",
         [](const Calculator& c) { return c.text(CoinBox::Knuts) == "5"; }},
        {{Key::W, kShift},
         "5",
         [](const Calculator& c) { return c.text(CoinBox::Galleons) == "5"; }},
        {{Key::KeypadAdd, kShift},
         "5",
         [](const Calculator& c) { return c.text(CoinBox::Knuts) == "5"; }},
        {{Key::KeypadDecimal, kShift},
         "5",
         [](const Calculator& c) { return c.text(CoinBox::Knuts) == "5"; }},
        {{Key::F4, kShift},
         "5",
         [](const Calculator& c) { return c.text(CoinBox::Sickles) == "5"; }},
        {{Key::Equals, kShift},
         "5k",
         [](const Calculator& c) { return c.pendingOperator() == PendingOperator::Add; }},
        {{Key::M, kCtrl}, "5k", [](const Calculator& c) { return c.memoryValue() == 5; }},
        {{Key::P, kCtrl}, "(5k", [](const Calculator& c) { return c.parenDepth() == 0; }},
        {{Key::M, kAlt}, "5k m+", [](const Calculator& c) { return c.memoryValue() == 10; }},
        {{Key::M, kCtrl | kAlt},
         "5k m+ (",
         [](const Calculator& c) {
             // Ctrl and Alt together must be looked up as one mask. Taken as Ctrl+M the chord
             // would store 5, taken as Alt+M it would add up to 10. The parenthesis stays open,
             // which tells clearing the memory from clearing the calculation.
             return c.memoryValue() == 0 && c.panel(Panel::Memory).empty() && c.parenDepth() == 1;
         }},
    };
    // Chords are kept as pairs of integers because a set needs an order to sort by.
    std::set<std::pair<int, int>> tested;
    for (const auto& row : rows) {
        const std::string name = nameOf(row.chord);
        Calculator c;
        // The setup is chosen so that the effect can't hold beforehand. Alt+M, for one, starts
        // with 5 shown and 5 in memory: adding gives 10, where storing would leave 5.
        press(c, row.setup);
        // The lookup takes no calculator and so changes nothing; the key press on the next line is
        // what runs the action.
        EXPECT_TRUE(lookupKey(row.chord)) << name;
        EXPECT_TRUE(keyDown(c, row.chord)) << name << " is consumed";
        EXPECT_TRUE(row.effect(c)) << "chord " << name;
        tested.insert({static_cast<int>(row.chord.key), row.chord.modifiers});
    }
    // The table holds exactly these chords.
    std::set<std::pair<int, int>> table;
    for (const auto& row : chordTable())
        table.insert({static_cast<int>(row.chord.key), row.chord.modifiers});
    // The comparison works both ways: a chord added to the table without a row above fails here,
    // and so does a row whose chord has left the table.
    EXPECT_EQ(table, tested);
}

TEST(KeyboardMap, Digits) {
    Calculator c;
    // Digits of the main row and of the keypad append to the same number, in the order pressed.
    // The first one replaces the zero coins shown at the start, and a 0 in the middle is kept.
    for (Key key :
         {Key::Digit1, Key::Digit2, Key::Digit0, Key::Keypad0, Key::Keypad9, Key::Keypad5})
        EXPECT_TRUE(keyDown(c, {key})) << static_cast<int>(key);
    EXPECT_EQ(c.entryLine(), "120095");
    const std::string before = c.entryLine();
    for (int mask : {kShift, kCtrl, kAlt}) {
        // Shift with 0, 8 or 9 on the main row has an action of its own, so those digits are not
        // in this list.
        for (Key key : {Key::Digit1, Key::Digit7, Key::Keypad0, Key::Keypad4})
            EXPECT_FALSE(keyDown(c, {key, mask})) << static_cast<int>(key) << "/" << mask;
    }
    EXPECT_EQ(c.entryLine(), before) << "digits with a modifier do nothing";
}

TEST(KeyboardMap, UnmappedKeysGoOnToTheFocusedControl) {
    Calculator c;
    // The typed 5 makes a wrong match visible: if Shift+G were taken for G, the entry line would
    // turn into coins.
    press(c, "5");
    const Chord unmapped[] = {
        {Key::Shift},          {Key::Shift, kShift},    {Key::Return},    {Key::Escape},
        {Key::Delete},         {Key::KeypadDecimal},    {Key::Period},    {Key::Comma},
        {Key::G, kShift},      {Key::K, kShift},        {Key::N, kShift}, {Key::S, kShift},
        {Key::G, kAlt},        {Key::S, kAlt},          {Key::N, kAlt},   {Key::Digit1, kShift},
        {Key::Digit7, kShift}, {Key::P, kShift},        {Key::M},         {Key::F4},
        {Key::Digit0, kCtrl},  {Key::Backspace, kCtrl},
    };
    for (const Chord& chord : unmapped) {
        // Both answers have to agree. If the lookup found nothing but the press still reported the
        // key as consumed, the focused control would never get it.
        EXPECT_FALSE(lookupKey(chord)) << nameOf(chord);
        EXPECT_FALSE(keyDown(c, chord)) << nameOf(chord);
    }
    EXPECT_EQ(c.entryLine(), "5");
}

// For these chords being in the table isn't enough: the result also depends on an open
// parenthesis. With none open the key is passed on, and after Shift+9 opens one the same Ctrl+P is
// consumed.
TEST(KeyboardMap, ClosingKeysWithNothingOpenAreNotConsumed) {
    Calculator c;
    EXPECT_FALSE(keyDown(c, {Key::Digit0, kShift}));
    EXPECT_FALSE(keyDown(c, {Key::P, kCtrl}));
    keyDown(c, {Key::Digit9, kShift});
    EXPECT_TRUE(keyDown(c, {Key::P, kCtrl}));
}

TEST(KeyboardMap, MappedKeyIsConsumedEvenWhenItDoesNothing) {
    Calculator c;
    // After the multiplication sign a bare number is a multiplier, and the Galleons and Sickles
    // buttons are off. Their keys are still consumed, so the letter can't end up as text in the
    // focused control.
    press(c, "5g*7");
    EXPECT_TRUE(keyDown(c, {Key::G}));  // while the button is off
    EXPECT_TRUE(keyDown(c, {Key::W, kShift}));
    EXPECT_TRUE(keyDown(c, {Key::F4, kShift}));
    // The three presses above must have left the multiplier alone.
    EXPECT_EQ(c.text(CoinBox::Knuts), "7");
    EXPECT_TRUE(keyDown(c, {Key::KeypadDecimal, kShift}));  // still assigns knuts
    EXPECT_EQ(c.entryLine(), "0 Galleons, 0 Sickles, 7 Knuts");
}

// An open parenthesis turns the button off but not the key. The first Equals already clears the
// pending operator inside the parenthesis. After closing, the second one finishes the outer sum: 5
// * 493 + 3 * 29 = 2552 knuts.
TEST(KeyboardMap, EqualsKeyWorksWhileTheButtonIsOff) {
    Calculator c;
    press(c, "5g+(3s");
    ASSERT_FALSE(c.equalsButtonEnabled());
    keyDown(c, {Key::Equals});
    EXPECT_EQ(c.pendingOperator(), PendingOperator::None);
    keyDown(c, {Key::Digit0, kShift});
    keyDown(c, {Key::Equals});
    EXPECT_EQ(c.accumulator(), 2552);
}

TEST(KeyboardMap, CtrlHeldOnlyForCtrlAlone) {
    Calculator c;
    EXPECT_TRUE(c.entryLineKeyDown(kCtrl));
    EXPECT_TRUE(c.ctrlHeld());
    // The mask is compared as a whole, so Ctrl with Shift doesn't count although the Ctrl bit is
    // set. The call also has to take back the state the first one left, or Ctrl would seem to be
    // held still.
    EXPECT_FALSE(c.entryLineKeyDown(kCtrl | kShift));
    EXPECT_FALSE(c.ctrlHeld());
}

}  // namespace
}  // namespace tolmark
