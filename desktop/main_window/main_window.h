// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The main window (object name Tolmark): the controls of the layout table, the status bar and
// the menus, bound to one Calculator that it owns. The widgets only mirror the calculator: after
// each operation the controls the calculator reports as changed are refreshed from it.
#pragma once

#include <QMainWindow>
#include <QString>
#include <memory>

#include "calculator.h"
#include "main_menus.h"
#include "secondary_windows.h"
#include "spoken_results.h"
#include "tape_saver.h"
#include "tape_view.h"
#include "window_builder.h"

class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;

namespace tolmark {

class KeyPreviewFilter;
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

    StatusBar* statusPanels() const { return controls_.statusBar; }
    QPlainTextEdit* tape() const;
    QLineEdit* entryLine() const;
    // The revision history, the About box and the exchange-rate dialog, each at most once.
    SecondaryWindows& secondaryWindows() { return secondary_; }
    // What "Save Tape As..." of the tape's context menu saves with.
    TapeSaver& tapeSaver() { return tapeSaver_; }
    // What the window says to a screen reader.
    SpokenNotices& spokenNotices() { return *notices_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void bindEvents();

    // Mirrors the calculator after one operation.
    void refresh(ChangeSet changed);

    // A key press in this window, before the focused widget (through KeyPreviewFilter).
    bool previewKey(QKeyEvent* event, bool shortcutOverride);
    // F10 and Shift+F10: the menu bar and the focused control's context menu.
    bool openMenuByKey(const QKeyEvent& event);

    void panelDoubleClicked(Panel panel);
    void toggleKeepOnTop();

    Calculator calc_;
    MainWindowControls controls_;
    MainMenus menus_;
    std::unique_ptr<TapeView> tapeView_;
    SecondaryWindows secondary_;
    SpokenResults speech_{calc_};
    SpokenNotices* notices_ = nullptr;
    TapeSaver tapeSaver_;
    std::unique_ptr<KeyPreviewFilter> keyPreview_;
};

}  // namespace tolmark
