// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The main window's menu bar: Help (revision history, About) and Options (keep on top, the
// exchange rate).
#pragma once

class QAction;
class QMainWindow;
class QMenu;

namespace tolmark {

struct MainMenus {
    QMenu* help = nullptr;               // mnuHelp
    QMenu* options = nullptr;            // mnuOptions
    QAction* revisionHistory = nullptr;  // mnuHelpHistory
    QAction* about = nullptr;            // mnuHelpAbout
    QAction* keepOnTop = nullptr;        // mnuOptionsOnTop, checkable, off at every start
    QAction* exchangeRate = nullptr;     // mnuOptionsRate
};

// Adds the menus to the window's menu bar; their items are children of the window.
MainMenus createMainMenus(QMainWindow& window);

// Where the desktop cannot keep a window on top, the item is disabled and says why.
void offerKeepOnTop(QAction& keepOnTop);

}  // namespace tolmark
