#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
"""The calculator on a Wayland desktop without X11 (weston, QT_QPA_PLATFORM=wayland, no
DISPLAY): it starts, Options > Keep window on top is disabled and unchecked (the compositor
alone stacks the windows), every chord of the keyboard map typed through weston reaches the
window, and the About box opens and closes again."""

import sys

import desktop
import test_keyboard
import wayland
from desktop import check, log, wait_for


def offered(a11y, item):
    return a11y.enabled(item) or a11y.checked(item)


def run(d):
    import accessibility as a11y
    app = d.accessible
    item = a11y.find(app, name="Keep window on top", role="check box")
    check(not offered(a11y, item), "Keep window on top is enabled or checked")
    log("Keep window on top: disabled, unchecked")

    test_keyboard.type_every_step(d, app)
    d.screenshot("wayland-native-keys")

    a11y.press(a11y.find(app, name="About tolmark Calculator", role="menu item"))
    ok = a11y.find(app, name="OK", role="push button")
    d.screenshot("wayland-native-about")
    a11y.press(ok)

    def about_closed():
        return not any(node.name == "OK" and node.getRoleName() == "push button"
                       for node in a11y.descendants(app))
    wait_for("the About box to close", about_closed, timeout=5)
    check(d.app.poll() is None, f"the calculator exited with {d.app.returncode}")
    check(not offered(a11y, item), "Keep window on top is offered after all")


if __name__ == "__main__":
    sys.exit(desktop.main(run, sys.argv, desktop_class=wayland.NativeDesktop,
                          require=lambda: wayland.require_tools(xwayland=False)))
