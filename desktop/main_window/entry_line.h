// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The main window's entry line.
#pragma once

#include "read_only_box.h"
#include "text_fit.h"

namespace tolmark {

class Calculator;

// The entry line: read-only; typed characters are discarded unless Ctrl alone is held (so
// Ctrl+C still copies), and any mouse press selects all of it.
class EntryLine : public ReadOnlyBox<FittedLineEdit> {
  public:
    EntryLine(Calculator& calc, QWidget* parent);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    Calculator& calc_;
};

}  // namespace tolmark
