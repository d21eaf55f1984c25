// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The page's touch layout table against the window's: every control has its one cell in each
// orientation, inside the grid, and no two shown controls share a place.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "touch_layout.h"
#include "window_data.h"

namespace tolmark {
namespace {

// A touch cell carries both places at once, so the checks below run the same code for either
// orientation.
GridCell cellIn(const TouchCell& cell, Orientation orientation) {
    return orientation == Orientation::Portrait ? cell.portrait : cell.landscape;
}

// The comparison runs both ways: every control and touch key must be placed, and every placed name
// must exist. The multiset keeps duplicates, so a control listed twice gives a count of 2 and
// fails.
TEST(TouchLayout, EveryControlAndTouchKeyHasOneCell) {
    std::multiset<std::string> placed;
    for (const TouchCell& cell : touchCells()) placed.insert(cell.name);
    std::set<std::string> wanted;
    for (const ControlRow& row : controlTable()) wanted.insert(row.name);
    for (const TouchKey& key : touchKeys()) wanted.insert(key.name);
    for (const std::string& name : wanted) EXPECT_EQ(placed.count(name), 1u) << name;
    for (const std::string& name : placed)
        EXPECT_TRUE(wanted.count(name)) << name << " is no control";
}

TEST(TouchLayout, ShownCellsLieInsideTheGridWithoutOverlapping) {
    for (const Orientation orientation : {Orientation::Portrait, Orientation::Landscape}) {
        const TouchGrid grid = touchGrid(orientation);
        const int rows = static_cast<int>(grid.rows.size());
        const int columns = static_cast<int>(grid.columns.size());
        // One entry per grid cell, row after row, holding the name of the control that lies there;
        // empty means free.
        std::vector<std::string> owner(static_cast<std::size_t>(rows * columns));
        for (const TouchCell& cell : touchCells()) {
            const GridCell c = cellIn(cell, orientation);
            // Row 0 marks a control that is not shown in this orientation, so it takes no place.
            if (c.row == 0) continue;
            const std::string where =
                std::string(cell.name) +
                (orientation == Orientation::Portrait ? " upright" : " on its side");
            // These stop the test at the first cell outside the grid, because the loops below
            // would otherwise index past the end of owner.
            ASSERT_GE(c.row, 1) << where;
            ASSERT_GE(c.column, 1) << where;
            ASSERT_GE(c.rowSpan, 1) << where;
            ASSERT_GE(c.columnSpan, 1) << where;
            // The last row covered is row + rowSpan - 1: a cell at row 3 with a span of 2 ends at
            // row 4.
            ASSERT_LE(c.row + c.rowSpan - 1, rows) << where;
            ASSERT_LE(c.column + c.columnSpan - 1, columns) << where;
            for (int r = c.row; r < c.row + c.rowSpan; ++r) {
                for (int k = c.column; k < c.column + c.columnSpan; ++k) {
                    // Rows and columns count from 1, the vector from 0: with 5 columns, row 2,
                    // column 3 is entry 1 * 5 + 2 = 7.
                    std::string& taken = owner[static_cast<std::size_t>((r - 1) * columns + k - 1)];
                    EXPECT_TRUE(taken.empty()) << where << " lies over " << taken;
                    taken = cell.name;
                }
            }
        }
    }
}

// The name a touch key follows must be a control or another touch key, and not the key itself, or
// it would have no place in the order.
TEST(TouchLayout, TouchKeysFollowAControlInTheTabOrder) {
    std::set<std::string> names;
    for (const ControlRow& row : controlTable()) names.insert(row.name);
    for (const TouchKey& key : touchKeys()) names.insert(key.name);
    for (const TouchKey& key : touchKeys())
        EXPECT_TRUE(names.count(key.after) && std::string(key.after) != key.name) << key.name;
}

}  // namespace
}  // namespace tolmark
