// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#pragma once

// The program's pictures, compiled in from tolmark.qrc:
//   :/tolmark/icons/<size>.png  the program's icon, size 16, 32, 48, 64, 128 or 256
//   :/tolmark/icons/<size>.bgra the same pixels undecoded: 8-bit B, G, R, A (not premultiplied),
//                               row after row, which is QImage's ARGB32 on a little-endian machine;
//                               made from the PNGs at build time (icon_pixels.cpp), and absent
//                               from a cross build (TOLMARK_ICON_PIXELS not defined)
//   :/tolmark/about.png         the About box's picture, 104 x 90 pixels
//
// Linking tolmark_resources is enough: the pictures are registered before main() runs.
// initTolmarkResources() registers them again on request (a second registration is a no-op),
// for code that wants to say so explicitly.

#include <QIcon>

void initTolmarkResources();

namespace tolmark {

inline constexpr int kProgramIconSizes[] = {16, 32, 48, 64, 128, 256};

inline constexpr char kAboutPicturePath[] = ":/tolmark/about.png";

// The program's icon with every size it ships, for QApplication::setWindowIcon.
QIcon programIcon();

}  // namespace tolmark
