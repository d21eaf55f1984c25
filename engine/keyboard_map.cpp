// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "keyboard_map.h"

#include <algorithm>
#include <array>

namespace tolmark {
namespace {

// clang-format off
constexpr std::array<ChordAction, 28> kChords = {{
    {{Key::Backspace}, "Backspace", KeyAction::ClearEntry},
    {{Key::G}, "G", KeyAction::AssignGalleons},
    {{Key::K}, "K", KeyAction::AssignKnuts},
    {{Key::N}, "N", KeyAction::AssignKnuts},
    {{Key::P}, "P", KeyAction::OpenParenthesis},
    {{Key::S}, "S", KeyAction::AssignSickles},
    {{Key::KeypadMultiply}, "Keypad *", KeyAction::Multiply},
    {{Key::KeypadAdd}, "Keypad +", KeyAction::Add},
    {{Key::KeypadSubtract}, "Keypad -", KeyAction::Subtract},
    {{Key::KeypadDivide}, "Keypad /", KeyAction::Divide},
    {{Key::Equals}, "=", KeyAction::Equals},
    {{Key::Minus}, "-", KeyAction::Subtract},
    {{Key::Slash}, "/", KeyAction::Divide},
    {{Key::Backslash}, "\\", KeyAction::Divide},
    {{Key::Backspace, kShift}, "Shift+Backspace", KeyAction::Clear},
    {{Key::Digit0, kShift}, "Shift+0", KeyAction::CloseParenthesis},
    {{Key::Digit8, kShift}, "Shift+8", KeyAction::Multiply},
    {{Key::Digit9, kShift}, "Shift+9", KeyAction::OpenParenthesis},
    {{Key::M, kShift}, "Shift+M", KeyAction::MemoryRecall},
    {{Key::W, kShift}, "Shift+W", KeyAction::AssignGalleons},
    {{Key::KeypadAdd, kShift}, "Shift+Keypad +", KeyAction::AssignKnuts},
    {{Key::KeypadDecimal, kShift}, "Shift+Keypad .", KeyAction::AssignKnuts},
    {{Key::F4, kShift}, "Shift+F4", KeyAction::AssignSickles},
    {{Key::Equals, kShift}, "Shift+=", KeyAction::Add},
    {{Key::M, kCtrl}, "Ctrl+M", KeyAction::MemoryStore},
    {{Key::P, kCtrl}, "Ctrl+P", KeyAction::CloseParenthesis},
    {{Key::M, kAlt}, "Alt+M", KeyAction::MemoryAdd},
    {{Key::M, kCtrl | kAlt}, "Ctrl+Alt+M", KeyAction::MemoryClear},
}};
// clang-format on

int code(Key key) {
    // The key's virtual-key number, for the range tests and subtractions in lookupKey; a scoped
    // enum does not convert to int by itself.
    return static_cast<int>(key);
}

}  // namespace

// The switch has no default: an action without a case would reach the final return and count as
// carried out though nothing ran, so a new KeyAction needs its case here.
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
            // The one action that can report false. The calculator notes whether a parenthesis was
            // open before it tries the closing, so a closing refused for its amount still returns
            // true here.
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
    // True means that the action was handed over, not that something changed: Equals with no
    // operator pending and zero coins adds nothing to the tape and still gets here.
    return true;
}

// A KeyCommand holds either a Digit or a KeyAction, so once get_if finds no digit the std::get
// below has its type.
bool perform(Calculator& calculator, KeyCommand command) {
    if (const Digit* digit = std::get_if<Digit>(&command)) {
        calculator.digit(*digit);
        return true;
    }
    return perform(calculator, std::get<KeyAction>(command));
}

// The span views the constant table itself, so it stays valid for the whole run and nothing is
// copied.
std::span<const ChordAction> chordTable() {
    return kChords;
}

// Digits are worked out from the key number and have no rows in the table; the rest is found by
// comparing whole chords.
std::optional<KeyCommand> lookupKey(Chord chord) {
    // Digits count only with an empty mask. Shift+9 must pass on to its row, which opens a
    // parenthesis, while Ctrl+5 has no row and gives nothing.
    if (chord.modifiers == 0) {
        const int key = code(chord.key);
        // Relies on the ten digit keys having consecutive codes: Digit5 is 53, and 53 - 48 gives
        // 5; Keypad5 is 101, and 101 - 96 gives 5.
        if (key >= code(Key::Digit0) && key <= code(Key::Digit9))
            return static_cast<Digit>(key - code(Key::Digit0));
        if (key >= code(Key::Keypad0) && key <= code(Key::Keypad9))
            return static_cast<Digit>(key - code(Key::Keypad0));
    }
    // The mask must match exactly. Ctrl+Alt+M has mask 6 and finds only MemoryClear, not the rows
    // of Ctrl+M (2) or Alt+M (4), and M alone finds none. The first match wins, so a second row
    // for the same chord would never be reached.
    const auto found = std::find_if(kChords.begin(), kChords.end(),
                                    [chord](const ChordAction& row) { return row.chord == chord; });
    if (found == kChords.end()) return std::nullopt;
    return found->action;
}

// An unmapped chord stops at the empty command and leaves the calculator untouched. Ctrl+P with no
// parenthesis open does have a command, but perform returns false, so that key goes on as well.
bool keyDown(Calculator& calculator, Chord chord) {
    const std::optional<KeyCommand> command = lookupKey(chord);
    return command && perform(calculator, *command);
}

}  // namespace tolmark
