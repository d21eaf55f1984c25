// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// What a click on a control and a double-click on a status panel run, by id, for every front
// end. The keys call the operations, not the buttons, so a disabled button does not stop its
// key; a front end only turns its toolkit's clicks into these calls.
#pragma once

#include <optional>

#include "announcement.h"
#include "calculator.h"
#include "control_id.h"
#include "keyboard_map.h"
#include "touch_layout.h"

namespace tolmark {

// Whether the control's click runs an operation (the buttons do; boxes and labels do not).
bool clickable(ControlId id);
// What is said after the click.
SpokenOperation clickSpoken(ControlId id);
// Runs the click's operation; false for a control whose click does nothing.
bool click(Calculator& calculator, ControlId id);

// The key of the keyboard a key of the page's touch layout presses; none for the tape's
// buttons, which only show the tape.
std::optional<KeyAction> touchKeyAction(TouchAction action);

// The double-click of a status panel; true when it opens the exchange-rate dialog (the dollar
// panel), which then runs a RateSession.
bool doubleClickPanel(Calculator& calculator, Panel panel);

}  // namespace tolmark
