// Twips, the unit the secondary windows' layouts are written in: 15 twips are one pixel at
// 96 dpi.
#pragma once

#include <QFont>
#include <QRect>

namespace tolmark::dialogs {

constexpr int kTwipsPerPixel = 15;

constexpr int twipsToPixels(int twips) {
    return (twips >= 0 ? twips + kTwipsPerPixel / 2 : twips - kTwipsPerPixel / 2) / kTwipsPerPixel;
}

constexpr QRect twipsRect(int left, int top, int width, int height) {
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                 twipsToPixels(height));
}

// The main window's own font, which the dialogs' captions are laid out for too.
QFont windowFont(const QFont& base);

// The title every message box without a title of its own carries.
inline constexpr const char* kApplicationTitle = "TolmarkCalculator";

}  // namespace tolmark::dialogs
