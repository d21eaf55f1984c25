// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// What the secondary windows share: their layouts are written in twips (twips.h) and laid out
// for the main window's font.
#pragma once

#include <QFont>

#include "twips.h"

#include "tolmark_identity.h"

namespace tolmark::dialogs {

// The main window's own font, which the dialogs' texts are laid out for too.
QFont windowFont(const QFont& base);

// The title every message box without a title of its own carries.
inline constexpr const char* kApplicationTitle = kApplicationName;

}  // namespace tolmark::dialogs
