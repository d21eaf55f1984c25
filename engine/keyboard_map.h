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

// A key by its Windows virtual-key code: the one numbering of keys in the program. Every front
// end translates its toolkit's keys into it (the desktop by the native code or position, the
// page by the physical key). The keys the front ends name are named here; any other key keeps
// its code (static_cast<Key>(code)).
enum class Key : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Clear = 12,
    Return = 13,
    Shift = 16,
    Control = 17,
    Alt = 18,
    Pause = 19,
    CapsLock = 20,
    Escape = 27,
    Space = 32,
    PageUp = 33,
    PageDown = 34,
    End = 35,
    Home = 36,
    Left = 37,
    Up = 38,
    Right = 39,
    Down = 40,
    PrintScreen = 44,
    Insert = 45,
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
    A = 65,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    LeftWindows = 91,
    RightWindows = 92,
    Applications = 93,  // the Menu key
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
    KeypadSeparator = 108,
    KeypadSubtract = 109,
    KeypadDecimal = 110,
    KeypadDivide = 111,
    F1 = 112,
    F4 = 115,
    F24 = 135,
    NumLock = 144,
    ScrollLock = 145,
    LeftShift = 160,
    RightShift = 161,
    LeftControl = 162,
    RightControl = 163,
    LeftAlt = 164,
    RightAlt = 165,
    Semicolon = 186,  // ";" and ":" on a US keyboard
    Equals = 187,     // "=" and "+"
    Comma = 188,
    Minus = 189,
    Period = 190,
    Slash = 191,
    Backquote = 192,
    BracketLeft = 219,
    Backslash = 220,
    BracketRight = 221,
    Quote = 222,
    IntlBackslash = 226,  // the key between left Shift and Z of a 102-key keyboard
};

// The keys of a row of keys, by their place in it.
constexpr Key digitKey(int digit) {
    return static_cast<Key>(static_cast<int>(Key::Digit0) + digit);
}
constexpr Key keypadDigitKey(int digit) {
    return static_cast<Key>(static_cast<int>(Key::Keypad0) + digit);
}
constexpr Key letterKey(char upper) {  // 'A' to 'Z'
    return static_cast<Key>(static_cast<int>(Key::A) + (upper - 'A'));
}
constexpr Key functionKey(int number) {  // 1 to 24
    return static_cast<Key>(static_cast<int>(Key::F1) + number - 1);
}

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
