// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The window as Windows drives it (Windows only, under wine in the Windows stage): the key
// messages Windows sends for the keypad's "." key and for Delete, posted to the window with
// the key state they come with, and the secondary windows' owner, frame and stacking.
#include <QAction>
#include <QLineEdit>
#include <QTest>

#include <vector>

#include <windows.h>

#include "about_dialog.h"
#include "calculator.h"
#include "exchange_rate_dialog.h"
#include "main_window.h"

using tolmark::AboutDialog;
using tolmark::Calculator;
using tolmark::CoinBox;
using tolmark::ExchangeRateDialog;
using tolmark::MainWindow;

namespace {

HWND handleOf(QWidget* window) {
    return reinterpret_cast<HWND>(window->winId());
}

// One key message as the keyboard sends it: the virtual key, the scan code and, for the keys
// of the navigation block, the extended flag.
struct KeyMessage {
    UINT message;
    WPARAM virtualKey;
    unsigned scanCode;
    bool extended;
};

LPARAM keyParameter(const KeyMessage& key) {
    LPARAM value = 1 | (LPARAM(key.scanCode) << 16);
    if (key.extended) value |= LPARAM(1) << 24;
    if (key.message == WM_KEYUP) value |= (LPARAM(1) << 30) | (LPARAM(1) << 31);
    return value;
}

// The key state the next messages are read with: which of Shift is held and whether NumLock
// is on. Qt's Windows plugin reads it for every key message.
void setKeyState(bool shift, bool numLock) {
    BYTE state[256] = {};
    GetKeyboardState(state);
    const BYTE down = shift ? 0x80 : 0;
    state[VK_SHIFT] = down;
    state[VK_LSHIFT] = down;
    state[VK_RSHIFT] = 0;
    state[VK_NUMLOCK] = numLock ? 0x01 : 0;
    SetKeyboardState(state);
}

constexpr unsigned kScanShift = 0x2A;
constexpr unsigned kScanDelete = 0x53;  // the keypad's "." key; extended: the block's Delete

// Posts a step's messages, each read with its own key state, as the window's thread takes
// them one at a time.
struct Step {
    KeyMessage key;
    bool shiftHeld;  // as the key state says while the message is read
};

void send(HWND window, const std::vector<Step>& steps, bool numLock) {
    for (const Step& step : steps) {
        setKeyState(step.shiftHeld, numLock);
        PostMessageW(window, step.key.message, step.key.virtualKey, keyParameter(step.key));
        QTest::qWait(20);
    }
    setKeyState(false, false);
}

// Shift, then the key, then Shift let go. With NumLock on Windows sends the keypad's "." key
// under Shift as Delete, and lets Shift go for it (a Shift-up before the key, a Shift-down
// after): the key state says no Shift while the key is read.
std::vector<Step> shiftAnd(unsigned scanCode, bool extended, bool numLockOn) {
    const bool shiftLetGo = numLockOn && !extended;
    std::vector<Step> steps{{{WM_KEYDOWN, VK_SHIFT, kScanShift, false}, true}};
    if (shiftLetGo) steps.push_back({{WM_KEYUP, VK_SHIFT, kScanShift, false}, false});
    steps.push_back({{WM_KEYDOWN, VK_DELETE, scanCode, extended}, !shiftLetGo});
    steps.push_back({{WM_KEYUP, VK_DELETE, scanCode, extended}, !shiftLetGo});
    if (shiftLetGo) steps.push_back({{WM_KEYDOWN, VK_SHIFT, kScanShift, false}, true});
    steps.push_back({{WM_KEYUP, VK_SHIFT, kScanShift, false}, false});
    return steps;
}

}  // namespace

class Win32MessagesTest : public QObject {
    Q_OBJECT

  private slots:
    void keypadPointAndDelete_data() {
        QTest::addColumn<bool>("numLock");
        QTest::addColumn<bool>("extended");
        QTest::addColumn<bool>("assigns");
        QTest::newRow("Shift+keypad . with NumLock on") << true << false << true;
        QTest::newRow("Shift+keypad . with NumLock off") << false << false << true;
        QTest::newRow("Shift+Delete with NumLock on") << true << true << false;
        QTest::newRow("Shift+Delete with NumLock off") << false << true << false;
    }
    void keypadPointAndDelete() {
        QFETCH(bool, numLock);
        QFETCH(bool, extended);
        QFETCH(bool, assigns);
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The keys go to the focused control of the window, through the key preview.
        Calculator& calc = window.calculator();
        calc.digit(tolmark::Digit::Five);
        QCOMPARE(calc.entryLine(), std::string("5"));
        const std::string knuts = calc.text(CoinBox::Knuts);

        send(handleOf(&window), shiftAnd(kScanDelete, extended, numLock), numLock);
        QCoreApplication::processEvents();
        QCOMPARE(calc.entryLine(), std::string(assigns ? "0 Galleons, 0 Sickles, 5 Knuts" : "5"));
        QCOMPARE(calc.text(CoinBox::Knuts), assigns ? std::string("5") : knuts);
    }

    // The About box and the rate dialog belong to the main window: no task-bar button of
    // their own, above it also when it is kept on top; neither has a resizing frame.
    void secondaryWindowsBelongToTheMainWindow() {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* onTop = window.findChild<QAction*>(QStringLiteral("mnuOptionsOnTop"));
        QVERIFY(onTop);
        onTop->trigger();
        QVERIFY(onTop->isChecked());
        const HWND main = handleOf(&window);
        QVERIFY(GetWindowLongPtrW(main, GWL_EXSTYLE) & WS_EX_TOPMOST);

        window.findChild<QAction*>(QStringLiteral("mnuHelpAbout"))->trigger();
        AboutDialog* about = window.secondaryWindows().about();
        QVERIFY(about);
        QVERIFY(QTest::qWaitForWindowExposed(about));
        const HWND box = handleOf(about);
        QCOMPARE(GetWindow(box, GW_OWNER), main);
        const LONG_PTR exStyle = GetWindowLongPtrW(box, GWL_EXSTYLE);
        QVERIFY(!(exStyle & WS_EX_APPWINDOW));
        QVERIFY2(exStyle & WS_EX_TOPMOST, "the About box is not kept on top with its owner");
        QVERIFY(!(GetWindowLongPtrW(box, GWL_STYLE) & WS_THICKFRAME));
        // Above the main window: the main window comes after it, going down the stack.
        bool mainBelow = false;
        for (HWND next = GetWindow(box, GW_HWNDNEXT); next; next = GetWindow(next, GW_HWNDNEXT)) {
            if (next == main) {
                mainBelow = true;
                break;
            }
        }
        QVERIFY2(mainBelow, "the About box is beneath the main window");
        about->close();

        ExchangeRateDialog rate(window.calculator(), &window);
        rate.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rate));
        const HWND dialog = handleOf(&rate);
        QCOMPARE(GetWindow(dialog, GW_OWNER), main);
        QVERIFY(!(GetWindowLongPtrW(dialog, GWL_STYLE) & WS_THICKFRAME));
        rate.close();
        onTop->trigger();
    }
};

QTEST_MAIN(Win32MessagesTest)
#include "test_win32_messages.moc"
