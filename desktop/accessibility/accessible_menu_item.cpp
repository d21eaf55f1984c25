// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "accessible_menu_item.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QProxyStyle>

#include "layout_table.h"

namespace tolmark {
namespace {

// The application's style, but for menus whose disabled items can be active.
class ReachableDisabledItems : public QProxyStyle {
  public:
    // Menus get this style through makeMenuReadable. It has no base style of its own, so hints
    // other than the one below are answered by the application's style and the menu keeps the look
    // of the rest.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_Menu_AllowActiveAndDisabled) return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// Left and Right in a menu of the menu bar.
class NeighbourMenus : public QObject {
  public:
    using QObject::QObject;

  protected:
    // Returning true swallows the key before QMenu sees it; returning false leaves it to QMenu's
    // own handling. It steps in only where a neighbouring menu can be opened.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const int step = key->key() == Qt::Key_Right ? 1 : key->key() == Qt::Key_Left ? -1 : 0;
        // The keypad modifier is masked out because arrow keys carry it on macOS and on the
        // numeric keypad. With Shift, Ctrl or Alt held, the key goes to the menu.
        if (step == 0 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        auto* menu = qobject_cast<QMenu*>(watched);
        if (!menu) return false;
        QAction* active = menu->activeAction();
        if (active && active->menu() && step == 1) return false;  // it opens its own submenu
        QMenuBar* bar = nullptr;
        // The bar is found through the action that stands for the menu. A submenu's action sits in
        // another menu, so no bar is found and its Left and Right keep Qt's meaning.
        for (QObject* holder : menu->menuAction()->associatedObjects())
            if ((bar = qobject_cast<QMenuBar*>(holder))) break;
        if (!bar) return false;
        const QList<QAction*> menus = bar->actions();
        const qsizetype count = menus.size();
        qsizetype at = menus.indexOf(menu->menuAction());
        // Adding count before the remainder keeps the index from going negative: with three menus,
        // Left from the first gives (0 - 1 + 3) % 3 = 2, the last. The limit of count steps ends
        // the walk after one round, and a menu not found in the bar (-1) never starts it.
        for (qsizetype tried = 0; at >= 0 && tried < count; ++tried) {
            at = (at + step + count) % count;
            QAction* next = menus.at(at);
            // Hidden and disabled menus and separators are passed over, as they can't be opened.
            if (next->isVisible() && next->isEnabled() && !next->isSeparator()) {
                bar->setActiveAction(next);
                return true;
            }
        }
        return false;
    }
};

}  // namespace

// setStyle() does not take ownership, so the style is made a child of the menu and is deleted with
// it. The event filter gets the same parent for the same reason.
void makeMenuReadable(QMenu* menu) {
    auto* style = new ReachableDisabledItems;
    style->setParent(menu);
    menu->setStyle(style);
    menu->installEventFilter(new NeighbourMenus(menu));
}

MenuAccessible::MenuAccessible(QMenu* menu) : QAccessibleWidget(menu, QAccessible::PopupMenu) {}

QMenu* MenuAccessible::menu() const {
    return static_cast<QMenu*>(widget());
}

// A menu hangs under the item that opens it: in the menu bar or in another menu.
QAccessibleInterface* MenuAccessible::parent() const {
    // The opener appears among the actions of its holder, and its index there is used as the child
    // index. This agrees with child(), which counts a menu's children by the same list.
    QAction* opener = menu()->menuAction();
    for (QObject* holder : opener->associatedObjects()) {
        QList<QAction*> items;
        if (auto* bar = qobject_cast<QMenuBar*>(holder))
            items = bar->actions();
        else if (auto* outer = qobject_cast<QMenu*>(holder); outer && outer != menu())
            items = outer->actions();
        else
            continue;
        if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(holder))
            return face->child(static_cast<int>(items.indexOf(opener)));
    }
    // A menu that neither a bar nor another menu holds, such as one popped up on its own, keeps
    // the parent its widget gives it.
    return QAccessibleWidget::parent();
}

// Children are the menu's actions in their order, separators and hidden ones included.
// childCount() and indexOfChild() count by the same list, so the three must change together.
QAccessibleInterface* MenuAccessible::child(int index) const {
    const QList<QAction*> items = menu()->actions();
    if (index < 0 || index >= items.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(items.at(index));
}

int MenuAccessible::childCount() const {
    return static_cast<int>(menu()->actions().size());
}

int MenuAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (!child) return -1;
    return static_cast<int>(menu()->actions().indexOf(qobject_cast<QAction*>(child->object())));
}

// The point arrives in screen coordinates, while actionAt() wants the menu's own.
QAccessibleInterface* MenuAccessible::childAt(int x, int y) const {
    QAction* item = menu()->actionAt(menu()->mapFromGlobal(QPoint(x, y)));
    return item ? QAccessible::queryAccessibleInterface(item) : nullptr;
}

QString MenuAccessible::text(QAccessible::Text which) const {
    if (which == QAccessible::Name) {
        // A name the base class finds comes first; the title stands in only when there is none.
        const QString name = QAccessibleWidget::text(which);
        return name.isEmpty() ? stripAccessKey(menu()->title()) : name;
    }
    return QAccessibleWidget::text(which);
}

QAccessible::State MenuAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    if (!menu()->isVisible()) state.invisible = true;
    return state;
}

// Both are held as QPointer, since an interface can outlive the menu or the action. Once either is
// deleted the pointer reads as null, and isValid() turns false.
MenuItemAccessible::MenuItemAccessible(QMenu* menu, QAction* action)
    : menu_(menu), action_(action) {}

bool MenuItemAccessible::isValid() const {
    return menu_ && action_;
}

QObject* MenuItemAccessible::object() const {
    return action_;
}

QWindow* MenuItemAccessible::window() const {
    return menu_ ? menu_->windowHandle() : nullptr;
}

QAccessibleInterface* MenuItemAccessible::parent() const {
    return menu_ ? QAccessible::queryAccessibleInterface(menu_.data()) : nullptr;
}

// An item that opens a menu has that menu as its one child.
QAccessibleInterface* MenuItemAccessible::child(int index) const {
    // The submenu's interface finds its way back here through MenuAccessible::parent().
    if (index != 0 || !action_ || !action_->menu()) return nullptr;
    return QAccessible::queryAccessibleInterface(action_->menu());
}

int MenuItemAccessible::childCount() const {
    return action_ && action_->menu() ? 1 : 0;
}

int MenuItemAccessible::indexOfChild(const QAccessibleInterface* child) const {
    return child && action_ && child->object() == action_->menu() ? 0 : -1;
}

// A submenu pops up as a window of its own, so no child lies within the item's rectangle.
QAccessibleInterface* MenuItemAccessible::childAt(int, int) const {
    return nullptr;
}

QString MenuItemAccessible::text(QAccessible::Text which) const {
    if (!action_) return QString();
    switch (which) {
        case QAccessible::Name:
            return stripAccessKey(action_->text());
        case QAccessible::Description:
            // QAction's tool tip falls back to its text; only a reason of its own is told.
            if (!action_->isEnabled() && action_->toolTip() != action_->text())
                return action_->toolTip();
            return QString();
        case QAccessible::Accelerator:
            return action_->shortcut().toString(QKeySequence::NativeText);
        default:
            return QString();
    }
}

// The texts are read from the action, so a reader's attempt to write one is ignored.
void MenuItemAccessible::setText(QAccessible::Text, const QString&) {}

// actionGeometry() is relative to the menu; only the corner needs mapping to the screen, as the
// size stays the same. A closed menu has no place on the screen and gives an empty rectangle.
QRect MenuItemAccessible::rect() const {
    if (!menu_ || !action_ || !menu_->isVisible()) return QRect();
    const QRect place = menu_->actionGeometry(action_);
    return QRect(menu_->mapToGlobal(place.topLeft()), place.size());
}

QAccessible::Role MenuItemAccessible::role() const {
    if (!action_) return QAccessible::MenuItem;
    if (action_->isSeparator()) return QAccessible::Separator;
    return action_->isCheckable() ? QAccessible::CheckBox : QAccessible::MenuItem;
}

QAccessible::State MenuItemAccessible::state() const {
    QAccessible::State state;
    // Returning here keeps the lines below from reading through a null menu or action.
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.checkable = action_->isCheckable();
    state.checked = action_->isChecked();
    state.disabled = !action_->isEnabled();
    // A disabled item stays focusable because makeMenuReadable lets the arrow keys stop at it.
    state.focusable = !action_->isSeparator();
    state.hasPopup = action_->menu() != nullptr;
    if (!menu_->isVisible() || !action_->isVisible()) state.invisible = true;
    // The keyboard focus belongs to the menu widget, so the item's focus is derived from the
    // menu's active action.
    if (menu_->isVisible() && menu_->activeAction() == action_) {
        state.focused = true;
        state.hotTracked = true;
    }
    return state;
}

// The cast to the second base matters: a void pointer carries no type, so it must already point at
// the action interface's part of the object.
void* MenuItemAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList MenuItemAccessible::actionNames() const {
    if (!action_ || !action_->isEnabled() || action_->isSeparator()) return {};
    if (action_->menu()) return {showMenuAction()};
    return {action_->isCheckable() ? toggleAction() : pressAction()};
}

void MenuItemAccessible::doAction(const QString& action) {
    // The check against actionNames() turns away unknown names, and with them disabled items,
    // separators and deleted actions, for which the list is empty.
    if (!actionNames().contains(action)) return;
    // After the reader's call has returned, as a click on the item would: what the item does
    // may open a dialog with a loop of its own.
    if (action == showMenuAction()) {
        // The lambda keeps its own QPointer copies, so if the menu or the item is deleted before
        // the event loop gets to it, nothing happens.
        QMetaObject::invokeMethod(
            menu_.data(),
            [menu = menu_, item = action_] {
                if (menu && item) menu->setActiveAction(item);
            },
            Qt::QueuedConnection);
        return;
    }
    // trigger() also flips a checkable action, so one call serves both press and toggle.
    QMetaObject::invokeMethod(action_.data(), &QAction::trigger, Qt::QueuedConnection);
}

QStringList MenuItemAccessible::keyBindingsForAction(const QString&) const {
    return {};
}

QAccessibleInterface* menuAccessible(QObject* object) {
    if (auto* menu = qobject_cast<QMenu*>(object)) return new MenuAccessible(menu);
    auto* action = qobject_cast<QAction*>(object);
    if (!action) return nullptr;
    // An action shown in several menus gets the first one found, and its parent, place and
    // visibility are then told from that menu. An action in no menu gets nullptr.
    for (QObject* shownIn : action->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(shownIn)) return new MenuItemAccessible(menu, action);
    return nullptr;
}

}  // namespace tolmark
