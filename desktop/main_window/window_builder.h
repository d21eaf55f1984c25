// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The main window's builder: it makes the controls of the layout table and hands them back
// by id and typed, so that the window and its binding table name fields the compiler checks
// rather than strings.
#pragma once

#include <array>

#include "calculator.h"
#include "control_id.h"

class QButtonGroup;
class QLabel;
class QMainWindow;
class QPushButton;
class QWidget;

namespace tolmark {

class EntryLine;
class FittedLineEdit;
class FontResolver;
class StatusBar;
class TapeBox;

// Every control of the main window, by what it is; the comments give the layout table's
// names. A control array is one QButtonGroup whose ids are the elements' indexes.
struct MainWindowControls {
    QWidget* client = nullptr;                   // the central widget, below the menu bar
    EntryLine* entryLine = nullptr;              // TextResults
    std::array<FittedLineEdit*, 3> coinBoxes{};  // TextGalleons, TextSickles, TextKnuts
    std::array<QPushButton*, 3> coinButtons{};   // CommandGalleons, CommandSickles, CommandKnuts
    FittedLineEdit* signBox = nullptr;           // TextSign, hidden
    QButtonGroup* numericKeys = nullptr;         // cmdNumericKey: see numericKeyDigit
    QButtonGroup* signKeys = nullptr;            // cmdNumericKeySign
    QButtonGroup* operatorKeys = nullptr;        // cmdKeyOP: ids are Operator values
    QPushButton* clear = nullptr;                // CommandClear
    QPushButton* clearEntry = nullptr;           // CommandClearE
    QPushButton* memoryAdd = nullptr;            // cmdMemoryAdd
    QPushButton* memoryStore = nullptr;          // cmdMemoryStore
    QPushButton* memoryRecall = nullptr;         // cmdMemoryRecal
    TapeBox* tape = nullptr;                     // TextOperands
    StatusBar* statusBar = nullptr;              // StatusBar1
    QLabel* banner = nullptr;                    // Label1

    QPushButton* coinButton(CoinBox box) const { return coinButtons[static_cast<int>(box)]; }
    FittedLineEdit* coinBox(CoinBox box) const { return coinBoxes[static_cast<int>(box)]; }
    QPushButton* operatorKey(Operator op) const;

    // Every control by its id.
    std::array<QWidget*, kControlCount> widgets{};
    QWidget* control(ControlId id) const { return widgets[controlIndex(id)]; }
};

// Makes the window's central widget and every control of the layout table on it, at its
// place and font, with the tab order of the table's tab indexes. The entry line works on
// `calculator`.
MainWindowControls buildMainWindowControls(QMainWindow& window, Calculator& calculator,
                                           FontResolver& fonts);

}  // namespace tolmark
