#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
"""Options > Keep window on top, chosen twice with real mouse clicks: the window manager's
_NET_WM_STATE_ABOVE comes and goes, the window stays above an active ordinary window only
while it is set, and the window is neither recreated, unmapped nor moved."""

import sys

import desktop
from desktop import check, log, wait_for

ABOVE = "_NET_WM_STATE_ABOVE"


def open_other_window(d):
    """An ordinary window of our own over half of the calculator, to stack it against."""
    from Xlib import X
    screen = d.x.screen()
    x, y, width, height = d.geometry(d.window)
    other = d.root.create_window(x + width // 2, y, width, height, 0, screen.root_depth,
                                 X.InputOutput, X.CopyFromParent,
                                 background_pixel=screen.white_pixel)
    other.set_wm_name("Other window")
    other.set_wm_normal_hints(flags=1 | 4, x=x + width // 2, y=y)  # USPosition | PPosition
    other.map()
    d.x.flush()
    wait_for("the other window to be managed", lambda: other.id in d.client_windows())
    return other.id


def is_above(d, upper, lower):
    order = d.stacking()
    return upper in order and lower in order and order.index(upper) > order.index(lower)


def choose_keep_on_top(d, app):
    import accessibility as a11y
    d.activate(d.window)
    d.click(*a11y.centre(a11y.find(app, name="Options", role="menu item")))
    item = a11y.find(app, name="Keep window on top", role="check box")
    position = wait_for("the menu item on the screen", lambda: a11y.centre(item), timeout=5)
    d.click(*position)
    return item


def run(d):
    import accessibility as a11y
    app = a11y.application(d.app.pid)
    window = d.window
    geometry = d.geometry(window)
    other = open_other_window(d)
    check(ABOVE not in d.window_states(window),
          f"the window starts above others: {d.window_states(window)}")

    def states():
        if window not in d.client_windows():
            raise desktop.TestFailure(
                f"the window {window:#x} is gone: the client windows are now "
                f"{[hex(w) for w in d.windows_titled(desktop.WINDOW_TITLE)]} (recreated?)")
        return d.window_states(window)

    for step, on in (("first", True), ("second", False)):
        item = choose_keep_on_top(d, app)
        wait_for(f"{ABOVE} {'set' if on else 'cleared'} after the {step} choice",
                 lambda: (ABOVE in states()) == on, timeout=5)
        log(f"after the {step} choice: states {states()}")
        wait_for(f"the check mark {'set' if on else 'cleared'}",
                 lambda: a11y.checked(item) == on, timeout=5)
        check(d.windows_titled(desktop.WINDOW_TITLE) == [window],
              f"the window was recreated: now {[hex(w) for w in d.windows_titled(desktop.WINDOW_TITLE)]}, "
              f"was {window:#x}")
        check(d.is_mapped(window), "the window is no longer mapped")
        check(d.geometry(window) == geometry,
              f"the window moved or changed size: {d.geometry(window)}, was {geometry}")
        # An active ordinary window goes above an ordinary window, not above a kept one.
        d.activate(other)
        if on:
            wait_for("the calculator above the active other window",
                     lambda: is_above(d, window, other), timeout=3)
        else:
            wait_for("the active other window above the calculator",
                     lambda: is_above(d, other, window), timeout=3)
        d.screenshot(f"keep-on-top-{step}")


if __name__ == "__main__":
    sys.exit(desktop.main(run, sys.argv))
