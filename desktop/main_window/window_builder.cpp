// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "window_builder.h"

#include <QButtonGroup>
#include <QLabel>
#include <QMainWindow>
#include <QPalette>
#include <QPushButton>
#include <algorithm>
#include <span>
#include <vector>

#include "device_frame.h"
#include "entry_line.h"
#include "layout_table.h"
#include "soft_assert.h"
#include "status_bar.h"
#include "tape_box.h"
#include "text_fit.h"
#include "window_data.h"

namespace tolmark {
namespace {

// Builds the main window's child widgets from the control table and hands them back as typed
// pointers. buildMainWindowControls() sends each row through makeControl(), files the widget under
// its control id and then applies the row's name, place, font and flags. Only when the whole table
// is built can fillFields() look controls up by id, cast them and group the key arrays; complete()
// then checks the result, and applyTabOrder() links the controls that take focus. The widgets are
// children of the client widget, so the returned struct only points at them.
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

QWidget* makeTextBox(MainWindowControls& controls, const ControlRow& row, const QString& caption,
                     Calculator& calculator) {
    if (row.flags & kMultiLine) {
        auto* box = new TapeBox(controls.client);
        box->setReadOnly(row.flags & kReadOnly);
        box->setUndoRedoEnabled(false);  // the tape only grows; no history needed
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Has to follow setReadOnly(), which replaces the interaction flags. This set adds
        // selection by keyboard, and since it lacks the editable flag the box is read-only
        // whatever the row says.
        box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        box->setPlainText(caption);
        TOLMARK_CHECK(!controls.tape);  // one tape
        controls.tape = box;
        return box;
    }
    FittedLineEdit* box = nullptr;
    // The entry line alone is given the calculator, as keys reach it through that widget. The
    // other single-line boxes are plain fitted ones that decline input methods while read-only.
    if (row.id == ControlId::TextResults) {
        auto* entry = new EntryLine(calculator, controls.client);
        controls.entryLine = entry;
        box = entry;
    } else {
        box = new ReadOnlyBox<FittedLineEdit>(controls.client);
    }
    box->setText(caption);
    box->setReadOnly(row.flags & kReadOnly);
    box->setAlignment(alignment(row.align));
    // setText() leaves the cursor at the end; moving it back keeps the start of a long caption in
    // view.
    box->setCursorPosition(0);
    return box;
}

QWidget* makeButton(MainWindowControls& controls, const QString& caption) {
    auto* button = new QPushButton(caption, controls.client);
    button->setAutoDefault(true);  // Enter clicks the focused button
    button->setFocusPolicy(Qt::StrongFocus);
    button->setAccessibleName(stripAccessKey(caption));
    return button;
}

QWidget* makeControl(MainWindowControls& controls, const ControlRow& row, Calculator& calculator) {
    const QString caption = QString::fromUtf8(row.caption);
    switch (row.kind) {
        case ControlKind::TextBox:
            return makeTextBox(controls, row, caption, calculator);
        case ControlKind::Button:
            return makeButton(controls, caption);
        case ControlKind::Label: {
            auto* label = new QLabel(caption, controls.client);
            label->setTextFormat(Qt::PlainText);
            // AlignCenter centres vertically too, which alignment() does not: it gives the
            // horizontal part only.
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
    return nullptr;
}

// The tab order follows the table's tab indexes, skipping hidden controls and those that take
// no focus.
void applyTabOrder(const MainWindowControls& controls) {
    std::vector<const ControlRow*> order;
    for (const ControlRow& row : controlTable()) order.push_back(&row);
    // Stable, so rows that share a tab index keep their order in the table.
    std::stable_sort(order.begin(), order.end(), [](const ControlRow* a, const ControlRow* b) {
        return a->tabIndex < b->tabIndex;
    });
    QWidget* previous = nullptr;
    for (const ControlRow* row : order) {
        QWidget* w = controls.control(row->id);
        // The window is not shown while it is being built, so isVisible() would be false for every
        // control; isHidden() picks out those the kHidden flag has hidden.
        if (w->isHidden() || w->focusPolicy() == Qt::NoFocus) continue;
        // A skipped control leaves no break in the chain: with A, hidden B and C, the one call
        // made is setTabOrder(A, C).
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

// The control of this id as a T. It uses dynamic_cast because FittedLineEdit has no Q_OBJECT,
// which qobject_cast needs. A control of another type gives nullptr, and complete() finds the
// empty field.
template <class T>
T* as(const MainWindowControls& controls, ControlId id) {
    T* control = dynamic_cast<T*>(controls.control(id));
    TOLMARK_ASSERT(control, return nullptr);
    return control;
}

// A control array: one group, the elements under their indexes.
QButtonGroup* makeGroup(const MainWindowControls& controls, std::span<const ControlId> elements) {
    auto* group = new QButtonGroup(controls.client);
    group->setObjectName(QString::fromLatin1(controlTable()[controlIndex(elements[0])].array));
    group->setExclusive(false);
    // The row's index becomes the button's id in the group. operatorKey() depends on this: the
    // operator rows' indexes must equal the values of Operator.
    for (ControlId id : elements)
        group->addButton(as<QPushButton>(controls, id), controlTable()[controlIndex(id)].index);
    return group;
}

// The typed fields, from the controls by id.
void fillFields(MainWindowControls& c) {
    using I = ControlId;
    c.coinBoxes = {as<FittedLineEdit>(c, I::TextGalleons), as<FittedLineEdit>(c, I::TextSickles),
                   as<FittedLineEdit>(c, I::TextKnuts)};
    c.signBox = as<FittedLineEdit>(c, I::TextSign);
    c.coinButtons = {as<QPushButton>(c, I::CommandGalleons), as<QPushButton>(c, I::CommandSickles),
                     as<QPushButton>(c, I::CommandKnuts)};
    c.clear = as<QPushButton>(c, I::CommandClear);
    c.clearEntry = as<QPushButton>(c, I::CommandClearE);
    c.memoryAdd = as<QPushButton>(c, I::cmdMemoryAdd);
    c.memoryStore = as<QPushButton>(c, I::cmdMemoryStore);
    c.memoryRecall = as<QPushButton>(c, I::cmdMemoryRecal);
    c.numericKeys = makeGroup(c, kNumericKeys);
    // An array of one, so that the sign key goes through makeGroup() like the others.
    constexpr ControlId kSignKeys[] = {I::cmdNumericKeySign_0};
    c.signKeys = makeGroup(c, kSignKeys);
    c.operatorKeys = makeGroup(c, kOperatorKeys);
}

// Every field holds its control: a name of the slots that the table lacks leaves one empty.
bool complete(const MainWindowControls& c) {
    const bool boxes =
        std::all_of(c.coinBoxes.begin(), c.coinBoxes.end(), [](auto* p) { return p; });
    const bool buttons =
        std::all_of(c.coinButtons.begin(), c.coinButtons.end(), [](auto* p) { return p; });
    // A group pointer is set even when keys are missing from the group, so the buttons of the two
    // larger groups are counted as well.
    return boxes && buttons && c.entryLine && c.signBox && c.numericKeys &&
           c.numericKeys->buttons().size() == 10 && c.signKeys && c.operatorKeys &&
           c.operatorKeys->buttons().size() == 5 && c.clear && c.clearEntry && c.memoryAdd &&
           c.memoryStore && c.memoryRecall && c.tape && c.statusBar && c.banner;
}

}  // namespace

// Looks the key up by the id makeGroup() gave it; nullptr when no button has that id. Usable only
// after fillFields() has set the group.
QPushButton* MainWindowControls::operatorKey(Operator op) const {
    return qobject_cast<QPushButton*>(operatorKeys->button(static_cast<int>(op)));
}

MainWindowControls buildMainWindowControls(QMainWindow& window, Calculator& calculator,
                                           FontResolver& fonts) {
    MainWindowControls controls;
    controls.client = new QWidget(&window);
    controls.client->setObjectName(QStringLiteral("client"));
    controls.client->setFixedSize(twipsToPixels(kClientWidthTwips),
                                  twipsToPixels(kClientHeightTwips));
    // The window takes ownership of the client widget, and with it of the controls and button
    // groups made as its children.
    window.setCentralWidget(controls.client);

    for (const ControlRow& row : controlTable()) {
        QWidget* widget = makeControl(controls, row, calculator);
        controls.widgets[controlIndex(row.id)] = widget;
        widget->setObjectName(QString::fromLatin1(row.name));
        widget->setGeometry(pixelRect(row));
        // A row that names no font gets the window's, so the caller must set the window's font
        // before building.
        widget->setFont(fonts.resolve(row.font, window.font()));
        if (row.toolTip) widget->setToolTip(QString::fromLatin1(row.toolTip));
        // Comes after makeControl() so that a name in the table replaces the one makeButton()
        // derives from the caption.
        if (row.accessibleName) widget->setAccessibleName(QString::fromLatin1(row.accessibleName));
        if (row.flags & kRedText) {
            // Changes a copy of the widget's own palette, so that the other colours stay as they
            // were.
            QPalette palette = widget->palette();
            palette.setColor(QPalette::Text, Qt::red);
            widget->setPalette(palette);
        }
        if (row.flags & kHidden) widget->hide();
        // The start-up texts are known to fit their controls at the designed fonts (the
        // layout's fitting test holds them to it), so nothing is measured here.
    }
    fillFields(controls);
    TOLMARK_CHECK(complete(controls));
    // Needs the hidden flags and focus policies already applied, since it skips controls by them.
    applyTabOrder(controls);
    return controls;
}

}  // namespace tolmark
