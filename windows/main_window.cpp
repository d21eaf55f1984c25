// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "main_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <vector>

#include "accessible_text.h"
#include "application_font.h"
#include "device_frame.h"
#include "entry_line.h"
#include "key_preview.h"
#include "keyboard_map.h"
#include "layout_controls.h"
#include "layout_table.h"
#include "platform/keep_on_top.h"
#include "platform/key_translation.h"
#include "read_only_box.h"
#include "secondary_windows.h"
#include "status_bar.h"
#include "text_fit.h"

namespace tolmark {

#ifdef _WIN32
namespace platform {
bool initCommonControls();  // common_controls_win32.cpp
}
#endif

namespace {

QString fromEngine(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The tape's lines end with CR LF; the widget shows them as lines.
QString tapeDisplayText(std::string_view text) {
    QString shown = fromEngine(text);
    shown.remove(u'\r');
    return shown;
}

}  // namespace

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

    LayoutControls controls;
    {
        const ScopedApplicationFont standIn(font());  // while the controls are made
        controls = createControls(fonts);
    }
    installTapeContextMenu(tape_, tapeSaver_, [this] { return calc_.tape(); });
    createMenus(controls);
    bindEvents(controls);
    applyTabOrder(controls);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    calc_.takeTapeDelta();
    calc_.setObserver([this](ChangeSet changed) { refresh(changed); });
    keyPreview_ =
        std::make_unique<KeyPreviewFilter>(*this, [this](QKeyEvent* event, bool shortcutOverride) {
            return previewKey(event, shortcutOverride);
        });
    entry_->setFocus();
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
    return entry_;
}

// ---- Building the window

LayoutControls MainWindow::createControls(FontResolver& fonts) {
    LayoutControls controls;
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(twipsToPixels(kClientWidthTwips), twipsToPixels(kClientHeightTwips));
    setCentralWidget(client);

    for (const ControlRow& item : controlTable()) {
        const QString caption = QString::fromUtf8(item.caption);
        QWidget* widget = nullptr;
        switch (item.kind) {
            case ControlKind::TextBox:
                if (item.flags & kMultiLine) {
                    auto* box = new TapeBox(client);
                    box->setReadOnly(item.flags & kReadOnly);
                    box->setUndoRedoEnabled(false);  // the tape only grows; no history needed
                    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
                    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                    box->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                                 Qt::TextSelectableByKeyboard);
                    box->setPlainText(caption);
                    widget = box;
                } else {
                    FittedLineEdit* box = nullptr;
                    if (item.name == std::string_view("TextResults"))
                        box = new EntryLine(calc_, client);
                    else
                        box = new ReadOnlyBox<FittedLineEdit>(client);
                    box->setText(caption);
                    box->setReadOnly(item.flags & kReadOnly);
                    box->setAlignment(item.align == TextAlign::Right    ? Qt::AlignRight
                                      : item.align == TextAlign::Centre ? Qt::AlignHCenter
                                                                        : Qt::AlignLeft);
                    box->setCursorPosition(0);
                    widget = box;
                }
                break;
            case ControlKind::Button: {
                auto* button = new QPushButton(caption, client);
                button->setAutoDefault(true);  // Enter clicks the focused button
                button->setFocusPolicy(Qt::StrongFocus);
                button->setAccessibleName(stripAccessKey(caption));
                widget = button;
                break;
            }
            case ControlKind::Label: {
                auto* label = new QLabel(caption, client);
                label->setTextFormat(Qt::PlainText);
                label->setAlignment(item.align == TextAlign::Centre ? Qt::AlignCenter
                                                                    : Qt::AlignLeft);
                widget = label;
                break;
            }
            case ControlKind::StatusBar:
                widget = new StatusBar(client);
                break;
        }
        controls.addControl(item, widget);
        widget->setObjectName(QString::fromLatin1(item.name));
        widget->setGeometry(pixelRect(item));
        widget->setFont(fonts.resolve(item.font, font()));
        if (item.toolTip) widget->setToolTip(QString::fromLatin1(item.toolTip));
        if (item.accessibleName)
            widget->setAccessibleName(QString::fromLatin1(item.accessibleName));
        if (item.flags & kRedText) {
            QPalette palette = widget->palette();
            palette.setColor(QPalette::Text, Qt::red);
            widget->setPalette(palette);
        }
        if (item.flags & kHidden) widget->hide();
        // The start-up texts are known to fit their controls at the designed fonts (the
        // layout's fitting test holds them to it), so nothing is measured here.
    }

    entry_ = &controls.required<EntryLine>("TextResults");
    tape_ = &controls.required<QPlainTextEdit>("TextOperands");
    status_ = &controls.required<StatusBar>("StatusBar1");
    equals_ = &controls.required<QPushButton>("cmdKeyOP_0");
    for (auto box : {CoinBox::Galleons, CoinBox::Sickles, CoinBox::Knuts}) {
        static constexpr const char* boxes[] = {"TextGalleons", "TextSickles", "TextKnuts"};
        static constexpr const char* buttons[] = {"CommandGalleons", "CommandSickles",
                                                  "CommandKnuts"};
        const int i = static_cast<int>(box);
        coinBoxes_[i] = &controls.required<FittedLineEdit>(boxes[i]);
        coinButtons_[i] = &controls.required<QPushButton>(buttons[i]);
    }

    // Windows puts tab stops every 8 average characters: the tape's columns line up.
    tape_->setTabStopDistance(8 * QFontMetricsF(tape_->font()).horizontalAdvance(u'0'));
#ifdef Q_OS_WIN
    // Beside Windows' wider scroll bar the tape's widest line needs the narrower margin of a
    // Windows edit box.
    tape_->document()->setDocumentMargin(2);
#endif
    applyTapePalette();
    applySpokenNames(controls);
    return controls;
}

void MainWindow::createMenus(LayoutControls& controls) {
    auto addMenu = [this](const char* name, const char* title) {
        QMenu* menu = menuBar()->addMenu(QString::fromLatin1(title));
        menu->setObjectName(QString::fromLatin1(name));
        menu->menuAction()->setObjectName(QString::fromLatin1(name));
        return menu;
    };
    auto addItem = [this, &controls](QMenu* menu, const char* name, const char* text) {
        QAction* action = menu->addAction(QString::fromLatin1(text));
        action->setObjectName(QString::fromLatin1(name));
        action->setParent(this);  // a child of the window, as the controls are
        action->setMenuRole(QAction::NoRole);
        controls.addMenuItem(name, action);
        return action;
    };
    QMenu* help = addMenu("mnuHelp", "Help");
    addItem(help, "mnuHelpHistory", "Revision History");
    addItem(help, "mnuHelpAbout", "About tolmark Calculator");
    QMenu* options = addMenu("mnuOptions", "Options");
    onTop_ = addItem(options, "mnuOptionsOnTop", "Keep window on top");
    onTop_->setCheckable(true);
    onTop_->setChecked(false);  // cleared at every start, never saved
    // The keyboard's way to the exchange rate, which the dollar panel's double-click opens.
    addItem(options, "mnuOptionsRate", "Exchange Rate...");
    options->setToolTipsVisible(true);  // the reason when the item is disabled
    offerKeepOnTop();
    // The window manager may have changed since the last look.
    connect(options, &QMenu::aboutToShow, this, &MainWindow::offerKeepOnTop);
}

// Where the desktop cannot keep a window on top, the item is disabled and says why: a check
// mark there would claim a state the window does not have.
void MainWindow::offerKeepOnTop() {
    const bool available = platform::keepOnTopAvailable();
    if (!available) onTop_->setChecked(false);
    onTop_->setEnabled(available);
    onTop_->setToolTip(available ? QString()
                                 : QStringLiteral("This desktop does not let programs keep a "
                                                  "window on top"));
}

// The binding of widget signals to operations. What follows a change of a line edit's text is
// the calculator's own business: it runs inside the calculator's writes. Keys reach the
// calculator through KeyPreviewFilter and EntryLine; the tape's selection is mirrored in
// refreshTape.
std::span<const MainWindow::Binding> MainWindow::bindingTable() {
    static constexpr Binding kBindings[] = {
        {"cmdNumericKey", Event::Click,
         [](MainWindow& w, int i) { w.calc_.digit(numericKeyDigit(i)); }},
        {"cmdNumericKeySign", Event::Click, [](MainWindow& w, int) { w.calc_.sign(); }},
        {"CommandClear", Event::Click, [](MainWindow& w, int) { w.calc_.clear(); }},
        {"CommandClearE", Event::Click, [](MainWindow& w, int) { w.calc_.clearEntry(); }},
        {"CommandGalleons", Event::Click,
         [](MainWindow& w, int) { w.calc_.assign(CoinBox::Galleons); }},
        {"CommandSickles", Event::Click,
         [](MainWindow& w, int) { w.calc_.assign(CoinBox::Sickles); }},
        {"CommandKnuts", Event::Click, [](MainWindow& w, int) { w.calc_.assign(CoinBox::Knuts); }},
        {"cmdKeyOP", Event::Click,
         [](MainWindow& w, int i) {
             const auto op = static_cast<Operator>(i);
             if (op == Operator::Equals) w.speech_.expectResult();
             w.calc_.op(op);
             w.speech_.endOperation();
         }},
        {"cmdMemoryAdd", Event::Click, [](MainWindow& w, int) { w.calc_.memoryAdd(); }},
        {"cmdMemoryStore", Event::Click, [](MainWindow& w, int) { w.calc_.memoryStore(); }},
        {"cmdMemoryRecal", Event::Click,
         [](MainWindow& w, int) {
             w.speech_.expectResult();
             w.calc_.memoryRecall();
             w.speech_.endOperation();
         }},
        {"StatusBar1", Event::PanelDoubleClick,
         [](MainWindow& w, int panel) { w.panelDoubleClicked(panel); }},
        {"mnuHelpHistory", Event::MenuClick, [](MainWindow& w, int) { w.showRevisionHistory(); }},
        {"mnuHelpAbout", Event::MenuClick, [](MainWindow& w, int) { w.showAbout(); }},
        {"mnuOptionsOnTop", Event::MenuClick, [](MainWindow& w, int) { w.toggleKeepOnTop(); }},
        {"mnuOptionsRate", Event::MenuClick,
         [](MainWindow& w, int) { w.panelDoubleClicked(static_cast<int>(Panel::Dollar)); }},
    };
    return kBindings;
}

// Connects each binding to what the builder made. A binding that names nothing the window
// has is reported; the widget tests fail on that report.
void MainWindow::bindEvents(const LayoutControls& controls) {
    for (const Binding& binding : bindingTable()) {
        const auto operation = binding.operation;
        bool bound = false;
        switch (binding.event) {
            case Event::Click: {
                // Every element of a control array with its index, or a plain button.
                const std::span<QWidget* const> elements = controls.array(binding.source);
                for (std::size_t index = 0; index < elements.size(); ++index) {
                    auto* button = qobject_cast<QAbstractButton*>(elements[index]);
                    if (!button) continue;
                    connect(button, &QAbstractButton::clicked, this,
                            [this, operation, index = static_cast<int>(index)] {
                                operation(*this, index);
                            });
                    bound = true;
                }
                if (elements.empty()) {
                    if (auto* button = controls.find<QAbstractButton>(binding.source)) {
                        connect(button, &QAbstractButton::clicked, this,
                                [this, operation] { operation(*this, -1); });
                        bound = true;
                    }
                }
                break;
            }
            case Event::MenuClick:
                if (QAction* item = controls.menuItem(binding.source)) {
                    connect(item, &QAction::triggered, this,
                            [this, operation] { operation(*this, 0); });
                    bound = true;
                }
                break;
            case Event::PanelDoubleClick:
                if (auto* bar = controls.find<StatusBar>(binding.source)) {
                    connect(bar, &StatusBar::panelDoubleClicked, this,
                            [this, operation](int panel) { operation(*this, panel); });
                    bound = true;
                }
                break;
        }
        if (!bound) qWarning("The binding of %s names no control of the window", binding.source);
    }
}

// The tab order follows the table's tab indexes, skipping hidden controls and those that take
// no focus.
void MainWindow::applyTabOrder(const LayoutControls& controls) {
    std::vector<LayoutControls::Entry> order(controls.inTableOrder().begin(),
                                             controls.inTableOrder().end());
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return a.row->tabIndex < b.row->tabIndex;
    });
    QWidget* previous = nullptr;
    for (const LayoutControls::Entry& entry : order) {
        QWidget* w = entry.widget;
        if (w->isHidden() || w->focusPolicy() == Qt::NoFocus) continue;
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

// The tape's background is the button face, with the button text on it, in every theme.
void MainWindow::applyTapePalette() {
    QPalette palette = this->palette();  // already the new one when it changes
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, palette.color(group, QPalette::Button));
        palette.setColor(group, QPalette::Text, palette.color(group, QPalette::ButtonText));
    }
    tape_->setPalette(palette);
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (tape_ && (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange))
        applyTapePalette();
}

// ---- Mirroring the calculator

void MainWindow::refresh(ChangeSet changed) {
    for (auto box : {CoinBox::Galleons, CoinBox::Sickles, CoinBox::Knuts}) {
        const int i = static_cast<int>(box);
        if (changed & coinBoxControl(box)) coinBoxes_[i]->showText(fromEngine(calc_.text(box)));
        coinBoxes_[i]->setEnabled(calc_.boxEnabled(box));
        if (changed & coinButtonControl(box))
            coinButtons_[i]->setEnabled(calc_.coinButtonEnabled(box));
    }
    if (changed & kTextResults) {
        // A coin string is fitted and, should even the smallest size be too narrow, shows its
        // start with the sign; a typed number keeps the designed font and shows its newest
        // digits.
        const QString text = fromEngine(calc_.entryLine());
        const bool coinString = text.contains(u',');
        entry_->showText(text, coinString, coinString);
    }
    if (changed & kEqualsButton) equals_->setEnabled(calc_.equalsButtonEnabled());
    for (Panel panel : kPanels)
        if (changed & panelControl(panel))
            status_->panel(static_cast<int>(panel))->setPanelText(fromEngine(calc_.panel(panel)));
    status_->panel(3)->setTag(fromEngine(calc_.savedOperators()));
    if (changed & kTextOperands) refreshTape();

    announcer_.say(centralWidget(), speech_.phrase(changed));
}

// Only the lines from the first changed one on are rewritten, so a press on a long tape
// appends at the end instead of laying out the whole tape again.
void MainWindow::refreshTape() {
    const TapeDelta delta = calc_.takeTapeDelta();
    if (delta.changed) {
        const std::string_view text = calc_.tape();
        std::size_t start = std::min(delta.position, text.size());
        while (start > 0 && text[start - 1] != '\n') --start;  // the changed line's start
        QTextDocument* document = tape_->document();
        QTextCursor cursor(document);
        const QTextBlock block = document->findBlockByNumber(static_cast<int>(delta.line));
        if (block.isValid())
            cursor.setPosition(block.position());
        else
            cursor.movePosition(QTextCursor::End);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.insertText(tapeDisplayText(text.substr(start)));
    }
    mirrorTapeSelection();
}

void MainWindow::mirrorTapeSelection() {
    const std::string_view text = calc_.tape();
    const int end = tape_->document()->characterCount() - 1;
    // A position in the calculator's text, where each line ends with CR LF, in the widget.
    auto shown = [&](std::size_t position) {
        if (position >= text.size()) return end;
        const auto crs = std::count(text.begin(), text.begin() + position, '\r');
        return static_cast<int>(position - crs);
    };
    const std::size_t start = calc_.tapeSelectionStart();
    const int anchor = start == 0 ? 0 : shown(start);
    const int position = shown(start + calc_.tapeSelectionLength());
    QTextCursor cursor = tape_->textCursor();
    if (cursor.anchor() != anchor || cursor.position() != position) {
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        tape_->setTextCursor(cursor);
    }
    tape_->ensureCursorVisible();
}

// ---- Keys

// A key press in this window, before the focused widget sees it. A mapped key is consumed.
bool MainWindow::previewKey(QKeyEvent* event, bool shortcutOverride) {
    const platform::VirtualKey key = platform::translateKey(*event);
    if (shortcutOverride) {
        // A mapped key is the window's, not a shortcut's; access keys such as Alt+G are not
        // mapped and stay the buttons' own.
        if (!isMapped(key.code, key.modifiers)) return false;
        event->accept();
        return true;
    }
    if (openMenuByKey(*event)) return true;
    // "=", a closing parenthesis and a memory recall end with a result the reader is told.
    if (const auto action = chordAction(key.code, key.modifiers);
        action == KeyAction::Equals || action == KeyAction::CloseParenthesis ||
        action == KeyAction::MemoryRecall)
        speech_.expectResult();
    const bool consumed = keyDown(calc_, key.code, key.modifiers);
    speech_.endOperation();
    return consumed;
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

void MainWindow::panelDoubleClicked(int index) {
    calc_.panelDoubleClicked(static_cast<Panel>(index));
    if (index == 1) {
        secondary_.runExchangeRateDialog(calc_, this);
        calc_.revalueEntryLine();  // whether or not the rate changed
        status_->repaint();
    }
}

void MainWindow::showRevisionHistory() {
    secondary_.showRevisionHistory();
}

// Modeless and without an owner, like the revision history.
void MainWindow::showAbout() {
    secondary_.showAbout();
}

void MainWindow::toggleKeepOnTop() {
    // The menu item has already turned its check mark over; read it back.
    platform::setKeepOnTop(this, onTop_->isChecked());
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Closing the main window closes every other window of the program; the program ends
    // with its last window.
    secondary_.closeAll();
    event->accept();
}

}  // namespace tolmark
