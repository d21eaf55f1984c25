// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The About box: title, version, a picture, what the program is for and a warning, and a
// button that starts the system's own system-information tool.
#pragma once

#include <QDialog>

#include <functional>

#include "message_prompt.h"

class QLabel;
class QPushButton;

namespace tolmark {

class AboutDialog : public QDialog {
    Q_OBJECT

  public:
    // Modeless, and out of the task bar even without an owner (X11 makes a parentless dialog
    // transient for the application). It always opens at the same place on the screen.
    explicit AboutDialog(QWidget* owner = nullptr);

    void setMessageAsker(MessageAsker asker) { asker_ = std::move(asker); }
    // What "System Info..." runs; true when the tool started.
    void setSystemInformationStarter(std::function<bool()> starter) {
        starter_ = std::move(starter);
    }

    // Starts the system-information tool, or tells the user it cannot be started; the box
    // stays open either way.
    void startSystemInformation();

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void applyTextColours();
    void showTitleAndVersion();
    void placeOnScreen();

    QLabel* picture_;
    QPushButton* okButton_;
    QPushButton* systemInfoButton_;
    QWidget* separator_;
    QLabel* description_;
    QLabel* title_;
    QLabel* version_;
    QLabel* disclaimer_;
    MessageAsker asker_ = askWithMessageBox;
    std::function<bool()> starter_;
};

}  // namespace tolmark
