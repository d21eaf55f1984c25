// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "message_prompt.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <bit>

namespace tolmark {

namespace {

// A question without a Cancel button answers only to its own buttons: QMessageBox would make
// a lone No its Escape button and answer the close box with it.
class QuestionBox : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    // A button's answer hides the box without closing it, so every close is the close box's.
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

bool needsAnAnswer(QMessageBox::StandardButtons buttons) {
    const bool several = std::popcount(static_cast<unsigned>(buttons.toInt())) > 1;
    return several && !(buttons & (QMessageBox::Cancel | QMessageBox::Abort));
}

}  // namespace

QMessageBox::StandardButton askWithMessageBox(QWidget* parent, const MessagePrompt& prompt) {
    if (needsAnAnswer(prompt.buttons)) {
        QuestionBox box(prompt.icon, prompt.title, prompt.text, prompt.buttons, parent);
        box.setDefaultButton(prompt.defaultButton);
        return static_cast<QMessageBox::StandardButton>(box.exec());
    }
    QMessageBox box(prompt.icon, prompt.title, prompt.text, prompt.buttons, parent);
    box.setDefaultButton(prompt.defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace tolmark
