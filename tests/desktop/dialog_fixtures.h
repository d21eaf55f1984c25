// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// What the dialog tests share: a user who answers the message boxes, the rate dialog's
// controls, and a look at the next message box that opens.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "message_prompt.h"

namespace tolmark::testing {

// Answers the message boxes in place of the user and keeps what was asked: the queued answers
// first, then each box's default button.
struct ScriptedUser {
    std::vector<MessagePrompt> asked;
    std::deque<QMessageBox::StandardButton> answers;

    MessageAsker asker() {
        return [this](QWidget*, const MessagePrompt& prompt) {
            asked.push_back(prompt);
            if (answers.empty()) return prompt.defaultButton;
            const QMessageBox::StandardButton answer = answers.front();
            answers.pop_front();
            return answer;
        };
    }
};

// The exchange-rate dialog's box (Text1) and its "Set" button (Command1).
inline QLineEdit* rateBox(QWidget* dialog) {
    return dialog->findChild<QLineEdit*>(QStringLiteral("Text1"));
}
inline QPushButton* setButton(QWidget* dialog) {
    return dialog->findChild<QPushButton*>(QStringLiteral("Command1"));
}

// Runs `act` on the first modal widget of type T that opens, from inside its event loop.
template <class T>
void onNextModal(std::function<void(T*)> act) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (auto* widget = qobject_cast<T*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            act(widget);
        }
    });
    poll->start();
}

// Runs `check` on the first message box that opens, from inside its own event loop.
inline void onNextMessageBox(std::function<void(QMessageBox*)> check) {
    onNextModal<QMessageBox>(std::move(check));
}

}  // namespace tolmark::testing
