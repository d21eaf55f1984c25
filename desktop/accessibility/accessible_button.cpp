// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "accessible_button.h"

#include <QKeySequence>
#include <QMainWindow>
#include <QPushButton>

#include "layout_table.h"

namespace tolmark {

// Presents a main window's push buttons to assistive technology through Qt's accessibility
// interface. buttonAccessible decides which objects get this treatment, and the methods then
// answer from the live button on each call, so a changed label or state needs no update here. The
// press action and its key binding both belong to that same button.
ButtonAccessible::ButtonAccessible(QAbstractButton* button)
    : QAccessibleWidget(button, QAccessible::Button) {}

QAbstractButton* ButtonAccessible::button() const {
    return static_cast<QAbstractButton*>(widget());
}

QString ButtonAccessible::text(QAccessible::Text which) const {
    switch (which) {
        case QAccessible::Name: {
            const QString name = widget()->accessibleName();
            // An explicit accessible name wins over the label.
            return name.isEmpty() ? stripAccessKey(button()->text()) : name;
        }
        case QAccessible::Accelerator:
            return QKeySequence::mnemonic(button()->text()).toString(QKeySequence::NativeText);
        default:
            return QAccessibleWidget::text(which);
    }
}

QAccessible::State ButtonAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.pressed = button()->isDown();
    state.checkable = button()->isCheckable();
    state.checked = button()->isChecked();
    // Overrides whatever the base class reported.
    state.defaultButton = false;
    return state;
}

QStringList ButtonAccessible::actionNames() const {
    if (!button()->isEnabled()) return {};
    return {pressAction()};
}

void ButtonAccessible::doAction(const QString& action) {
    // animateClick releases the button a moment later, so this returns before the click has taken
    // effect.
    if (action == pressAction() && button()->isEnabled()) button()->animateClick();
}

QStringList ButtonAccessible::keyBindingsForAction(const QString& action) const {
    if (action != pressAction()) return {};
    // The key comes from the label's ampersand: "&Clear" gives Alt+C, and a label without one has
    // no binding.
    const QKeySequence key = QKeySequence::mnemonic(button()->text());
    if (key.isEmpty()) return {};
    return {key.toString(QKeySequence::NativeText)};
}

QAccessibleInterface* buttonAccessible(QObject* object) {
    auto* button = qobject_cast<QPushButton*>(object);
    // window() is the nearest top-level widget, so a button in a dialog gets null even when the
    // dialog's parent is the main window.
    if (!button || !qobject_cast<QMainWindow*>(button->window())) return nullptr;
    return new ButtonAccessible(button);
}

}  // namespace tolmark
