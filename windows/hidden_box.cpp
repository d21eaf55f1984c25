/*
 * Holds back the line edit's handling of font changes while the box is not visible, and replays
 * them as one fresh event just before the base class handles the show.
 */
#include "hidden_box.h"

#include <QEvent>

namespace tolmark {

void HiddenBox::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange && !isVisible()) {
        fontPending_ = true;
        QWidget::changeEvent(event);  // the line edit's own layout waits
        return;
    }
    ReadOnlyBox::changeEvent(event);
}

void HiddenBox::showEvent(QShowEvent* event) {
    if (fontPending_) {
        fontPending_ = false;
        QEvent change(QEvent::FontChange);
        ReadOnlyBox::changeEvent(&change);
    }
    ReadOnlyBox::showEvent(event);
}

}  // namespace tolmark
