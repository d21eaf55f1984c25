// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The tape's widget as a mirror of the calculator's tape: its text, its selection and its
// colours.
#pragma once

class QPalette;
class QPlainTextEdit;

namespace tolmark {

class Calculator;

class TapeView {
  public:
    // Sets the box's tab stops (and, on Windows, its margin) for the tape's columns.
    explicit TapeView(QPlainTextEdit* box);

    // The tape's background is the button face, with the button text on it, in every theme.
    void applyPalette(const QPalette& window);
    // After an operation that changed the tape or its selection.
    void refresh(Calculator& calculator);

  private:
    void mirrorSelection(const Calculator& calculator);

    QPlainTextEdit* box_;
};

}  // namespace tolmark
