// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// What a screen reader reads of the line edits: the units at, before and after each offset, and
// that every line edit of the program answers through this program's accessible text, so no
// reading can loop.
#include <QAccessible>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "accessible_text.h"
#include "calculator.h"
#include "exchange_rate_dialog.h"
#include "main_window.h"

using namespace tolmark;

// addColumn and QFETCH need both enums as metatypes. The macro has to stand outside any namespace
// and before the first use of the types.
Q_DECLARE_METATYPE(QAccessible::TextBoundaryType)
Q_DECLARE_METATYPE(tolmark::TextReading)

namespace {

// Ends the test program when one reading has not returned within a second: a reading that
// loops never returns, and would otherwise hang the test until ctest's time-out.
class Watchdog {
  public:
    // The thread starts while the constructor is still running, so everything watch() touches must
    // be initialised before it.
    Watchdog() : thread_([this] { watch(); }) {}
    // Ends the thread before the members go away. Destroying a std::thread that is still joinable
    // would terminate the program.
    ~Watchdog() {
        {
            // The inner scope releases the lock before join(). Holding it there would block for
            // ever, since watch() must take the mutex again to see done_ and return.
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    // Starts the clock for one reading; what names it in the failure message. The thread is not
    // notified, as it looks again by itself within about 50 ms.
    void arm(QString what) {
        std::lock_guard lock(mutex_);
        what_ = std::move(what);
        since_ = std::chrono::steady_clock::now();
        armed_ = true;
    }
    void disarm() {
        // Taking the lock means the thread sees either the armed reading or none, not a state in
        // between.
        std::lock_guard lock(mutex_);
        armed_ = false;
    }

  private:
    // Runs on the watchdog's own thread and holds the mutex except while waiting. A looping
    // reading is therefore reported a little after one second, by up to about one polling
    // interval.
    void watch() {
        std::unique_lock lock(mutex_);
        while (!done_) {
            // Needs no predicate: an early wake-up only causes one more check, and a notification
            // sent before the wait began is covered by the test of done_ or by the time-out.
            wake_.wait_for(lock, std::chrono::milliseconds(50));
            if (armed_ && std::chrono::steady_clock::now() - since_ > std::chrono::seconds(1)) {
                std::fprintf(stderr, "FAIL! %s did not return within a second\n",
                             qPrintable(what_));
                // _Exit() does not flush the C streams, so the message is flushed by hand.
                std::fflush(stderr);
                // The main thread is still stuck inside the reading, so a normal exit is avoided:
                // it would run static destructors while that thread may be using the objects.
                std::_Exit(1);
            }
        }
    }

    // Guards what_, since_, armed_ and done_, which both threads use.
    std::mutex mutex_;
    std::condition_variable wake_;
    QString what_;
    std::chrono::steady_clock::time_point since_;
    bool armed_ = false;
    bool done_ = false;
    // Declared last because members are initialised in declaration order: the mutex, the condition
    // variable and the flags must exist before the thread runs.
    std::thread thread_;
};

constexpr QAccessible::TextBoundaryType kTypes[] = {
    QAccessible::CharBoundary,      QAccessible::WordBoundary, QAccessible::SentenceBoundary,
    QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary};

// The widest texts the boxes show, and the short ones that lost their last character.
const QString kTexts[] = {
    QStringLiteral("-4355950 Galleons, -10 Sickles, -8 Knuts"),
    QStringLiteral("0 Galleons, 0 Sickles, 0 Knuts"),
    QStringLiteral("Invalid Exchange Rate. Please try again"),
    QStringLiteral("7.33"),
    QStringLiteral("5"),
    QStringLiteral("tape.txt"),
    QString(),
};

// Gives null when the edit has no accessible interface or that interface offers no text. The
// interface belongs to Qt's accessibility cache, so callers must not delete it.
QAccessibleTextInterface* textOf(QLineEdit* edit) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(edit);
    return accessible ? accessible->textInterface() : nullptr;
}

}  // namespace

class TestAccessibleText : public QObject {
    Q_OBJECT

  private slots:
    // Runs once, before the other tests. It has to come before the first query, since Qt caches
    // the interface it makes for an object and would go on returning it.
    void initTestCase() { installAccessibleText(); }

    void units_data();
    void units();
    void everyReadingOfEveryOffsetIsWhole();
    void everyLineEditOfTheProgramAnswersThroughIt();
    void readOnlyBoxesAreNotChangedByTheReader();
};

// Each row gives a text, an offset and the range expected back. Ranges include start and exclude
// end, and an empty unit has start equal to end. The values streamed into a row must match the
// columns in order and exact type.
void TestAccessibleText::units_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QAccessible::TextBoundaryType>("type");
    QTest::addColumn<TextReading>("reading");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");

    // Offsets used below: "0 " is 0 to 2, "Galleons, " 2 to 12, "0 " 12 to 14, "Sickles, " 14 to
    // 23, "0 " 23 to 25 and "Knuts" 25 to 30. A blank belongs to the word before it.
    const QString coins = QStringLiteral("0 Galleons, 0 Sickles, 0 Knuts");  // 30 characters
    const QString rate = QStringLiteral("7.33");
    const QString prompt = QStringLiteral("Invalid Exchange Rate. Please try again");
    using Q = QAccessible;
    using R = TextReading;
    // clang-format off
    QTest::newRow("word at the end is the last word") << coins << 30 << Q::WordBoundary << R::At << 25 << 30;
    QTest::newRow("word at the start with its blank") << coins << 0 << Q::WordBoundary << R::At << 0 << 2;
    QTest::newRow("word inside a word") << coins << 5 << Q::WordBoundary << R::At << 2 << 12;
    QTest::newRow("word on a blank is the word before it") << coins << 11 << Q::WordBoundary << R::At << 2 << 12;
    QTest::newRow("word before the last one") << coins << 25 << Q::WordBoundary << R::Before << 23 << 25;
    // At the end offset, the word before and the word at are the same one, "Knuts"; the end is not
    // inside any word.
    QTest::newRow("word before the end") << coins << 30 << Q::WordBoundary << R::Before << 25 << 30;
    // A missing unit is an empty range at the edge it would lie beyond: 0 to 0 before the first
    // word, 30 to 30 after the last.
    QTest::newRow("no word before the first") << coins << 1 << Q::WordBoundary << R::Before << 0 << 0;
    QTest::newRow("word after") << coins << 0 << Q::WordBoundary << R::After << 2 << 12;
    QTest::newRow("no word after the last") << coins << 27 << Q::WordBoundary << R::After << 30 << 30;
    // Characters differ from words here: nothing stands at the end offset, so the range is empty
    // instead of falling back to the last unit.
    QTest::newRow("character at the end is empty") << coins << 30 << Q::CharBoundary << R::At << 30 << 30;
    QTest::newRow("last character") << coins << 29 << Q::CharBoundary << R::At << 29 << 30;
    QTest::newRow("character before the end") << coins << 30 << Q::CharBoundary << R::Before << 29 << 30;
    QTest::newRow("line at the end is the whole line") << coins << 30 << Q::LineBoundary << R::At << 0 << 30;
    QTest::newRow("no line after the only one") << coins << 3 << Q::LineBoundary << R::After << 30 << 30;
    QTest::newRow("a decimal point ends no sentence") << rate << 4 << Q::SentenceBoundary << R::At << 0 << 4;
    QTest::newRow("a decimal point ends no word") << rate << 4 << Q::WordBoundary << R::At << 0 << 4;
    // "Invalid Exchange Rate. " is 23 characters with its blank, so the second sentence runs from
    // 23 to 39.
    QTest::newRow("first sentence with its blank") << prompt << 3 << Q::SentenceBoundary << R::At << 0 << 23;
    QTest::newRow("second sentence at the end") << prompt << 39 << Q::SentenceBoundary << R::At << 23 << 39;
    QTest::newRow("one digit, read as a line") << QStringLiteral("5") << 0 << Q::LineBoundary << R::At << 0 << 1;
    QTest::newRow("one digit, at its end") << QStringLiteral("5") << 1 << Q::WordBoundary << R::At << 0 << 1;
    QTest::newRow("whole text") << prompt << 7 << Q::NoBoundary << R::At << 0 << 39;
    QTest::newRow("empty text") << QString() << 0 << Q::WordBoundary << R::At << 0 << 0;
    // Offsets outside the text give -1 for both ends, which tells them from an empty unit.
    QTest::newRow("past the end") << rate << 5 << Q::WordBoundary << R::At << -1 << -1;
    // Uses -3 because -1 and -2 have meanings of their own in the accessible interface: the end of
    // the text and the cursor.
    QTest::newRow("before the start") << rate << -3 << Q::CharBoundary << R::At << -1 << -1;
    // Offsets count UTF-16 units: "a" is at 0, the pair takes 1 and 2, and "b" is at 3. A range
    // ending at 2 would cut the pair in half.
    QTest::newRow("a surrogate pair is one character") << QString::fromUtf8("a\U0001D11Eb") << 1 << Q::CharBoundary << R::At << 1 << 3;
    // clang-format on
}

// Calls textUnit directly, without a widget, so a wrong range here lies in the splitting itself
// and not in the interface around it.
void TestAccessibleText::units() {
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(QAccessible::TextBoundaryType, type);
    QFETCH(TextReading, reading);
    QFETCH(int, start);
    QFETCH(int, end);
    const TextRange range = textUnit(text, offset, type, reading);
    QCOMPARE(range.start, start);
    QCOMPARE(range.end, end);
}

// Through a real line edit's interface, every boundary type at every offset, the end of the
// text and the special offsets included: each call returns, its text is the text of its range,
// and the units met walking forward from the start tile the whole text.
void TestAccessibleText::everyReadingOfEveryOffsetIsWhole() {
    Watchdog watchdog;
    QLineEdit edit;
    QAccessibleTextInterface* text = textOf(&edit);
    QVERIFY(text);
    for (const QString& shown : kTexts) {
        edit.setText(shown);
        const int length = static_cast<int>(shown.size());
        QCOMPARE(text->characterCount(), length);
        QCOMPARE(text->text(0, length), shown);
        for (QAccessible::TextBoundaryType type : kTypes) {
            // Runs from the two special offsets to one past the end, so the out-of-range answer is
            // covered too.
            for (int offset = -2; offset <= length + 1; ++offset) {
                // 0 reads the unit at the offset, 1 the one before it and 2 the one after it.
                for (int which = 0; which < 3; ++which) {
                    const QString what =
                        QStringLiteral("reading %1 of type %2 at offset %3 of \"%4\"")
                            .arg(which)
                            .arg(type)
                            .arg(offset)
                            .arg(shown);
                    // -5 is neither a valid offset nor the -1 of an out-of-range answer, so a call
                    // that leaves start or end unset fails the checks below.
                    int start = -5;
                    int end = -5;
                    watchdog.arm(what);
                    const QString unit = which == 0 ? text->textAtOffset(offset, type, &start, &end)
                                         : which == 1
                                             ? text->textBeforeOffset(offset, type, &start, &end)
                                             : text->textAfterOffset(offset, type, &start, &end);
                    watchdog.disarm();
                    if (offset < -2 || offset > length) {
                        QVERIFY2(start == -1 && end == -1 && unit.isEmpty(), qPrintable(what));
                        continue;
                    }
                    QVERIFY2(0 <= start && start <= end && end <= length, qPrintable(what));
                    QVERIFY2(unit == shown.mid(start, end - start), qPrintable(what));
                    // Resolves the special offsets to a real position. setText() leaves the cursor
                    // at the end of the text, so both come to length here.
                    const int place = offset == -1   ? length
                                      : offset == -2 ? edit.cursorPosition()
                                                     : offset;
                    // The unit at an offset must contain it. The end offset is left out, as no
                    // half-open range within the text can contain it.
                    if (which == 0 && place < length)
                        QVERIFY2(start <= place && place < end, qPrintable(what));
                    // At the end of a text that is not empty, a reader still gets the last word,
                    // sentence or line. Characters are exempt, because none stands there.
                    if (which == 0 && length > 0 && type != QAccessible::CharBoundary)
                        QVERIFY2(!unit.isEmpty(), qPrintable(what));
                }
            }
            // Forward from the start, unit after unit, to the end: no gap, no overlap.
            QString walked;
            int offset = 0;
            int steps = 0;
            // The step count stops the walk even if a unit is empty and end does not move on. It
            // allows length + 1 passes, more than the one per character that the finest split
            // needs.
            while (offset < length && steps++ <= length) {
                int start = 0;
                int end = 0;
                walked += text->textAtOffset(offset, type, &start, &end);
                // Each unit must begin exactly where the last one ended. "7.33" takes four steps
                // by character and one by word.
                QCOMPARE(start, offset);
                offset = end;
            }
            QCOMPARE(walked, shown);
        }
    }
}

void TestAccessibleText::everyLineEditOfTheProgramAnswersThroughIt() {
    MainWindow window;
    // Both dialogs have the window as parent but live on the stack. Declared after it, they are
    // destroyed first and leave its child list, so the window does not delete them a second time.
    ExchangeRateDialog dialog(window.calculator(), &window);
    // The tape's file dialog is Qt's own where the desktop offers none.
    QFileDialog files(&window, QStringLiteral("Save Tape As"));
    // A native dialog would have no Qt line edits to find. The option is set before the file is
    // selected, as Qt asks for it ahead of other changes to the dialog.
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.selectFile(QStringLiteral("tape.txt"));
    QList<QLineEdit*> edits = window.findChildren<QLineEdit*>();
    edits += dialog.findChildren<QLineEdit*>();
    edits += files.findChildren<QLineEdit*>();
    // The entry line, the coin boxes, the sign, the rate and the file name at least.
    QVERIFY(edits.size() >= 7);
    Watchdog watchdog;
    for (QLineEdit* edit : edits) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(edit);
        // The cast gives null for Qt's own line edit interface, so an edit that this program's
        // accessible text does not serve fails here under its object name.
        QVERIFY2(dynamic_cast<LineEditAccessible*>(accessible), qPrintable(edit->objectName()));
        QAccessibleTextInterface* text = accessible->textInterface();
        const int length = text->characterCount();
        // An end of -1 has to mean the end of the text.
        QCOMPARE(text->text(0, -1), edit->text());
        int start = 0;
        int end = 0;
        watchdog.arm(edit->objectName() + QStringLiteral(": word at the end"));
        const QString word = text->textAtOffset(length, QAccessible::WordBoundary, &start, &end);
        watchdog.disarm();
        QCOMPARE(end, length);
        // Holds for an empty edit as well: its word is empty, and every text ends with the empty
        // string.
        QVERIFY(edit->text().endsWith(word));
    }
    const QLineEdit* entry = window.entryLine();
    // The query takes a non-const object, hence the cast; only the value is read. A new window
    // shows zero of each coin.
    QCOMPARE(QAccessible::queryAccessibleInterface(const_cast<QLineEdit*>(entry))
                 ->text(QAccessible::Value),
             QStringLiteral("0 Galleons, 0 Sickles, 0 Knuts"));
}

// The entry line and the coin boxes mirror the calculator: a reader's edit would put a text in
// them that the calculator never wrote.
void TestAccessibleText::readOnlyBoxesAreNotChangedByTheReader() {
    QLineEdit box(QStringLiteral("7.33"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box);
    QAccessibleEditableTextInterface* editable = accessible->editableTextInterface();
    QVERIFY(editable);
    // Shows first that edits through the interface do work on a writable box. Otherwise the
    // unchanged text at the end could come from an interface that ignores every edit.
    editable->replaceText(0, 1, QStringLiteral("8"));
    QCOMPARE(box.text(), QStringLiteral("8.33"));
    box.setReadOnly(true);
    // The interface was obtained before the box became read-only, so it has to report the present
    // state and not the one it started with.
    QVERIFY(accessible->state().readOnly);
    // Tries the three ways a reader can write: replacing, deleting and setting the whole value.
    // None may get through.
    editable->replaceText(0, 4, QStringLiteral("9"));
    editable->deleteText(0, 2);
    accessible->setText(QAccessible::Value, QStringLiteral("1"));
    QCOMPARE(box.text(), QStringLiteral("8.33"));
}

QTEST_MAIN(TestAccessibleText)
#include "test_accessible_text.moc"
