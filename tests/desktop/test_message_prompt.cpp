// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The real message boxes: a Yes/No question is answered only by Yes or No, never by Escape or
// its close box; a box with OK alone still closes on Escape. Every box carries the program's
// icon.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>

#include "application.h"
#include "message_prompt.h"

using tolmark::askWithMessageBox;
using tolmark::MessagePrompt;

class TestMessagePrompt : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { tolmark::setUpApplication(); }
    void yesNoQuestionIgnoresEscapeAndTheCloseBox_data();
    void yesNoQuestionIgnoresEscapeAndTheCloseBox();
    void okBoxStillClosesOnEscape();

  private:
    // Runs `act` on the message box once it is shown, and returns the box's answer.
    QMessageBox::StandardButton ask(const MessagePrompt& prompt,
                                    std::function<void(QMessageBox*)> act) {
        QTimer::singleShot(0, this, [act] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) qFatal("no message box is shown");
            act(box);
        });
        return askWithMessageBox(nullptr, prompt);
    }
};

void TestMessagePrompt::yesNoQuestionIgnoresEscapeAndTheCloseBox_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes") << int(QMessageBox::Yes);
    QTest::newRow("No") << int(QMessageBox::No);
}

void TestMessagePrompt::yesNoQuestionIgnoresEscapeAndTheCloseBox() {
    QFETCH(int, answer);
    const MessagePrompt prompt{QMessageBox::Question, QStringLiteral("Confirm Rate"),
                               QStringLiteral("Set exhange rate to $8.50"),
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes};
    bool openAfterEscape = false;
    bool openAfterClose = false;
    bool hasIcon = false;
    const auto result = ask(prompt, [&](QMessageBox* box) {
        hasIcon = box->windowIcon().availableSizes().contains(QSize(32, 32));
        QTest::keyClick(box, Qt::Key_Escape);
        openAfterEscape = box->isVisible();
        box->close();  // as the close box does
        openAfterClose = box->isVisible();
        box->button(static_cast<QMessageBox::StandardButton>(answer))->click();
    });
    QVERIFY(openAfterEscape);
    QVERIFY(openAfterClose);
    QVERIFY(hasIcon);
    QCOMPARE(int(result), answer);
}

void TestMessagePrompt::okBoxStillClosesOnEscape() {
    const MessagePrompt prompt{QMessageBox::Critical, QStringLiteral("TolmarkCalculator"),
                               QStringLiteral("Invalid Exchange Rate. Please try again"),
                               QMessageBox::Ok, QMessageBox::Ok};
    const auto result = ask(prompt, [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
    QCOMPARE(result, QMessageBox::Ok);
}

QTEST_MAIN(TestMessagePrompt)
#include "test_message_prompt.moc"
