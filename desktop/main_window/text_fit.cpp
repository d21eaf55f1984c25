// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "text_fit.h"

#include <QFontMetricsF>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <cmath>

namespace tolmark {

namespace {

// QLineEdit's own margin between its contents rectangle and the text, on either side.
constexpr int kLineEditTextMargin = 2;

bool holds(const QFont& font, const QString& text, int room) {
    return std::ceil(QFontMetricsF(font).horizontalAdvance(text)) <= room;
}

}  // namespace

FittedFont fitFont(const QFont& design, const QString& text, int room) {
    const qreal top = design.pointSizeF();
    if (text.isEmpty() || top <= kSmallestFittedPointSize)
        return {design, holds(design, text, room)};
    const qreal width = QFontMetricsF(design).horizontalAdvance(text);
    if (std::ceil(width) <= room) return {design, true};

    // Each size tried loads a font, so the search starts where the width at the designed size
    // says the answer lies (widths grow about in proportion to the size) and moves from there
    // one step at a time.
    const int last = static_cast<int>(std::floor((top - kSmallestFittedPointSize) / kFitStep));
    if (last < 1) return {design, false};
    QFont font(design);
    auto fits = [&](int steps) {
        font.setPointSizeF(top - steps * kFitStep);
        return holds(font, text, room);
    };
    const qreal guess = top * std::max(room, 0) / width;
    int steps = std::clamp(static_cast<int>(std::ceil((top - guess) / kFitStep)), 1, last);
    if (fits(steps)) {
        while (steps > 1 && fits(steps - 1)) --steps;
    } else {
        while (steps < last && !fits(steps + 1)) ++steps;
        ++steps;
    }
    const bool whole = steps <= last;
    steps = std::min(steps, last);
    font.setPointSizeF(top - steps * kFitStep);
    return {font, whole};
}

int textRoom(const QLineEdit& box) {
    QStyleOptionFrame option;
    option.initFrom(&box);
    option.rect = box.rect();
    option.lineWidth =
        box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QRect contents =
        box.style()->subElementRect(QStyle::SE_LineEditContents, &option, &box) - box.textMargins();
    // QLineEdit scrolls once the text and the cursor's pixel no longer fit.
    return contents.width() - 2 * kLineEditTextMargin - 1;
}

void FittedLineEdit::showText(const QString& text, bool fit, bool showStart) {
    if (!design_) design_ = font();
    bool whole = true;
    if (fit) {
        const FittedFont fitted = fitFont(*design_, text, textRoom(*this));
        if (fitted.font != font()) setFont(fitted.font);
        whole = fitted.whole;
    } else if (font() != *design_) {
        setFont(*design_);
    }
    setText(text);
    if (!whole && showStart) setCursorPosition(0);
}

}  // namespace tolmark
