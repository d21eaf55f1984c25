// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The revision-history window: its text, its box and the resize rule, and its single instance.
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include <algorithm>

#include "about_dialog.h"
#include "revision_history_window.h"
#include "secondary_windows.h"

using namespace tolmark;

namespace {

// The history line by line, without the line ends.
const char* const kLines[] = {
    "Version 1.01:",
    "*Fixed: bug where typing '1' on keyboard generated a '0' instead",
    "*Improved: reordered the tab order more logically",
    "*New: included keyboard numpad entry  as well",
    "*Improved: auto-sorted all coins on each entry instead of just the last entered coins",
    "*New: added a status bar",
    "*New: show value of current coin values in US dollars in status bar",
    "*New: added memory operations indicator in status bar",
    "Version 1.02:",
    "*New: added about box",
    "*Improved: add 'k' as accelarator key for  knuts in addtion to 'n'",
    "*New: double-click US dollar conversion to change exchange rate",
    "*New: double-click memory indicator to clear memory",
    "*New: added option to make calculator stay on top of other windows (most)",
    "*Improved: only knut field enabled on multiply and divide operations since second number is "
    "absolute number, not coin values",
    "Version 1.03:",
    "*Improve: added keyboard shortcut for Clear button (shift+backspace) and ClearEntry button "
    "(backspace)",
    "*Fixed: memory recall (MR) which ceased working when auto-sort frequency was changed",
    "*Improved: added third behavior for clear entry (CE) key. Now recalls the last operand when "
    "pressed after equal key rather than last typed value",
    "*Improved: auto-adds value to knut units during multiplication or division operations",
    "*New: added XPstyle controls display",
    "Version 1.04:",
    "*New: Added parenthetical support -keyboard only '(' or 'p' to open, ')' or ctl+'p' to close "
    "- 32765 nesting depths supported",
    "*Fixed: handling of negative values",
};

// Looks the box up by type and object name, searching all descendants. It gives null when either
// differs, and callers use the result unchecked, so renaming the box breaks every test here that
// reads it.
QPlainTextEdit* textBox(QWidget* window) {
    return window->findChild<QPlainTextEdit*>("Text1");
}

}  // namespace

// Each slot builds its own window or SecondaryWindows, so no test depends on what another left
// behind. A failed QCOMPARE or QVERIFY returns from the slot at once, and the objects on the stack
// are then destroyed.
class RevisionHistoryWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void historyIsTwentyFourLinesEndedByCrLf() {
        // The 1496 characters count both characters of each line end: 24 lines take 48, which
        // leaves 1448 of text.
        QCOMPARE(kRevisionHistory.size(), std::size_t(1496));
        std::string expected;
        for (const char* line : kLines) {
            expected += line;
            expected += "\r\n";
        }
        // The count 24 is also written out in the tests below, as 24 lines, 25 blocks and 1496 -
        // 24 selected characters. A line added to the history changes all of them, and the 1496
        // too.
        QCOMPARE(std::size(kLines), std::size_t(24));
        // Character by character, so that a lost blank or a stray line end shows where it is.
        for (std::size_t i = 0; i < expected.size(); ++i) {
            if (kRevisionHistory[i] != expected[i]) {
                QFAIL(qPrintable(QString("differs at character %1").arg(i)));
            }
        }
        // The loop looks no further than the expected text, so only this comparison catches extra
        // characters after it.
        QCOMPARE(kRevisionHistory.size(), expected.size());
    }

    void showsTheHistoryReadOnly() {
        RevisionHistoryWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QPlainTextEdit* text = textBox(&window);

        QCOMPARE(window.objectName(), QString("TolmarkRevision"));
        QCOMPARE(window.windowTitle(), QString("Revision History"));
        QCOMPARE(text->blockCount(), 25);  // 24 lines and the empty one after the last line end
        // A block's text leaves out its line end. Together with the count of 25 this shows that
        // each CR LF pair became one break, with no stray blank lines between.
        for (int i = 0; i < 24; ++i) {
            QCOMPARE(text->document()->findBlockByNumber(i).text(), QString(kLines[i]));
        }
        QCOMPARE(text->document()->lastBlock().text(), QString());
        QCOMPARE(text->verticalScrollBar()->value(), 0);
        QCOMPARE(text->horizontalScrollBar()->value(), 0);

        QVERIFY(text->isReadOnly());
        QCOMPARE(text->lineWrapMode(), QPlainTextEdit::NoWrap);
        QCOMPARE(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(text->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QVERIFY(text->verticalScrollBar()->isVisible());
        QVERIFY(text->horizontalScrollBar()->isVisible());
        QCOMPARE(text->palette().color(QPalette::Base), window.palette().color(QPalette::Button));
        QCOMPARE(text->font(), window.font());
        QCOMPARE(text->accessibleName(), QString("Revision history"));

        const Qt::WindowFlags flags = window.windowFlags();
        // The mask is needed because Qt::Dialog contains the Qt::Window bit: testing for that bit
        // alone would accept a dialog as well.
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Window);
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowMaximizeButtonHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        // With a parent the window would stay above it and be destroyed along with it.
        QVERIFY(!window.parentWidget());
    }

    void typingChangesNothingAndCopyingWorks() {
        RevisionHistoryWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QPlainTextEdit* text = textBox(&window);
        const QString before = text->toPlainText();

        text->setFocus();
        QTest::keyClicks(text, "typed");
        QTest::keyClick(text, Qt::Key_Backspace);
        QTest::keyClick(text, Qt::Key_Delete);
        QCOMPARE(text->toPlainText(), before);

        // Ctrl+Home puts the caret at the very start and Shift+End selects to the end of that
        // line, so the selection holds the first line without its line end.
        QTest::keyClick(text, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(text, Qt::Key_End, Qt::ShiftModifier);
        QCOMPARE(text->textCursor().selectedText(), QString("Version 1.01:"));
        QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
        // In selected text a block break is a single character, not CR LF. The 1448 characters of
        // text and 24 breaks make 1472, which is 1496 - 24.
        QCOMPARE(text->textCursor().selectedText().size(), 1496 - 24);
        QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
        // Both sides carry plain newlines, so the copy must not keep the paragraph separators that
        // selectedText() uses.
        QCOMPARE(QApplication::clipboard()->text(), before);
    }

    // QTest pairs this with resizeRule() by the _data suffix, and the column names must match the
    // QFETCH names there.
    void resizeRule_data() {
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QRect>("box");
        // The size the box has before the rule is applied. It must equal the QSize(100, 50) that
        // resizeRule() passes, because the last three rows expect parts of it back.
        const QSize current(100, 50);
        // Frame of 4 px each side and a title bar of 20 px: 120 twips left and top, outer
        // height less 600 twips, outer width less 240 twips.
        QTest::newRow("design size") << QSize(493, 287) << QSize(485, 263) << QRect(8, 8, 477, 247);
        // Width 1008 - 16 = 992 and height 724 - 40 = 684. The client area would allow 1000 - 8 =
        // 992 and 700 - 8 = 692, so neither side is cut.
        QTest::newRow("enlarged") << QSize(1008, 724) << QSize(1000, 700) << QRect(8, 8, 992, 684);
        QTest::newRow("no frame") << QSize(485, 263) << QSize(485, 263) << QRect(8, 8, 469, 223);
        // A tall title bar would push the box past the client area's bottom edge.
        QTest::newRow("tall title bar")
            << QSize(402, 354) << QSize(400, 300) << QRect(8, 8, 386, 292);
        // Both differences are exactly 0, which still counts as a result: the box shrinks to
        // nothing and does not keep its old size.
        QTest::newRow("exactly the margins") << QSize(16, 40) << QSize(16, 40) << QRect(8, 8, 0, 0);
        // 15 - 16 is negative, so the width stays 100, while the height still follows the rule:
        // 300 - 40 = 260. Each side is decided on its own.
        QTest::newRow("too narrow")
            << QSize(15, 300) << QSize(15, 300) << QRect(QPoint(8, 8), QSize(current.width(), 260));
        QTest::newRow("too low") << QSize(300, 39) << QSize(300, 39)
                                 << QRect(QPoint(8, 8), QSize(284, current.height()));
        // Both sides are negative, so the whole size is kept, yet the box still goes to (8, 8).
        QTest::newRow("nothing left") << QSize(0, 0) << QSize(0, 0) << QRect(QPoint(8, 8), current);
    }

    void resizeRule() {
        QFETCH(QSize, outer);
        QFETCH(QSize, client);
        QFETCH(QRect, box);
        // The rule is a static function of three sizes, so frames that the test platform never
        // draws can be tried without a window. In the tall title bar row, 354 - 40 = 314 is cut to
        // 300 - 8 = 292.
        QCOMPARE(RevisionHistoryWindow::textBoxGeometry(outer, client, QSize(100, 50)), box);
    }

    void boxFollowsTheWindow() {
        RevisionHistoryWindow window;
        QCOMPARE(window.size(), QSize(485, 263));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QPlainTextEdit* text = textBox(&window);
        // Measured after the window is exposed, since the frame is not known before. It is zero
        // where the platform draws none, and the box is then 469 by 223.
        const QSize frame = window.frameGeometry().size() - window.size();
        QCOMPARE(text->geometry(), QRect(8, 8, 485 + frame.width() - 16,
                                         std::min(263 + frame.height() - 40, 263 - 8)));

        window.resize(900, 640);
        // The window system may apply a resize later, so this waits for the new size before the
        // box is measured.
        QTRY_COMPARE(window.size(), QSize(900, 640));
        QCOMPARE(text->pos(), QPoint(8, 8));
        QCOMPARE(text->width(), std::min(window.frameGeometry().width() - 16, 900 - 8));
        QCOMPARE(text->height(), std::min(window.frameGeometry().height() - 40, 640 - 8));
    }

    void minimizedOrTinyWindowKeepsTheBox() {
        RevisionHistoryWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QPlainTextEdit* text = textBox(&window);
        const QRect shown = text->geometry();

        window.showMinimized();
        // With no frame the rule would make the box 50 - 16 = 34 wide. An unchanged box therefore
        // shows that the rule is not applied while the window is minimized.
        window.resize(50, 20);
        QCoreApplication::processEvents();
        QCOMPARE(text->geometry(), shown);

        // Restored, the rule applies again; offscreen, with no frame, the height it gives is
        // negative and the box keeps its own.
        window.showNormal();
        QCoreApplication::processEvents();
        // Works out the expected box afresh at each call, because the window and its frame may
        // still be changing while QTRY_COMPARE retries.
        auto ruled = [&] {
            const int ruleHeight =
                std::min(window.frameGeometry().height() - 40, window.height() - 8);
            return QRect(QPoint(8, 8),
                         QSize(std::min(window.frameGeometry().width() - 16, window.width() - 8),
                               ruleHeight < 0 ? shown.height() : ruleHeight));
        };
        // Windows restores a minimized window a little later.
        QTRY_COMPARE(text->geometry(), ruled());
        // Taken only once the box has settled, as the reference for the next step.
        const QRect restored = ruled();

        // With no frame both sides come out negative, 10 - 16 and 10 - 40, so the box keeps its
        // size.
        window.resize(10, 10);
        QCoreApplication::processEvents();
        QCOMPARE(text->geometry(), restored);

        window.resize(600, 400);
        QCoreApplication::processEvents();
        QCOMPARE(text->geometry().topLeft(), QPoint(8, 8));
        QCOMPARE(text->width(), std::min(window.frameGeometry().width() - 16, 600 - 8));
    }

    void oneWindowAtATime() {
        SecondaryWindows windows;
        RevisionHistoryWindow* first = windows.showRevisionHistory();
        QVERIFY(first && first->isVisible());
        QVERIFY(first->testAttribute(Qt::WA_DeleteOnClose));
        // Asking again for a minimized window must return the same object and restore it, not open
        // a second one.
        first->showMinimized();
        QCOMPARE(windows.showRevisionHistory(), first);
        QVERIFY(!first->isMinimized());
        const QWidgetList all = QApplication::topLevelWidgets();
        QCOMPARE(std::count_if(all.begin(), all.end(),
                               [](QWidget* w) { return qobject_cast<RevisionHistoryWindow*>(w); }),
                 1);

        // A QPointer turns null when its object is destroyed, whereas `first` would be left
        // dangling.
        QPointer<RevisionHistoryWindow> closed = first;
        first->close();
        // The window is given up as soon as it closes, before it is deleted, so a new request in
        // between cannot get the closing one.
        QVERIFY(!windows.revisionHistory());
        // WA_DeleteOnClose deletes through a posted event. No event loop runs here to deliver it,
        // so it is sent by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!closed);
        RevisionHistoryWindow* again = windows.showRevisionHistory();
        QVERIFY(again && again->isVisible());
        // Each opening starts from the first line.
        QCOMPARE(textBox(again)->verticalScrollBar()->value(), 0);
    }

    void closeAllUnloadsTheSecondaryWindows() {
        SecondaryWindows windows;
        // Both are held by QPointer so that the test can tell being forgotten by SecondaryWindows
        // from being destroyed, which follows only when the deferred deletes are sent.
        QPointer<RevisionHistoryWindow> revision = windows.showRevisionHistory();
        QPointer<AboutDialog> about = windows.showAbout();
        windows.closeAll();
        QVERIFY(!windows.revisionHistory() && !windows.about());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!revision && !about);
    }
};

// Supplies main() with the QApplication that the widgets and the clipboard need.
QTEST_MAIN(RevisionHistoryWindowTest)
#include "test_revision_history_window.moc"
