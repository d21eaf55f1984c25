// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "revision_history_window.h"

#include <QEvent>
#include <QPlainTextEdit>

#include <algorithm>

#include "dialog_layout.h"

namespace tolmark {

RevisionHistoryWindow::RevisionHistoryWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), history_(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("TolmarkRevision"));
    setWindowTitle(QStringLiteral("Revision History"));
    resize(twipsToPixels(7275), twipsToPixels(3945));

    history_->setObjectName(QStringLiteral("Text1"));
    history_->setAccessibleName(QStringLiteral("Revision history"));
    history_->setGeometry(twipsRect(120, 120, 7095, 3615));
    history_->setReadOnly(true);
    history_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    history_->setLineWrapMode(QPlainTextEdit::NoWrap);
    history_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    history_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette palette = history_->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, palette.color(group, QPalette::Button));
    }
    history_->setPalette(palette);
    // The text widget keeps lines apart by paragraphs; a CR would make an empty one of its own.
    QString text =
        QString::fromUtf8(kRevisionHistory.data(), static_cast<qsizetype>(kRevisionHistory.size()));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    history_->setPlainText(text);
    history_->setFocus();
}

QRect RevisionHistoryWindow::textBoxGeometry(QSize outer, QSize client, QSize current) {
    const int left = twipsToPixels(120);
    const int top = twipsToPixels(120);
    int height = outer.height() - twipsToPixels(600);
    int width = outer.width() - twipsToPixels(240);
    height = std::min(height, client.height() - top);
    width = std::min(width, client.width() - left);
    return QRect(left, top, width < 0 ? current.width() : width,
                 height < 0 ? current.height() : height);
}

void RevisionHistoryWindow::placeText() {
    if (isMinimized()) {
        return;
    }
    history_->setGeometry(textBoxGeometry(frameGeometry().size(), size(), history_->size()));
}

void RevisionHistoryWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeText();
}

void RevisionHistoryWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    placeText();
}

// Restored from minimized: the window may have been resized meanwhile.
void RevisionHistoryWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        placeText();
    }
}

// The window manager's frame usually becomes known only after the window is mapped, and it
// arrives with a move; the box depends on the frame through the outer size.
void RevisionHistoryWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    placeText();
}

}  // namespace tolmark
