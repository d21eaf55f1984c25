// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The main window's status bar StatusBar1: four panels addressed by index (from 1) or by
// key, each with a text and a hidden tag; a double-click on a panel reports its index. It is
// a QStatusBar so that screen readers find it by its role, with the panels as its children.
#pragma once

#include <QFont>
#include <QLabel>
#include <QStatusBar>
#include <QString>
#include <array>
#include <optional>
#include <span>

#include "calculator.h"
#include "window_data.h"

namespace tolmark {

class StatusPanel : public QLabel {
  public:
    StatusPanel(const PanelRow& item, QWidget* parent);

    // tolmark::, since a QFrame has a Panel of its own (a frame shape).
    tolmark::Panel panel() const { return static_cast<tolmark::Panel>(item_.index); }
    QString key() const { return QString::fromLatin1(item_.key); }
    int widthTwips() const { return item_.widthTwips; }
    int minimumWidthTwips() const { return item_.minimumWidthTwips; }
    bool fillsRest() const { return item_.fillsRest; }

    // The panel's text; the accessible name is its meaning and the text. The font steps down for a
    // text wider than the panel; where even the smallest size is too wide, the panel shows the
    // text elided in the middle and its tool tip shows it whole.
    void setPanelText(const QString& text);
    // What the panel shows of its text: the text itself, or elided.
    const QString& shownText() const { return shown_; }
    // The hidden string the panel carries (the memory panel's saved operators).
    const QString& tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QRect textRect() const;
    void fitText();

    PanelRow item_;
    QString tag_;
    QString shown_;
    std::optional<QFont> design_;
};

class StatusBar : public QStatusBar {
    Q_OBJECT
  public:
    explicit StatusBar(QWidget* parent = nullptr);

    static constexpr int kPanelCount = 4;
    StatusPanel* panel(tolmark::Panel panel) const { return panels_[static_cast<int>(panel) - 1]; }
    // By key ("OP", "MEM"), or nullptr.
    StatusPanel* panel(const QString& key) const;

    // What a double-click on the panel does, for a screen reader's action on it.
    void activatePanel(tolmark::Panel panel);

  signals:
    // A left double-click on a panel; single clicks do nothing.
    void panelDoubleClicked(tolmark::Panel panel);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void placePanels();

    std::array<StatusPanel*, kPanelCount> panels_{};
};

}  // namespace tolmark
