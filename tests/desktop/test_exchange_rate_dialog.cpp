// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The exchange-rate dialog: what "Set" does with the box, the keys it ignores, its frame and
// its message boxes.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <deque>
#include <vector>

#include "calculator.h"
#include "dialog_fixtures.h"
#include "exchange_rate_dialog.h"
#include "secondary_windows.h"

using namespace tolmark;

// Tests the dialog against a bare Calculator, mostly without a main window: a test puts text in
// the rate box, presses Set, then compares the prompts, the box, the dialog's visibility and the
// stored rate. A ScriptedUser stands in for the message boxes in most tests and must be installed
// before Set is pressed; messageBoxes() leaves it out to meet the real ones. The last test goes
// through SecondaryWindows, which opens the dialog and drops it after closing. The metatype
// declaration lets the data tables hold message-box buttons.
Q_DECLARE_METATYPE(QMessageBox::StandardButton)

using testing::onNextMessageBox;
using testing::rateBox;
using testing::ScriptedUser;
using testing::setButton;

class ExchangeRateDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void opensAsAFixedToolWindowWithTheCurrentRate() {
        Calculator calculator;
        QWidget owner;
        // The centre of this rectangle is (399, 299) in QRect's whole numbers, so a centred dialog
        // of 126 x 40 has its corner at (337, 280).
        owner.setGeometry(200, 150, 400, 300);
        owner.show();
        ExchangeRateDialog dialog(calculator, &owner);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        QCOMPARE(dialog.objectName(), QString("TolmarkExchangeRate"));
        QCOMPARE(dialog.windowTitle(), QString("Exchange Rate"));
        QCOMPARE(rateBox(&dialog)->text(), QString("7.33"));
        // Windows activates a shown window a little later.
        QTRY_COMPARE(QApplication::focusWidget(), rateBox(&dialog));
        QVERIFY(rateBox(&dialog)->alignment() & Qt::AlignRight);
        QCOMPARE(rateBox(&dialog)->accessibleName(), QString("Exchange rate"));
        QCOMPARE(dialog.findChild<QLabel*>("Label1")->text(), QString("$"));
        QCOMPARE(setButton(&dialog)->text(), QString("Set"));
        // A push button in a QDialog is auto-default unless told otherwise, and Enter in the rate
        // box would then press Set. Both properties have to be off for enterAndEscapeDoNothing()
        // to hold.
        QVERIFY(!setButton(&dialog)->isDefault());
        QVERIFY(!setButton(&dialog)->autoDefault());

        const Qt::WindowFlags flags = dialog.windowFlags();
        // The mask keeps only the bits that give the window's type; the hints checked below share
        // the same flags value and would spoil a plain comparison.
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(dialog.isModal());
        QCOMPARE(dialog.size(), QSize(126, 40));
        // Equal minimum and maximum sizes are what keep the user from resizing the dialog.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QCOMPARE(dialog.geometry().center(), owner.geometry().center());

        QCOMPARE(setButton(&dialog)->geometry(), QRect(72, 8, 49, 17));
        QCOMPARE(rateBox(&dialog)->geometry(), QRect(24, 8, 41, 19));
        QCOMPARE(dialog.findChild<QLabel*>("Label1")->geometry(), QRect(16, 8, 9, 17));
        // Tab goes from the box to Set and back again, so these two are the whole focus chain and
        // the label is passed over.
        QTest::keyClick(rateBox(&dialog), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), setButton(&dialog));
        QTest::keyClick(setButton(&dialog), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), rateBox(&dialog));
    }

    void opensWithAnyCurrentRate() {
        Calculator calculator;
        calculator.setExchangeRate(8.5);
        // Not shown here: the box has to be filled by the constructor alone, and with two
        // decimals, 8.5 becoming 8.50.
        ExchangeRateDialog dialog(calculator, nullptr);
        QCOMPARE(rateBox(&dialog)->text(), QString("8.50"));
    }

    // The box column is the text left after Set. An accepted entry stays as typed, since the
    // dialog closes over it; after No the current rate is written back as 7.33.
    void set_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<QString>("question");  // empty: nothing asked
        QTest::addColumn<bool>("staysOpen");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("box");

        const auto yes = QMessageBox::Yes, no = QMessageBox::No;
        // 7.334 is 7.33 at two decimals, the rate already in force, so the dialog closes without
        // asking. The answer in this row is not used.
        QTest::newRow("same rate to the cent") << "7.334" << yes << "" << false << 7.33 << "7.334";
        QTest::newRow("new rate, yes")
            << "8.5" << yes << "Set exhange rate to $8.50" << false << 8.5 << "8.5";
        QTest::newRow("new rate, no")
            << "8.5" << no << "Set exhange rate to $8.50" << true << 7.33 << "7.33";
        // The question shows the rounded value, and that value is stored: 9.999 becomes 10.00, and
        // the rate is 10.0 rather than 9.999.
        QTest::newRow("rounds up to ten")
            << "9.999" << yes << "Set exhange rate to $10.00" << false << 10.0 << "9.999";
        QTest::newRow("negative") << "-2" << yes << "Set exhange rate to $-2.00" << false << -2.0
                                  << "-2";
        QTest::newRow("trailing letters")
            << "12abc" << yes << "Set exhange rate to $12.00" << false << 12.0 << "12abc";
    }

    void set() {
        QFETCH(QString, typed);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(QString, question);
        QFETCH(bool, staysOpen);
        QFETCH(double, rate);
        QFETCH(QString, box);

        Calculator calculator;
        ScriptedUser user;
        // Queued before the click because the question is asked and answered while Set is being
        // handled.
        user.answers.push_back(answer);
        ExchangeRateDialog dialog(calculator, nullptr);
        dialog.setMessageAsker(user.asker());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        rateBox(&dialog)->selectAll();
        QTest::keyClicks(rateBox(&dialog), typed);
        // The keys replaced the selected 7.33 and each character got through. Without this check,
        // a filter on the box that dropped the letters of 12abc would go unnoticed.
        QCOMPARE(rateBox(&dialog)->text(), typed);
        QTest::mouseClick(setButton(&dialog), Qt::LeftButton);

        if (question.isEmpty()) {
            QVERIFY(user.asked.empty());
        } else {
            QCOMPARE(user.asked.size(), std::size_t(1));
            const MessagePrompt& asked = user.asked.front();
            QCOMPARE(asked.text, question);
            QCOMPARE(asked.title, QString("Confirm Rate"));
            QCOMPARE(asked.icon, QMessageBox::Question);
            QCOMPARE(asked.buttons, QMessageBox::Yes | QMessageBox::No);
            QCOMPARE(asked.defaultButton, QMessageBox::Yes);
        }
        // Only No keeps the dialog open in these rows, so that another rate can be entered.
        QCOMPARE(dialog.isVisible(), staysOpen);
        QCOMPARE(calculator.exchangeRate(), rate);  // exactly: stored from the two-decimal text
        QCOMPARE(rateBox(&dialog)->text(), box);
    }

    void invalidRate_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << "";
        QTest::newRow("letters") << "abc";
        QTest::newRow("zero") << "0";
        QTest::newRow("negative zero") << "-0";
        // The check has to be made on the rounded rate: 0.001 is not zero itself but becomes 0.00.
        QTest::newRow("below one cent") << "0.001";
        QTest::newRow("beyond a double") << "1e400";
        QTest::newRow("other script's digit") << QString::fromUtf8("\xd9\xa8");
        QTest::newRow("long paste") << QString(100000, QChar('9'));
    }

    void invalidRate() {
        QFETCH(QString, typed);
        Calculator calculator;
        ScriptedUser user;
        ExchangeRateDialog dialog(calculator, nullptr);
        dialog.setMessageAsker(user.asker());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        // Set as a whole rather than typed, which spares the longest row 100,000 key events.
        rateBox(&dialog)->setText(typed);
        setButton(&dialog)->click();

        QCOMPARE(user.asked.size(), std::size_t(1));
        const MessagePrompt& asked = user.asked.front();
        QCOMPARE(asked.text, QString("Invalid Exchange Rate. Please try again"));
        QCOMPARE(asked.title, QString("TolmarkCalculator"));
        QCOMPARE(asked.icon, QMessageBox::Critical);
        QCOMPARE(asked.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY(dialog.isVisible());
        // The refused text is gone from the box, replaced by the rate the calculator still holds.
        QCOMPARE(rateBox(&dialog)->text(), QString("7.33"));
        QCOMPARE(calculator.exchangeRate(), 7.33);
    }

    void enterAndEscapeDoNothing_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("onButton");
        QTest::newRow("Enter in the box") << int(Qt::Key_Return) << false;
        QTest::newRow("keypad Enter in the box") << int(Qt::Key_Enter) << false;
        QTest::newRow("Escape in the box") << int(Qt::Key_Escape) << false;
        QTest::newRow("Enter on Set") << int(Qt::Key_Return) << true;
        QTest::newRow("Escape on Set") << int(Qt::Key_Escape) << true;
    }

    void enterAndEscapeDoNothing() {
        QFETCH(int, key);
        QFETCH(bool, onButton);
        Calculator calculator;
        ScriptedUser user;
        ExchangeRateDialog dialog(calculator, nullptr);
        dialog.setMessageAsker(user.asker());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Differs from the current rate on purpose: if a key did press Set, a question would be
        // recorded, and if the entry were reset, the box would read 7.33 again.
        rateBox(&dialog)->setText("8.5");
        // The cast gives both branches of the conditional a common type, as a button and a line
        // edit share only their base class.
        QWidget* target = onButton ? static_cast<QWidget*>(setButton(&dialog)) : rateBox(&dialog);
        target->setFocus();

        QTest::keyClick(target, Qt::Key(key));
        // Lets anything the key may have queued take effect before the checks, so that a delayed
        // close or question is caught too.
        QCoreApplication::processEvents();

        QVERIFY(user.asked.empty());
        QVERIFY(dialog.isVisible());
        QCOMPARE(calculator.exchangeRate(), 7.33);
        QCOMPARE(rateBox(&dialog)->text(), QString("8.5"));
    }

    void closeBoxAfterAnInvalidEntryKeepsTheRate() {
        Calculator calculator;
        ScriptedUser user;
        ExchangeRateDialog dialog(calculator, nullptr);
        dialog.setMessageAsker(user.asker());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        rateBox(&dialog)->setText("0");
        // The refusal comes first so that closing is tried on a dialog that has already turned an
        // entry down. The 9 typed afterwards must not be taken over by closing.
        setButton(&dialog)->click();
        rateBox(&dialog)->setText("9");  // typed but never set

        // close() returns true only if the dialog accepts the close event, so the dialog may not
        // veto it even with an unset entry in the box.
        QVERIFY(dialog.close());
        QVERIFY(!dialog.isVisible());
        QCOMPARE(calculator.exchangeRate(), 7.33);
    }

    // The boxes themselves, as the user sees them.
    void messageBoxes() {
        // No asker is installed in this test, so the dialog falls back to real message boxes.
        Calculator calculator;
        QWidget owner;
        owner.show();
        ExchangeRateDialog dialog(calculator, &owner);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        bool checked = false;
        rateBox(&dialog)->setText("abc");
        // Has to be arranged before the click below: the click returns only when the box has been
        // answered, and this callback is what answers it.
        onNextMessageBox([&checked](QMessageBox* box) {
            QCOMPARE(box->icon(), QMessageBox::Critical);
            QCOMPARE(box->windowTitle(), QString("TolmarkCalculator"));
            QCOMPARE(box->text(), QString("Invalid Exchange Rate. Please try again"));
            QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
            checked = true;
            box->button(QMessageBox::Ok)->click();
        });
        setButton(&dialog)->click();
        QVERIFY(checked);
        QCOMPARE(rateBox(&dialog)->text(), QString("7.33"));

        // Without the reset, the second QVERIFY(checked) would pass on the strength of the first
        // box.
        checked = false;
        rateBox(&dialog)->setText("8.5");
        onNextMessageBox([&checked](QMessageBox* box) {
            QCOMPARE(box->icon(), QMessageBox::Question);
            QCOMPARE(box->windowTitle(), QString("Confirm Rate"));
            QCOMPARE(box->text(), QString("Set exhange rate to $8.50"));
            QCOMPARE(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
            QCOMPARE(box->defaultButton(), box->button(QMessageBox::Yes));
            checked = true;
            // Return is sent to the box and not to a button, so a stored rate of 8.5 also proves
            // that Yes is the default.
            QTest::keyClick(box, Qt::Key_Return);  // the default: Yes
        });
        setButton(&dialog)->click();
        QVERIFY(checked);
        QCOMPARE(calculator.exchangeRate(), 8.5);
        QVERIFY(!dialog.isVisible());
    }

    // The main window's way in: modal, one at a time, gone once closed.
    void runsModallyAndUnloads() {
        Calculator calculator;
        QWidget owner;
        owner.show();
        SecondaryWindows windows;
        ScriptedUser user;
        windows.setMessageAsker(user.asker());

        // A QPointer turns null when its object is deleted, which lets the test see the dialog's
        // end without touching freed memory.
        QPointer<ExchangeRateDialog> seen;
        // Queued before the dialog is opened and run by the event loop inside QTRY_VERIFY(closed),
        // when the dialog is already up.
        QTimer::singleShot(0, [&] {
            seen = windows.exchangeRate();
            QVERIFY(seen);
            QCOMPARE(QApplication::activeModalWidget(), seen.data());
            QCOMPARE(seen->parentWidget(), &owner);
            QCOMPARE(rateBox(seen)->text(), QString("7.33"));
            rateBox(seen)->setText("8.5");
            setButton(seen)->click();  // asked, and the scripted user says Yes
        });
        bool closed = false;
        windows.showExchangeRateDialog(calculator, &owner, [&] { closed = true; });
        QVERIFY(!closed);  // shown, not run: the caller goes on at once
        QTRY_VERIFY(closed);
        // The window keeper forgets the dialog by the time the closed callback has run; the
        // deletion itself may come later, hence the wait on the next line.
        QVERIFY(!windows.exchangeRate());
        QTRY_VERIFY(!seen);  // deleted once closed
        QCOMPARE(user.asked.size(), std::size_t(1));
        QCOMPARE(calculator.exchangeRate(), 8.5);

        // Each opening loads afresh with the rate as it is now.
        QTimer::singleShot(0, [&] {
            // 8.50 comes from the calculator, where the first dialog stored it.
            QCOMPARE(rateBox(windows.exchangeRate())->text(), QString("8.50"));
            windows.exchangeRate()->close();
        });
        windows.showExchangeRateDialog(calculator, &owner);
        // The dialog is open when this wait begins, so it ends only after the timer's callback has
        // closed it.
        QTRY_VERIFY(!windows.exchangeRate());
        QCOMPARE(calculator.exchangeRate(), 8.5);
    }
};

QTEST_MAIN(ExchangeRateDialogTest)
#include "test_exchange_rate_dialog.moc"
