// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "platform/key_translation.h"

#include <QKeyEvent>

namespace tolmark::platform {

namespace {

// Windows virtual-key codes used below.
enum Vk : int {
    VkBack = 8,
    VkTab = 9,
    VkClear = 12,
    VkReturn = 13,
    VkShift = 16,
    VkControl = 17,
    VkMenu = 18,  // Alt
    VkPause = 19,
    VkCapital = 20,
    VkEscape = 27,
    VkSpace = 32,
    VkPrior = 33,
    VkNext = 34,
    VkEnd = 35,
    VkHome = 36,
    VkLeft = 37,
    VkUp = 38,
    VkRight = 39,
    VkDown = 40,
    VkSnapshot = 44,
    VkInsert = 45,
    VkDelete = 46,
    Vk0 = 48,
    VkA = 65,
    VkLWin = 91,
    VkRWin = 92,
    VkApps = 93,
    VkNumpad0 = 96,
    VkMultiply = 106,
    VkAdd = 107,
    VkSubtract = 109,
    VkDecimal = 110,
    VkDivide = 111,
    VkF1 = 112,
    VkNumLock = 144,
    VkScroll = 145,
    VkLShift = 160,
    VkRShift = 161,
    VkLControl = 162,
    VkRControl = 163,
    VkLMenu = 164,
    VkRMenu = 165,
    VkOem1 = 186,     // ;:
    VkOemPlus = 187,  // =+
    VkOemComma = 188,
    VkOemMinus = 189,
    VkOemPeriod = 190,
    VkOem2 = 191,  // /?
    VkOem3 = 192,  // `~
    VkOem4 = 219,  // [{
    VkOem5 = 220,  // \|
    VkOem6 = 221,  // ]}
    VkOem7 = 222,  // '"
    VkOem102 = 226,
};

struct KeyCode {
    int from;
    int to;
};

// clang-format off

// Keys whose code does not depend on Shift or the layout.
constexpr KeyCode kQtNamedKeys[] = {
    {Qt::Key_Backspace, VkBack},   {Qt::Key_Tab, VkTab},           {Qt::Key_Backtab, VkTab},
    {Qt::Key_Clear, VkClear},      {Qt::Key_Return, VkReturn},     {Qt::Key_Enter, VkReturn},
    {Qt::Key_Shift, VkShift},      {Qt::Key_Control, VkControl},   {Qt::Key_Alt, VkMenu},
    {Qt::Key_AltGr, VkMenu},       {Qt::Key_Pause, VkPause},       {Qt::Key_CapsLock, VkCapital},
    {Qt::Key_Escape, VkEscape},    {Qt::Key_Space, VkSpace},       {Qt::Key_PageUp, VkPrior},
    {Qt::Key_PageDown, VkNext},    {Qt::Key_End, VkEnd},           {Qt::Key_Home, VkHome},
    {Qt::Key_Left, VkLeft},        {Qt::Key_Up, VkUp},             {Qt::Key_Right, VkRight},
    {Qt::Key_Down, VkDown},        {Qt::Key_Print, VkSnapshot},    {Qt::Key_Insert, VkInsert},
    {Qt::Key_Delete, VkDelete},    {Qt::Key_Meta, VkLWin},         {Qt::Key_Super_L, VkLWin},
    {Qt::Key_Super_R, VkRWin},     {Qt::Key_Menu, VkApps},         {Qt::Key_NumLock, VkNumLock},
    {Qt::Key_ScrollLock, VkScroll},
    // Punctuation of the main block, unshifted on a US keyboard.
    {Qt::Key_Equal, VkOemPlus},    {Qt::Key_Minus, VkOemMinus},    {Qt::Key_Slash, VkOem2},
    {Qt::Key_Backslash, VkOem5},   {Qt::Key_Comma, VkOemComma},    {Qt::Key_Period, VkOemPeriod},
    {Qt::Key_Semicolon, VkOem1},   {Qt::Key_Apostrophe, VkOem7},   {Qt::Key_QuoteLeft, VkOem3},
    {Qt::Key_BracketLeft, VkOem4}, {Qt::Key_BracketRight, VkOem6},
};

// Symbols that a US keyboard types only with Shift: the key that types them, Shift included.
constexpr KeyCode kQtShiftedSymbols[] = {
    {Qt::Key_Exclam, Vk0 + 1},       {Qt::Key_At, Vk0 + 2},         {Qt::Key_NumberSign, Vk0 + 3},
    {Qt::Key_Dollar, Vk0 + 4},       {Qt::Key_Percent, Vk0 + 5},    {Qt::Key_AsciiCircum, Vk0 + 6},
    {Qt::Key_Ampersand, Vk0 + 7},    {Qt::Key_Asterisk, Vk0 + 8},   {Qt::Key_ParenLeft, Vk0 + 9},
    {Qt::Key_ParenRight, Vk0},       {Qt::Key_Underscore, VkOemMinus}, {Qt::Key_Plus, VkOemPlus},
    {Qt::Key_BraceLeft, VkOem4},     {Qt::Key_BraceRight, VkOem6},  {Qt::Key_Bar, VkOem5},
    {Qt::Key_Colon, VkOem1},         {Qt::Key_QuoteDbl, VkOem7},    {Qt::Key_Less, VkOemComma},
    {Qt::Key_Greater, VkOemPeriod},  {Qt::Key_Question, VkOem2},    {Qt::Key_AsciiTilde, VkOem3},
};

// Keys of the numeric keypad that type the same whatever NumLock says.
constexpr KeyCode kQtKeypadOperators[] = {
    {Qt::Key_Asterisk, VkMultiply}, {Qt::Key_Plus, VkAdd},         {Qt::Key_Minus, VkSubtract},
    {Qt::Key_Slash, VkDivide},      {Qt::Key_Period, VkDecimal},   {Qt::Key_Comma, VkDecimal},
};

// XKB keycodes (evdev + 8) of the keys translated by position, named as on a US keyboard.
constexpr KeyCode kXkbPositions[] = {
    {9, VkEscape},     {10, Vk0 + 1},     {11, Vk0 + 2},     {12, Vk0 + 3},     {13, Vk0 + 4},
    {14, Vk0 + 5},     {15, Vk0 + 6},     {16, Vk0 + 7},     {17, Vk0 + 8},     {18, Vk0 + 9},
    {19, Vk0},         {20, VkOemMinus},  {21, VkOemPlus},   {22, VkBack},      {23, VkTab},
    {34, VkOem4},      {35, VkOem6},      {36, VkReturn},    {37, VkControl},   {47, VkOem1},
    {48, VkOem7},      {49, VkOem3},      {50, VkShift},     {51, VkOem5},      {59, VkOemComma},
    {60, VkOemPeriod}, {61, VkOem2},      {62, VkShift},     {63, VkMultiply},  {64, VkMenu},
    {65, VkSpace},     {66, VkCapital},   {67, VkF1},        {68, VkF1 + 1},    {69, VkF1 + 2},
    {70, VkF1 + 3},    {71, VkF1 + 4},    {72, VkF1 + 5},    {73, VkF1 + 6},    {74, VkF1 + 7},
    {75, VkF1 + 8},    {76, VkF1 + 9},    {77, VkNumLock},   {78, VkScroll},    {82, VkSubtract},
    {86, VkAdd},       {94, VkOem102},    {95, VkF1 + 10},   {96, VkF1 + 11},   {104, VkReturn},
    {105, VkControl},  {106, VkDivide},   {107, VkSnapshot}, {108, VkMenu},     {110, VkHome},
    {111, VkUp},       {112, VkPrior},    {113, VkLeft},     {114, VkRight},    {115, VkEnd},
    {116, VkDown},     {117, VkNext},     {118, VkInsert},   {119, VkDelete},   {127, VkPause},
    {133, VkLWin},     {134, VkRWin},     {135, VkApps},
};

// XKB keycodes of the keypad digits, with their digit.
constexpr KeyCode kXkbKeypadDigits[] = {
    {79, 7}, {80, 8}, {81, 9}, {83, 4}, {84, 5}, {85, 6}, {87, 1}, {88, 2}, {89, 3}, {90, 0},
};
constexpr quint32 kXkbKeypadDecimal = 91;

// XKB keycodes of the letter keys, with the letter of a US keyboard.
constexpr KeyCode kXkbLetters[] = {
    {24, 'Q'}, {25, 'W'}, {26, 'E'}, {27, 'R'}, {28, 'T'}, {29, 'Y'}, {30, 'U'},
    {31, 'I'}, {32, 'O'}, {33, 'P'}, {38, 'A'}, {39, 'S'}, {40, 'D'}, {41, 'F'},
    {42, 'G'}, {43, 'H'}, {44, 'J'}, {45, 'K'}, {46, 'L'}, {52, 'Z'}, {53, 'X'},
    {54, 'C'}, {55, 'V'}, {56, 'B'}, {57, 'N'}, {58, 'M'},
};

// clang-format on

template <std::size_t N>
int lookUp(const KeyCode (&table)[N], int from) {
    for (const KeyCode& entry : table) {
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
int keypadDecimalCode(int qtKey, int mask) {
    return (qtKey == Qt::Key_Delete && !(mask & 1)) ? int(VkDelete) : int(VkDecimal);
}

}  // namespace

int modifierMask(Qt::KeyboardModifiers modifiers) {
    int mask = 0;
    if (modifiers & Qt::ShiftModifier) mask |= 1;
    if (modifiers & Qt::ControlModifier) mask |= 2;
    if (modifiers & Qt::AltModifier) mask |= 4;
    return mask;
}

VirtualKey translateQtKey(int qtKey, Qt::KeyboardModifiers modifiers) {
    const int mask = modifierMask(modifiers);
    if (modifiers & Qt::KeypadModifier) {
        if (isDigit(qtKey)) return {VkNumpad0 + (qtKey - Qt::Key_0), mask};
        if (qtKey == Qt::Key_Delete) return {keypadDecimalCode(qtKey, mask), mask};
        if (int code = lookUp(kQtKeypadOperators, qtKey)) return {code, mask};
    }
    if (isDigit(qtKey)) return {Vk0 + (qtKey - Qt::Key_0), mask};
    if (isLatinLetter(qtKey)) return {VkA + (qtKey - Qt::Key_A), mask};
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return {VkF1 + (qtKey - Qt::Key_F1), mask};
    if (int code = lookUp(kQtNamedKeys, qtKey)) {
        return {code, qtKey == Qt::Key_Backtab ? mask | 1 : mask};
    }
    if (int code = lookUp(kQtShiftedSymbols, qtKey)) return {code, mask | 1};
    return {0, mask};
}

VirtualKey translateXkbKey(int qtKey, Qt::KeyboardModifiers modifiers, quint32 keycode) {
    if (keycode == 0 || keycode > 255) return translateQtKey(qtKey, modifiers);
    const int mask = modifierMask(modifiers);
    const int position = int(keycode);

    if (keycode == kXkbKeypadDecimal) return {keypadDecimalCode(qtKey, mask), mask};
    for (const KeyCode& digit : kXkbKeypadDigits) {
        // With NumLock on the key types its digit; otherwise it is Home, an arrow, ...
        if (digit.from == position && isDigit(qtKey)) return {VkNumpad0 + digit.to, mask};
    }
    if (int code = lookUp(kXkbPositions, position)) return {code, mask};
    // Letters follow the layout; letters of another script name the key by its US letter.
    if (!isLatinLetter(qtKey) && (isOtherLetter(qtKey) || qtKey == 0 || qtKey == Qt::Key_unknown)) {
        if (int letter = lookUp(kXkbLetters, position)) return {letter, mask};
    }
    return translateQtKey(qtKey, modifiers);
}

VirtualKey translateWindowsKey(int qtKey, Qt::KeyboardModifiers modifiers, quint32 virtualKey,
                               quint32 nativeModifiers) {
    if (virtualKey == 0 || virtualKey > 254) return translateQtKey(qtKey, modifiers);
    const int mask = modifierMask(modifiers);
    if (virtualKey == VkDelete && !(nativeModifiers & kWindowsExtendedKey)) {
        // The keypad's "." key as Delete. With NumLock on, Windows sends it so only while
        // Shift is held, and lets Shift go for the key: it is Shift+keypad ".". With NumLock
        // off, Shift+Delete is Shift+keypad "." as on X11, and Delete alone stays Delete.
        if (nativeModifiers & kWindowsNumLock) return {VkDecimal, mask | 1};
        return {keypadDecimalCode(Qt::Key_Delete, mask), mask};
    }
    int code = int(virtualKey);
    // The key-down message names Shift, Ctrl and Alt without their side.
    switch (code) {
        case VkLShift:
        case VkRShift:
            code = VkShift;
            break;
        case VkLControl:
        case VkRControl:
            code = VkControl;
            break;
        case VkLMenu:
        case VkRMenu:
            code = VkMenu;
            break;
        default:
            break;
    }
    return {code, mask};
}

VirtualKey translateKey(const QKeyEvent& event) {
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
