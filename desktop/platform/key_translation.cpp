// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "platform/key_translation.h"

#include <QKeyEvent>

namespace tolmark::platform {

namespace {

struct KeyCode {
    int from;
    Key to;
};
// A key of a row (a digit, a letter) by its place.
struct Numbered {
    int from;
    int to;
};

// clang-format off

// Keys whose code does not depend on Shift or the layout.
constexpr KeyCode kQtNamedKeys[] = {
    {Qt::Key_Backspace, Key::Backspace},   {Qt::Key_Tab, Key::Tab},           {Qt::Key_Backtab, Key::Tab},
    {Qt::Key_Clear, Key::Clear},      {Qt::Key_Return, Key::Return},     {Qt::Key_Enter, Key::Return},
    {Qt::Key_Shift, Key::Shift},      {Qt::Key_Control, Key::Control},   {Qt::Key_Alt, Key::Alt},
    {Qt::Key_AltGr, Key::Alt},       {Qt::Key_Pause, Key::Pause},       {Qt::Key_CapsLock, Key::CapsLock},
    {Qt::Key_Escape, Key::Escape},    {Qt::Key_Space, Key::Space},       {Qt::Key_PageUp, Key::PageUp},
    {Qt::Key_PageDown, Key::PageDown},    {Qt::Key_End, Key::End},           {Qt::Key_Home, Key::Home},
    {Qt::Key_Left, Key::Left},        {Qt::Key_Up, Key::Up},             {Qt::Key_Right, Key::Right},
    {Qt::Key_Down, Key::Down},        {Qt::Key_Print, Key::PrintScreen},    {Qt::Key_Insert, Key::Insert},
    {Qt::Key_Delete, Key::Delete},    {Qt::Key_Meta, Key::LeftWindows},         {Qt::Key_Super_L, Key::LeftWindows},
    {Qt::Key_Super_R, Key::RightWindows},     {Qt::Key_Menu, Key::Applications},         {Qt::Key_NumLock, Key::NumLock},
    {Qt::Key_ScrollLock, Key::ScrollLock},
    // Punctuation of the main block, unshifted on a US keyboard.
    {Qt::Key_Equal, Key::Equals},    {Qt::Key_Minus, Key::Minus},    {Qt::Key_Slash, Key::Slash},
    {Qt::Key_Backslash, Key::Backslash},   {Qt::Key_Comma, Key::Comma},    {Qt::Key_Period, Key::Period},
    {Qt::Key_Semicolon, Key::Semicolon},   {Qt::Key_Apostrophe, Key::Quote},   {Qt::Key_QuoteLeft, Key::Backquote},
    {Qt::Key_BracketLeft, Key::BracketLeft}, {Qt::Key_BracketRight, Key::BracketRight},
};

// Symbols that a US keyboard types only with Shift: the key that types them, Shift included.
constexpr KeyCode kQtShiftedSymbols[] = {
    {Qt::Key_Exclam, digitKey(1)},       {Qt::Key_At, digitKey(2)},         {Qt::Key_NumberSign, digitKey(3)},
    {Qt::Key_Dollar, digitKey(4)},       {Qt::Key_Percent, digitKey(5)},    {Qt::Key_AsciiCircum, digitKey(6)},
    {Qt::Key_Ampersand, digitKey(7)},    {Qt::Key_Asterisk, digitKey(8)},   {Qt::Key_ParenLeft, digitKey(9)},
    {Qt::Key_ParenRight, Key::Digit0},       {Qt::Key_Underscore, Key::Minus}, {Qt::Key_Plus, Key::Equals},
    {Qt::Key_BraceLeft, Key::BracketLeft},     {Qt::Key_BraceRight, Key::BracketRight},  {Qt::Key_Bar, Key::Backslash},
    {Qt::Key_Colon, Key::Semicolon},         {Qt::Key_QuoteDbl, Key::Quote},    {Qt::Key_Less, Key::Comma},
    {Qt::Key_Greater, Key::Period},  {Qt::Key_Question, Key::Slash},    {Qt::Key_AsciiTilde, Key::Backquote},
};

// Keys of the numeric keypad that type the same whatever NumLock says.
constexpr KeyCode kQtKeypadOperators[] = {
    {Qt::Key_Asterisk, Key::KeypadMultiply}, {Qt::Key_Plus, Key::KeypadAdd},         {Qt::Key_Minus, Key::KeypadSubtract},
    {Qt::Key_Slash, Key::KeypadDivide},      {Qt::Key_Period, Key::KeypadDecimal},   {Qt::Key_Comma, Key::KeypadDecimal},
};

// XKB keycodes (evdev + 8) of the keys translated by position, named as on a US keyboard.
constexpr KeyCode kXkbPositions[] = {
    {9, Key::Escape},     {10, digitKey(1)},     {11, digitKey(2)},     {12, digitKey(3)},     {13, digitKey(4)},
    {14, digitKey(5)},     {15, digitKey(6)},     {16, digitKey(7)},     {17, digitKey(8)},     {18, digitKey(9)},
    {19, Key::Digit0},         {20, Key::Minus},  {21, Key::Equals},   {22, Key::Backspace},      {23, Key::Tab},
    {34, Key::BracketLeft},      {35, Key::BracketRight},      {36, Key::Return},    {37, Key::Control},   {47, Key::Semicolon},
    {48, Key::Quote},      {49, Key::Backquote},      {50, Key::Shift},     {51, Key::Backslash},      {59, Key::Comma},
    {60, Key::Period}, {61, Key::Slash},      {62, Key::Shift},     {63, Key::KeypadMultiply},  {64, Key::Alt},
    {65, Key::Space},     {66, Key::CapsLock},   {67, Key::F1},        {68, functionKey(2)},    {69, functionKey(3)},
    {70, functionKey(4)},    {71, functionKey(5)},    {72, functionKey(6)},    {73, functionKey(7)},    {74, functionKey(8)},
    {75, functionKey(9)},    {76, functionKey(10)},    {77, Key::NumLock},   {78, Key::ScrollLock},    {82, Key::KeypadSubtract},
    {86, Key::KeypadAdd},       {94, Key::IntlBackslash},    {95, functionKey(11)},   {96, functionKey(12)},   {104, Key::Return},
    {105, Key::Control},  {106, Key::KeypadDivide},   {107, Key::PrintScreen}, {108, Key::Alt},     {110, Key::Home},
    {111, Key::Up},       {112, Key::PageUp},    {113, Key::Left},     {114, Key::Right},    {115, Key::End},
    {116, Key::Down},     {117, Key::PageDown},     {118, Key::Insert},   {119, Key::Delete},   {127, Key::Pause},
    {133, Key::LeftWindows},     {134, Key::RightWindows},     {135, Key::Applications},
};

// XKB keycodes of the keypad digits, with their digit.
constexpr Numbered kXkbKeypadDigits[] = {
    {79, 7}, {80, 8}, {81, 9}, {83, 4}, {84, 5}, {85, 6}, {87, 1}, {88, 2}, {89, 3}, {90, 0},
};
constexpr quint32 kXkbKeypadDecimal = 91;

// XKB keycodes of the letter keys, with the letter of a US keyboard.
constexpr Numbered kXkbLetters[] = {
    {24, 'Q'}, {25, 'W'}, {26, 'E'}, {27, 'R'}, {28, 'T'}, {29, 'Y'}, {30, 'U'},
    {31, 'I'}, {32, 'O'}, {33, 'P'}, {38, 'A'}, {39, 'S'}, {40, 'D'}, {41, 'F'},
    {42, 'G'}, {43, 'H'}, {44, 'J'}, {45, 'K'}, {46, 'L'}, {52, 'Z'}, {53, 'X'},
    {54, 'C'}, {55, 'V'}, {56, 'B'}, {57, 'N'}, {58, 'M'},
};

// clang-format on

template <std::size_t N>
Key lookUp(const KeyCode (&table)[N], int from) {
    for (const KeyCode& entry : table) {
        if (entry.from == from) {
            return entry.to;
        }
    }
    return Key::None;
}

template <std::size_t N>
int placeOf(const Numbered (&table)[N], int from) {
    for (const Numbered& entry : table) {
        if (entry.from == from) {
            return entry.to;
        }
    }
    return 0;
}

bool isLatinLetter(int qtKey) {
    return qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z;
}
bool isDigit(int qtKey) {
    return qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9;
}

// A letter of another script (Cyrillic, Greek, ...): Qt names it by its character.
bool isOtherLetter(int qtKey) {
    return qtKey > 0xFF && qtKey < Qt::Key_Escape && QChar::isLetter(char32_t(qtKey));
}

// Shift+keypad "." comes as Delete from the X keymaps whatever NumLock says; it is still the
// decimal point key. Without Shift, Delete means NumLock is off, as the Windows code says.
Key keypadDecimalCode(int qtKey, int mask) {
    return (qtKey == Qt::Key_Delete && !(mask & kShift)) ? Key::Delete : Key::KeypadDecimal;
}

}  // namespace

int modifierMask(Qt::KeyboardModifiers modifiers) {
    int mask = 0;
    if (modifiers & Qt::ShiftModifier) mask |= kShift;
    if (modifiers & Qt::ControlModifier) mask |= kCtrl;
    if (modifiers & Qt::AltModifier) mask |= kAlt;
    return mask;
}

Chord translateQtKey(int qtKey, Qt::KeyboardModifiers modifiers) {
    const int mask = modifierMask(modifiers);
    if (modifiers & Qt::KeypadModifier) {
        if (isDigit(qtKey)) return {keypadDigitKey(qtKey - Qt::Key_0), mask};
        if (qtKey == Qt::Key_Delete) return {keypadDecimalCode(qtKey, mask), mask};
        if (const Key key = lookUp(kQtKeypadOperators, qtKey); key != Key::None) return {key, mask};
    }
    if (isDigit(qtKey)) return {digitKey(qtKey - Qt::Key_0), mask};
    if (isLatinLetter(qtKey))
        return {letterKey(static_cast<char>('A' + (qtKey - Qt::Key_A))), mask};
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return {functionKey(qtKey - Qt::Key_F1 + 1), mask};
    if (const Key key = lookUp(kQtNamedKeys, qtKey); key != Key::None)
        return {key, qtKey == Qt::Key_Backtab ? mask | kShift : mask};
    if (const Key key = lookUp(kQtShiftedSymbols, qtKey); key != Key::None)
        return {key, mask | kShift};
    return {Key::None, mask};
}

Chord translateXkbKey(int qtKey, Qt::KeyboardModifiers modifiers, quint32 keycode) {
    if (keycode == 0 || keycode > 255) return translateQtKey(qtKey, modifiers);
    const int mask = modifierMask(modifiers);
    const int position = int(keycode);

    if (keycode == kXkbKeypadDecimal) return {keypadDecimalCode(qtKey, mask), mask};
    for (const Numbered& digit : kXkbKeypadDigits) {
        // With NumLock on the key types its digit; otherwise it is Home, an arrow, ...
        if (digit.from == position && isDigit(qtKey)) return {keypadDigitKey(digit.to), mask};
    }
    if (const Key key = lookUp(kXkbPositions, position); key != Key::None) return {key, mask};
    // Letters follow the layout; letters of another script name the key by its US letter.
    if (!isLatinLetter(qtKey) && (isOtherLetter(qtKey) || qtKey == 0 || qtKey == Qt::Key_unknown)) {
        if (const int letter = placeOf(kXkbLetters, position))
            return {letterKey(static_cast<char>(letter)), mask};
    }
    return translateQtKey(qtKey, modifiers);
}

Chord translateWindowsKey(int qtKey, Qt::KeyboardModifiers modifiers, quint32 virtualKey,
                          quint32 nativeModifiers) {
    if (virtualKey == 0 || virtualKey > 254) return translateQtKey(qtKey, modifiers);
    const int mask = modifierMask(modifiers);
    if (virtualKey == static_cast<quint32>(Key::Delete) &&
        !(nativeModifiers & kWindowsExtendedKey)) {
        // The keypad's "." key as Delete. With NumLock on, Windows sends it so only while
        // Shift is held, and lets Shift go for the key: it is Shift+keypad ".". With NumLock
        // off, Shift+Delete is Shift+keypad "." as on X11, and Delete alone stays Delete.
        if (nativeModifiers & kWindowsNumLock) return {Key::KeypadDecimal, mask | kShift};
        return {keypadDecimalCode(Qt::Key_Delete, mask), mask};
    }
    Key key = static_cast<Key>(virtualKey);
    // The key-down message names Shift, Ctrl and Alt without their side.
    switch (key) {
        case Key::LeftShift:
        case Key::RightShift:
            key = Key::Shift;
            break;
        case Key::LeftControl:
        case Key::RightControl:
            key = Key::Control;
            break;
        case Key::LeftAlt:
        case Key::RightAlt:
            key = Key::Alt;
            break;
        default:
            break;
    }
    return {key, mask};
}

Chord translateKey(const QKeyEvent& event) {
#if defined(Q_OS_WIN)
    return translateWindowsKey(event.key(), event.modifiers(), event.nativeVirtualKey(),
                               event.nativeModifiers());
#elif defined(Q_OS_DARWIN)
    return translateQtKey(event.key(), event.modifiers());
#else
    return translateXkbKey(event.key(), event.modifiers(), event.nativeScanCode());
#endif
}

}  // namespace tolmark::platform
