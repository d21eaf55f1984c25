// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "accessible_events.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QVariant>
#include <QWidget>

namespace tolmark {
namespace {

// The widget's property that marks a quiet write.
constexpr const char* kQuietWrite = "tolmarkQuietWrite";

bool textEvent(QAccessible::Event type) {
    switch (type) {
        case QAccessible::TextInserted:
        case QAccessible::TextRemoved:
        case QAccessible::TextUpdated:
        case QAccessible::TextCaretMoved:
        case QAccessible::TextSelectionChanged:
            return true;
        default:
            return false;
    }
}

bool caretOrSelection(QAccessible::Event type) {
    return type == QAccessible::TextCaretMoved || type == QAccessible::TextSelectionChanged;
}

// Only the program writes a read-only box.
bool readOnly(const QWidget& widget) {
    if (const auto* line = qobject_cast<const QLineEdit*>(&widget)) return line->isReadOnly();
    if (const auto* box = qobject_cast<const QPlainTextEdit*>(&widget)) return box->isReadOnly();
    return false;
}

bool inMenus(const QObject* object) {
    return qobject_cast<const QMenu*>(object) || qobject_cast<const QMenuBar*>(object);
}

// Qt's own way to the platform's bridge is the one taken while no handler is installed.
// The control readers were last told has the focus.
QPointer<QObject> toldFocus;

void relay(QAccessibleEvent* event) {
    if (!toldToReaders(*event)) return;
    // A box entered by Tab selects its text before readers are told that it has the focus;
    // told of the focus, a reader reads the box's text and selection, so it would read them
    // twice.
    if (caretOrSelection(event->type()) && event->object() != toldFocus) return;
    if (event->type() == QAccessible::Focus) toldFocus = event->object();
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(relay);
}

}  // namespace

bool toldToReaders(const QAccessibleEvent& event) {
    const auto* widget = qobject_cast<const QWidget*>(event.object());
    if (!widget) return true;
    const QAccessible::Event type = event.type();
    if (textEvent(type) && widget->property(kQuietWrite).toBool()) return false;
    if (textEvent(type) && !widget->hasFocus() && (caretOrSelection(type) || readOnly(*widget)))
        return false;
    if (type == QAccessible::ValueChanged && qobject_cast<const QScrollBar*>(widget)) {
        // A box's scroll bar, moved as the program writes the box.
        const QWidget* holder =
            widget->parentWidget() ? widget->parentWidget()->parentWidget() : nullptr;
        const auto* area = qobject_cast<const QAbstractScrollArea*>(holder);
        if (area && !area->hasFocus() && readOnly(*area)) return false;
    }
    if (type == QAccessible::Focus && !inMenus(widget) &&
        qobject_cast<QMenu*>(QApplication::activePopupWidget()))
        return false;
    return true;
}

void installAccessibleEventRules() {
    static const bool installed = [] {
        QAccessible::installUpdateHandler(relay);
        return true;
    }();
    Q_UNUSED(installed);
}

QuietWrite::QuietWrite(QWidget* widget)
    : widget_(widget), was_(widget && widget->property(kQuietWrite).toBool()) {
    if (widget_ && !was_) widget_->setProperty(kQuietWrite, true);
}

QuietWrite::~QuietWrite() {
    if (widget_ && !was_) widget_->setProperty(kQuietWrite, QVariant());
}

}  // namespace tolmark
