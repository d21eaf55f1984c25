// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// Bad input to the exchange-rate box, the whole way through: a double-click on the dollar panel
// of the main window opens the dialog, the text is pasted into the rate box and "Set" clicked,
// the answer given, the dialog closed. What the user was told, the rate and the dollar panel
// are checked afterwards; a refused entry leaves the rate and the dollar value as they were.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

#include "calculator.h"
#include "dialog_fixtures.h"
#include "exchange_rate_dialog.h"
#include "main_window.h"
#include "status_bar.h"

using tolmark::MainWindow;
using tolmark::MessagePrompt;
using tolmark::Panel;

// Plays a user through the dollar panel's double-click, the dialog and its prompts, one data row
// per pasted text. init() gives each row its own main window showing $36.65 and installs an asker
// that stores the prompts in asked_ and answers questions from answer_. pastedIntoTheRateBox()
// sets answer_ first, queues a callback that will work the dialog, and only then double-clicks;
// prompts, rate and panel are compared once that callback has run. The metatype declaration lets a
// data column carry a message-box button.
Q_DECLARE_METATYPE(QMessageBox::StandardButton)

namespace {

// Also the mark of a refused row: the test compares told with this text to decide whether the
// dialog must stay open.
const QString kInvalid = QStringLiteral("Invalid Exchange Rate. Please try again");

}  // namespace

class TestExchangeRateBadInput : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        window_ = std::make_unique<MainWindow>();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        window_->secondaryWindows().setMessageAsker([this](QWidget*, const MessagePrompt& prompt) {
            asked_.push_back(prompt);
            // Questions get the row's answer; the refusal message gets its default button, so the
            // test does not wait for a click.
            return prompt.icon == QMessageBox::Question ? answer_ : prompt.defaultButton;
        });
        // The test object outlives the rows, so a prompt left from the last one would break the
        // count of exactly one.
        asked_.clear();
        // 5 Galleons: $36.65 at the start-up rate.
        for (const char* name : {"cmdNumericKey_4", "CommandGalleons"})
            QTest::mouseClick(window_->findChild<QPushButton*>(name), Qt::LeftButton);
        // 5 x 7.33 = 36.65. A mismatch here ends the row before the dialog is opened.
        QCOMPARE(dollarPanel(), QStringLiteral("$36.65"));
    }
    void cleanup() { window_.reset(); }

    void pastedIntoTheRateBox_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<QString>("told");  // the message box's text; empty when none opened
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("dollars");

        const auto yes = QMessageBox::Yes, no = QMessageBox::No;
        const QString unchanged = QStringLiteral("$36.65");
        auto refused = [&](const char* name, const QString& text) {
            QTest::newRow(name) << text << yes << kInvalid << 7.33 << unchanged;
        };
        refused("empty", "");
        refused("letters", "abc");
        refused("zero", "0");
        refused("negative zero", "-0");
        // At two decimals this is 0.00, so it counts as zero.
        refused("below one cent", "0.001");
        refused("beyond a double", "1e400");
        refused("below the smallest double", "1e-400");
        refused("Arabic-Indic eight", QString::fromUtf8("\xd9\xa8"));
        refused("Devanagari eight", QString::fromUtf8("\xe0\xa5\xae"));
        refused("full-width eight", QString::fromUtf8("\xef\xbc\x98"));
        // Too large for a double even if the line edit keeps only its default 32767 characters.
        refused("100,000 nines", QString(100000, QLatin1Char('9')));

        const QString ask = QStringLiteral("Set exhange rate to $");
        // The number is read up to the first character that cannot belong to it, so 12abc asks
        // about 12.00. No leaves 7.33; Yes in the next row gives 5 x 12 = $60.00.
        QTest::newRow("trailing letters, No")
            << "12abc" << no << ask + "12.00" << 7.33 << unchanged;
        QTest::newRow("trailing letters, Yes")
            << "12abc" << yes << ask + "12.00" << 12.0 << QStringLiteral("$60.00");
        QTest::newRow("leading blank")
            << " 8.5" << yes << ask + "8.50" << 8.5 << QStringLiteral("$42.50");
        QTest::newRow("decimal comma ends the number")
            << "8,5" << yes << ask + "8.00" << 8.0 << QStringLiteral("$40.00");
        QTest::newRow("100,000 characters after a rate")
            << QStringLiteral("8.5") + QString(99997, QLatin1Char('x')) << yes << ask + "8.50"
            << 8.5 << QStringLiteral("$42.50");
    }

    void pastedIntoTheRateBox() {
        QFETCH(QString, pasted);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(QString, told);
        QFETCH(double, rate);
        QFETCH(QString, dollars);
        answer_ = answer;
        const bool refused = told == kInvalid || answer == QMessageBox::No;

        bool dialogSeen = false;
        // Queued before the double-click so that it runs from the event loop with the dialog open.
        // A failed check in here leaves only the lambda; one before dialogSeen is set makes the
        // wait below time out.
        QTimer::singleShot(0, this, [&] {
            tolmark::ExchangeRateDialog* dialog = window_->secondaryWindows().exchangeRate();
            QVERIFY(dialog);
            dialogSeen = true;
            QLineEdit* box = tolmark::testing::rateBox(dialog);
            QApplication::clipboard()->setText(pasted);
            box->selectAll();
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            // Shows that the paste arrived without comparing the texts, since a line edit may
            // shorten a very long one.
            QVERIFY(!box->text().isEmpty() || pasted.isEmpty());
            QTest::mouseClick(tolmark::testing::setButton(dialog), Qt::LeftButton);
            if (refused) {
                // Still open, the box showing the rate again; the user closes it.
                QVERIFY(dialog->isVisible());
                QCOMPARE(box->text(), QStringLiteral("7.33"));
                QCOMPARE(window_->calculator().exchangeRate(), 7.33);
                dialog->close();
            } else {
                QVERIFY(!dialog->isVisible());
            }
        });
        QTest::mouseDClick(window_->statusPanels()->panel(Panel::Dollar), Qt::LeftButton);
        // Runs the event loop so that the queued callback, which holds references to this
        // function's locals, gets its turn before the checks.
        QTRY_VERIFY(dialogSeen);

        if (told.isEmpty()) {
            QVERIFY(asked_.empty());
        } else {
            QCOMPARE(asked_.size(), std::size_t(1));
            QCOMPARE(asked_.front().text, told);
        }
        QCOMPARE(window_->calculator().exchangeRate(), rate);
        QCOMPARE(dollarPanel(), dollars);
        QCOMPARE(window_->calculator().panel(tolmark::Panel::Message),
                 std::string());  // nothing was refused there
    }

  private:
    QString dollarPanel() const { return window_->statusPanels()->panel(Panel::Dollar)->text(); }

    std::unique_ptr<MainWindow> window_;
    std::vector<MessagePrompt> asked_;
    QMessageBox::StandardButton answer_ = QMessageBox::Yes;
};

QTEST_MAIN(TestExchangeRateBadInput)
#include "test_exchange_rate_bad_input.moc"
