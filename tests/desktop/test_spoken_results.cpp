// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// What the screen reader is told: the phrases after results, messages and memory changes,
// shown as notices, and nothing while a number is typed; and the
// keyboard's ways to the menus and the exchange rate.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "accessible_events.h"
#include "announcement_table.h"
#include "main_window.h"
#include "message_prompt.h"
#include "notation.h"
#include "status_bar.h"

using namespace tolmark;

namespace {

// The phrases the window says to a screen reader, in order.
class Listener {
  public:
    explicit Listener(MainWindow& window) {
        connection_ = QObject::connect(&window.spokenNotices(), &SpokenNotices::spoken,
                                       [this, &window](const QString& phrase) {
                                           said << phrase;
                                           shown << window.entryLine()->text();
                                       });
    }
    ~Listener() { QObject::disconnect(connection_); }
    QStringList said;
    QStringList shown;  // the entry line as each phrase was said

  private:
    QMetaObject::Connection connection_;
};

// Keys as the tests write them: characters ("\b" Backspace), "^" before Ctrl, "%" before Shift,
// "!" before Alt; "~" clicks the sign button, which has no key.
void type(QWidget* target, const QString& keys) {
    Qt::KeyboardModifiers held;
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
            case '*':
                QTest::keyClick(target, Qt::Key_Asterisk, held | Qt::KeypadModifier);
                break;
            case '~':
                target->window()
                    ->findChild<QPushButton*>(QStringLiteral("cmdNumericKeySign_0"))
                    ->click();
                break;
            case '/':
                QTest::keyClick(target, Qt::Key_Slash, held | Qt::KeypadModifier);
                break;
            case '=':
                QTest::keyClick(target, Qt::Key_Equal, held);
                break;
            case '(':
                QTest::keyClick(target, Qt::Key_P, held);
                break;
            case ')':
                QTest::keyClick(target, Qt::Key_P, held | Qt::ControlModifier);
                break;
            case '\b':
                QTest::keyClick(target, Qt::Key_Backspace, held);
                break;
            default:
                QTest::keyClick(target, static_cast<Qt::Key>(c.toUpper().unicode()), held);
        }
        held = {};
    }
}

}  // namespace

class TestSpokenResults : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        window_ = std::make_unique<MainWindow>();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        window_->entryLine()->setFocus();
    }
    void cleanup() { window_.reset(); }

    void phrases_data();
    void phrases();
    void noWrongAmount_data();
    void noWrongAmount();
    void newExchangeRateSaysTheDollarValue();
    void keepOnTopIsSpokenWhenSwitched();
    void arrowKeysMoveBetweenMenusAndReachDisabledItems();
    void writesToldByANoticeAreNotToldAgain();
    void noButtonIsTheDefault();
    void noticesAreHiddenAndEmptiedOnceRead();
    void aClickedButtonIsSpokenToo();
    void exchangeRateFromTheMenuAndThePanelsAction();
    void functionKeysOpenTheMenus();
    void keepOnTopIsReadAsAToggle();

  private:
    std::unique_ptr<MainWindow> window_;
};

// The keys of tolmark-calc's notation as type() writes them.
static QString typed(std::string_view keys) {
    QString out;
    for (cli::NotationKey key = cli::nextKey(keys, 0); key.kind != cli::NotationKey::Kind::End;
         key = cli::nextKey(keys, key.position + key.length)) {
        if (key.kind == cli::NotationKey::Kind::Digit) {
            out += QChar(u'0' + key.digit);
            continue;
        }
        if (key.kind == cli::NotationKey::Kind::Sign) {
            out += u'~';
            continue;
        }
        if (key.kind != cli::NotationKey::Kind::Action) {
            qWarning("a key the desktop's table cannot type: %s", std::string(keys).c_str());
            return {};
        }
        switch (key.action) {
            case KeyAction::ClearEntry:
                out += u'\b';
                break;
            case KeyAction::Clear:
                out += QStringLiteral("%\b");
                break;
            case KeyAction::MemoryStore:
                out += QStringLiteral("^m");
                break;
            case KeyAction::MemoryRecall:
                out += QStringLiteral("%m");
                break;
            case KeyAction::MemoryAdd:
                out += QStringLiteral("!m");
                break;
            case KeyAction::MemoryClear:
                out += QStringLiteral("^!m");
                break;
            default:  // a character of its own: g s k n + - * / = ( )
                out += QString::fromUtf8(keys.substr(key.position, key.length));
        }
    }
    return out;
}

// The table every front end is held to.
void TestSpokenResults::phrases_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("said");
    for (const testing::AnnouncementCase& c : testing::announcementCases()) {
        QStringList said;
        for (const std::string& phrase : c.said) said << QString::fromStdString(phrase);
        QTest::newRow(c.keys.c_str()) << typed(c.keys) << said;
    }
}

void TestSpokenResults::phrases() {
    QFETCH(QString, keys);
    QFETCH(QStringList, said);
    Listener listener(*window_);
    type(window_->entryLine(), keys);
    // As one text, so that a failure shows every phrase.
    QCOMPARE(listener.said.join(u" | "), said.join(u" | "));
}

// The command-line table's key sequences typed into the window: every amount said is the one
// the entry line shows as it is said, and a sequence ending in "=" or ")" ends with it.
void TestSpokenResults::noWrongAmount_data() {
    QTest::addColumn<QString>("keys");
    for (const char* keys : {"5g+3s=", "500k", "29n", "10k/3=", "5g/0=", "10k/0=2=", "5g+(1k/0)",
                             "5g+(3s*2)=", "5~g", "12\b3g", "5g+3s=%\b", "999999999g",
                             "5g*999999=", "4356000g+1g=", "5g^m%\b%m", "1g!m!m%\b%m", "1g^m^!m%m"})
        QTest::newRow(keys) << QString::fromLatin1(keys);
}

void TestSpokenResults::noWrongAmount() {
    QFETCH(QString, keys);
    Listener listener(*window_);
    type(window_->entryLine(), keys);
    QVERIFY(!listener.said.isEmpty());
    for (qsizetype i = 0; i < listener.said.size(); ++i) {
        const QString& phrase = listener.said[i];
        if (!phrase.contains(QStringLiteral(" Galleons, "))) continue;
        QVERIFY2(phrase.startsWith(listener.shown[i]),
                 qPrintable(phrase + QStringLiteral(" said while showing ") + listener.shown[i]));
    }
    if ((keys.endsWith(u'=') || keys.endsWith(u')')) &&
        listener.said.constLast() != QLatin1String(kOverflowMessage))
        QVERIFY(listener.said.constLast().startsWith(window_->entryLine()->text()));
}

// The dialog closes with a new rate: the window says the dollar value once it is active again.
void TestSpokenResults::newExchangeRateSaysTheDollarValue() {
    type(window_->entryLine(), QStringLiteral("1g"));
    window_->secondaryWindows().setMessageAsker(
        [](QWidget*, const MessagePrompt&) { return QMessageBox::Yes; });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) return;
        poll.stop();
        dialog->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("44"));
        dialog->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    poll.start(10);
    Listener listener(*window_);
    window_->findChild<QAction*>(QStringLiteral("mnuOptionsRate"))->trigger();
    QTRY_COMPARE(listener.said, QStringList{"Dollar value $44.00"});
    // The same rate again says nothing new.
    poll.start(10);
    window_->findChild<QAction*>(QStringLiteral("mnuOptionsRate"))->trigger();
    QTRY_VERIFY(!poll.isActive() && !QApplication::activeModalWidget());
    QTest::qWait(600);  // longer than a phrase waits for the window to be active again
    QCOMPARE(listener.said, QStringList{"Dollar value $44.00"});
}

void TestSpokenResults::keepOnTopIsSpokenWhenSwitched() {
    auto* onTop = window_->findChild<QAction*>(QStringLiteral("mnuOptionsOnTop"));
    onTop->setEnabled(true);  // whatever this desktop can do
    Listener listener(*window_);
    onTop->trigger();
    onTop->trigger();
    QCOMPARE(listener.said, (QStringList{"Keep window on top on", "Keep window on top off"}));
}

// Right from the first menu opens the next with none of its items chosen, as F10 opens the
// first; Down then stops at a disabled item, which reads why it is disabled.
void TestSpokenResults::arrowKeysMoveBetweenMenusAndReachDisabledItems() {
    auto* onTop = window_->findChild<QAction*>(QStringLiteral("mnuOptionsOnTop"));
    auto* options = window_->findChild<QMenu*>(QStringLiteral("mnuOptions"));
    QTest::keyClick(window_->entryLine(), Qt::Key_F10);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
    QTRY_COMPARE(QApplication::activePopupWidget(), options);
    QCOMPARE(options->activeAction(), nullptr);
    onTop->setEnabled(false);
    QTest::keyClick(options, Qt::Key_Down);
    QCOMPARE(options->activeAction(), onTop);
    QTest::keyClick(options, Qt::Key_Left);
    QTRY_COMPARE(QApplication::activePopupWidget(),
                 window_->findChild<QMenu*>(QStringLiteral("mnuHelp")));
    QApplication::activePopupWidget()->close();
}

void TestSpokenResults::writesToldByANoticeAreNotToldAgain() {
    QLineEdit* entry = window_->entryLine();
    QAccessibleTextUpdateEvent update(entry, 0, QStringLiteral("1"), QStringLiteral("2"));
    QVERIFY(toldToReaders(update));
    {
        const QuietWrite quiet(entry);
        QVERIFY(!toldToReaders(update));
        QAccessibleTextCursorEvent caret(entry, 1);
        QVERIFY(!toldToReaders(caret));
    }
    QVERIFY(toldToReaders(update));

    // The tape's caret and selection, its new lines and its scrolling, are told only while it
    // has the focus.
    QPlainTextEdit* tape = window_->tape();
    QAccessibleTextSelectionEvent selection(tape, 0, 5);
    QAccessibleTextInsertEvent line(tape, 0, QStringLiteral("  5\t0\t0"));
    QAccessibleValueChangeEvent scrolled(tape->verticalScrollBar(), 3);
    QVERIFY(!toldToReaders(selection));
    QVERIFY(!toldToReaders(line));
    QVERIFY(!toldToReaders(scrolled));
    tape->setFocus();
    QVERIFY(toldToReaders(selection));
    QVERIFY(toldToReaders(line));
    QVERIFY(toldToReaders(scrolled));

    // While a menu is open the window's controls do not take the reader's focus.
    QAccessibleEvent focus(entry, QAccessible::Focus);
    QVERIFY(toldToReaders(focus));
    QTest::keyClick(tape, Qt::Key_F10);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QVERIFY(!toldToReaders(focus));
    QApplication::activePopupWidget()->close();
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QVERIFY(toldToReaders(focus));
}

// Return presses the focused button, which Qt then marks as the default one; readers are not
// told so.
void TestSpokenResults::noButtonIsTheDefault() {
    auto* add = window_->findChild<QPushButton*>(QStringLiteral("cmdMemoryAdd"));
    add->setFocus();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(add);
    QCOMPARE(face->role(), QAccessible::Button);
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Memory add"));
    QVERIFY(!face->state().defaultButton);
    QVERIFY(face->actionInterface());
    QCOMPARE(face->actionInterface()->actionNames(),
             QStringList{QAccessibleActionInterface::pressAction()});
    auto* galleons = window_->findChild<QPushButton*>(QStringLiteral("CommandGalleons"));
    QCOMPARE(QAccessible::queryAccessibleInterface(galleons)->text(QAccessible::Accelerator),
             QKeySequence(Qt::ALT | Qt::Key_G).toString(QKeySequence::NativeText));
}

// A notice is a notification that is never shown, so that a reader's review of the window does
// not meet it, and that loses its phrase once a reader has had time to read it. Phrases take
// turns between the notices: a reader that comes to an event late still reads its phrase.
void TestSpokenResults::noticesAreHiddenAndEmptiedOnceRead() {
    QWidget window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    SpokenNotices notices(&window, std::chrono::milliseconds(100));
    notices.say(QStringLiteral("first"));
    notices.say(QStringLiteral("second"));
    QStringList names;
    for (auto* notice : window.findChildren<SpokenNotice*>()) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(notice);
        QCOMPARE(face->role(), QAccessible::Notification);
        QVERIFY(face->state().invisible);
        if (const QString name = face->text(QAccessible::Name); !name.isEmpty()) names << name;
    }
    QCOMPARE(names, (QStringList{"first", "second"}));
    QTRY_VERIFY(std::ranges::all_of(window.findChildren<SpokenNotice*>(), [](SpokenNotice* notice) {
        return notice->phrase().isEmpty();
    }));
}

// With the focus on a button, its click is spoken as the key is.
void TestSpokenResults::aClickedButtonIsSpokenToo() {
    type(window_->entryLine(), QStringLiteral("5g+3s"));
    auto* equals = window_->findChild<QPushButton*>(QStringLiteral("cmdKeyOP_0"));
    equals->setFocus();
    Listener listener(*window_);
    QTest::keyClick(equals, Qt::Key_Space);
    QCOMPARE(listener.said, QStringList{"5 Galleons, 3 Sickles, 0 Knuts"});
    QCOMPARE(equals->accessibleDescription(), QStringLiteral("Equals"));
}

void TestSpokenResults::exchangeRateFromTheMenuAndThePanelsAction() {
    int opened = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* dialog = QApplication::activeModalWidget()) {
            ++opened;
            dialog->close();
        }
    });
    poll.start(10);
    auto* item = window_->findChild<QAction*>(QStringLiteral("mnuOptionsRate"));
    QVERIFY(item);
    item->trigger();
    QTRY_COMPARE(opened, 1);

    QAccessibleInterface* dollar =
        QAccessible::queryAccessibleInterface(window_->statusPanels()->panel(Panel::Dollar));
    QAccessibleActionInterface* actions = dollar->actionInterface();
    QVERIFY(actions);
    QCOMPARE(actions->actionNames().value(0), QStringLiteral("Change exchange rate"));
    actions->doAction(actions->actionNames().value(0));
    QTRY_COMPARE(opened, 2);
    QAccessibleInterface* message =
        QAccessible::queryAccessibleInterface(window_->statusPanels()->panel(Panel::Message));
    QVERIFY(!message->actionInterface() ||
            !message->actionInterface()->actionNames().contains("Change exchange rate"));
}

void TestSpokenResults::functionKeysOpenTheMenus() {
    QTest::keyClick(window_->entryLine(), Qt::Key_F10);
    QMenuBar* bar = window_->menuBar();
    QTRY_VERIFY(QApplication::activePopupWidget());
    QCOMPARE(QApplication::activePopupWidget(), bar->actions().constFirst()->menu());
    QApplication::activePopupWidget()->close();
    QTRY_VERIFY(!QApplication::activePopupWidget());

    QPlainTextEdit* tape = window_->tape();
    tape->setFocus();
    QTest::keyClick(tape, Qt::Key_F10, Qt::ShiftModifier);
    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
    QCOMPARE(QApplication::activePopupWidget()->objectName(), QStringLiteral("TapeContextMenu"));
    QApplication::activePopupWidget()->close();
}

// In both states, and with its reason where the desktop cannot keep a window on top.
void TestSpokenResults::keepOnTopIsReadAsAToggle() {
    auto* onTop = window_->findChild<QAction*>(QStringLiteral("mnuOptionsOnTop"));
    auto* options = window_->findChild<QMenu*>(QStringLiteral("mnuOptions"));
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(options);
    QAccessibleInterface* item = menu->child(static_cast<int>(options->actions().indexOf(onTop)));
    QVERIFY(item);
    QCOMPARE(item->object(), onTop);
    QCOMPARE(item->role(), QAccessible::CheckBox);
    QCOMPARE(item->text(QAccessible::Name), QStringLiteral("Keep window on top"));
    QCOMPARE(item->parent()->object(), options);
    // A reader drops an item its menu does not count among its children.
    QCOMPARE(menu->indexOfChild(item), static_cast<int>(options->actions().indexOf(onTop)));
    QCOMPARE(menu->parent()->object(), options->menuAction());
    for (bool checked : {false, true}) {
        onTop->setEnabled(true);
        onTop->setChecked(checked);
        QVERIFY(item->state().checkable);
        QCOMPARE(bool(item->state().checked), checked);
        QCOMPARE(item->text(QAccessible::Description), QString());
    }
    onTop->setChecked(false);
    onTop->setEnabled(false);
    onTop->setToolTip(QStringLiteral("This desktop does not let programs keep a window on top"));
    QVERIFY(item->state().disabled && item->state().checkable);
    QCOMPARE(item->text(QAccessible::Description), onTop->toolTip());
    // A plain item stays a menu item.
    auto* rate = window_->findChild<QAction*>(QStringLiteral("mnuOptionsRate"));
    QCOMPARE(menu->child(static_cast<int>(options->actions().indexOf(rate)))->role(),
             QAccessible::MenuItem);
}

QTEST_MAIN(TestSpokenResults)
#include "test_spoken_results.moc"
