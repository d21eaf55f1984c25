// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The revision-history window: the program's change history as fixed, read-only text in one
// box that fills the window as it is resized.
#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>

#include <string_view>

class QPlainTextEdit;

namespace tolmark {

// 24 lines, each ended by CR LF.
inline constexpr std::string_view kRevisionHistory =
    "Version 1.01:\r\n"
    "*Fixed: bug where typing '1' on keyboard generated a '0' instead\r\n"
    "*Improved: reordered the tab order more logically\r\n"
    "*New: included keyboard numpad entry  as well\r\n"
    "*Improved: auto-sorted all coins on each entry instead of just the last entered coins\r\n"
    "*New: added a status bar\r\n"
    "*New: show value of current coin values in US dollars in status bar\r\n"
    "*New: added memory operations indicator in status bar\r\n"
    "Version 1.02:\r\n"
    "*New: added about box\r\n"
    "*Improved: add 'k' as accelarator key for  knuts in addtion to 'n'\r\n"
    "*New: double-click US dollar conversion to change exchange rate\r\n"
    "*New: double-click memory indicator to clear memory\r\n"
    "*New: added option to make calculator stay on top of other windows (most)\r\n"
    "*Improved: only knut field enabled on multiply and divide operations since second number is "
    "absolute number, not coin values\r\n"
    "Version 1.03:\r\n"
    "*Improve: added keyboard shortcut for Clear button (shift+backspace) and ClearEntry button "
    "(backspace)\r\n"
    "*Fixed: memory recall (MR) which ceased working when auto-sort frequency was changed\r\n"
    "*Improved: added third behavior for clear entry (CE) key. Now recalls the last operand when "
    "pressed after equal key rather than last typed value\r\n"
    "*Improved: auto-adds value to knut units during multiplication or division operations\r\n"
    "*New: added XPstyle controls display\r\n"
    "Version 1.04:\r\n"
    "*New: Added parenthetical support -keyboard only '(' or 'p' to open, ')' or ctl+'p' to close "
    "- 32765 nesting depths supported\r\n"
    "*Fixed: handling of negative values\r\n";

class RevisionHistoryWindow : public QWidget {
    Q_OBJECT

  public:
    explicit RevisionHistoryWindow(QWidget* parent = nullptr);

    // Where the text widget goes for a window of the given frame size (frame and title bar
    // included) and size inside the frame: 120 twips from the left and top, as high as the
    // frame height less 600 twips and as wide as the frame width less 240 twips, but never
    // past the window's right or bottom edge. A dimension that would come out negative keeps
    // the widget's current one.
    static QRect textBoxGeometry(QSize outer, QSize client, QSize current);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void placeText();

    QPlainTextEdit* history_;
};

}  // namespace tolmark
