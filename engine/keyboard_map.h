// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The keyboard map: key codes in the Windows virtual-key numbering and a modifier mask
// (Shift 1, Ctrl 2, Alt 4), turned into calculator operations.
#pragma once

#include <optional>
#include <span>

namespace tolmark {

class Calculator;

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

struct Chord {
    int code;  // key code + 256 x modifier mask
    const char* key;
    KeyAction action;
};

inline constexpr int kShift = 1;
inline constexpr int kCtrl = 2;
inline constexpr int kAlt = 4;

// The 28 mapped chords.
std::span<const Chord> chordTable();

// Runs the operation of a mapped action, as its key does; false, with no effect, only for a
// closing with no parenthesis open.
bool perform(Calculator& calculator, KeyAction action);

// Whether the map acts on this key: a digit without modifiers or a chord of the table.
bool isMapped(int keyCode, int modifierMask);

// The action of the table's chord for this key, if it is one (digits are not chords).
std::optional<KeyAction> chordAction(int keyCode, int modifierMask);

// Key-down of the main window, seen before the focused control. Returns true when the key is
// consumed (the Windows handler sets the key code to 0); false lets it go on to the focused
// control.
bool keyDown(Calculator& calculator, int keyCode, int modifierMask);

}  // namespace tolmark
