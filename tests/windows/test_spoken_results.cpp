// What the screen reader is told: the phrases after results, messages and memory changes,
// carried by the focused control's description, and nothing while a number is typed; and the
// keyboard's ways to the menus and the exchange rate.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <vector>

#include "main_window.h"
#include "status_bar.h"

using namespace tolmark;

namespace {

// Keys as the tests write them: characters ("\b" Backspace), "^" before Ctrl, "%" before Shift,
// "!" before Alt.
// The phrases the focused control is given along the way are added to `said`, each once.
void type(QWidget* target, const QString& keys, QStringList* said = nullptr) {
    // Modifier marks add up until an ordinary character uses them: "^!m" is one press of M with
    // Ctrl and Alt, and "%\b" is Shift+Backspace.
    Qt::KeyboardModifiers held;
    // The description already there is the starting point, so a phrase left from before the call
    // is not recorded.
    QString last = target->accessibleDescription();
    for (QChar c : keys) {
        if (c == u'^') {
            held |= Qt::ControlModifier;
            continue;
        }
        if (c == u'%') {
            held |= Qt::ShiftModifier;
            continue;
        }
        if (c == u'!') {
            held |= Qt::AltModifier;
            continue;
        }
        const char key = c.toLatin1();
        switch (key) {
            case '+':
                QTest::keyClick(target, Qt::Key_Plus, held | Qt::KeypadModifier);
                break;
            case '/':
                QTest::keyClick(target, Qt::Key_Slash, held | Qt::KeypadModifier);
                break;
            case '=':
                QTest::keyClick(target, Qt::Key_Equal, held);
                break;
            case '(':
                // Both parentheses go through the P key: plain for opening, with Ctrl added for
                // closing.
                QTest::keyClick(target, Qt::Key_P, held);
                break;
            case ')':
                QTest::keyClick(target, Qt::Key_P, held | Qt::ControlModifier);
                break;
            case '\b':
                QTest::keyClick(target, Qt::Key_Backspace, held);
                break;
            default:
                // Qt's key codes for letters are their upper-case characters, so 'g' (0x67) is
                // sent as Qt::Key_G (0x47); digits pass unchanged. No Shift is implied by the
                // case.
                QTest::keyClick(target, static_cast<Qt::Key>(c.toUpper().unicode()), held);
        }
        // Modifiers last for one key; without this the Ctrl of "^m" would also be held for the
        // keys after it.
        held = {};
        // Phrases are noticed by a change of description, so the same phrase twice running is
        // recorded once, and a description going empty would be recorded as an empty string.
        if (said && target->accessibleDescription() != last) {
            last = target->accessibleDescription();
            *said << last;
        }
    }
}

}  // namespace

class TestSpokenResults : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs this before each test function and each row of phrases, so no memory or pending
    // operation carries over between rows.
    void init() {
        window_ = std::make_unique<Tolmark>();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        window_->entryLine()->setFocus();
    }
    void cleanup() { window_.reset(); }

    void phrases_data();
    void phrases();
    void theFocusedButtonSpeaksAndGetsItsDescriptionBack();
    void exchangeRateFromTheMenuAndThePanelsAction();
    void functionKeysOpenTheMenus();

  private:
    std::unique_ptr<Tolmark> window_;
};

// The column names and types must match the QFETCH lines in phrases().
void TestSpokenResults::phrases_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("said");
    QTest::newRow("equals") << "5g+3s=" << QStringList{"5 Galleons, 3 Sickles, 0 Knuts"};
    QTest::newRow("digits and coins are not spoken") << "12g3s" << QStringList{};
    // 10 Knuts divided by 3 give 3, and 10 - 3 * 3 = 1 is left over.
    QTest::newRow("a remainder after the result")
        << "10k/3=" << QStringList{"0 Galleons, 0 Sickles, 3 Knuts. 1 knuts left over"};
    QTest::newRow("division by zero")
        << "5g/0=" << QStringList{"0 Galleons, 0 Sickles, 0 Knuts. Division by zero"};
    // No "=" here: the overflow is spoken from the typing alone, unlike ordinary digits and coins.
    QTest::newRow("overflow") << "4355951g" << QStringList{"Overflow"};
    QTest::newRow("memory set, recalled and cleared")
        << "5g^m%\b%m^!m"
        << QStringList{"Memory set", "5 Galleons, 0 Sickles, 0 Knuts", "Memory cleared"};
    // The phrase is the value inside the parentheses, not the running total with the 2 Galleons.
    QTest::newRow("closing parenthesis")
        << "2g+(1g+1s)" << QStringList{"1 Galleons, 1 Sickles, 0 Knuts"};
}

void TestSpokenResults::phrases() {
    QFETCH(QString, keys);
    QFETCH(QStringList, said);
    QStringList heard;
    type(window_->entryLine(), keys, &heard);
    // The whole lists are compared, so an extra phrase or a wrong order fails as well as a missing
    // one.
    QCOMPARE(heard, said);
}

// A click on "=" with the focus on it: the button carries the phrase, and has its own
// description back once the focus has moved on.
void TestSpokenResults::theFocusedButtonSpeaksAndGetsItsDescriptionBack() {
    type(window_->entryLine(), QStringLiteral("5g+3s"));
    auto* equals = window_->findChild<QPushButton*>(QStringLiteral("cmdKeyOP_0"));
    equals->setFocus();
    QTest::keyClick(equals, Qt::Key_Space);
    QCOMPARE(equals->accessibleDescription(), QStringLiteral("5 Galleons, 3 Sickles, 0 Knuts"));
    // The entry line has lost the focus, so the phrase must not reach it too.
    QCOMPARE(window_->entryLine()->accessibleDescription(), QString());
    window_->entryLine()->setFocus();
    QTRY_COMPARE(equals->accessibleDescription(), QStringLiteral("Equals"));
}

void TestSpokenResults::exchangeRateFromTheMenuAndThePanelsAction() {
    int opened = 0;
    // Declared after the counter its handler captures by reference, so it is destroyed first.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* dialog = QApplication::activeModalWidget()) {
            ++opened;
            dialog->close();
        }
    });
    // Must run before the trigger: a modal dialog holds up the caller, and this timer, firing in
    // the dialog's own event loop, is what closes it.
    poll.start(10);
    auto* item = window_->findChild<QAction*>(QStringLiteral("mnuOptionsRate"));
    QVERIFY(item);
    item->trigger();
    QCOMPARE(opened, 1);

    QAccessibleInterface* dollar =
        QAccessible::queryAccessibleInterface(window_->statusBar1()->panel(1));
    QAccessibleActionInterface* actions = dollar->actionInterface();
    QVERIFY(actions);
    // value(0) gives an empty string for an empty list, so a missing action fails the comparison.
    QCOMPARE(actions->actionNames().value(0), QStringLiteral("Change exchange rate"));
    actions->doAction(actions->actionNames().value(0));
    QTRY_COMPARE(opened, 2);
    QAccessibleInterface* message =
        QAccessible::queryAccessibleInterface(window_->statusBar1()->panel(4));
    QVERIFY(!message->actionInterface() ||
            !message->actionInterface()->actionNames().contains("Change exchange rate"));
}

void TestSpokenResults::functionKeysOpenTheMenus() {
    QTest::keyClick(window_->entryLine(), Qt::Key_F10);
    QMenuBar* bar = window_->menuBar();
    QTRY_VERIFY(QApplication::activePopupWidget());
    QCOMPARE(QApplication::activePopupWidget(), bar->actions().constFirst()->menu());
    QApplication::activePopupWidget()->close();
    // The first menu must be gone, or the wait for the tape's menu below could be met by it.
    QTRY_VERIFY(!QApplication::activePopupWidget());

    QPlainTextEdit* tape = window_->tape();
    tape->setFocus();
    QTest::keyClick(tape, Qt::Key_F10, Qt::ShiftModifier);
    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
    QCOMPARE(QApplication::activePopupWidget()->objectName(), QStringLiteral("TapeContextMenu"));
    QApplication::activePopupWidget()->close();
}

// Supplies main() with a QApplication, which the widgets need.
QTEST_MAIN(TestSpokenResults)
#include "test_spoken_results.moc"
