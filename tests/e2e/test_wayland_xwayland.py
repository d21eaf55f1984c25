#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
"""The calculator on a Wayland desktop with Xwayland (weston's headless back end), started as
from such a desktop's menu (QT_QPA_PLATFORM unset, DISPLAY, WAYLAND_DISPLAY and
XDG_SESSION_TYPE=wayland set): it runs through X11, its window is an X11 window on Xwayland's
display, and Options > Keep window on top is offered exactly when the X window manager
announces _NET_WM_STATE_ABOVE (weston's does not: there the item is disabled and unchecked).
A user's own QT_QPA_PLATFORM still wins: a second calculator told "wayland" makes no X11
window."""

import sys

import desktop
import wayland
from desktop import check, log, wait_for

ABOVE = "_NET_WM_STATE_ABOVE"


def menu_state(a11y, app):
    item = a11y.find(app, name="Keep window on top", role="check box")
    return item, a11y.enabled(item), a11y.checked(item)


def run(d):
    import accessibility as a11y
    windows = wait_for(f'the window "{desktop.WINDOW_TITLE}" on Xwayland\'s display',
                       lambda: d.windows_titled(desktop.WINDOW_TITLE), timeout=20)
    check(len(windows) == 1, f"{len(windows)} calculator windows on Xwayland: {windows}")
    d.window = windows[0]
    wait_for("the window to be mapped", lambda: d.is_mapped(d.window))
    log(f"X11 window 0x{d.window:x} on {d.display}")

    supported = d.root_property("_NET_SUPPORTED") or []
    announced = d.atom(ABOVE) in supported
    log(f"the window manager announces {ABOVE}: {announced}")
    item, enabled, checked = menu_state(a11y, d.accessible)
    check(enabled == announced,
          f"Keep window on top is {'enabled' if enabled else 'disabled'}, while the window "
          f"manager {'announces' if announced else 'does not announce'} {ABOVE}")
    check(not checked, "Keep window on top starts checked")
    if announced:
        # A window manager that keeps windows on top: the state comes as on an X11 desktop.
        a11y.press(item)
        wait_for(f"{ABOVE} set", lambda: ABOVE in d.window_states(d.window), timeout=5)
        wait_for("the check mark", lambda: menu_state(a11y, d.accessible)[2], timeout=5)
    d.screenshot("wayland-xwayland")

    env = dict(d.calculator_environment(), QT_QPA_PLATFORM="wayland")
    second = d.launch("calculator-wayland", env)
    a11y.application(second.pid)
    check(second.poll() is None, f"the calculator told \"wayland\" exited with {second.returncode}")
    check(d.windows_titled(desktop.WINDOW_TITLE) == [d.window],
          "the calculator told \"wayland\" made an X11 window: "
          f"{[hex(w) for w in d.windows_titled(desktop.WINDOW_TITLE)]}")
    _, enabled, _ = menu_state(a11y, a11y.application(second.pid))
    check(not enabled, "Keep window on top is offered on native Wayland")


if __name__ == "__main__":
    sys.exit(desktop.main(run, sys.argv, desktop_class=wayland.XwaylandDesktop,
                          require=lambda: wayland.require_tools(xwayland=True)))
