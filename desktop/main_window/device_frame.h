// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// One-pixel frames at a fractional scale of the display (1.25, 1.5): the styles draw their
// frame lines in logical pixels, and a line that falls between two device pixels is not drawn
// at all, so a box loses its top or bottom edge. These frames are drawn on whole device
// pixels instead.
#pragma once

#include <QWidget>

namespace tolmark {

// Whether the widget is shown at a scale that is not a whole number.
bool atFractionalScale(const QWidget& widget);

// A frame of one device pixel round the widget's rectangle, in the palette's dark colour.
void drawDeviceFrame(QWidget& widget);

}  // namespace tolmark
