// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// What a screen reader says of the calculator beyond what it reads by itself: the result after
// "=", a closing parenthesis or a memory recall, the messages, the memory indicator in words,
// the symbol buttons by their meaning and the status panels with theirs.
#pragma once

#include <QAccessibleWidget>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "calculator.h"

namespace tolmark {

class StatusPanel;
struct MainWindowControls;

// Names the window's buttons whose captions are symbols by what they do ("/" Divide), with
// the keys that press them as their descriptions.
void applySpokenNames(const MainWindowControls& controls);

// The phrase to speak after an operation, from what the calculator shows.
class SpokenResults {
  public:
    explicit SpokenResults(const Calculator& calculator);

    // The operation about to run ends with a result to read out.
    void expectResult() { resultExpected_ = true; }
    // The operation has run, whether or not anything changed.
    void endOperation() { resultExpected_ = false; }
    // After the window mirrored an operation: the phrase, or empty for none (digits, coins
    // and operators are echoed by the screen reader as they are typed).
    QString phrase(ChangeSet changed);

  private:
    const Calculator& calc_;
    bool resultExpected_ = false;
    bool memorySet_ = false;
};

// Speaks phrases as notifications. Orca 43 reads a notification when it is shown, wherever the
// focus is; it drops text changes it did not cause, and the name and description changes of
// Qt 6.4 reach it without their new text.
class Announcer {
  public:
    // Shows the phrase as a notice in `window` (made the first time).
    void say(QWidget* window, const QString& phrase);

  private:
    QPointer<QWidget> notice_;
};

// The notice's widget: it takes no room, no focus and no mouse, and draws nothing.
class SpokenNotice : public QWidget {
  public:
    explicit SpokenNotice(QWidget* parent);
};

// A status panel over AT-SPI: its spoken name, and the panel's double-click as an action where
// the double-click does something (the exchange rate, clearing the memory).
class PanelAccessible : public QAccessibleWidget {
  public:
    explicit PanelAccessible(StatusPanel* panel);

    QStringList actionNames() const override;
    QString localizedActionDescription(const QString& action) const override;
    void doAction(const QString& action) override;

  private:
    StatusPanel* panel() const;
    QString panelAction() const;
};

}  // namespace tolmark
