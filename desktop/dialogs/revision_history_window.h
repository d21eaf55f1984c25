// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The revision-history window: the program's change history as fixed, read-only text in one
// box that fills the window as it is resized.
#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>

#include <string_view>

#include "window_data.h"  // kRevisionHistory

class QPlainTextEdit;

namespace tolmark {

class RevisionHistoryWindow : public QWidget {
    Q_OBJECT

  public:
    explicit RevisionHistoryWindow(QWidget* parent = nullptr);

    // Where the text widget goes for a window of the given frame size (frame and title bar
    // included) and size inside the frame: 120 twips from the left and top, as high as the
    // frame height less 600 twips and as wide as the frame width less 240 twips, but never
    // past the window's right or bottom edge. A dimension that would come out negative keeps
    // the widget's current one.
    static QRect textBoxGeometry(QSize outer, QSize client, QSize current);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void placeText();

    QPlainTextEdit* history_;
};

}  // namespace tolmark
