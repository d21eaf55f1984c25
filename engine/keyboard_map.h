// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The keyboard map: keys by their codes in the Windows virtual-key numbering and a modifier
// mask (Shift 1, Ctrl 2, Alt 4), turned into calculator operations.
#pragma once

#include <optional>
#include <span>
#include <variant>

#include "calculator.h"

namespace tolmark {

// A key by its Windows virtual-key code. The keys the map and its tests name are named here;
// any other key keeps its code (static_cast<Key>(code)).
enum class Key : int {
    None = 0,
    Backspace = 8,
    Return = 13,
    Shift = 16,
    Escape = 27,
    Delete = 46,
    Digit0 = 48,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    G = 71,
    K = 75,
    M = 77,
    N = 78,
    P = 80,
    S = 83,
    W = 87,
    Keypad0 = 96,
    Keypad1,
    Keypad2,
    Keypad3,
    Keypad4,
    Keypad5,
    Keypad6,
    Keypad7,
    Keypad8,
    Keypad9,
    KeypadMultiply = 106,
    KeypadAdd = 107,
    KeypadSubtract = 109,
    KeypadDecimal = 110,
    KeypadDivide = 111,
    F4 = 115,
    Equals = 187,  // "=" and "+"
    Comma = 188,
    Minus = 189,
    Period = 190,
    Slash = 191,
    Backslash = 220,
};

// The modifier mask.
inline constexpr int kShift = 1;
inline constexpr int kCtrl = 2;
inline constexpr int kAlt = 4;

// A key with the modifiers held.
struct Chord {
    Key key = Key::None;
    int modifiers = 0;
    bool operator==(const Chord&) const = default;
};

enum class KeyAction {
    ClearEntry,
    Clear,
    AssignGalleons,
    AssignSickles,
    AssignKnuts,
    OpenParenthesis,
    CloseParenthesis,
    Equals,
    Subtract,
    Add,
    Multiply,
    Divide,
    MemoryRecall,
    MemoryStore,
    MemoryAdd,
    MemoryClear,
};

// A row of the chord table: the chord, its name as the keyboard shows it, and its action.
struct ChordAction {
    Chord chord;
    const char* name;
    KeyAction action;
};

// The 28 mapped chords.
std::span<const ChordAction> chordTable();

// What a mapped key does: types a digit (a digit key without modifiers, of the main block or
// the keypad) or runs a chord's action.
using KeyCommand = std::variant<Digit, KeyAction>;

// The command of the key, or nothing for a key the map does not act on.
std::optional<KeyCommand> lookupKey(Chord chord);

// Runs an action or a command as its key does; false, with no effect, only for a closing with
// no parenthesis open.
bool perform(Calculator& calculator, KeyAction action);
bool perform(Calculator& calculator, KeyCommand command);

// Key-down of the main window, seen before the focused control. Returns true when the key is
// consumed (the Windows handler sets the key code to 0); false lets it go on to the focused
// control.
bool keyDown(Calculator& calculator, Chord chord);

}  // namespace tolmark
