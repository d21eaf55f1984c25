// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// Keep-on-top on Windows: the window's stacking class through SetWindowPos.
#include "platform/keep_on_top.h"

#include <QWidget>

#include <windows.h>

namespace tolmark::platform {

void setKeepOnTop(QWidget* window, bool on) {
    if (window == nullptr) return;
    const HWND handle = reinterpret_cast<HWND>(window->window()->winId());
    // Only the stacking class changes; a failure is ignored, the check mark stays toggled.
    SetWindowPos(handle, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

bool keepOnTopAvailable() {
    return true;
}

}  // namespace tolmark::platform
