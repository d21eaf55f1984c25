// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "entry_line.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "calculator.h"
#include "platform/key_translation.h"

namespace tolmark {

// Asks the calculator about every key press and drops those that carry text unless it reports Ctrl
// as held; the rest, such as arrow keys, reach the base class.
EntryLine::EntryLine(Calculator& calc, QWidget* parent) : ReadOnlyBox(parent), calc_(calc) {}

void EntryLine::keyPressEvent(QKeyEvent* event) {
    const bool ctrlHeld = calc_.entryLineKeyDown(platform::translateKey(*event).modifiers);
    if (!ctrlHeld && !event->text().isEmpty()) {
        event->accept();  // the character is discarded
        return;
    }
    FittedLineEdit::keyPressEvent(event);
}

void EntryLine::mousePressEvent(QMouseEvent* event) {
    FittedLineEdit::mousePressEvent(event);
    // Must follow the base handler, which places the cursor and so would clear the selection.
    selectAll();
}

void EntryLine::mouseDoubleClickEvent(QMouseEvent* event) {
    FittedLineEdit::mouseDoubleClickEvent(event);
    selectAll();
}

}  // namespace tolmark
