// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The tape's box (TextOperands): a read-only text box whose frame stays whole at a fractional
// scale. TapeView mirrors the tape into it; TapeSaver writes it to a file.
#pragma once

#include <QEvent>
#include <QPlainTextEdit>

#include "device_frame.h"
#include "read_only_box.h"

namespace tolmark {

// The tape: a read-only text box whose frame stays whole at a fractional scale.
class TapeBox : public ReadOnlyBox<QPlainTextEdit> {
  public:
    using ReadOnlyBox::ReadOnlyBox;

  protected:
    bool event(QEvent* event) override {
        const bool handled = ReadOnlyBox::event(event);
        // The box's own paint event draws its frame; the text is drawn by its viewport.
        if (event->type() == QEvent::Paint && atFractionalScale(*this)) drawDeviceFrame(*this);
        return handled;
    }
};

}  // namespace tolmark
