// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// Texts the program writes into widgets of a fixed size stay whole: where a text is wider
// than its widget at the widget's designed font, the font steps down in quarter points to
// the largest size that holds it, never below 7 points, and returns to the designed font for
// a text that fits it.
#pragma once

#include <QFont>
#include <QLineEdit>
#include <QString>
#include <optional>

namespace tolmark {

inline constexpr qreal kSmallestFittedPointSize = 7;
inline constexpr qreal kFitStep = 0.25;

struct FittedFont {
    QFont font;
    bool whole = true;  // false: even the smallest size is too wide
};

// The largest size from the designed one down to 7 points (in quarter points) at which `text`
// is at most `room` pixels wide. A designed size at or below 7 points is never changed.
FittedFont fitFont(const QFont& design, const QString& text, int room);

// Pixels a text may take in one line of the line edit without scrolling.
int textRoom(const QLineEdit& box);

// A line edit whose program-written texts are fitted. The designed font is the one it
// has at its first fitted text.
class FittedLineEdit : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;

    // Shows the text, fitted when `fit` is set and at the designed font otherwise. A text too
    // wide for the smallest size keeps it; where the box would scroll, `showStart` keeps the
    // text's start in view and otherwise its end (the newest characters).
    void showText(const QString& text, bool fit = true, bool showStart = false);

  private:
    std::optional<QFont> design_;
};

}  // namespace tolmark
