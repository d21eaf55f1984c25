// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "key_names.h"

namespace tolmark {
namespace {

// A table entry that holds its name as a plain pointer to a literal, so that the whole table can
// be constexpr; keyNames() copies each name into the std::string of a KeyName.
struct Named {
    const char* name;
    Key key;
};

// clang-format off
constexpr Named kNamedKeys[] = {
    {"Backspace", Key::Backspace},       {"Tab", Key::Tab},
    {"Enter", Key::Return},              {"NumpadEnter", Key::Return},
    {"ShiftLeft", Key::Shift},           {"ShiftRight", Key::Shift},
    {"ControlLeft", Key::Control},       {"ControlRight", Key::Control},
    {"AltLeft", Key::Alt},               {"AltRight", Key::Alt},
    {"Pause", Key::Pause},               {"CapsLock", Key::CapsLock},
    {"Escape", Key::Escape},             {"Space", Key::Space},
    {"PageUp", Key::PageUp},             {"PageDown", Key::PageDown},
    {"End", Key::End},                   {"Home", Key::Home},
    {"ArrowLeft", Key::Left},            {"ArrowUp", Key::Up},
    {"ArrowRight", Key::Right},          {"ArrowDown", Key::Down},
    {"Insert", Key::Insert},             {"Delete", Key::Delete},
    {"NumpadMultiply", Key::KeypadMultiply}, {"NumpadAdd", Key::KeypadAdd},
    {"NumpadComma", Key::KeypadSeparator},   {"NumpadSubtract", Key::KeypadSubtract},
    {"NumpadDecimal", Key::KeypadDecimal},   {"NumpadDivide", Key::KeypadDivide},
    {"NumLock", Key::NumLock},           {"ScrollLock", Key::ScrollLock},
    {"Semicolon", Key::Semicolon},       {"Equal", Key::Equals},
    {"Comma", Key::Comma},               {"Minus", Key::Minus},
    {"Period", Key::Period},             {"Slash", Key::Slash},
    {"Backquote", Key::Backquote},       {"BracketLeft", Key::BracketLeft},
    {"Backslash", Key::Backslash},       {"BracketRight", Key::BracketRight},
    {"Quote", Key::Quote},               {"IntlBackslash", Key::IntlBackslash},
    {"ContextMenu", Key::Applications},
};
// clang-format on

}  // namespace

// Builds a new list at each call: the names that follow a pattern come from loops, the rest from
// kNamedKeys. Names are unique but keys are not, since "ShiftLeft" and "ShiftRight" both give
// Key::Shift, so the list serves to go from a name to its key and not back.
std::vector<KeyName> keyNames() {
    std::vector<KeyName> names;
    // Each pass adds two entries, so 5 gives "Digit5" and then "Numpad5", with different functions
    // supplying their keys.
    for (int digit = 0; digit <= 9; ++digit) {
        names.push_back({"Digit" + std::to_string(digit), digitKey(digit)});
        names.push_back({"Numpad" + std::to_string(digit), keypadDigitKey(digit)});
    }
    // The std::string is needed: adding a char to the bare literal would move a pointer instead of
    // appending the letter.
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        names.push_back({std::string("Key") + letter, letterKey(letter)});
    // Function keys count from 1, so the names run from "F1" to "F24".
    for (int number = 1; number <= 24; ++number)
        names.push_back({"F" + std::to_string(number), functionKey(number)});
    for (const Named& key : kNamedKeys) names.push_back({key.name, key.key});
    return names;
}

}  // namespace tolmark
