// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "key_preview.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace tolmark {

KeyPreviewFilter::KeyPreviewFilter(QWidget& window, Preview preview)
    : window_(window), preview_(std::move(preview)) {
    QCoreApplication::instance()->installEventFilter(this);
}

KeyPreviewFilter::~KeyPreviewFilter() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool KeyPreviewFilter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != &window_) return false;
    // A second look at a key offered to a parent would be harmless, since a key the handler
    // does not consume has no effect, but the handler runs once per key press.
    auto* key = static_cast<QKeyEvent*>(event);
    if (key == lastKey_.event && key->timestamp() == lastKey_.timestamp && type == lastKey_.type &&
        lastKey_.receiver && widget->isAncestorOf(lastKey_.receiver))
        return false;
    lastKey_ = {key, type, key->timestamp(), widget};
    return preview_(key, type == QEvent::ShortcutOverride);
}

}  // namespace tolmark
