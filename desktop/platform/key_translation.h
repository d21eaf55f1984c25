// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// Turns Qt key events into the chords of the keyboard map: a key in the engine's numbering
// (Windows virtual-key codes) and a modifier mask (Shift 1, Ctrl 2, Alt 4).
//
// The map binds keys by their codes, not by the characters they produce: Shift+9 must stay
// "9" (57) with Shift, although the key types "(". On Windows the native virtual key is
// exactly that code. On X11 and Wayland the native scan code is the XKB keycode (evdev code
// + 8), which gives the key's position; digits, punctuation, keypad and modifier keys are
// translated by position, as a US keyboard names them (Wayland's keypad keys come without Qt's
// keypad modifier, so the position alone names them). Letters follow the layout, as Windows
// letters do. Without a native code (offscreen, synthetic events) the Qt key is translated,
// assuming a US layout for the shifted symbols.
#pragma once

#include <Qt>
#include <QtGlobal>

#include "keyboard_map.h"

class QKeyEvent;

namespace tolmark::platform {

// The chord of a key-press event, by the rules of this platform: Key::None for a key the
// numbering has no code for; the keypad modifier is not part of the mask.
Chord translateKey(const QKeyEvent& event);

// The steps behind translateKey, for each kind of native information.
// The modifier mask of Qt's modifiers.
int modifierMask(Qt::KeyboardModifiers modifiers);
// From the Qt key alone.
Chord translateQtKey(int qtKey, Qt::KeyboardModifiers modifiers);
// From an XKB keycode (X11 and Wayland), falling back to the Qt key where the position does
// not name the code; a keycode of 0 means "unknown".
Chord translateXkbKey(int qtKey, Qt::KeyboardModifiers modifiers, quint32 keycode);
// From a Windows native virtual key, falling back to the Qt key when it is 0. The native
// modifiers are those Qt's Windows plugin reports: the key state when the message came
// (NumLock 0x200) and the message's extended-key flag (0x01000000), which tells the keypad's
// Delete (the "." key with NumLock off, or with Shift) from the navigation block's.
Chord translateWindowsKey(int qtKey, Qt::KeyboardModifiers modifiers, quint32 virtualKey,
                          quint32 nativeModifiers = 0);

// The native modifier bits of Qt's Windows plugin that translateWindowsKey reads.
inline constexpr quint32 kWindowsNumLock = 0x00000200;
inline constexpr quint32 kWindowsExtendedKey = 0x01000000;

}  // namespace tolmark::platform
