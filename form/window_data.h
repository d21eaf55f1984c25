// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The windows as plain data, without any toolkit: the main window's controls (name, kind,
// place and size in twips, text, font, tab index, settings, tool tip, accessible name), its
// status panels and menus, the spoken names of the symbol buttons, and the fixed texts of the
// revision history and the About box. The Qt window is built from it, and the web page is
// written from it at build time.
#pragma once

#include <span>
#include <string_view>

#include "control_id.h"

namespace tolmark {

// The size of the window's client area, below the menu bar.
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
// named family is missing, a close equivalent of the given kind is used.
struct ControlFont {
    enum class Kind { Default, Sans, Monospace, SmallSans };
    const char* family = nullptr;
    double pointSize = 0;
    bool bold = false;
    Kind kind = Kind::Default;
};

struct ControlRow {
    ControlId id;
    const char* name;   // objectName; an element of a control array is "<array>_<index>"
    const char* array;  // the control array it belongs to, or nullptr
    int index;          // its element index in that array, -1 outside arrays
    ControlKind kind;
    int left, top, width, height;  // twips, from the client area's top-left corner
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

// The window's own font for controls that name none.
ControlFont windowFont();

// The status bar's four panels: dollar, operator ("OP"), memory ("MEM") and message.
struct PanelRow {
    int index;        // from 1
    const char* key;  // "" for none
    int widthTwips;   // at the design size
    int minimumWidthTwips;
    bool fillsRest;           // takes the rest of the bar
    const char* description;  // its meaning, the start of its spoken name
};
std::span<const PanelRow> panelTable();

// The buttons whose captions are symbols, named by what they do ("/" Divide), with the keys
// that press them as their descriptions.
struct SpokenButton {
    ControlId id;
    const char* spokenName;   // accessible name
    const char* description;  // accessible description: its key, or nullptr
};
std::span<const SpokenButton> spokenButtons();
// The spoken name of the button, or nullptr for a button named by its caption.
const SpokenButton* spokenButton(ControlId id);

// The menu bar, left to right, its menus and items known by id; the names are their object
// names.
enum class MenuId { Help, Options };
enum class MenuItemId { RevisionHistory, About, KeepOnTop, ExchangeRate };
struct MenuItemRow {
    MenuItemId id;
    const char* name;
    const char* text;
};
struct MenuRow {
    MenuId id;
    const char* name;
    const char* title;
    std::span<const MenuItemRow> items;
};
std::span<const MenuRow> menuTable();

// A place and size in twips, from the top-left corner of a window's client area.
struct TwipsRect {
    int left, top, width, height;
};

// The exchange-rate dialog's client area and its controls: the Set button ("Command1"), the
// rate box ("Text1") and the "$" before it ("Label1").
struct RateDialogLayout {
    int width, height;
    TwipsRect setButton, rateBox, prompt;
};
inline constexpr RateDialogLayout kRateDialogLayout{
    1890, 600, {1080, 120, 735, 255}, {360, 120, 615, 285}, {240, 120, 135, 255}};

// The About box's client area, and where it opens: its client area's corner this far from the
// screen's top-left corner.
inline constexpr int kAboutWidthTwips = 5730;
inline constexpr int kAboutHeightTwips = 3555;
inline constexpr int kAboutLeftTwips = 2340;
inline constexpr int kAboutTopTwips = 1935;

// 24 lines, each ended by CR LF.
inline constexpr std::string_view kRevisionHistory =
    "Version 1.01:\r\n"
    "*Fixed: bug where typing '1' on keyboard generated a '0' instead\r\n"
    "*Improved: reordered the tab order more logically\r\n"
    "*New: included keyboard numpad entry  as well\r\n"
    "*Improved: auto-sorted all coins on each entry instead of just the last entered coins\r\n"
    "*New: added a status bar\r\n"
    "*New: show value of current coin values in US dollars in status bar\r\n"
    "*New: added memory operations indicator in status bar\r\n"
    "Version 1.02:\r\n"
    "*New: added about box\r\n"
    "*Improved: add 'k' as accelarator key for  knuts in addtion to 'n'\r\n"
    "*New: double-click US dollar conversion to change exchange rate\r\n"
    "*New: double-click memory indicator to clear memory\r\n"
    "*New: added option to make calculator stay on top of other windows (most)\r\n"
    "*Improved: only knut field enabled on multiply and divide operations since second number is "
    "absolute number, not coin values\r\n"
    "Version 1.03:\r\n"
    "*Improve: added keyboard shortcut for Clear button (shift+backspace) and ClearEntry button "
    "(backspace)\r\n"
    "*Fixed: memory recall (MR) which ceased working when auto-sort frequency was changed\r\n"
    "*Improved: added third behavior for clear entry (CE) key. Now recalls the last operand when "
    "pressed after equal key rather than last typed value\r\n"
    "*Improved: auto-adds value to knut units during multiplication or division operations\r\n"
    "*New: added XPstyle controls display\r\n"
    "Version 1.04:\r\n"
    "*New: Added parenthetical support -keyboard only '(' or 'p' to open, ')' or ctl+'p' to close "
    "- 32765 nesting depths supported\r\n"
    "*Fixed: handling of negative values\r\n";

// The About box's sentence and warning.
inline constexpr const char* kAboutDescription =
    "This calculator was made to tally the Galleons, Sickles and Knuts of a fictional world's "
    "coin currency.";
inline constexpr const char* kAboutDisclaimer =
    "Warning: this is beta software, not meant for serious use. You use it at your own risk.";
inline constexpr const char* kSystemInformationUnavailable =
    "System Information Is Unavailable At This Time";

}  // namespace tolmark
