// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// Which window system the program runs through, chosen before the application object exists.
#pragma once

struct xcb_connection_t;

namespace tolmark::platform {

// Where the user has not named a Qt platform (QT_QPA_PLATFORM unset or empty), asks for X11
// ("xcb") when an X server answers on DISPLAY, as Xwayland does on a Wayland session: there the
// window manager keeps a window on top and places the windows as the program asks. Without an
// X server, a Wayland display (WAYLAND_DISPLAY or WAYLAND_SOCKET set) gets "wayland". Otherwise
// Qt's own choice is left alone. A platform the user named always wins. Windows: nothing.
//
// Made before the application object, told when that exists: the choice is then taken back out
// of the environment, so that the programs started from here (the system-information tool)
// choose for themselves, and the X connection that asked is closed. It stays open until Qt has
// its own, because an X server that resets when its last client leaves (xvfb-run's) could
// otherwise be resetting just when Qt connects.
class WindowSystemChoice {
  public:
    WindowSystemChoice();
    ~WindowSystemChoice();
    WindowSystemChoice(const WindowSystemChoice&) = delete;
    WindowSystemChoice& operator=(const WindowSystemChoice&) = delete;

    // True when QT_QPA_PLATFORM was set here.
    bool chosen() const { return chosen_; }
    void applicationStarted();

  private:
    bool chosen_ = false;
    xcb_connection_t* probe_ = nullptr;
};

}  // namespace tolmark::platform
