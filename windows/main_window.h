// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The main window Tolmark: the controls of the layout table, the status bar and the menus,
// bound to one Calculator that it owns. The widgets only mirror the calculator: after each
// operation the controls the calculator reports as changed are refreshed from it.
#pragma once

#include <QMainWindow>
#include <QString>
#include <memory>
#include <span>

#include "calculator.h"
#include "secondary_windows.h"
#include "spoken_results.h"
#include "tape_file.h"

class QAction;
class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tolmark {

class EntryLine;
class FittedLineEdit;
class FontResolver;
class KeyPreviewFilter;
class LayoutControls;
class StatusBar;

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    Calculator& calculator() { return calc_; }
    const Calculator& calculator() const { return calc_; }

    // Initialises the common controls for the system's visual styles. True when the call
    // raised no error; elsewhere than on Windows there is nothing to initialise.
    bool initCommonControls();

    StatusBar* statusPanels() const { return status_; }
    QPlainTextEdit* tape() const { return tape_; }
    QLineEdit* entryLine() const;
    // The revision history, the About box and the exchange-rate dialog, each at most once.
    SecondaryWindows& secondaryWindows() { return secondary_; }
    // What "Save Tape As..." of the tape's context menu saves with.
    TapeSaver& tapeSaver() { return tapeSaver_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // What a control event does (the binding table).
    enum class Event { Click, MenuClick, PanelDoubleClick };
    struct Binding {
        const char* source;  // a control's or a menu item's name, or a control array's name
        Event event;
        void (*operation)(MainWindow& window, int index);  // index: array element or panel
    };
    static std::span<const Binding> bindingTable();

    LayoutControls createControls(FontResolver& fonts);
    void createMenus(LayoutControls& controls);
    void bindEvents(const LayoutControls& controls);
    void applyTabOrder(const LayoutControls& controls);
    void applyTapePalette();

    // Mirrors the calculator after one operation.
    void refresh(ChangeSet changed);
    void refreshTape();
    void mirrorTapeSelection();

    // A key press in this window, before the focused widget (through KeyPreviewFilter).
    bool previewKey(QKeyEvent* event, bool shortcutOverride);
    // F10 and Shift+F10: the menu bar and the focused control's context menu.
    bool openMenuByKey(const QKeyEvent& event);

    void panelDoubleClicked(int index);
    void showRevisionHistory();
    void showAbout();
    void toggleKeepOnTop();
    void offerKeepOnTop();

    Calculator calc_;
    FittedLineEdit* coinBoxes_[3] = {};
    EntryLine* entry_ = nullptr;
    QPlainTextEdit* tape_ = nullptr;
    QPushButton* coinButtons_[3] = {};
    QPushButton* equals_ = nullptr;
    StatusBar* status_ = nullptr;
    QAction* onTop_ = nullptr;
    SecondaryWindows secondary_;
    SpokenResults speech_{calc_};
    Announcer announcer_;
    TapeSaver tapeSaver_;
    std::unique_ptr<KeyPreviewFilter> keyPreview_;
};

}  // namespace tolmark
