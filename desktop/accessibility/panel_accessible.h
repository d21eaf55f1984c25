// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The status panels as a screen reader sees them: named with their meaning, and the panel's
// double-click as an action.
#pragma once

#include <QAccessibleWidget>
#include <QString>
#include <QStringList>

namespace tolmark {

class StatusPanel;

// A status panel over AT-SPI: its spoken name, and the panel's double-click as an action where
// the double-click does something (the exchange rate, clearing the memory).
class PanelAccessible : public QAccessibleWidget {
  public:
    explicit PanelAccessible(StatusPanel* panel);

    QStringList actionNames() const override;
    QString localizedActionDescription(const QString& action) const override;
    void doAction(const QString& action) override;

  private:
    StatusPanel* panel() const;
    QString panelAction() const;
};

}  // namespace tolmark
