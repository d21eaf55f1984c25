/*
 * Shows a row of text panels built from a constant table and reports a left double-click on one as
 * a signal carrying its index. The constructor makes one label per table row, and each resize lays
 * them out again from left to right. A panel's text doubles as its accessible name.
 */
#include "status_bar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include "layout_table.h"

namespace tolmark {
namespace {

// Indexes must run from 1 to kPanelCount without gaps or repeats: each panel is stored at index -
// 1 and the loops use every slot. A panel that fills the rest has to come last, as it takes the
// width up to the right edge.
constexpr std::array<PanelSpec, StatusBar::kPanelCount> kPanels = {{
    {1, "", 1440, 1440, false, "Dollar value"},
    {2, "OP", 201, 201, false, "Operator"},
    {3, "MEM", 501, 501, false, "Memory"},
    {4, "", 2505, 1440, true, "Message"},
}};

// Room between panels and above them, in pixels.
constexpr int kGap = 2;
constexpr int kTop = 2;

}  // namespace

std::span<const PanelSpec> panelTable() {
    return kPanels;
}

StatusPanel::StatusPanel(const PanelSpec& item, QWidget* parent) : QLabel(parent), item_(item) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setIndent(2);
    setTextFormat(Qt::PlainText);
    setMinimumWidth(twipsToPixels(item.minimumWidthTwips));
    setAccessibleDescription(QString::fromLatin1(item.description));
    setAccessibleName(QString());
}

void StatusPanel::setPanelText(const QString& text) {
    // Unchanged text stops here, so the accessible name is not set again either.
    if (text == this->text()) return;
    setText(text);
    setAccessibleName(text);
}

StatusBar::StatusBar(QWidget* parent) : QWidget(parent) {
    for (const PanelSpec& item : kPanels) {
        auto* p = new StatusPanel(item, this);
        p->setObjectName(QStringLiteral("StatusBar1_Panel%1").arg(item.index));
        panels_[item.index - 1] = p;
    }
    setFocusPolicy(Qt::NoFocus);
    placePanels();
}

StatusPanel* StatusBar::panel(int index) const {
    return index >= 1 && index <= kPanelCount ? panels_[index - 1] : nullptr;
}

StatusPanel* StatusBar::panel(const QString& key) const {
    // Several rows have an empty key, so it identifies no panel; those are found by index.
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
        // With a bar 400 wide and x at 148, the panel gets 252. In a narrow bar it keeps its
        // minimum width and runs past the edge.
        if (p->fillsRest()) w = qMax(p->minimumWidth(), width() - x);
        p->setGeometry(x, kTop, w, h);
        x += w + kGap;
    }
}

void StatusBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placePanels();
}

void StatusBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_PanelStatusBar, &option, &painter, this);
}

void StatusBar::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    for (StatusPanel* p : panels_) {
        // Both are in the bar's coordinates. A double-click in a gap hits no panel and emits
        // nothing.
        if (p->geometry().contains(event->position().toPoint())) {
            emit panelDoubleClicked(p->index());
            return;
        }
    }
}

}  // namespace tolmark
