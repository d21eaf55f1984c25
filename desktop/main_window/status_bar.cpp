// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "status_bar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include "announcement.h"
#include "device_frame.h"
#include "engine_text.h"
#include "layout_table.h"
#include "text_fit.h"

namespace tolmark {
namespace {

// Spacing between panels and above them, in pixels.
constexpr int kGap = 2;
constexpr int kTop = 2;

}  // namespace

StatusPanel::StatusPanel(const PanelRow& item, QWidget* parent) : QLabel(parent), item_(item) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setIndent(2);
    setTextFormat(Qt::PlainText);
    setMinimumWidth(twipsToPixels(item.minimumWidthTwips));
    setAccessibleDescription(QString::fromLatin1(item.description));
    // With no text yet the panel is already named by its meaning; setPanelText() renames it with
    // each new text.
    setAccessibleName(fromEngine(panelSpokenName(panel(), {})));
}

void StatusPanel::setPanelText(const QString& text) {
    // An unchanged text keeps its fit, so repeating a value measures no font and sets no
    // accessible name.
    if (text == this->text()) return;
    setText(text);
    setAccessibleName(fromEngine(panelSpokenName(panel(), text.toStdString())));
    fitText();
}

// The indent on both sides, so that a text that fits never touches the bevel.
QRect StatusPanel::textRect() const {
    return contentsRect().adjusted(indent(), 0, -indent(), 0);
}

void StatusPanel::fitText() {
    // Once a text has been shrunk, font() is the smaller font. Each fit therefore starts from the
    // font kept at the first one, so that a shorter text can grow back to it.
    if (!design_) design_ = font();
    const int room = textRect().width();
    const FittedFont fitted = fitFont(*design_, text(), room);
    if (fitted.font != font()) setFont(fitted.font);
    // Elided with the fitted font's metrics to the width paintEvent() draws in; text() itself
    // stays whole for the tool tip and for the comparison in setPanelText().
    shown_ =
        fitted.whole ? text() : QFontMetrics(fitted.font).elidedText(text(), Qt::ElideMiddle, room);
    setToolTip(fitted.whole ? QString() : text());
    update();
}

void StatusPanel::paintEvent(QPaintEvent* event) {
    if (atFractionalScale(*this))
        drawDeviceFrame(*this);  // the style's bevel loses edges there
    else
        QFrame::paintEvent(event);  // the bevel; the text is drawn here as shown
    QPainter painter(this);
    style()->drawItemText(&painter, textRect(), static_cast<int>(alignment()), palette(),
                          isEnabled(), shown_, foregroundRole());
}

void StatusPanel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    if (!text().isEmpty()) fitText();
}

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(false);
    for (const PanelRow& item : panelTable()) {
        auto* p = new StatusPanel(item, this);
        p->setObjectName(QStringLiteral("StatusBar1_Panel%1").arg(item.index));
        // Row indexes count from 1 and array slots from 0: panel 1 goes to slot 0, and
        // panel(Panel) subtracts the same 1.
        panels_[item.index - 1] = p;
    }
    setFocusPolicy(Qt::NoFocus);
    placePanels();
}

StatusPanel* StatusBar::panel(const QString& key) const {
    if (key.isEmpty()) return nullptr;
    for (StatusPanel* p : panels_)
        if (p->key() == key) return p;
    return nullptr;
}

void StatusBar::placePanels() {
    int x = 0;
    const int h = qMax(0, height() - kTop);
    for (StatusPanel* p : panels_) {
        int w = twipsToPixels(p->widthTwips());
        // The filling panel takes what is left up to the bar's right edge, but not less than its
        // minimum: at x = 202 in a bar 300 wide it gets 98, or 120 if that is its minimum, and
        // then runs past the edge.
        if (p->fillsRest()) w = qMax(p->minimumWidth(), width() - x);
        p->setGeometry(x, kTop, w, h);
        x += w + kGap;
    }
}

void StatusBar::resizeEvent(QResizeEvent* event) {
    QStatusBar::resizeEvent(event);
    // The panels are not added through addWidget(), so the base class does not lay them out; each
    // new size needs this.
    placePanels();
}

void StatusBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_PanelStatusBar, &option, &painter, this);
}

void StatusBar::activatePanel(tolmark::Panel panel) {
    emit panelDoubleClicked(panel);
}

void StatusBar::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    for (StatusPanel* p : panels_) {
        // A double-click in a gap between panels or above them matches none and emits nothing.
        if (p->geometry().contains(event->position().toPoint())) {
            emit panelDoubleClicked(p->panel());
            return;
        }
    }
}

}  // namespace tolmark
