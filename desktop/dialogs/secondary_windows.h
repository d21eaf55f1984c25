// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The main window's three secondary windows, each at most once. The main window owns one
// SecondaryWindows; every window is created when first shown and deletes itself when closed.
#pragma once

#include <QPointer>

#include <functional>

#include "message_prompt.h"

class QWidget;

namespace tolmark {

class Calculator;
class ExchangeRateDialog;
class RevisionHistoryWindow;
class AboutDialog;

class SecondaryWindows {
  public:
    SecondaryWindows() = default;
    SecondaryWindows(const SecondaryWindows&) = delete;
    SecondaryWindows& operator=(const SecondaryWindows&) = delete;
    // Deletes the windows still open.
    ~SecondaryWindows();

    // Help > Revision History: modeless, no owner, in the task bar. Shows the open window
    // (raised, restored when minimized) instead of creating a second one.
    RevisionHistoryWindow* showRevisionHistory();

    // Help > About: modeless, not in the task bar; it opens at its fixed place on the screen.
    // The main window passes itself as the owner, which keeps the box above it. Shows the
    // open box instead of creating a second one.
    AboutDialog* showAbout(QWidget* owner = nullptr);

    // Double-click on the dollar panel: shows the exchange-rate dialog over the owner, modal to
    // the whole program, and returns at once; `closed` runs when the dialog is closed, whatever
    // the rate became. Shows the open dialog instead of creating a second one.
    void showExchangeRateDialog(Calculator& calculator, QWidget* owner,
                                std::function<void()> closed = {});

    // Closing the main window: closes (and so deletes) every secondary window that is open.
    void closeAll();

    // The open windows, or null. A window that was closed but is not deleted yet counts as
    // gone: showing it again creates a new one.
    RevisionHistoryWindow* revisionHistory() const;
    AboutDialog* about() const;
    ExchangeRateDialog* exchangeRate() const;

    // For tests: answers the message boxes of the windows created from now on.
    void setMessageAsker(MessageAsker asker) { asker_ = std::move(asker); }
    // For tests: what "System Info..." of About boxes created from now on runs.
    void setSystemInformationStarter(std::function<bool()> starter) {
        starter_ = std::move(starter);
    }

  private:
    QPointer<RevisionHistoryWindow> revision_;
    QPointer<AboutDialog> about_;
    QPointer<ExchangeRateDialog> exchangeRate_;
    MessageAsker asker_;
    std::function<bool()> starter_;
};

}  // namespace tolmark
