// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "platform/window_system.h"

#include <QByteArray>
#include <QtGlobal>

#if !defined(Q_OS_WIN) && !defined(Q_OS_DARWIN)
#include <xcb/xcb.h>
#define TOLMARK_PROBE_X11 1
#endif

namespace tolmark::platform {

WindowSystemChoice::WindowSystemChoice() {
#ifdef TOLMARK_PROBE_X11
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return;
    // Only an answering server counts, not a DISPLAY left over from a session that has ended.
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
        probe_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(probe_) == 0) {
            chosen_ = qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
            return;
        }
        xcb_disconnect(probe_);
        probe_ = nullptr;
    }
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_SOCKET"))
        chosen_ = qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("wayland"));
#endif
}

WindowSystemChoice::~WindowSystemChoice() {
    applicationStarted();
}

void WindowSystemChoice::applicationStarted() {
    if (chosen_) qunsetenv("QT_QPA_PLATFORM");
    chosen_ = false;
#ifdef TOLMARK_PROBE_X11
    if (probe_ != nullptr) xcb_disconnect(probe_);
#endif
    probe_ = nullptr;
}

}  // namespace tolmark::platform
