// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// What the main window's builder made: each control of the layout table by its name, each
// control array's elements by their index, and the menu items by their names. The window takes
// its typed pointers from here and the binding table connects what it finds here.
#pragma once

#include <QtGlobal>
#include <functional>
#include <map>
#include <span>
#include <string_view>
#include <vector>

class QAction;
class QWidget;

namespace tolmark {

struct ControlRow;

class LayoutControls {
  public:
    // A control made for a row of the layout table; an element of a control array is also
    // entered in its array at its index.
    void addControl(const ControlRow& row, QWidget* widget);
    void addMenuItem(std::string_view name, QAction* item);

    // The control of this name when it is a T, or nullptr.
    template <class T>
    T* find(std::string_view name) const {
        const auto found = controls_.find(name);
        return found == controls_.end() ? nullptr : dynamic_cast<T*>(found->second.widget);
    }
    // As find, for a control the window cannot do without: a missing one is fatal.
    template <class T>
    T& required(std::string_view name) const {
        T* control = find<T>(name);
        if (!control) missing(name);
        return *control;
    }
    // The elements of a control array by their index (nullptr at an index the table leaves
    // out); empty when no array has this name.
    std::span<QWidget* const> array(std::string_view name) const;
    QAction* menuItem(std::string_view name) const;

    // Every control with its row, in the table's order.
    struct Entry {
        const ControlRow* row;
        QWidget* widget;
    };
    std::span<const Entry> inTableOrder() const { return entries_; }

  private:
    [[noreturn]] static void missing(std::string_view name);

    // The keys are the table's and the menus' own static strings.
    std::map<std::string_view, Entry, std::less<>> controls_;
    std::map<std::string_view, std::vector<QWidget*>, std::less<>> arrays_;
    std::map<std::string_view, QAction*, std::less<>> menuItems_;
    std::vector<Entry> entries_;
};

}  // namespace tolmark
