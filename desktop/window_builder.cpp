// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "window_builder.h"

#include <QButtonGroup>
#include <QLabel>
#include <QMainWindow>
#include <QPalette>
#include <QPushButton>
#include <algorithm>

#include "device_frame.h"
#include "entry_line.h"
#include "layout_table.h"
#include "soft_assert.h"
#include "status_bar.h"
#include "text_fit.h"

namespace tolmark {
namespace {

// Where each named control of the table goes. A name here that the table does not have
// leaves its field empty, which the builder reports.
template <class T>
struct Slot {
    const char* name;
    // A function instead of a pointer to member, because a slot may be one element of an array,
    // such as coinBoxes[1]. It returns a reference to the pointer, so the caller can fill the
    // field and not just read it.
    T*& (*field)(MainWindowControls& controls);
};

using C = MainWindowControls;

// clang-format off
constexpr Slot<FittedLineEdit> kLineEdits[] = {
    {"TextGalleons", [](C& c) -> FittedLineEdit*& { return c.coinBoxes[0]; }},
    {"TextSickles", [](C& c) -> FittedLineEdit*& { return c.coinBoxes[1]; }},
    {"TextKnuts", [](C& c) -> FittedLineEdit*& { return c.coinBoxes[2]; }},
    {"TextSign", [](C& c) -> FittedLineEdit*& { return c.signBox; }},
};
constexpr Slot<QPushButton> kButtons[] = {
    {"CommandGalleons", [](C& c) -> QPushButton*& { return c.coinButtons[0]; }},
    {"CommandSickles", [](C& c) -> QPushButton*& { return c.coinButtons[1]; }},
    {"CommandKnuts", [](C& c) -> QPushButton*& { return c.coinButtons[2]; }},
    {"CommandClear", [](C& c) -> QPushButton*& { return c.clear; }},
    {"CommandClearE", [](C& c) -> QPushButton*& { return c.clearEntry; }},
    {"cmdMemoryAdd", [](C& c) -> QPushButton*& { return c.memoryAdd; }},
    {"cmdMemoryStore", [](C& c) -> QPushButton*& { return c.memoryStore; }},
    {"cmdMemoryRecal", [](C& c) -> QPushButton*& { return c.memoryRecall; }},
};
// These names are matched against a row's array, not its name: every button of one array finds the
// same slot and joins the same group.
constexpr Slot<QButtonGroup> kArrays[] = {
    {"cmdNumericKey", [](C& c) -> QButtonGroup*& { return c.numericKeys; }},
    {"cmdNumericKeySign", [](C& c) -> QButtonGroup*& { return c.signKeys; }},
    {"cmdKeyOP", [](C& c) -> QButtonGroup*& { return c.operatorKeys; }},
};
// clang-format on

template <class T, std::size_t N>
T** slotFor(MainWindowControls& controls, const Slot<T> (&table)[N], std::string_view name) {
    // The result is the address of the field inside controls, so a caller can tell an unknown name
    // (null) from a known field that is still empty (a pointer to null).
    for (const Slot<T>& slot : table)
        if (name == slot.name) return &slot.field(controls);
    return nullptr;
}

// Puts the control into its field; a control the window has no field for is not expected.
template <class T, std::size_t N>
void place(MainWindowControls& controls, const Slot<T> (&table)[N], std::string_view name,
           T* control) {
    T** field = slotFor(controls, table, name);
    // A null field means the slots lack this name; a filled one means an earlier row already
    // claimed it. Neither may be overwritten silently.
    TOLMARK_ASSERT(field && !*field, return );
    *field = control;
}

// Gives the horizontal flag only. Left shares the final return with any value outside the
// enumerators.
Qt::Alignment alignment(TextAlign align) {
    switch (align) {
        case TextAlign::Right:
            return Qt::AlignRight;
        case TextAlign::Centre:
            return Qt::AlignHCenter;
        case TextAlign::Left:
            break;
    }
    return Qt::AlignLeft;
}

// One row kind yields three widgets: a multi-line row becomes the tape, the row named TextResults
// the entry line, and any other must have a slot in kLineEdits.
QWidget* makeTextBox(MainWindowControls& controls, const ControlRow& row, const QString& caption,
                     Calculator& calculator) {
    if (row.flags & kMultiLine) {
        auto* box = new TapeBox(controls.client);
        box->setReadOnly(row.flags & kReadOnly);
        box->setUndoRedoEnabled(false);  // the tape only grows; no history needed
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Must follow setReadOnly, which sets the interaction flags itself. Without the editable
        // flag the user can select and copy the tape but not type in it, whatever the row's flags
        // say.
        box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        box->setPlainText(caption);
        TOLMARK_CHECK(!controls.tape);  // one tape
        controls.tape = box;
        return box;
    }
    FittedLineEdit* box = nullptr;
    // The string_view makes this a comparison of characters, not of addresses.
    if (row.name == std::string_view("TextResults")) {
        auto* entry = new EntryLine(calculator, controls.client);
        controls.entryLine = entry;
        box = entry;
    } else {
        box = new ReadOnlyBox<FittedLineEdit>(controls.client);
        place(controls, kLineEdits, row.name, box);
    }
    box->setText(caption);
    box->setReadOnly(row.flags & kReadOnly);
    box->setAlignment(alignment(row.align));
    // Keeps the start of the text in view if it is wider than the box.
    box->setCursorPosition(0);
    return box;
}

QWidget* makeButton(MainWindowControls& controls, const ControlRow& row, const QString& caption) {
    auto* button = new QPushButton(caption, controls.client);
    button->setAutoDefault(true);  // Enter clicks the focused button
    button->setFocusPolicy(Qt::StrongFocus);
    button->setAccessibleName(stripAccessKey(caption));
    // An array's buttons are reached through their group by element index, a single button through
    // its own field.
    if (row.array) {
        QButtonGroup** group = slotFor(controls, kArrays, row.array);
        TOLMARK_ASSERT(group, return button);
        // The first row of an array creates its group and later rows find it here. The client
        // widget owns it, and the element index becomes the button's id, which operatorKey relies
        // on.
        if (!*group) {
            *group = new QButtonGroup(controls.client);
            (*group)->setObjectName(QString::fromLatin1(row.array));
            (*group)->setExclusive(false);
        }
        (*group)->addButton(button, row.index);
    } else {
        place(controls, kButtons, row.name, button);
    }
    return button;
}

// Each control is created as a child of the client widget, so Qt deletes it; MainWindowControls
// holds plain pointers.
QWidget* makeControl(MainWindowControls& controls, const ControlRow& row, Calculator& calculator) {
    const QString caption = QString::fromUtf8(row.caption);
    switch (row.kind) {
        case ControlKind::TextBox:
            return makeTextBox(controls, row, caption, calculator);
        case ControlKind::Button:
            return makeButton(controls, row, caption);
        case ControlKind::Label: {
            auto* label = new QLabel(caption, controls.client);
            // Otherwise QLabel would guess the format and could read a caption as rich text.
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(row.align == TextAlign::Centre ? Qt::AlignCenter : Qt::AlignLeft);
            TOLMARK_CHECK(!controls.banner);  // one label
            controls.banner = label;
            return label;
        }
        case ControlKind::StatusBar:
            TOLMARK_CHECK(!controls.statusBar);  // one status bar
            controls.statusBar = new StatusBar(controls.client);
            return controls.statusBar;
    }
    // Each control kind needs a case above: the builder uses the returned widget without testing
    // it for null.
    return nullptr;
}

// The tab order follows the table's tab indexes, skipping hidden controls and those that take
// no focus.
void applyTabOrder(const MainWindowControls& controls) {
    // Sorts a copy, since inTableOrder must keep the table's order.
    std::vector<MainWindowControls::Entry> order = controls.inTableOrder;
    // Stable, so rows with equal tab indexes stay in table order.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return a.row->tabIndex < b.row->tabIndex;
    });
    QWidget* previous = nullptr;
    for (const MainWindowControls::Entry& entry : order) {
        QWidget* w = entry.widget;
        // Unlike isVisible, isHidden does not depend on the window being shown yet.
        if (w->isHidden() || w->focusPolicy() == Qt::NoFocus) continue;
        // Links neighbours pairwise: tab indexes 3, 1, 2 give the links 1 to 2 and 2 to 3. A
        // skipped control leaves previous alone, so the chain closes over the gap.
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

// Every field holds its control: a name of the slots that the table lacks leaves one empty.
bool complete(const MainWindowControls& c) {
    const bool boxes =
        std::all_of(c.coinBoxes.begin(), c.coinBoxes.end(), [](auto* p) { return p; });
    const bool buttons =
        std::all_of(c.coinButtons.begin(), c.coinButtons.end(), [](auto* p) { return p; });
    // Each group is tested before its buttons are counted. Ten and five are the numbers of Digit
    // and Operator values.
    return boxes && buttons && c.entryLine && c.signBox && c.numericKeys &&
           c.numericKeys->buttons().size() == 10 && c.signKeys && c.operatorKeys &&
           c.operatorKeys->buttons().size() == 5 && c.clear && c.clearEntry && c.memoryAdd &&
           c.memoryStore && c.memoryRecall && c.tape && c.statusBar && c.banner;
}

}  // namespace

// Operator's values are the element indexes used as button ids, so Divide asks for id 4.
// PendingOperator values are one higher and would find the wrong key.
QPushButton* MainWindowControls::operatorKey(Operator op) const {
    return qobject_cast<QPushButton*>(operatorKeys->button(static_cast<int>(op)));
}

QWidget* MainWindowControls::byName(std::string_view name) const {
    for (const Entry& entry : inTableOrder)
        if (name == entry.row->name) return entry.widget;
    return nullptr;
}

// Each row is created, then given its common properties; the checks and the tab order need all
// rows done.
MainWindowControls buildMainWindowControls(QMainWindow& window, Calculator& calculator,
                                           FontResolver& fonts) {
    MainWindowControls controls;
    controls.client = new QWidget(&window);
    controls.client->setObjectName(QStringLiteral("client"));
    controls.client->setFixedSize(twipsToPixels(kClientWidthTwips),
                                  twipsToPixels(kClientHeightTwips));
    window.setCentralWidget(controls.client);

    for (const ControlRow& row : controlTable()) {
        QWidget* widget = makeControl(controls, row, calculator);
        // Keeps the row's address, so the loop must bind by reference and the table must outlive
        // the controls.
        controls.inTableOrder.push_back({&row, widget});
        widget->setObjectName(QString::fromLatin1(row.name));
        widget->setGeometry(pixelRect(row));
        widget->setFont(fonts.resolve(row.font, window.font()));
        if (row.toolTip) widget->setToolTip(QString::fromLatin1(row.toolTip));
        // Comes after makeControl so that it replaces the name a button took from its caption.
        if (row.accessibleName) widget->setAccessibleName(QString::fromLatin1(row.accessibleName));
        // The Text role colours the contents of text boxes; labels and buttons draw with other
        // roles.
        if (row.flags & kRedText) {
            QPalette palette = widget->palette();
            palette.setColor(QPalette::Text, Qt::red);
            widget->setPalette(palette);
        }
        // Has to happen before applyTabOrder, which leaves hidden controls out.
        if (row.flags & kHidden) widget->hide();
        // The start-up texts are known to fit their controls at the designed fonts (the
        // layout's fitting test holds them to it), so nothing is measured here.
    }
    // place catches a row without a slot; only this check, after the last row, can catch a slot
    // without a row.
    TOLMARK_CHECK(complete(controls));
    applyTabOrder(controls);
    return controls;
}

}  // namespace tolmark
