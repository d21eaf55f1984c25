// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "revision_history_window.h"

#include <QEvent>
#include <QPlainTextEdit>

#include <algorithm>

#include "dialog_layout.h"

namespace tolmark {

TolmarkRevision::TolmarkRevision(QWidget* parent)
    : QWidget(parent, Qt::Window), Text1_(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("TolmarkRevision"));
    setWindowTitle(QStringLiteral("Revision History"));
    resize(twipsToPixels(7275), twipsToPixels(3945));

    Text1_->setObjectName(QStringLiteral("Text1"));
    Text1_->setAccessibleName(QStringLiteral("Revision history"));
    Text1_->setGeometry(twipsRect(120, 120, 7095, 3615));
    Text1_->setReadOnly(true);
    Text1_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Text1_->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette palette = Text1_->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, palette.color(group, QPalette::Button));
    }
    Text1_->setPalette(palette);
    // The text widget keeps lines apart by paragraphs; a CR would make an empty one of its own.
    QString text =
        QString::fromUtf8(kRevisionHistory.data(), static_cast<qsizetype>(kRevisionHistory.size()));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Text1_->setPlainText(text);
    Text1_->setFocus();
}

QRect TolmarkRevision::textBoxGeometry(QSize outer, QSize client, QSize current) {
    const int left = twipsToPixels(120);
    const int top = twipsToPixels(120);
    int height = outer.height() - twipsToPixels(600);
    int width = outer.width() - twipsToPixels(240);
    height = std::min(height, client.height() - top);
    width = std::min(width, client.width() - left);
    return QRect(left, top, width < 0 ? current.width() : width,
                 height < 0 ? current.height() : height);
}

void TolmarkRevision::Form_Resize() {
    if (isMinimized()) {
        return;
    }
    Text1_->setGeometry(textBoxGeometry(frameGeometry().size(), size(), Text1_->size()));
}

void TolmarkRevision::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void TolmarkRevision::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Form_Resize();
}

// Restored from minimized: the window may have been resized meanwhile.
void TolmarkRevision::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        Form_Resize();
    }
}

// The window manager's frame usually becomes known only after the window is mapped, and it
// arrives with a move; the box depends on the frame through the outer size.
void TolmarkRevision::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    Form_Resize();
}

}  // namespace tolmark
