// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// Key events to the keyboard map's key codes: by key position under X11 and Wayland, by native
// virtual key on Windows, by Qt key where no native code comes with the event.
#include <QKeyEvent>
#include <QSet>
#include <QtTest>

#include "keyboard_map.h"
#include "platform/key_translation.h"

using tolmark::Chord;

namespace {

// Checks that key events become the chords, a key code plus a modifier mask, that the keyboard map
// is written in. Tables of events with their expected chords feed the data-driven tests; each
// calls the translator for one source of events, and the X11 and Qt-key tests also send a built
// QKeyEvent through translateKey() to see that it picks the same way. The last test reuses the
// tables the other way round: it collects the chords they produce and looks up each row of
// chordTable() among them. The constants only shorten the tables.
constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kAlt = Qt::AltModifier;
constexpr Qt::KeyboardModifiers kPad = Qt::KeypadModifier;

// One key event and the chord expected from it. The X11, Qt-key and Windows tables share this
// type, so what native means depends on the table: a keycode in the first, 0 throughout the
// second, a virtual key in the third.
struct Case {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    quint32 native;  // XKB keycode or Windows virtual key; 0 for none
    // Numbered like Windows virtual keys on every platform: 49 for the 1 key, 187 for the = key,
    // 96 for keypad 0. It names the key and not the character, so ! is 49 with Shift in the mask.
    int code;
    // Shift counts 1, Ctrl 2 and Alt 4, added together: Ctrl+Alt+M has 6. Meta and the keypad
    // modifier add nothing.
    int mask;
};

// What Xvfb with Debian's US keymap delivers to Qt (key, modifiers, keycode), as recorded.
const Case kX11Events[] = {
    {"1", Qt::Key_1, kNone, 10, 49, 0},
    {"8", Qt::Key_8, kNone, 17, 56, 0},
    {"0", Qt::Key_0, kNone, 19, 48, 0},
    {"Shift+1 types !", Qt::Key_Exclam, kShift, 10, 49, 1},
    {"Shift+8 types *", Qt::Key_Asterisk, kShift, 17, 56, 1},
    {"Shift+9 types (", Qt::Key_ParenLeft, kShift, 18, 57, 1},
    {"Shift+0 types )", Qt::Key_ParenRight, kShift, 19, 48, 1},
    {"=", Qt::Key_Equal, kNone, 21, 187, 0},
    {"Shift+= types +", Qt::Key_Plus, kShift, 21, 187, 1},
    {"-", Qt::Key_Minus, kNone, 20, 189, 0},
    {"/", Qt::Key_Slash, kNone, 61, 191, 0},
    {"backslash", Qt::Key_Backslash, kNone, 51, 220, 0},
    {"Backspace", Qt::Key_Backspace, kNone, 22, 8, 0},
    {"Shift+Backspace", Qt::Key_Backspace, kShift, 22, 8, 1},
    {"G", Qt::Key_G, kNone, 42, 71, 0},
    {"Shift+G", Qt::Key_G, kShift, 42, 71, 1},
    {"K", Qt::Key_K, kNone, 45, 75, 0},
    {"N", Qt::Key_N, kNone, 57, 78, 0},
    {"S", Qt::Key_S, kNone, 39, 83, 0},
    {"P", Qt::Key_P, kNone, 33, 80, 0},
    {"Shift+W", Qt::Key_W, kShift, 25, 87, 1},
    {"Shift+M", Qt::Key_M, kShift, 58, 77, 1},
    {"Ctrl+M", Qt::Key_M, kCtrl, 58, 77, 2},
    {"Alt+M", Qt::Key_M, kAlt, 58, 77, 4},
    {"Ctrl+Alt+M", Qt::Key_M, kCtrl | kAlt, 58, 77, 6},
    {"Ctrl+P", Qt::Key_P, kCtrl, 33, 80, 2},
    {"Meta is not in the mask", Qt::Key_G, Qt::MetaModifier, 42, 71, 0},
    {"keypad 0, NumLock on", Qt::Key_0, kPad, 90, 96, 0},
    {"keypad 5, NumLock on", Qt::Key_5, kPad, 84, 101, 0},
    {"keypad 9, NumLock on", Qt::Key_9, kPad, 81, 105, 0},
    {"keypad 5, NumLock off", Qt::Key_Clear, kPad, 84, 12, 0},
    {"keypad 7, NumLock off", Qt::Key_Home, kPad, 79, 36, 0},
    {"keypad *", Qt::Key_Asterisk, kPad, 63, 106, 0},
    {"keypad +", Qt::Key_Plus, kPad, 86, 107, 0},
    {"keypad -", Qt::Key_Minus, kPad, 82, 109, 0},
    {"keypad /", Qt::Key_Slash, kPad, 106, 111, 0},
    {"keypad ., NumLock on", Qt::Key_Period, kPad, 91, 110, 0},
    {"keypad ., NumLock off", Qt::Key_Delete, kPad, 91, 46, 0},
    {"Shift+keypad +", Qt::Key_Plus, kShift | kPad, 86, 107, 1},
    {"Shift+keypad . comes as Delete", Qt::Key_Delete, kShift | kPad, 91, 110, 1},
    {"F1", Qt::Key_F1, kNone, 67, 112, 0},
    {"Shift+F4", Qt::Key_F4, kShift, 70, 115, 1},
    {"F12", Qt::Key_F12, kNone, 96, 123, 0},
    {"Enter", Qt::Key_Return, kNone, 36, 13, 0},
    {"keypad Enter", Qt::Key_Enter, kPad, 104, 13, 0},
    {"Escape", Qt::Key_Escape, kNone, 9, 27, 0},
    {"Delete", Qt::Key_Delete, kNone, 119, 46, 0},
    {"Shift itself", Qt::Key_Shift, kShift, 50, 16, 1},
    {"right Shift", Qt::Key_Shift, kShift, 62, 16, 1},
    {"Ctrl itself", Qt::Key_Control, kCtrl, 37, 17, 2},
    {"Alt itself", Qt::Key_Alt, kAlt, 64, 18, 4},
    {"Alt pressed after Shift is Meta to X", Qt::Key_Meta, kShift, 64, 18, 1},
    // Other layouts: letters follow the layout, the rest keeps its US position.
    {"French A on the Q key", Qt::Key_A, kNone, 24, 65, 0},
    {"French , on the M key", Qt::Key_Comma, kNone, 58, 188, 0},
    {"French 8 row key without Shift", Qt::Key_Underscore, kNone, 17, 56, 0},
    {"Russian letter on the M key", 0x42C, kNone, 58, 77, 0},
};

// A Wayland event brings two native numbers where Case has room for one, hence a type of its own.
struct NativeCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    // The only sign of a keypad key here, as the modifier is missing: Key_0 with 19 is the digit
    // row's 48, with 90 the keypad's 96.
    quint32 scanCode;  // XKB keycode (evdev code + 8)
    // Put into the test's event so that it looks like a real one. The expected codes do not follow
    // it: G has 0x67 without Shift and 0x47 with it, and the code is 71 both times.
    quint32 keysym;    // what Qt gives as the native virtual key
    int code;
    int mask;
};

// What Qt's Wayland plugin delivers from weston with its default US keymap (key, modifiers,
// scan code, keysym), as recorded. The scan code is the XKB keycode, as on X11, but the keypad's
// keys carry no keypad modifier, and NumLock off gives Home, Clear, Delete without it. A
// modifier key's own press comes without its modifier; the event adds it (QKeyEvent::modifiers).
const NativeCase kWaylandEvents[] = {
    {"1", Qt::Key_1, kNone, 10, 0x31, 49, 0},
    {"8", Qt::Key_8, kNone, 17, 0x38, 56, 0},
    {"0", Qt::Key_0, kNone, 19, 0x30, 48, 0},
    {"Shift+1 types !", Qt::Key_Exclam, kShift, 10, 0x21, 49, 1},
    {"Shift+8 types *", Qt::Key_Asterisk, kShift, 17, 0x2a, 56, 1},
    {"Shift+9 types (", Qt::Key_ParenLeft, kShift, 18, 0x28, 57, 1},
    {"Shift+0 types )", Qt::Key_ParenRight, kShift, 19, 0x29, 48, 1},
    {"=", Qt::Key_Equal, kNone, 21, 0x3d, 187, 0},
    {"Shift+= types +", Qt::Key_Plus, kShift, 21, 0x2b, 187, 1},
    {"-", Qt::Key_Minus, kNone, 20, 0x2d, 189, 0},
    {"/", Qt::Key_Slash, kNone, 61, 0x2f, 191, 0},
    {"backslash", Qt::Key_Backslash, kNone, 51, 0x5c, 220, 0},
    {"Backspace", Qt::Key_Backspace, kNone, 22, 0xff08, 8, 0},
    {"Shift+Backspace", Qt::Key_Backspace, kShift, 22, 0xff08, 8, 1},
    {"G", Qt::Key_G, kNone, 42, 0x67, 71, 0},
    {"Shift+G", Qt::Key_G, kShift, 42, 0x47, 71, 1},
    {"K", Qt::Key_K, kNone, 45, 0x6b, 75, 0},
    {"N", Qt::Key_N, kNone, 57, 0x6e, 78, 0},
    {"S", Qt::Key_S, kNone, 39, 0x73, 83, 0},
    {"P", Qt::Key_P, kNone, 33, 0x70, 80, 0},
    {"Shift+W", Qt::Key_W, kShift, 25, 0x57, 87, 1},
    {"Shift+M", Qt::Key_M, kShift, 58, 0x4d, 77, 1},
    {"Ctrl+M", Qt::Key_M, kCtrl, 58, 0x6d, 77, 2},
    {"Alt+M", Qt::Key_M, kAlt, 58, 0x6d, 77, 4},
    {"Ctrl+Alt+M", Qt::Key_M, kCtrl | kAlt, 58, 0x6d, 77, 6},
    {"Ctrl+P", Qt::Key_P, kCtrl, 33, 0x70, 80, 2},
    {"keypad 0, NumLock on", Qt::Key_0, kNone, 90, 0xffb0, 96, 0},
    {"keypad 5, NumLock on", Qt::Key_5, kNone, 84, 0xffb5, 101, 0},
    {"keypad 9, NumLock on", Qt::Key_9, kNone, 81, 0xffb9, 105, 0},
    {"keypad 5, NumLock off", Qt::Key_Clear, kNone, 84, 0xff9d, 12, 0},
    {"keypad 7, NumLock off", Qt::Key_Home, kNone, 79, 0xff95, 36, 0},
    {"keypad *", Qt::Key_Asterisk, kNone, 63, 0xffaa, 106, 0},
    {"keypad +", Qt::Key_Plus, kNone, 86, 0xffab, 107, 0},
    {"keypad -", Qt::Key_Minus, kNone, 82, 0xffad, 109, 0},
    {"keypad /", Qt::Key_Slash, kNone, 106, 0xffaf, 111, 0},
    {"keypad ., NumLock on", Qt::Key_Period, kNone, 91, 0xffae, 110, 0},
    {"keypad ., NumLock off", Qt::Key_Delete, kNone, 91, 0xff9f, 46, 0},
    {"Shift+keypad +", Qt::Key_Plus, kShift, 86, 0xffab, 107, 1},
    {"Shift+keypad . comes as Delete", Qt::Key_Delete, kShift, 91, 0xff9f, 110, 1},
    {"F1", Qt::Key_F1, kNone, 67, 0xffbe, 112, 0},
    {"Shift+F4", Qt::Key_F4, kShift, 70, 0xffc1, 115, 1},
    {"F12", Qt::Key_F12, kNone, 96, 0xffc9, 123, 0},
    {"Enter", Qt::Key_Return, kNone, 36, 0xff0d, 13, 0},
    {"keypad Enter", Qt::Key_Enter, kNone, 104, 0xff8d, 13, 0},
    {"Escape", Qt::Key_Escape, kNone, 9, 0xff1b, 27, 0},
    {"Delete", Qt::Key_Delete, kNone, 119, 0xffff, 46, 0},
    {"Shift itself", Qt::Key_Shift, kNone, 50, 0xffe1, 16, 1},
    {"right Shift", Qt::Key_Shift, kNone, 62, 0xffe2, 16, 1},
    {"Ctrl itself", Qt::Key_Control, kNone, 37, 0xffe3, 17, 2},
    {"Alt itself", Qt::Key_Alt, kNone, 64, 0xffe9, 18, 4},
    {"Alt pressed after Shift is Meta", Qt::Key_Meta, kShift, 64, 0xffe7, 18, 1},
};

// Events without native codes (offscreen, synthetic): the Qt key alone, US layout.
const Case kQtKeys[] = {
    {"5", Qt::Key_5, kNone, 0, 53, 0},
    {"0", Qt::Key_0, kNone, 0, 48, 0},
    {"* is Shift+8", Qt::Key_Asterisk, kShift, 0, 56, 1},
    {"* without Shift reported", Qt::Key_Asterisk, kNone, 0, 56, 1},
    {"( is Shift+9", Qt::Key_ParenLeft, kShift, 0, 57, 1},
    {") is Shift+0", Qt::Key_ParenRight, kShift, 0, 48, 1},
    {"! is Shift+1", Qt::Key_Exclam, kShift, 0, 49, 1},
    {"+ is Shift+=", Qt::Key_Plus, kShift, 0, 187, 1},
    {"=", Qt::Key_Equal, kNone, 0, 187, 0},
    {"-", Qt::Key_Minus, kNone, 0, 189, 0},
    {"/", Qt::Key_Slash, kNone, 0, 191, 0},
    {"backslash", Qt::Key_Backslash, kNone, 0, 220, 0},
    {"keypad 7", Qt::Key_7, kPad, 0, 103, 0},
    {"keypad *", Qt::Key_Asterisk, kPad, 0, 106, 0},
    {"keypad +", Qt::Key_Plus, kPad, 0, 107, 0},
    {"Shift+keypad +", Qt::Key_Plus, kShift | kPad, 0, 107, 1},
    {"keypad -", Qt::Key_Minus, kPad, 0, 109, 0},
    {"keypad /", Qt::Key_Slash, kPad, 0, 111, 0},
    {"keypad .", Qt::Key_Period, kPad, 0, 110, 0},
    {"Shift+keypad . as Delete", Qt::Key_Delete, kShift | kPad, 0, 110, 1},
    {"keypad Delete", Qt::Key_Delete, kPad, 0, 46, 0},
    {"G", Qt::Key_G, kNone, 0, 71, 0},
    {"K", Qt::Key_K, kNone, 0, 75, 0},
    {"N", Qt::Key_N, kNone, 0, 78, 0},
    {"S", Qt::Key_S, kNone, 0, 83, 0},
    {"P", Qt::Key_P, kNone, 0, 80, 0},
    {"Shift+W", Qt::Key_W, kShift, 0, 87, 1},
    {"Shift+M", Qt::Key_M, kShift, 0, 77, 1},
    {"Ctrl+M", Qt::Key_M, kCtrl, 0, 77, 2},
    {"Alt+M", Qt::Key_M, kAlt, 0, 77, 4},
    {"Ctrl+Alt+M", Qt::Key_M, kCtrl | kAlt, 0, 77, 6},
    {"Ctrl+P", Qt::Key_P, kCtrl, 0, 80, 2},
    {"F1", Qt::Key_F1, kNone, 0, 112, 0},
    {"Shift+F4", Qt::Key_F4, kShift, 0, 115, 1},
    {"F12", Qt::Key_F12, kNone, 0, 123, 0},
    {"Backspace", Qt::Key_Backspace, kNone, 0, 8, 0},
    {"Shift+Backspace", Qt::Key_Backspace, kShift, 0, 8, 1},
    {"Enter", Qt::Key_Return, kNone, 0, 13, 0},
    {"keypad Enter", Qt::Key_Enter, kPad, 0, 13, 0},
    {"Escape", Qt::Key_Escape, kNone, 0, 27, 0},
    {"Delete", Qt::Key_Delete, kNone, 0, 46, 0},
    {"Shift+Tab", Qt::Key_Backtab, kShift, 0, 9, 1},
    {"Shift", Qt::Key_Shift, kShift, 0, 16, 1},
    {"Ctrl", Qt::Key_Control, kCtrl, 0, 17, 2},
    {"Alt", Qt::Key_Alt, kAlt, 0, 18, 4},
    {"a key with no code", Qt::Key_VolumeUp, kNone, 0, 0, 0},
};

// Windows: the native virtual key is the code.
const Case kWindowsKeys[] = {
    {"Shift+9", Qt::Key_ParenLeft, kShift, 57, 57, 1},
    {"keypad . with NumLock off", Qt::Key_Delete, kPad, 46, 46, 0},
    {"Shift+keypad .", Qt::Key_Period, kShift | kPad, 110, 110, 1},
    {"Ctrl+Alt+M", Qt::Key_M, kCtrl | kAlt, 77, 77, 6},
    {"Shift", Qt::Key_Shift, kShift, 16, 16, 1},
    {"left Shift", Qt::Key_Shift, kShift, 160, 16, 1},
    {"right Ctrl", Qt::Key_Control, kCtrl, 163, 17, 2},
    {"right Alt", Qt::Key_Alt, kAlt, 165, 18, 4},
    {"no native key", Qt::Key_Plus, kShift, 0, 187, 1},
};

// Windows' forms of the keypad's "." key and of the navigation block's Delete: the virtual
// key, the native modifiers (NumLock, left Shift, the extended flag) and Qt's modifiers, as
// Windows sends them. With NumLock on, Windows lets Shift go for the keypad key.
struct WindowsCase {
    // Becomes the data row's name, so it should be unique within the table.
    const char* name;
    quint32 virtualKey;
    // Needed because virtual key 46 is ambiguous: it comes from the Delete key, from the keypad's
    // point with NumLock off, and from that same key with Shift held.
    quint32 nativeModifiers;
    // What Qt reports, which may lack a Shift that was held. In the first row it is the keypad
    // modifier alone, and yet the expected mask is 1.
    Qt::KeyboardModifiers modifiers;
    int code;
    int mask;
};
// With NumLock on, the keypad's point alone sends 110. A 46 that is not extended therefore means
// Shift was down, even if no modifier says so, and the chord is 110 with mask 1.
constexpr quint32 kNumLock = tolmark::platform::kWindowsNumLock;
// Tells the navigation block's Delete from the keypad's point. Both can send 46 with NumLock on:
// with this flag the result stays 46, without it the key is the point with Shift.
constexpr quint32 kExtended = tolmark::platform::kWindowsExtendedKey;
// Defined here and not taken from the translator, unlike the two flags above.
constexpr quint32 kLeftShift = 0x1;
const WindowsCase kWindowsKeypadPoint[] = {
    {"Shift+keypad . with NumLock on", 46, kNumLock, kPad, 110, 1},
    {"Shift+keypad . with NumLock off", 46, kLeftShift, kShift | kPad, 110, 1},
    {"Shift+keypad . with NumLock on, Shift not let go", 46, kNumLock | kLeftShift, kShift | kPad,
     110, 1},
    {"keypad . with NumLock on", 110, kNumLock, kPad, 110, 0},
    {"keypad . with NumLock off", 46, 0, kPad, 46, 0},
    {"Delete", 46, kExtended, kNone, 46, 0},
    {"Delete with NumLock on", 46, kExtended | kNumLock, kNone, 46, 0},
    {"Shift+Delete", 46, kExtended | kLeftShift, kShift, 46, 1},
    {"Shift+Delete with NumLock on", 46, kExtended | kNumLock | kLeftShift, kShift, 46, 1},
};

// Taking the array by reference lets the compiler work out N, so a table can grow without a count
// to keep up to date.
template <std::size_t N>
void addRows(const Case (&cases)[N]) {
    // The names and types have to match the QFETCH lines of each test using this helper. The type
    // is checked only when the test runs, not by the compiler.
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<quint32>("native");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("mask");
    for (const Case& c : cases) {
        // Values go to the columns by position, so this order must follow the addColumn calls.
        // Swapping code and mask would still compile, as both are int.
        QTest::newRow(c.name) << c.key << c.modifiers << c.native << c.code << c.mask;
    }
}

// Runs a table through a translator and gathers what comes out, leaving the table's expected codes
// aside. The translator is a plain function pointer, so a lambda passed here may not capture
// anything.
template <std::size_t N>
QSet<int> chordsOf(const Case (&cases)[N], Chord (*translate)(const Case&)) {
    QSet<int> chords;
    for (const Case& c : cases) {
        const Chord key = translate(c);
        // Packs a chord into one number. The codes in the tables stay below 256, so key and mask
        // cannot run into each other: Shift+1 is 49 + 256 = 305, Ctrl+Alt+M is 77 + 6 x 256 =
        // 1613. everyChordCanBeTyped() repeats the formula twice and has to be changed along with
        // it.
        chords.insert(static_cast<int>(key.key) + 256 * key.modifiers);
    }
    return chords;
}

// Builds the event as a window system would hand it over. The last argument, the native modifiers,
// is 0, so the NumLock and extended flags cannot be tested this way; windowsKeypadPoint() calls
// its translator directly for that reason.
QKeyEvent press(int key, Qt::KeyboardModifiers modifiers, quint32 scanCode, quint32 virtualKey) {
    return QKeyEvent(QEvent::KeyPress, key, modifiers, scanCode, virtualKey, 0);
}

}  // namespace

// Calls the translators for X11, Windows and bare Qt keys directly, which works on any platform.
// Only checks that go through translateKey() with native codes depend on the system the test was
// built for.
class TestKeyTranslation : public QObject {
    Q_OBJECT

  private slots:
    void x11Events_data() { addRows(kX11Events); }
    void x11Events() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(quint32, native);
        QFETCH(int, code);
        QFETCH(int, mask);
        // Both the Qt key and the keycode matter. Keycode 91 with Key_Delete is 46, but with Shift
        // as well it is 110, the keypad's point; keycode 24 with Key_A is 65, because letters
        // follow the layout.
        const Chord translated = tolmark::platform::translateXkbKey(key, modifiers, native);
        QCOMPARE(static_cast<int>(translated.key), code);
        QCOMPARE(translated.modifiers, mask);
#if !defined(Q_OS_WIN) && !defined(Q_OS_DARWIN)
        // On X11 and Wayland the event's scan code is the XKB keycode.
        const QKeyEvent event = press(key, modifiers, native, 0);
        const Chord fromEvent = tolmark::platform::translateKey(event);
        // Worked out from the event's own values and not taken from the table: for a press of a
        // modifier key, QKeyEvent::modifiers() flips that key's modifier. The row for Shift itself
        // passes Shift in and gets none back, so its mask differs from the table's.
        const Chord expected = tolmark::platform::translateXkbKey(event.key(), event.modifiers(),
                                                                  event.nativeScanCode());
        QCOMPARE(static_cast<int>(fromEvent.key), static_cast<int>(expected.key));
        QCOMPARE(fromEvent.modifiers, expected.modifiers);
#endif
    }

    // The event as Qt's Wayland plugin makes it, native codes and all.
    void waylandEvents_data() {
        // addRows() cannot serve here, as these rows have a scan code and a keysym in place of the
        // single native column.
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<quint32>("scanCode");
        QTest::addColumn<quint32>("keysym");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("mask");
        for (const NativeCase& c : kWaylandEvents)
            QTest::newRow(c.name) << c.key << c.modifiers << c.scanCode << c.keysym << c.code
                                  << c.mask;
    }
    void waylandEvents() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(quint32, scanCode);
        QFETCH(quint32, keysym);
        QFETCH(int, code);
        QFETCH(int, mask);
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
        // The modifier keys' own masks come from the Wayland event, which only Linux makes.
        Q_UNUSED(key);
        // The QFETCH lines above declare variables that this branch has no use for; these lines
        // keep the compiler from warning about them.
        Q_UNUSED(modifiers);
        Q_UNUSED(scanCode);
        Q_UNUSED(keysym);
        Q_UNUSED(code);
        Q_UNUSED(mask);
        QSKIP("Wayland key events are made on Linux only");
#else
        // Goes through a whole event, unlike the direct call for X11, because the expected masks
        // of the modifier keys depend on it. Shift's own press is recorded without a modifier, the
        // event adds Shift, and the mask comes out as 1.
        const Chord translated =
            tolmark::platform::translateKey(press(key, modifiers, scanCode, keysym));
        QCOMPARE(static_cast<int>(translated.key), code);
        QCOMPARE(translated.modifiers, mask);
#endif
    }

    void qtKeysWithoutNativeCodes_data() {
        addRows(kQtKeys);
    }
    // The native column is not fetched, since it is 0 in every row of this table.
    void qtKeysWithoutNativeCodes() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, code);
        QFETCH(int, mask);
        // With the Qt key alone, the character has to supply the Shift it takes on a US keyboard:
        // * becomes 56 with mask 1 even if the event does not report Shift. The keypad modifier
        // changes that, and * is then 106 with mask 0.
        const Chord translated = tolmark::platform::translateQtKey(key, modifiers);
        QCOMPARE(static_cast<int>(translated.key), code);
        QCOMPARE(translated.modifiers, mask);
        // An event without native codes takes the same way on every platform.
        const QKeyEvent event = press(key, modifiers, 0, 0);
        const Chord fromEvent = tolmark::platform::translateKey(event);
        // Again taken from the event, because modifiers() flips the modifier of a key such as
        // Shift or Ctrl on its own press and the table's mask would not match.
        const Chord expected = tolmark::platform::translateQtKey(event.key(), event.modifiers());
        QCOMPARE(static_cast<int>(fromEvent.key), static_cast<int>(expected.key));
        QCOMPARE(fromEvent.modifiers, expected.modifiers);
    }

    void windowsChords_data() {
        addRows(kWindowsKeys);
    }
    void windowsChords() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(quint32, native);
        QFETCH(int, code);
        QFETCH(int, mask);
        // Called without native modifiers, which the function allows. The left and right forms
        // fold into one code: 160 becomes 16, 163 becomes 17, 165 becomes 18. A native key of 0
        // falls back on the Qt key, so + gives 187 with Shift.
        const Chord translated = tolmark::platform::translateWindowsKey(key, modifiers, native);
        QCOMPARE(static_cast<int>(translated.key), code);
        QCOMPARE(translated.modifiers, mask);
    }

    // Columns of its own again, for the native modifiers; there is none for the Qt key, which the
    // test derives.
    void windowsKeypadPoint_data() {
        QTest::addColumn<quint32>("virtualKey");
        QTest::addColumn<quint32>("nativeModifiers");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("mask");
        for (const WindowsCase& c : kWindowsKeypadPoint) {
            QTest::newRow(c.name) << c.virtualKey << c.nativeModifiers << c.modifiers << c.code
                                  << c.mask;
        }
    }
    void windowsKeypadPoint() {
        QFETCH(quint32, virtualKey);
        QFETCH(quint32, nativeModifiers);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, code);
        QFETCH(int, mask);
        // The table holds only the virtual keys 46 and 110, so this choice covers all its rows. A
        // row with another virtual key would wrongly be sent as a period.
        const int qtKey = virtualKey == 46 ? Qt::Key_Delete : Qt::Key_Period;
        const Chord translated =
            tolmark::platform::translateWindowsKey(qtKey, modifiers, virtualKey, nativeModifiers);
        QCOMPARE(static_cast<int>(translated.key), code);
        QCOMPARE(translated.modifiers, mask);
    }

    // Every chord of the keyboard map can be typed on a US keyboard, with and without
    // native codes, on X11 and on Wayland.
    void everyChordCanBeTyped() {
        // Built from what the translator returns now, so a chord counts as typeable only if some
        // recorded event really leads to it.
        const QSet<int> x11 = chordsOf(kX11Events, [](const Case& c) {
            return tolmark::platform::translateXkbKey(c.key, c.modifiers, c.native);
        });
        const QSet<int> qt = chordsOf(kQtKeys, [](const Case& c) {
            return tolmark::platform::translateQtKey(c.key, c.modifiers);
        });
        QSet<int> wayland;
        // chordsOf() takes only Case tables, so the same packing is done by hand for these rows.
        for (const NativeCase& c : kWaylandEvents) {
            // Uses the scan code in the place of the X11 keycode, the two being the same number,
            // and does without the keysym.
            const Chord key = tolmark::platform::translateXkbKey(c.key, c.modifiers, c.scanCode);
            wayland.insert(static_cast<int>(key.key) + 256 * key.modifiers);
        }
        // A chord added to the keyboard map fails here until each of the three tables has an event
        // that produces it.
        for (const tolmark::ChordAction& row : tolmark::chordTable()) {
            // Packed as in chordsOf(); with any other formula the lookups would miss.
            const int code = static_cast<int>(row.chord.key) + 256 * row.chord.modifiers;
            // The row's name is the failure message and tells which chord is missing. The first
            // miss ends the test, so later ones show up only after it is settled.
            QVERIFY2(x11.contains(code), row.name);
            QVERIFY2(wayland.contains(code), row.name);
            QVERIFY2(qt.contains(code), row.name);
        }
    }
};

QTEST_MAIN(TestKeyTranslation)
#include "test_key_translation.moc"
