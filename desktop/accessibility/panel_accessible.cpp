// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "panel_accessible.h"

#include "status_bar.h"

namespace tolmark {

// Offers a status panel's double-click to assistive technology as a named action. panelAction()
// picks the phrase from the panel's kind, and the listing, describing and running of actions all
// compare with that phrase, so the three agree.
PanelAccessible::PanelAccessible(StatusPanel* panel)
    : QAccessibleWidget(panel, QAccessible::StaticText) {}

StatusPanel* PanelAccessible::panel() const {
    return static_cast<StatusPanel*>(widget());
}

QString PanelAccessible::panelAction() const {
    switch (panel()->panel()) {
        case Panel::Dollar:
            return QStringLiteral("Change exchange rate");
        case Panel::Memory:
            return QStringLiteral("Clear memory");
        default:
            return QString();
    }
}

QStringList PanelAccessible::actionNames() const {
    QStringList names = QAccessibleWidget::actionNames();
    // A panel without an action of its own reports just the inherited list.
    if (const QString action = panelAction(); !action.isEmpty()) names.prepend(action);
    return names;
}

QString PanelAccessible::localizedActionDescription(const QString& action) const {
    if (action == panelAction()) return action;
    return QAccessibleWidget::localizedActionDescription(action);
}

void PanelAccessible::doAction(const QString& action) {
    // Without the empty check, an empty request would equal the empty panelAction() of a panel
    // that has none, and activate it.
    if (action.isEmpty() || action != panelAction()) {
        QAccessibleWidget::doAction(action);
        return;
    }
    auto* bar = qobject_cast<StatusBar*>(panel()->parentWidget());
    if (!bar) return;
    bar->activatePanel(panel()->panel());
}

}  // namespace tolmark
