// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "keyboard_map.h"

#include <algorithm>
#include <array>

#include "calculator.h"

namespace tolmark {
namespace {

constexpr std::array<Chord, 28> kChords = {{
    {8, "Backspace", KeyAction::ClearEntry},
    {71, "G", KeyAction::AssignGalleons},
    {75, "K", KeyAction::AssignKnuts},
    {78, "N", KeyAction::AssignKnuts},
    {80, "P", KeyAction::OpenParenthesis},
    {83, "S", KeyAction::AssignSickles},
    {106, "Keypad *", KeyAction::Multiply},
    {107, "Keypad +", KeyAction::Add},
    {109, "Keypad -", KeyAction::Subtract},
    {111, "Keypad /", KeyAction::Divide},
    {187, "=", KeyAction::Equals},
    {189, "-", KeyAction::Subtract},
    {191, "/", KeyAction::Divide},
    {220, "\\", KeyAction::Divide},
    {264, "Shift+Backspace", KeyAction::Clear},
    {304, "Shift+0", KeyAction::CloseParenthesis},
    {312, "Shift+8", KeyAction::Multiply},
    {313, "Shift+9", KeyAction::OpenParenthesis},
    {333, "Shift+M", KeyAction::MemoryRecall},
    {343, "Shift+W", KeyAction::AssignGalleons},
    {363, "Shift+Keypad +", KeyAction::AssignKnuts},
    {366, "Shift+Keypad .", KeyAction::AssignKnuts},
    {371, "Shift+F4", KeyAction::AssignSickles},
    {443, "Shift+=", KeyAction::Add},
    {589, "Ctrl+M", KeyAction::MemoryStore},
    {592, "Ctrl+P", KeyAction::CloseParenthesis},
    {1101, "Alt+M", KeyAction::MemoryAdd},
    {1613, "Ctrl+Alt+M", KeyAction::MemoryClear},
}};

const Chord* findChord(int chord) {
    auto it = std::find_if(kChords.begin(), kChords.end(),
                           [chord](const Chord& c) { return c.code == chord; });
    return it == kChords.end() ? nullptr : &*it;
}

bool isDigitKey(int keyCode, int modifierMask) {
    return modifierMask == 0 &&
           ((keyCode >= 48 && keyCode <= 57) || (keyCode >= 96 && keyCode <= 105));
}

}  // namespace

bool perform(Calculator& calculator, KeyAction action) {
    switch (action) {
        case KeyAction::ClearEntry:
            calculator.clearEntry();
            break;
        case KeyAction::Clear:
            calculator.clear();
            break;
        case KeyAction::AssignGalleons:
            calculator.assign(CoinBox::Galleons);
            break;
        case KeyAction::AssignSickles:
            calculator.assign(CoinBox::Sickles);
            break;
        case KeyAction::AssignKnuts:
            calculator.assign(CoinBox::Knuts);
            break;
        case KeyAction::OpenParenthesis:
            calculator.openParenthesis();
            break;
        case KeyAction::CloseParenthesis:
            return calculator.closeParenthesis();
        case KeyAction::Equals:
            calculator.op(Operator::Equals);
            break;
        case KeyAction::Subtract:
            calculator.op(Operator::Subtract);
            break;
        case KeyAction::Add:
            calculator.op(Operator::Add);
            break;
        case KeyAction::Multiply:
            calculator.op(Operator::Multiply);
            break;
        case KeyAction::Divide:
            calculator.op(Operator::Divide);
            break;
        case KeyAction::MemoryRecall:
            calculator.memoryRecall();
            break;
        case KeyAction::MemoryStore:
            calculator.memoryStore();
            break;
        case KeyAction::MemoryAdd:
            calculator.memoryAdd();
            break;
        case KeyAction::MemoryClear:
            calculator.memoryClear();
            break;
    }
    return true;
}

std::span<const Chord> chordTable() {
    return kChords;
}

bool isMapped(int keyCode, int modifierMask) {
    if (keyCode == 16) return false;
    return isDigitKey(keyCode, modifierMask) || findChord(keyCode + 256 * modifierMask);
}

std::optional<KeyAction> chordAction(int keyCode, int modifierMask) {
    const Chord* found = findChord(keyCode + 256 * modifierMask);
    if (!found) return std::nullopt;
    return found->action;
}

bool keyDown(Calculator& calculator, int keyCode, int modifierMask) {
    if (keyCode == 16) return false;  // the Shift key itself
    const int chord = keyCode + 256 * modifierMask;
    if (modifierMask == 0 && keyCode >= 96 && keyCode <= 105) keyCode -= 48;  // keypad digits
    if (modifierMask == 0 && keyCode >= 48 && keyCode <= 57) {
        calculator.digit(static_cast<Digit>(keyCode - 48));
        return true;
    }
    const Chord* found = findChord(chord);
    return found && perform(calculator, found->action);
}

}  // namespace tolmark
