// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The exchange-rate dialog: one box to change the dollars per Galleon. Modal over the main
// window; what it does with the calculator is the form model's RateSession.
#pragma once

#include <QDialog>

#include "message_prompt.h"
#include "rate_session.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tolmark {

class ExchangeRateDialog : public QDialog {
    Q_OBJECT

  public:
    // The owner is the main window: the dialog is centred over it and blocks it while open.
    ExchangeRateDialog(Calculator& calculator, QWidget* owner);

    void setMessageAsker(MessageAsker asker) { asker_ = std::move(asker); }

    // The click of "Set".
    void submitRate();
    // The rate read from the box at the last click of "Set".
    double enteredRate() const { return enteredRate_; }

    void setVisible(bool visible) override;

  protected:
    // Enter and Escape neither set the rate nor close the dialog: it has no default and no
    // cancel button.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void showCurrentRate();
    void centreOverOwner();

    RateSession session_;
    QPushButton* setButton_;
    QLineEdit* rateBox_;
    QLabel* prompt_;
    MessageAsker asker_ = askWithMessageBox;
    double enteredRate_ = 0;
};

}  // namespace tolmark
