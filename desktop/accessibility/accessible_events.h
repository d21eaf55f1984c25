// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// Which of the toolkit's accessibility events reach a screen reader. A reader works through
// them one at a time; the calculator writes several controls per key, and at a fast typist's
// pace a reader that is sent every change falls behind and drops what it should say. So:
// - a write the window tells through a spoken notice instead (the entry line's new amount) is
//   not told again as a text change, a caret move or a selection;
// - the caret and the selection of a text box without the focus are not told (the tape selects
//   its lines as it grows; a reader would read them aloud wherever the focus is), nor the
//   text changes of a read-only box without the focus (the coin boxes, the tape), nor the
//   moves of its scroll bar: a reader reads such a box's text when it gets there;
// - while a menu is open, a control of a window does not take the reader's focus: the menu has
//   the keys (moving from one menu to the next, Qt gives the window its focus back for a
//   moment, after the next menu has opened).
#pragma once

class QAccessibleEvent;
class QWidget;

namespace tolmark {

// Whether the event is one a reader is told of, by the rules above.
bool toldToReaders(const QAccessibleEvent& event);

// Installs the rules for the whole program, once; before that every event is told.
void installAccessibleEventRules();

// While one lives, the widget's text writes are told by a notice, not by the widget.
class QuietWrite {
  public:
    explicit QuietWrite(QWidget* widget);
    ~QuietWrite();
    QuietWrite(const QuietWrite&) = delete;
    QuietWrite& operator=(const QuietWrite&) = delete;

  private:
    QWidget* widget_;
    bool was_;
};

}  // namespace tolmark
