// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The main window's controls as data: one row per control with its name, kind, place and size
// in twips, text, font, tab index and the few settings that differ between controls. The
// window is built from this table alone.
#pragma once

#include <QFont>
#include <QHash>
#include <QRect>
#include <QSet>
#include <QString>
#include <span>
#include <string_view>

#include "twips.h"

namespace tolmark {

// The size of the window's central widget, below the menu bar.
inline constexpr int kClientWidthTwips = 4710;
inline constexpr int kClientHeightTwips = 3645;

enum class ControlKind { TextBox, Button, Label, StatusBar };
enum class TextAlign { Left, Centre, Right };

// Control settings beyond place, text and font.
enum ControlFlag : unsigned {
    kNoFlags = 0,
    kReadOnly = 1u << 0,
    kMultiLine = 1u << 1,  // with a vertical scroll bar
    kHidden = 1u << 2,
    kRedText = 1u << 3,
};

// A font as the window names it. An empty family means the window's own font. Where the
// named family is missing, a close equivalent of the given kind is used (see resolveFont).
struct ControlFont {
    enum class Kind { Default, Sans, Monospace, SmallSans };
    const char* family = nullptr;
    double pointSize = 0;
    bool bold = false;
    Kind kind = Kind::Default;
};

struct ControlRow {
    const char* name;   // objectName; an element of a control array is "<array>_<index>"
    const char* array;  // the control array it belongs to, or nullptr
    int index;          // its element index in that array, -1 outside arrays
    ControlKind kind;
    int left, top, width, height;  // twips, from the central widget's top-left corner
    const char* caption;           // text at start (UTF-8); "&" marks a button's mnemonic
    ControlFont font;
    int tabIndex;
    unsigned flags;
    TextAlign align;
    const char* toolTip;         // or nullptr
    const char* accessibleName;  // or nullptr: a button is then named by its text
};

// Every control of the main window, in the order the window lists them.
std::span<const ControlRow> controlTable();

// Place and size of a control in logical pixels.
QRect pixelRect(const ControlRow& item);

// The font for a row: `base` when the row names none, else the named family where it exists
// and a close equivalent otherwise, at the row's size and weight.
QFont resolveFont(const ControlFont& item, const QFont& base);

// resolveFont for many rows, looking each named family up once in one list of the installed
// families. Asking the font database family by family would have fontconfig substitute every
// name as an alias first, several times the cost of the list.
class FontResolver {
  public:
    QFont resolve(const ControlFont& item, const QFont& base);

  private:
    QString family(const ControlFont& item);
    bool installed(const QString& family);

    QHash<QString, QString> families_;  // named family and kind -> the family used
    QSet<QString> installed_;           // the installed families, case-folded
    bool installedLoaded_ = false;
};

// A text without its mnemonic marker: "&Galleons" -> "Galleons", "&&" -> "&".
QString stripAccessKey(const QString& caption);

// The window's own font for controls that name none.
ControlFont windowFont();

}  // namespace tolmark
