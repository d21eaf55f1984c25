// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// Swapping the application's font for a while.
#pragma once

#include <QFont>

namespace tolmark {

// Sets the application's font for the guard's lifetime and restores the previous one after.
//
// Each line edit lays out its first, empty text in the application's font before it takes
// its own, which would load the desktop's font (and look up its fallbacks) for no control of
// the window. With the window's font standing in while the controls are made, only the faces
// the controls show are loaded. (QGuiApplication's setter: QApplication's would also drop the
// fonts a desktop sets for menus and tool tips.)
//
// With Qt 6.4's QLineEdit this saves about 2 ms of the start (4.7 million of its 97 million
// instructions): within the run-to-run spread alone, but with the menu bar's later icon
// (application.cpp) about 5 ms, which keeps the first frame within 1.2 times a minimal Qt
// program's.
class ScopedApplicationFont {
  public:
    explicit ScopedApplicationFont(const QFont& font);
    ~ScopedApplicationFont();
    ScopedApplicationFont(const ScopedApplicationFont&) = delete;
    ScopedApplicationFont& operator=(const ScopedApplicationFont&) = delete;

  private:
    QFont previous_;
};

}  // namespace tolmark
