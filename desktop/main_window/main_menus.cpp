// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "main_menus.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "platform/keep_on_top.h"
#include "window_data.h"

namespace tolmark {

MainMenus createMainMenus(QMainWindow& window) {
    auto addMenu = [&window](const char* name, const char* title) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromLatin1(title));
        menu->setObjectName(QString::fromLatin1(name));
        menu->menuAction()->setObjectName(QString::fromLatin1(name));
        return menu;
    };
    auto addItem = [&window](QMenu* menu, const char* name, const char* text) {
        QAction* action = menu->addAction(QString::fromLatin1(text));
        action->setObjectName(QString::fromLatin1(name));
        action->setParent(&window);  // a child of the window, as the controls are
        action->setMenuRole(QAction::NoRole);
        return action;
    };
    // The menus and their items as the window's table lists them (window_data).
    MainMenus menus;
    for (const MenuRow& row : menuTable()) {
        QMenu* menu = addMenu(row.name, row.title);
        (row.id == MenuId::Help ? menus.help : menus.options) = menu;
        for (const MenuItemRow& item : row.items) {
            QAction* action = addItem(menu, item.name, item.text);
            switch (item.id) {
                case MenuItemId::RevisionHistory:
                    menus.revisionHistory = action;
                    break;
                case MenuItemId::About:
                    menus.about = action;
                    break;
                case MenuItemId::KeepOnTop:
                    menus.keepOnTop = action;
                    break;
                case MenuItemId::ExchangeRate:
                    // The keyboard's way to the exchange rate, which the dollar panel's
                    // double-click opens.
                    menus.exchangeRate = action;
                    break;
            }
        }
    }
    menus.keepOnTop->setCheckable(true);
    menus.keepOnTop->setChecked(false);       // cleared at every start, never saved
    menus.options->setToolTipsVisible(true);  // the reason when the item is disabled
    offerKeepOnTop(*menus.keepOnTop);
    return menus;
}

// A check mark where the desktop cannot keep a window on top would claim a state the window
// does not have.
void offerKeepOnTop(QAction& keepOnTop) {
    const bool available = platform::keepOnTopAvailable();
    if (!available) keepOnTop.setChecked(false);
    keepOnTop.setEnabled(available);
    keepOnTop.setToolTip(available ? QString()
                                   : QStringLiteral("This desktop does not let programs keep a "
                                                    "window on top"));
}

}  // namespace tolmark
