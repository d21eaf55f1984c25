// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// Twips, the unit the windows' layouts are written in: 1440 to the inch, so 15 to a logical
// pixel at 96 dots per inch.
#pragma once

namespace tolmark {

inline constexpr int kTwipsPerPixel = 15;

// To the nearest pixel, negative lengths as positive ones (-8 twips is -1 pixel, not 0). With
// an odd number of twips to the pixel no length lies halfway between two pixels.
constexpr int twipsToPixels(int twips) {
    return (twips >= 0 ? twips + kTwipsPerPixel / 2 : twips - kTwipsPerPixel / 2) / kTwipsPerPixel;
}

}  // namespace tolmark
