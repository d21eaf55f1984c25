// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "secondary_windows.h"

#include "about_dialog.h"
#include "exchange_rate_dialog.h"
#include "revision_history_window.h"

namespace tolmark {

namespace {

// Creates the secondary windows on demand and follows them through QPointers, which become null
// once a window is deleted. Each show method asks openWindow whether its window is still open,
// then brings that one forward or builds a new one, handing over the stored hooks before it is
// shown.
void bringToFront(QWidget* window) {
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

// Deletion on close waits for the event loop, so a closed window can still have a pointer;
// visibility tells it apart. A minimized window still counts as visible and is restored.
template <class Window>
Window* openWindow(const QPointer<Window>& window) {
    return window && window->isVisible() ? window.data() : nullptr;
}

}  // namespace

RevisionHistoryWindow* SecondaryWindows::revisionHistory() const {
    return openWindow(revision_);
}
AboutDialog* SecondaryWindows::about() const {
    return openWindow(about_);
}
ExchangeRateDialog* SecondaryWindows::exchangeRate() const {
    return openWindow(exchangeRate_);
}

SecondaryWindows::~SecondaryWindows() {
    // Deleting null does nothing, so windows already gone, for instance with their owner, need no
    // check.
    delete exchangeRate_.data();
    delete about_.data();
    delete revision_.data();
}

RevisionHistoryWindow* SecondaryWindows::showRevisionHistory() {
    if (!openWindow(revision_)) {
        revision_ = new RevisionHistoryWindow;
        revision_->setAttribute(Qt::WA_DeleteOnClose);
    }
    bringToFront(revision_);
    return revision_;
}

AboutDialog* SecondaryWindows::showAbout(QWidget* owner) {
    if (!openWindow(about_)) {
        about_ = new AboutDialog(owner);
        about_->setAttribute(Qt::WA_DeleteOnClose);
        if (asker_) {
            about_->setMessageAsker(asker_);
        }
        if (starter_) {
            about_->setSystemInformationStarter(starter_);
        }
    }
    bringToFront(about_);
    return about_;
}

void SecondaryWindows::showExchangeRateDialog(Calculator& calculator, QWidget* owner,
                                              std::function<void()> closed) {
    // An open dialog keeps the calculator, owner and callback it was opened with; those passed now
    // are ignored.
    if (openWindow(exchangeRate_)) {
        bringToFront(exchangeRate_);
        return;
    }
    exchangeRate_ = new ExchangeRateDialog(calculator, owner);
    exchangeRate_->setAttribute(Qt::WA_DeleteOnClose);
    // An empty asker would replace the dialog's default and throw when called.
    if (asker_) {
        exchangeRate_->setMessageAsker(asker_);
    }
    if (closed) {
        // Connected after the dialog's own handler, so the session is closed before the callback
        // runs.
        QObject::connect(exchangeRate_, &QDialog::finished, exchangeRate_,
                         [closed = std::move(closed)](int) { closed(); });
    }
    // Modal as the dialog makes itself, without an event loop of its own.
    exchangeRate_->show();
}

void SecondaryWindows::closeAll() {
    for (QWidget* window :
         {static_cast<QWidget*>(exchangeRate_.data()), static_cast<QWidget*>(about_.data()),
          static_cast<QWidget*>(revision_.data())}) {
        if (window) {
            window->close();
        }
    }
}

}  // namespace tolmark
