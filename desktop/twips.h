// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// A rectangle written in twips (units.h), in the widgets' pixels.
#pragma once

#include <QRect>

#include "units.h"
#include "window_data.h"

namespace tolmark {

constexpr QRect twipsRect(int left, int top, int width, int height) {
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                 twipsToPixels(height));
}

constexpr QRect twipsRect(const TwipsRect& r) {
    return twipsRect(r.left, r.top, r.width, r.height);
}

}  // namespace tolmark
