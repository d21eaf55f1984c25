// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The main window's controls by id, in the order the window lists them. Each id's name is the
// control's object name: an element of a control array is "<array>_<index>". A front end
// keeps its widgets in an array indexed by id and names them only when it makes them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tolmark {

// clang-format off
#define TOLMARK_CONTROL_IDS(X) \
    X(TextSign) X(StatusBar1) X(TextGalleons) X(TextSickles) X(TextKnuts) \
    X(CommandGalleons) X(CommandSickles) X(CommandKnuts) \
    X(cmdNumericKey_0) X(cmdNumericKey_1) X(cmdNumericKey_2) X(cmdNumericKey_3) \
    X(cmdNumericKey_4) X(cmdNumericKey_5) X(cmdNumericKey_6) X(cmdNumericKey_7) \
    X(cmdNumericKey_8) X(cmdNumericKey_9) X(cmdNumericKeySign_0) X(TextResults) \
    X(cmdKeyOP_4) X(cmdKeyOP_3) X(cmdKeyOP_2) X(cmdKeyOP_1) X(cmdKeyOP_0) \
    X(CommandClear) X(CommandClearE) X(TextOperands) \
    X(cmdMemoryRecal) X(cmdMemoryStore) X(cmdMemoryAdd) X(Label1)
// clang-format on

enum class ControlId : std::uint8_t {
#define TOLMARK_CONTROL_ID_ENUMERATOR(name) name,
    TOLMARK_CONTROL_IDS(TOLMARK_CONTROL_ID_ENUMERATOR)
#undef TOLMARK_CONTROL_ID_ENUMERATOR
};

inline constexpr std::size_t kControlCount = 0
#define TOLMARK_CONTROL_ID_COUNT(name) +1
    TOLMARK_CONTROL_IDS(TOLMARK_CONTROL_ID_COUNT)
#undef TOLMARK_CONTROL_ID_COUNT
    ;

inline constexpr std::array<std::string_view, kControlCount> kControlNames = {
#define TOLMARK_CONTROL_ID_NAME(name) #name,
    TOLMARK_CONTROL_IDS(TOLMARK_CONTROL_ID_NAME)
#undef TOLMARK_CONTROL_ID_NAME
};

constexpr std::size_t controlIndex(ControlId id) {
    return static_cast<std::size_t>(id);
}

// The control's object name.
constexpr std::string_view controlName(ControlId id) {
    return kControlNames[controlIndex(id)];
}

// The id of a control by its object name, for what arrives named from outside (a test's
// query, the page's DOM id); nullopt for a name no control has.
constexpr std::optional<ControlId> controlByName(std::string_view name) {
    for (std::size_t i = 0; i < kControlCount; ++i)
        if (kControlNames[i] == name) return static_cast<ControlId>(i);
    return std::nullopt;
}

// The elements of the control arrays, by element index.
inline constexpr std::array<ControlId, 10> kNumericKeys = {
    ControlId::cmdNumericKey_0, ControlId::cmdNumericKey_1, ControlId::cmdNumericKey_2,
    ControlId::cmdNumericKey_3, ControlId::cmdNumericKey_4, ControlId::cmdNumericKey_5,
    ControlId::cmdNumericKey_6, ControlId::cmdNumericKey_7, ControlId::cmdNumericKey_8,
    ControlId::cmdNumericKey_9};
inline constexpr std::array<ControlId, 5> kOperatorKeys = {
    ControlId::cmdKeyOP_0, ControlId::cmdKeyOP_1, ControlId::cmdKeyOP_2, ControlId::cmdKeyOP_3,
    ControlId::cmdKeyOP_4};

}  // namespace tolmark
