/*
 * Shows a prompt as a modal message box, blocking until it closes, and returns the button that
 * ended it.
 */
#include "message_prompt.h"

namespace tolmark {

QMessageBox::StandardButton askWithMessageBox(QWidget* parent, const MessagePrompt& prompt) {
    QMessageBox box(prompt.icon, prompt.title, prompt.text, prompt.buttons, parent);
    box.setDefaultButton(prompt.defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace tolmark
