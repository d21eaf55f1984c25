// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "main_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "accessible_events.h"
#include "accessible_menu_item.h"
#include "accessible_text.h"
#include "application_font.h"
#include "device_frame.h"
#include "dispatch.h"
#include "engine_text.h"
#include "entry_line.h"
#include "key_preview.h"
#include "keyboard_map.h"
#include "layout_table.h"
#include "platform/keep_on_top.h"
#include "platform/key_translation.h"
#include "soft_assert.h"
#include "status_bar.h"
#include "tape_box.h"

namespace tolmark {

#ifdef _WIN32
namespace platform {
bool initCommonControls();  // common_controls_win32.cpp
}
#endif

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    // The calculator's start values are set by its constructor, before any control exists.
    installAccessibleText();  // before the first line edit is made
    setObjectName(QStringLiteral("Tolmark"));
    setWindowTitle(QStringLiteral("Tolmark Calculator"));
    // A fixed frame with only the close button; a normal top-level window, so in the task bar.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    initCommonControls();  // the result is not used

    FontResolver fonts;
    setFont(fonts.resolve(windowFont(), font()));
    {
        const ScopedApplicationFont standIn(font());  // while the controls are made
        controls_ = buildMainWindowControls(*this, calc_, fonts);
    }
    tapeView_ = std::make_unique<TapeView>(controls_.tape);
    tapeView_->applyPalette(palette());
    applySpokenNames(controls_);
    installTapeContextMenu(controls_.tape, tapeSaver_, [this] { return calc_.tape(); });
    menus_ = createMainMenus(*this);
    makeMenuReadable(menus_.help);
    makeMenuReadable(menus_.options);
    // The window manager may have changed since the last look.
    connect(menus_.options, &QMenu::aboutToShow, this,
            [this] { offerKeepOnTop(*menus_.keepOnTop); });
    bindEvents();
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    notices_ = new SpokenNotices(centralWidget());
    speech_.speakThrough(notices_);
    calc_.takeTapeDelta();
    calc_.setObserver([this](ChangeSet changed) { refresh(changed); });
    keyPreview_ =
        std::make_unique<KeyPreviewFilter>(*this, [this](QKeyEvent* event, bool shortcutOverride) {
            return previewKey(event, shortcutOverride);
        });
    controls_.entryLine->setFocus();
}

MainWindow::~MainWindow() {
    keyPreview_.reset();
    calc_.setObserver({});
}

bool MainWindow::initCommonControls() {
#ifdef _WIN32
    return platform::initCommonControls();
#else
    return true;  // the toolkit draws the system's styles by itself
#endif
}

QLineEdit* MainWindow::entryLine() const {
    return controls_.entryLine;
}

QPlainTextEdit* MainWindow::tape() const {
    return controls_.tape;
}

// ---- The binding table

// The binding of widget signals to operations: a button's click runs what the form model's
// dispatch runs for its id. What follows a change of a line edit's text is the calculator's own
// business: it runs inside the calculator's writes. Keys reach the calculator through
// KeyPreviewFilter and EntryLine; the tape's selection is mirrored by the tape view.
void MainWindow::bindEvents() {
    for (std::size_t i = 0; i < kControlCount; ++i) {
        const auto id = static_cast<ControlId>(i);
        if (!clickable(id)) continue;
        auto* button = qobject_cast<QAbstractButton*>(controls_.control(id));
        TOLMARK_ASSERT(button, continue);
        connect(button, &QAbstractButton::clicked, this,
                [this, id] { speech_.run(clickSpoken(id), [&] { click(calc_, id); }); });
    }
    connect(controls_.statusBar, &StatusBar::panelDoubleClicked, this,
            &MainWindow::panelDoubleClicked);
    connect(menus_.revisionHistory, &QAction::triggered, this,
            [this] { secondary_.showRevisionHistory(); });
    // Modeless, owned by the main window: the box has no task-bar button of its own and stays
    // above the window, also when that is kept on top.
    connect(menus_.about, &QAction::triggered, this, [this] { secondary_.showAbout(this); });
    connect(menus_.keepOnTop, &QAction::triggered, this, &MainWindow::toggleKeepOnTop);
    connect(menus_.exchangeRate, &QAction::triggered, this,
            [this] { panelDoubleClicked(Panel::Dollar); });
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (tapeView_ &&
        (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange))
        tapeView_->applyPalette(palette());  // already the new one
}

// ---- Mirroring the calculator

void MainWindow::refresh(ChangeSet changed) {
    for (auto box : {CoinBox::Galleons, CoinBox::Sickles, CoinBox::Knuts}) {
        FittedLineEdit* coins = controls_.coinBox(box);
        if (changed & coinBoxControl(box)) coins->showText(fromEngine(calc_.text(box)));
        coins->setEnabled(calc_.boxEnabled(box));
        if (changed & coinButtonControl(box))
            controls_.coinButton(box)->setEnabled(calc_.coinButtonEnabled(box));
    }
    if (changed & kTextResults) {
        // A coin string is fitted and, should even the smallest size be too narrow, shows its
        // start with the sign; a typed number keeps the designed font and shows its newest
        // digits.
        const bool coinString = calc_.shownAmount().has_value();
        const QuietWrite spokenByNotice(controls_.entryLine);
        controls_.entryLine->showText(fromEngine(calc_.entryLine()), coinString, coinString);
    }
    if (changed & kEqualsButton)
        controls_.operatorKey(Operator::Equals)->setEnabled(calc_.equalsButtonEnabled());
    for (Panel panel : kPanels)
        if (changed & panelControl(panel))
            controls_.statusBar->panel(panel)->setPanelText(fromEngine(calc_.panel(panel)));
    controls_.statusBar->panel(Panel::Memory)->setTag(fromEngine(calc_.savedOperators()));
    if (changed & kTextOperands) tapeView_->refresh(calc_);

    speech_.changed(changed);
}

// ---- Keys

// A key press in this window, before the focused widget sees it. A mapped key is consumed.
bool MainWindow::previewKey(QKeyEvent* event, bool shortcutOverride) {
    const std::optional<KeyCommand> command = lookupKey(platform::translateKey(*event));
    if (shortcutOverride) {
        // A mapped key is the window's, not a shortcut's; access keys such as Alt+G are not
        // mapped and stay the buttons' own.
        if (!command) return false;
        event->accept();
        return true;
    }
    if (openMenuByKey(*event)) return true;
    if (!command) return false;
    return speech_.run(spokenOperation(*command), [&] { return perform(calc_, *command); });
}

bool MainWindow::openMenuByKey(const QKeyEvent& event) {
    if (event.key() != Qt::Key_F10) return false;
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier) {
        if (!menuBar()->actions().isEmpty())
            menuBar()->setActiveAction(menuBar()->actions().constFirst());
        return true;
    }
    if (modifiers != Qt::ShiftModifier) return false;
    // As the Menu key does: the focused control's context menu at its cursor.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != this) return false;
    QPoint place = focus->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    if (!focus->rect().contains(place)) place = focus->rect().center();
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, place, focus->mapToGlobal(place));
    QCoreApplication::sendEvent(focus, &menu);
    return true;
}

// ---- Windows and menus

void MainWindow::panelDoubleClicked(Panel panel) {
    if (doubleClickPanel(calc_, panel)) {
        // The dialog's session values the entry line again as it closes.
        secondary_.showExchangeRateDialog(calc_, this, [this] { controls_.statusBar->repaint(); });
    }
}

void MainWindow::toggleKeepOnTop() {
    // The menu item has already turned its check mark over; read it back.
    platform::setKeepOnTop(this, menus_.keepOnTop->isChecked());
    notices_->say(fromEngine(keepOnTopPhrase(menus_.keepOnTop->isChecked())));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Closing the main window closes every other window of the program; the program ends
    // with its last window.
    secondary_.closeAll();
    event->accept();
}

}  // namespace tolmark
