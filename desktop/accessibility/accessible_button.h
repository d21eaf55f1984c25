// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The main window's push buttons as screen readers are told of them. Qt marks the focused
// button of any window as its default button where Return presses the focused button; a reader
// then names it as the window's default button, which in a window that is no dialog it is not.
#pragma once

#include <QAccessibleActionInterface>
#include <QAccessibleWidget>

class QAbstractButton;

namespace tolmark {

class ButtonAccessible : public QAccessibleWidget {
  public:
    explicit ButtonAccessible(QAbstractButton* button);

    QString text(QAccessible::Text which) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;
    QStringList keyBindingsForAction(const QString& action) const override;

  private:
    QAbstractButton* button() const;
};

// The interface of a push button of a main window; nullptr for anything else.
QAccessibleInterface* buttonAccessible(QObject* object);

}  // namespace tolmark
