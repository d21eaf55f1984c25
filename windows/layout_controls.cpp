// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "layout_controls.h"

#include <QtGlobal>

#include "layout_table.h"

namespace tolmark {

void LayoutControls::addControl(const ControlRow& row, QWidget* widget) {
    const Entry entry{&row, widget};
    // A repeated name replaces the earlier control here, while entries_ keeps both in the order
    // they were added.
    controls_.insert_or_assign(std::string_view(row.name), entry);
    entries_.push_back(entry);
    if (row.array && row.index >= 0) {
        std::vector<QWidget*>& elements = arrays_[std::string_view(row.array)];
        const auto index = static_cast<std::size_t>(row.index);
        // Elements may arrive in any order: index 3 first makes four slots with 0 to 2 null, and a
        // lower index later fills its slot without shrinking the array.
        if (elements.size() <= index) elements.resize(index + 1, nullptr);
        elements[index] = widget;
    }
}

void LayoutControls::addMenuItem(std::string_view name, QAction* item) {
    menuItems_.insert_or_assign(name, item);
}

std::span<QWidget* const> LayoutControls::array(std::string_view name) const {
    const auto found = arrays_.find(name);
    if (found == arrays_.end()) return {};
    // A view of the stored vector, not a copy: adding an element that grows this array can leave
    // it dangling.
    return found->second;
}

QAction* LayoutControls::menuItem(std::string_view name) const {
    const auto found = menuItems_.find(name);
    return found == menuItems_.end() ? nullptr : found->second;
}

void LayoutControls::missing(std::string_view name) {
    // qFatal ends the program, so required() does not go on to dereference a null pointer.
    qFatal("The window has no control %.*s of the expected class", static_cast<int>(name.size()),
           name.data());
}

}  // namespace tolmark
