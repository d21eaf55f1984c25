// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "spoken_results.h"

#include <QAbstractButton>
#include <QAccessible>

#include "engine_text.h"
#include "soft_assert.h"
#include "status_bar.h"
#include "window_builder.h"
#include "window_data.h"

namespace tolmark {

void applySpokenNames(const MainWindowControls& controls) {
    for (const SpokenButton& item : spokenButtons()) {
        auto* button = qobject_cast<QAbstractButton*>(controls.byName(item.name));
        // A table name that finds no button is skipped, so the buttons after it still get their
        // names.
        TOLMARK_ASSERT(button, continue);
        button->setAccessibleName(QString::fromLatin1(item.spokenName));
        if (item.description)
            button->setAccessibleDescription(QString::fromLatin1(item.description));
    }
}

// The memory state starts as the calculator shows it, so an indicator already on is not announced
// as a change.
SpokenResults::SpokenResults(const Calculator& calculator)
    : calc_(calculator), memorySet_(calculator.showsMemoryIndicator()) {}

// Joins up to three parts in a fixed order: result, message, memory. An expected result of 5 that
// also turns the memory on gives "5. Memory set". The expectation is used up here, so a second
// call does not repeat the result.
QString SpokenResults::phrase(ChangeSet changed) {
    QStringList parts;
    const bool refused = calc_.lastOperationRefused();
    if (resultExpected_ && !refused) parts << fromEngine(calc_.entryLine());
    resultExpected_ = false;
    // A refusal replaces the result and is spoken whatever the change set holds; another message
    // needs its change bit and a text that is not empty.
    if (refused)
        parts << QString::fromLatin1(kOverflowMessage);  // said again when shown again
    else if ((changed & kPanelMessage) && !calc_.panel(Panel::Message).empty())
        parts << fromEngine(calc_.panel(Panel::Message));
    // Compared with the state at the previous call, not with the change set, so the change is
    // spoken once.
    const bool memory = calc_.showsMemoryIndicator();
    if (memory != memorySet_)
        parts << (memory ? QStringLiteral("Memory set") : QStringLiteral("Memory cleared"));
    memorySet_ = memory;
    return parts.join(QStringLiteral(". "));
}

SpokenNotice::SpokenNotice(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("spokenNotice"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 1, 1);
    hide();
}

void Announcer::say(QWidget* window, const QString& phrase) {
    if (!window || phrase.isEmpty()) return;
    // The window owns the notice. If it is destroyed, the guarded pointer becomes null and the
    // next phrase makes a new one.
    if (!notice_) notice_ = new SpokenNotice(window);
    // Each phrase is a new showing, the same phrase again too.
    notice_->hide();
    // Set while the notice is hidden, so the phrase is in place when the showing is announced.
    notice_->setAccessibleName(phrase);
    notice_->show();
}

PanelAccessible::PanelAccessible(StatusPanel* panel)
    : QAccessibleWidget(panel, QAccessible::StaticText) {}

StatusPanel* PanelAccessible::panel() const {
    return static_cast<StatusPanel*>(widget());
}

// An empty result means the panel has no action of its own; the methods below rely on that.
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
    if (const QString action = panelAction(); !action.isEmpty()) names.prepend(action);
    return names;
}

QString PanelAccessible::localizedActionDescription(const QString& action) const {
    if (action == panelAction()) return action;
    return QAccessibleWidget::localizedActionDescription(action);
}

void PanelAccessible::doAction(const QString& action) {
    // The empty check matters: on a panel without its own action, an empty name would equal
    // panelAction() and be taken for a match.
    if (action.isEmpty() || action != panelAction()) {
        QAccessibleWidget::doAction(action);
        return;
    }
    auto* bar = qobject_cast<StatusBar*>(panel()->parentWidget());
    if (!bar) return;
    bar->activatePanel(panel()->panel());
}

}  // namespace tolmark
