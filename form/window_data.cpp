// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "window_data.h"

#include <iterator>

#include "tolmark_identity.h"

namespace tolmark {
namespace {

using K = ControlKind;
using A = TextAlign;
using F = ControlFont::Kind;

// Takes every value from ControlFont's own defaults; the rows that need no special font use it.
constexpr ControlFont kDefaultFont{};
// Used by the sign box alone, a control whose row carries kHidden.
constexpr ControlFont kSignFont{"MS Sans Serif", 13.5, true, F::Sans};
constexpr ControlFont kEntryFont{"MS Sans Serif", 9.75, true, F::Sans};
// The one font here of the Monospace kind, where each character takes the same width; only the
// tape uses it.
constexpr ControlFont kTapeFont{"Terminal", 6, true, F::Monospace};
// For "M+" and "MR", whose buttons are 375 twips wide, which is 25 pixels at 15 twips to the
// pixel.
constexpr ControlFont kSmall6{"Small Fonts", 6, false, F::SmallSans};
// "MS" has a smaller size than the other two memory keys, on a button of the same width.
constexpr ControlFont kSmall525{"Small Fonts", 5.25, false, F::SmallSans};

// Short enough to show whole at the window's font.
constexpr const char* kBanner = "Tolmark Currency Calculator by " TOLMARK_CONTACT_ADDRESS;

// clang-format off
constexpr ControlRow kControls[] = {
    // id, name, array, index, kind, left, top, width, height, caption, font, tab index, flags,
    // alignment, tool tip, accessible name
    {ControlId::TextSign, "TextSign", nullptr, -1, K::TextBox, 120, 360, 255, 360, "-", kSignFont,
     26, kHidden | kRedText, A::Left, nullptr, nullptr},
    {ControlId::StatusBar1, "StatusBar1", nullptr, -1, K::StatusBar, 0, 3390, 4710, 255, "",
     kDefaultFont, 31, kNoFlags, A::Left, nullptr, "Status bar"},
    {ControlId::TextGalleons, "TextGalleons", nullptr, -1, K::TextBox, 3600, 840, 975, 375, "0",
     kDefaultFont, 29, kReadOnly, A::Centre, nullptr, "Galleons amount"},
    {ControlId::TextSickles, "TextSickles", nullptr, -1, K::TextBox, 3600, 1320, 975, 375, "0",
     kDefaultFont, 28, kReadOnly, A::Centre, nullptr, "Sickles amount"},
    {ControlId::TextKnuts, "TextKnuts", nullptr, -1, K::TextBox, 3600, 1800, 975, 375, "0",
     kDefaultFont, 27, kReadOnly, A::Centre, nullptr, "Knuts amount"},
    {ControlId::CommandGalleons, "CommandGalleons", nullptr, -1, K::Button, 2640, 840, 855, 375,
     "&Galleons", kDefaultFont, 1, kNoFlags, A::Centre, nullptr, nullptr},
    {ControlId::CommandSickles, "CommandSickles", nullptr, -1, K::Button, 2640, 1320, 855, 375,
     "&Sickles", kDefaultFont, 2, kNoFlags, A::Centre, nullptr, nullptr},
    {ControlId::CommandKnuts, "CommandKnuts", nullptr, -1, K::Button, 2640, 1800, 855, 375,
     "K&nuts", kDefaultFont, 3, kNoFlags, A::Centre, nullptr, nullptr},
    {ControlId::cmdNumericKey_0, "cmdNumericKey_0", "cmdNumericKey", 0, K::Button, 120, 840, 375,
     375, "1", kDefaultFont, 4, kNoFlags, A::Centre, nullptr, nullptr},
    {ControlId::cmdNumericKey_1, "cmdNumericKey_1", "cmdNumericKey", 1, K::Button, 600, 840, 375,
     375, "2", kDefaultFont, 5, kNoFlags, A::Centre, nullptr, nullptr},
    {ControlId::cmdNumericKey_2, "cmdNumericKey_2", "cmdNumericKey", 2, K::Button, 1080, 840, 375,
     375, "3", kDefaultFont, 6, kNoFlags, A::Centre, nullptr, nullptr},
    {ControlId::cmdNumericKey_3, "cmdNumericKey_3", "cmdNumericKey", 3, K::Button, 120, 1320, 375,
     375, "4", kDefaultFont, 7, kNoFlags, A::Centre, nullptr, nullptr},
    {ControlId::cmdNumericKey_4, "cmdNumericKey_4", "cmdNumericKey", 4, K::Button, 600, 1320, 375,
     375, "5", kDefaultFont, 8, kNoFlags, A::Centre, nullptr, nullptr},
    {ControlId::cmdNumericKey_5, "cmdNumericKey_5", "cmdNumericKey", 5, K::Button, 1080, 1320, 375,
     375, "6", kDefaultFont, 9, kNoFlags, A::Centre, nullptr, nullptr},
    {ControlId::cmdNumericKey_6, "cmdNumericKey_6", "cmdNumericKey", 6, K::Button, 120, 1800, 375,
     375, "7", kDefaultFont, 10, kNoFlags, A::Centre, nullptr, nullptr},
    {ControlId::cmdNumericKey_7, "cmdNumericKey_7", "cmdNumericKey", 7, K::Button, 600, 1800, 375,
     375, "8", kDefaultFont, 11, kNoFlags, A::Centre, nullptr, nullptr},
    {ControlId::cmdNumericKey_8, "cmdNumericKey_8", "cmdNumericKey", 8, K::Button, 1080, 1800, 375,
     375, "9", kDefaultFont, 12, kNoFlags, A::Centre, nullptr, nullptr},
    {ControlId::cmdNumericKey_9, "cmdNumericKey_9", "cmdNumericKey", 9, K::Button, 120, 2280, 375,
     375, "0", kDefaultFont, 13, kNoFlags, A::Centre, nullptr, nullptr},
    {ControlId::cmdNumericKeySign_0, "cmdNumericKeySign_0", "cmdNumericKeySign", 0, K::Button, 600,
     2280, 375, 375, "\u00b1", kDefaultFont, 14, kNoFlags, A::Centre, nullptr, nullptr},
    {ControlId::TextResults, "TextResults", nullptr, -1, K::TextBox, 120, 360, 4455, 375,
     "0 Galleons, 0 Sickles, 0 Knuts", kEntryFont, 0, kReadOnly, A::Right, nullptr, "Entry line"},
    {ControlId::cmdKeyOP_4, "cmdKeyOP_4", "cmdKeyOP", 4, K::Button, 1680, 840, 375, 375, "/",
     kDefaultFont, 15, kNoFlags, A::Centre, nullptr, nullptr},
    {ControlId::cmdKeyOP_3, "cmdKeyOP_3", "cmdKeyOP", 3, K::Button, 1680, 1320, 375, 375, "*",
     kDefaultFont, 16, kNoFlags, A::Centre, nullptr, nullptr},
    {ControlId::cmdKeyOP_2, "cmdKeyOP_2", "cmdKeyOP", 2, K::Button, 1680, 1800, 375, 375, "+",
     kDefaultFont, 17, kNoFlags, A::Centre, nullptr, nullptr},
    {ControlId::cmdKeyOP_1, "cmdKeyOP_1", "cmdKeyOP", 1, K::Button, 1680, 2280, 375, 375, "-",
     kDefaultFont, 18, kNoFlags, A::Centre, nullptr, nullptr},
    {ControlId::cmdKeyOP_0, "cmdKeyOP_0", "cmdKeyOP", 0, K::Button, 1080, 2280, 375, 375, "=",
     kDefaultFont, 19, kNoFlags, A::Centre, nullptr, nullptr},
    {ControlId::CommandClear, "CommandClear", nullptr, -1, K::Button, 120, 2880, 855, 375, "C",
     kDefaultFont, 23, kNoFlags, A::Centre, nullptr, nullptr},
    {ControlId::CommandClearE, "CommandClearE", nullptr, -1, K::Button, 1200, 2880, 855, 375, "CE",
     kDefaultFont, 24, kNoFlags, A::Centre, nullptr, nullptr},
    {ControlId::TextOperands, "TextOperands", nullptr, -1, K::TextBox, 2160, 2280, 2415, 975, "",
     kTapeFont, 25, kReadOnly | kMultiLine, A::Left, nullptr, "Tape"},
    {ControlId::cmdMemoryRecal, "cmdMemoryRecal", nullptr, -1, K::Button, 2160, 1320, 375, 375,
     "MR", kSmall6, 21, kNoFlags, A::Centre, "shift+M", nullptr},
    {ControlId::cmdMemoryStore, "cmdMemoryStore", nullptr, -1, K::Button, 2160, 1800, 375, 375,
     "MS", kSmall525, 22, kNoFlags, A::Centre, "ctrl+M", nullptr},
    {ControlId::cmdMemoryAdd, "cmdMemoryAdd", nullptr, -1, K::Button, 2160, 840, 375, 375, "M+",
     kSmall6, 20, kNoFlags, A::Centre, "alt+M", nullptr},
    {ControlId::Label1, "Label1", nullptr, -1, K::Label, 120, 0, 4455, 255, kBanner, kDefaultFont,
     30, kNoFlags, A::Centre, nullptr, nullptr},
};
// clang-format on

constexpr PanelRow kPanels[] = {
    {1, "", 1440, 1440, false, "Dollar value"},
    {2, "OP", 201, 201, false, "Operator"},
    {3, "MEM", 501, 501, false, "Memory"},
    {4, "", 2505, 1440, true, "Message"},
};

// clang-format off
constexpr SpokenButton kSpokenButtons[] = {
    {ControlId::cmdKeyOP_4, "Divide", "Slash"},
    {ControlId::cmdKeyOP_3, "Multiply", "Asterisk"},
    {ControlId::cmdKeyOP_1, "Subtract", "Minus"},
    {ControlId::cmdKeyOP_2, "Add", "Plus"},
    {ControlId::cmdKeyOP_0, "Equals", "Equals"},
    {ControlId::cmdNumericKeySign_0, "Change sign", nullptr},
    {ControlId::CommandClear, "Clear", "Shift+Backspace"},
    {ControlId::CommandClearE, "Clear entry", "Backspace"},
    {ControlId::cmdMemoryAdd, "Memory add", "Alt+M"},
    {ControlId::cmdMemoryRecal, "Memory recall", "Shift+M"},
    {ControlId::cmdMemoryStore, "Memory store", "Ctrl+M"},
};
// clang-format on

using MI = MenuItemId;
// Each row ties an item's id to its object name and its text. The rows belong to no menu until
// kMenus refers to the array.
constexpr MenuItemRow kHelpItems[] = {
    {MI::RevisionHistory, "mnuHelpHistory", "Revision History"},
    {MI::About, "mnuHelpAbout", "About tolmark Calculator"},
};
// "Exchange Rate..." is the keyboard's way to the exchange rate, which the dollar panel's
// double-click opens.
constexpr MenuItemRow kOptionsItems[] = {
    {MI::KeepOnTop, "mnuOptionsOnTop", "Keep window on top"},
    {MI::ExchangeRate, "mnuOptionsRate", "Exchange Rate..."},
};
// The object name "mnuOptions" is also written in the touch layout's kLayoutItems, which name the
// menu they belong to by it, so a change here must be made there too.
constexpr MenuRow kMenus[] = {
    {MenuId::Help, "mnuHelp", "Help", kHelpItems},
    {MenuId::Options, "mnuOptions", "Options", kOptionsItems},
};

// Row i is the control of id i, named by its id.
constexpr bool rowsFollowIds() {
    // The sizes are compared first, so that the loop cannot read past the end of a table with too
    // few rows. A row missing or left over makes the check fail here.
    if (std::size(kControls) != kControlCount) return false;
    for (std::size_t i = 0; i < kControlCount; ++i) {
        const ControlRow& row = kControls[i];
        // Both the id and the spelled name must fit the position. Row 8, for example, has to hold
        // ControlId::cmdNumericKey_0 and the name "cmdNumericKey_0"; two rows exchanged, or a name
        // mistyped, give false.
        if (controlIndex(row.id) != i || controlName(row.id) != row.name) return false;
    }
    return true;
}
// Lets other code find a control's row as controlTable()[controlIndex(id)] without a search, as
// dispatch.cpp does; a table out of order stops the build. The array and index columns are not
// checked, although a click takes its digit or operator from the index, so edit those with care.
static_assert(rowsFollowIds(), "the control table's rows follow the control ids");

}  // namespace

// A view of static data, valid for the whole run. The order is that of the ids and not that of the
// Tab key: TextResults is at position 19 but has tab index 0.
std::span<const ControlRow> controlTable() {
    return kControls;
}

// Returned by value and kept apart from kDefaultFont, which the rows of the control table refer
// to; a change to one does not alter the other.
ControlFont windowFont() {
    return ControlFont{"MS Sans Serif", 8.25, false, ControlFont::Kind::Sans};
}

// The rows number themselves from 1 while the span counts from 0, so the panel "Dollar value" has
// number 1 and is element 0. Subtract one when going from a row's number to its place in the span.
std::span<const PanelRow> panelTable() {
    return kPanels;
}

// Holds only the buttons whose caption is a symbol or an abbreviation, in an order of its own, so
// it must not be indexed with controlIndex(): "Divide" is element 0 here, while its control has
// index 20. The last field can be nullptr, as it is for "Change sign", and has to be tested before
// it is read as text.
std::span<const SpokenButton> spokenButtons() {
    return kSpokenButtons;
}

// Searches from the start, which is enough for a table this short, and would return the first of
// two rows with the same id. cmdKeyOP_3 gives the row "Multiply" with "Asterisk".
const SpokenButton* spokenButton(ControlId id) {
    for (const SpokenButton& button : kSpokenButtons)
        if (button.id == id) return &button;
    // The digits and the coin buttons have no row and end here, as do the boxes and labels, so
    // callers must test the pointer before using it. A pointer that is not null refers to static
    // data and is not to be freed.
    return nullptr;
}

// Help comes before Options, and each row leads on to its own items. The items that choose between
// the touch and desktop layouts are not among them; layoutMenuItems() supplies those separately.
std::span<const MenuRow> menuTable() {
    return kMenus;
}

}  // namespace tolmark
