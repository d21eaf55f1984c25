// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// Menus as screen readers are told of them. An item with a check mark is a check box in the
// menu, checked or not, so that it is read as a toggle in both states, with the reason it is
// disabled (its tool tip) as its description; Qt's own menu items tell neither, and Qt's menu
// counts only plain items among its children.
#pragma once

#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QAccessibleWidget>
#include <QPointer>

class QAction;
class QMenu;

namespace tolmark {

class MenuAccessible : public QAccessibleWidget {
  public:
    explicit MenuAccessible(QMenu* menu);

    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text which) const override;
    QAccessible::State state() const override;

  private:
    QMenu* menu() const;
};

class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    MenuItemAccessible(QMenu* menu, QAction* action);

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text which) const override;
    void setText(QAccessible::Text which, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& action) override;
    QStringList keyBindingsForAction(const QString& action) const override;

  private:
    QPointer<QMenu> menu_;
    QPointer<QAction> action_;
};

// The interface of a menu, or of an action shown in a menu; nullptr for anything else.
QAccessibleInterface* menuAccessible(QObject* object);

// A menu of a menu bar as readers follow it with the keys: the arrow keys stop at its disabled
// items too, so that a reader reads what such an item is and why it is disabled (its
// description; Return does not choose one); Left and Right open the neighbouring menu as F10
// opens the first, with none of its items chosen yet, so that the reader says the menu's name
// before its items.
void makeMenuReadable(QMenu* menu);

}  // namespace tolmark
