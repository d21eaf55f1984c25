// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "touch_layout.h"

namespace tolmark {
namespace {

// Portrait, for a hand: the entry line at the top across the width, the status panels under
// it, the three coin boxes over their keys, a strip of the tape's last lines, and the keypad
// at the bottom within a thumb's reach. Twelve columns: the keypad takes three a key, a coin
// four. The keys' rows grow first (up to 80 px), then the tape takes what is left.
// clang-format off
constexpr GridTrack kPortraitRows[] = {
    {40, 0, 0},   // 1 entry line
    {26, 0, 0},   // 2 status panels
    {30, 0, 0},   // 3 coin boxes
    {40, 48, 0},  // 4 coin keys
    {52, 0, 1},   // 5 tape: its last three lines at least
    {40, 80, 0}, {40, 80, 0}, {40, 80, 0},  // 6 to 11 keypad
    {40, 80, 0}, {40, 80, 0}, {40, 80, 0},
};
constexpr GridTrack kTwelveColumns[] = {
    {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1},
    {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1},
};
// Landscape: the entry line, panels, coins and tape at the left, the keypad at the right in
// four rows of six. Each keypad row spans two rows of the left side.
constexpr GridTrack kLandscapeRows[] = {
    {40, 0, 0},  // 1 entry line
    {22, 0, 0},  // 2 status panels
    {28, 0, 0},  // 3 coin boxes
    {40, 0, 1},  // 4 coin keys
    {20, 0, 1}, {20, 0, 1}, {20, 0, 1}, {20, 0, 1},  // 5 to 8 tape
};

constexpr GridCell kNone{0, 0, 0, 0};

// A keypad key: its row and column in the keypad, placed at the keypad's corner with its
// spans in the grid.
constexpr GridCell portraitKey(int row, int column) {
    return {5 + row, 1 + (column - 1) * 3, 1, 3};
}
constexpr GridCell landscapeKey(int row, int column) {
    return {1 + (row - 1) * 2, 6 + column, 2, 1};
}

constexpr TouchCell kCells[] = {
    // name, portrait, landscape
    {"TextResults", {1, 1, 1, 12}, {1, 1, 1, 6}},
    {"StatusBar1", {2, 1, 1, 12}, {2, 1, 1, 6}},
    {"TextGalleons", {3, 1, 1, 4}, {3, 1, 1, 2}},
    {"TextSickles", {3, 5, 1, 4}, {3, 3, 1, 2}},
    {"TextKnuts", {3, 9, 1, 4}, {3, 5, 1, 2}},
    {"CommandGalleons", {4, 1, 1, 4}, {4, 1, 1, 2}},
    {"CommandSickles", {4, 5, 1, 4}, {4, 3, 1, 2}},
    {"CommandKnuts", {4, 9, 1, 4}, {4, 5, 1, 2}},
    {"TextOperands", {5, 1, 1, 8}, {5, 1, 4, 5}},
    {"cmdTapeWhole", {5, 9, 1, 2}, {5, 6, 2, 1}},
    {"cmdTapeMenu", {5, 11, 1, 2}, {7, 6, 2, 1}},
    // Portrait: MC MR MS M+ / ( ) CE C / 7 8 9 / / 4 5 6 * / 1 2 3 - / ± 0 = +
    // Landscape: 7 8 9 / ( MC / 4 5 6 * ) MR / 1 2 3 - CE MS / ± 0 = + C M+
    {"cmdMemoryClear", portraitKey(1, 1), landscapeKey(1, 6)},
    {"cmdMemoryRecal", portraitKey(1, 2), landscapeKey(2, 6)},
    {"cmdMemoryStore", portraitKey(1, 3), landscapeKey(3, 6)},
    {"cmdMemoryAdd", portraitKey(1, 4), landscapeKey(4, 6)},
    {"cmdParenOpen", portraitKey(2, 1), landscapeKey(1, 5)},
    {"cmdParenClose", portraitKey(2, 2), landscapeKey(2, 5)},
    {"CommandClearE", portraitKey(2, 3), landscapeKey(3, 5)},
    {"CommandClear", portraitKey(2, 4), landscapeKey(4, 5)},
    {"cmdNumericKey_6", portraitKey(3, 1), landscapeKey(1, 1)},
    {"cmdNumericKey_7", portraitKey(3, 2), landscapeKey(1, 2)},
    {"cmdNumericKey_8", portraitKey(3, 3), landscapeKey(1, 3)},
    {"cmdKeyOP_4", portraitKey(3, 4), landscapeKey(1, 4)},
    {"cmdNumericKey_3", portraitKey(4, 1), landscapeKey(2, 1)},
    {"cmdNumericKey_4", portraitKey(4, 2), landscapeKey(2, 2)},
    {"cmdNumericKey_5", portraitKey(4, 3), landscapeKey(2, 3)},
    {"cmdKeyOP_3", portraitKey(4, 4), landscapeKey(2, 4)},
    {"cmdNumericKey_0", portraitKey(5, 1), landscapeKey(3, 1)},
    {"cmdNumericKey_1", portraitKey(5, 2), landscapeKey(3, 2)},
    {"cmdNumericKey_2", portraitKey(5, 3), landscapeKey(3, 3)},
    {"cmdKeyOP_1", portraitKey(5, 4), landscapeKey(3, 4)},
    {"cmdNumericKeySign_0", portraitKey(6, 1), landscapeKey(4, 1)},
    {"cmdNumericKey_9", portraitKey(6, 2), landscapeKey(4, 2)},
    {"cmdKeyOP_0", portraitKey(6, 3), landscapeKey(4, 3)},
    {"cmdKeyOP_2", portraitKey(6, 4), landscapeKey(4, 4)},
    // The banner is the About box's to show on a phone; the sign box is never shown.
    {"Label1", kNone, kNone},
    {"TextSign", kNone, kNone},
};

constexpr TouchKey kKeys[] = {
    // name, caption, accessible name, the keyboard's key, after, action
    {"cmdParenOpen", "(", "Open parenthesis", "P", "cmdKeyOP_0", TouchAction::OpenParenthesis},
    {"cmdParenClose", ")", "Close parenthesis", "Ctrl+P", "cmdParenOpen",
     TouchAction::CloseParenthesis},
    {"cmdMemoryClear", "MC", "Memory clear", "Ctrl+Alt+M", "cmdMemoryStore",
     TouchAction::MemoryClear},
    {"cmdTapeWhole", "\u25b2", "Whole tape", nullptr, "TextOperands", TouchAction::ShowWholeTape},
    {"cmdTapeMenu", "\u2026", "Tape menu", "Shift+F10", "cmdTapeWhole", TouchAction::TapeMenu},
};
// clang-format on

constexpr LayoutMenuItem kLayoutItems[] = {
    {"mnuOptions", "mnuOptionsTouch", "Touch layout", true},
    {"mnuOptions", "mnuOptionsDesktop", "Desktop layout", false},
};

}  // namespace

TouchGrid touchGrid(Orientation orientation) {
    if (orientation == Orientation::Landscape) return {kLandscapeRows, kTwelveColumns, 8};
    return {kPortraitRows, kTwelveColumns, 8};
}

std::span<const TouchCell> touchCells() {
    return kCells;
}

std::span<const TouchKey> touchKeys() {
    return kKeys;
}

std::span<const LayoutMenuItem> layoutMenuItems() {
    return kLayoutItems;
}

}  // namespace tolmark
