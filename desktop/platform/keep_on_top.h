// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// Keeping the main window above all other windows ("Keep window on top").
#pragma once

class QWidget;

namespace tolmark::platform {

// Puts the top-level window into the "above all others" stacking class, or back into the
// ordinary one. Only the stacking changes: the window is not hidden, moved, resized or
// recreated, so its native handle stays the same. Failures are ignored.
//
// Windows: SetWindowPos with HWND_TOPMOST or HWND_NOTOPMOST. X11: the window manager's
// _NET_WM_STATE_ABOVE state (asked for through a client message once the window is mapped,
// written into the window's initial state before that). Other window systems: nothing.
void setKeepOnTop(QWidget* window, bool on);

// Whether setKeepOnTop has an effect on this desktop. Windows: always. X11: when the window
// manager announces _NET_WM_STATE_ABOVE among the states it supports (weston's Xwayland window
// manager, for one, does not). Wayland and offscreen: never, the compositor alone stacks the
// windows.
bool keepOnTopAvailable();

}  // namespace tolmark::platform
