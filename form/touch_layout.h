// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The page's touch layout as plain data, beside the window's layout table: a grid of rows and
// columns for each orientation of the screen, the cell (row, column and spans) of every
// control of the window in each, and the keys that only a phone needs because it has no
// keyboard: the parentheses and memory clear, which press the same operation as their keys,
// and the tape's two buttons. The page's build writes it out as grid rules.
#pragma once

#include <span>

namespace tolmark {

enum class Orientation { Portrait, Landscape };

// One row or column of the grid, in CSS pixels: at least `minimum`; it then grows up to
// `maximum` (when larger) before the weighted tracks share what is left by their weights.
struct GridTrack {
    int minimum;
    int maximum;  // 0: no growth of its own
    int weight;   // 0: takes no share of the rest
};

struct TouchGrid {
    std::span<const GridTrack> rows;
    std::span<const GridTrack> columns;
    int gap;  // between rows and between columns, CSS pixels
};
TouchGrid touchGrid(Orientation orientation);

// Where a control sits: row and column from 1, with its spans. Row 0: not shown.
struct GridCell {
    int row, column, rowSpan, columnSpan;
};

struct TouchCell {
    const char* name;  // a control of the window's table or a touch key
    GridCell portrait;
    GridCell landscape;
};
std::span<const TouchCell> touchCells();

// What a key of the touch layout does.
enum class TouchAction {
    OpenParenthesis,   // as the key P
    CloseParenthesis,  // as Ctrl+P
    MemoryClear,       // as Ctrl+Alt+M
    ShowWholeTape,     // opens the tape to the full height and closes it again
    TapeMenu,          // the tape's menu, as a long press on the tape
};

struct TouchKey {
    const char* name;  // objectName
    const char* caption;
    const char* accessibleName;
    const char* description;  // the key of the keyboard that does the same, or nullptr
    const char* after;        // the control it follows in the tab order
    TouchAction action;
};
std::span<const TouchKey> touchKeys();

// The page's choice of layout, items of a menu of the window's menu bar; the page shows the
// one that switches to the other layout and remembers the choice.
struct LayoutMenuItem {
    const char* menu;  // the menu's objectName
    const char* name;
    const char* text;
    bool touch;  // true: it chooses the touch layout
};
std::span<const LayoutMenuItem> layoutMenuItems();

}  // namespace tolmark
