// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The message boxes of the secondary windows. A window asks through a MessageAsker, so that
// tests can answer a box in place of the user; by default it is a real QMessageBox.
#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace tolmark {

struct MessagePrompt {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::Ok;
};

// Shows the prompt and returns the button that answered it.
using MessageAsker =
    std::function<QMessageBox::StandardButton(QWidget* parent, const MessagePrompt& prompt)>;

// The default asker: a modal QMessageBox over the parent. A question of several buttons
// without Cancel (Yes and No) takes only those: Escape and the close box do nothing.
QMessageBox::StandardButton askWithMessageBox(QWidget* parent, const MessagePrompt& prompt);

}  // namespace tolmark
