// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "exchange_rate_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "calculator.h"
#include "dialog_layout.h"

namespace tolmark {

// Lets the user change the calculator's exchange rate through a RateSession that lives as long as
// the dialog. A click on the button sends the box's text to the session, whose decision leads to
// an error message, to closing at once or to a question whose answer goes back to the session.
// Whenever the dialog stays open after a click, the box is filled again from the session, so the
// session and not the box holds the current text. Placement over the owner happens each time the
// hidden dialog is shown.
ExchangeRateDialog::ExchangeRateDialog(Calculator& calculator, QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      session_(calculator),
      setButton_(new QPushButton(QStringLiteral("Set"), this)),
      rateBox_(new QLineEdit(this)),
      prompt_(new QLabel(QStringLiteral("$"), this)) {
    setObjectName(QStringLiteral("TolmarkExchangeRate"));
    // The main window's font, which the texts are laid out for, not the desktop's.
    setFont(dialogs::windowFont(font()));
    setWindowTitle(QStringLiteral("Exchange Rate"));
    setModal(true);
    setFixedSize(twipsToPixels(kRateDialogLayout.width), twipsToPixels(kRateDialogLayout.height));

    setButton_->setObjectName(QStringLiteral("Command1"));
    setButton_->setGeometry(twipsRect(kRateDialogLayout.setButton));
    // A push button inside a QDialog is auto-default unless told otherwise, and Enter could then
    // click it.
    setButton_->setAutoDefault(false);
    setButton_->setDefault(false);
    setButton_->setAccessibleName(QStringLiteral("Set"));

    rateBox_->setObjectName(QStringLiteral("Text1"));
    rateBox_->setGeometry(twipsRect(kRateDialogLayout.rateBox));
    rateBox_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rateBox_->setAccessibleName(QStringLiteral("Exchange rate"));

    prompt_->setObjectName(QStringLiteral("Label1"));
    prompt_->setGeometry(twipsRect(kRateDialogLayout.prompt));
    prompt_->setAccessibleName(QStringLiteral("Dollars"));

    setTabOrder(rateBox_, prompt_);
    setTabOrder(prompt_, setButton_);

    connect(setButton_, &QPushButton::clicked, this, &ExchangeRateDialog::submitRate);
    // However it closes, and before whoever waits for its closing hears of it.
    connect(this, &QDialog::finished, this, [this] { session_.close(); });

    showCurrentRate();
    rateBox_->setFocus();
}

void ExchangeRateDialog::showCurrentRate() {
    rateBox_->setText(QString::fromStdString(session_.boxText()));
}

void ExchangeRateDialog::submitRate() {
    const RateCheck check = session_.set(rateBox_->text().toStdString());
    // Stored before the decision is looked at, so enteredRate() also reports the number of a click
    // that was refused.
    enteredRate_ = check.enteredRate;
    switch (check.decision) {
        case RateDecision::Invalid:
            asker_(this,
                   {QMessageBox::Critical, QString::fromLatin1(dialogs::kApplicationTitle),
                    QString::fromLatin1(kInvalidRateMessage), QMessageBox::Ok, QMessageBox::Ok});
            // Replaces the refused text only after the message has been answered; the dialog stays
            // open for another try.
            showCurrentRate();
            return;
        case RateDecision::Unchanged:
            accept();
            return;
        case RateDecision::Ask:
            break;
    }
    const QMessageBox::StandardButton answer =
        asker_(this, {QMessageBox::Question, QString::fromLatin1(kConfirmRateTitle),
                      QString::fromStdString(check.question), QMessageBox::Yes | QMessageBox::No,
                      QMessageBox::Yes});
    // Yes and No both go to the session, and its result, not the button, decides whether the
    // dialog closes.
    if (session_.answer(answer == QMessageBox::Yes)) {
        accept();
    } else {
        showCurrentRate();
    }
}

void ExchangeRateDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            event->accept();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

void ExchangeRateDialog::setVisible(bool visible) {
    if (visible && !isVisible()) {
        // Only on the change from hidden to visible, so showing an open dialog again does not move
        // it.
        centreOverOwner();
    }
    QDialog::setVisible(visible);
}

void ExchangeRateDialog::centreOverOwner() {
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!owner) {
        return;  // QDialog centres it on the screen
    }
    // Our own frame is not known before the window is mapped; take the owner's frame margins
    // as the best guess so that the frame geometries, not the geometries inside the frames, are
    // centred.
    const QRect ownerFrame = owner->frameGeometry();
    const QRect ownerClient = owner->geometry();
    const QMargins margins(
        ownerClient.left() - ownerFrame.left(), ownerClient.top() - ownerFrame.top(),
        ownerFrame.right() - ownerClient.right(), ownerFrame.bottom() - ownerClient.bottom());
    // Example: an owner frame of 402x331 at (100, 100) around a client area of 400x300 at (101,
    // 130) gives margins of 1, 30, 1 and 1. A 200x100 dialog then has an outer size of 202x131,
    // which centring puts at (200, 200). setGeometry wants the area inside the frame, hence (201,
    // 230).
    QRect outer(QPoint(0, 0), size().grownBy(margins));
    outer.moveCenter(ownerFrame.center());
    setGeometry(QRect(outer.topLeft() + QPoint(margins.left(), margins.top()), size()));
}

}  // namespace tolmark
