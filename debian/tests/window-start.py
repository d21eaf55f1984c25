# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
"""Starts the installed tolmark-calculator with the accessibility bus up, waits for its window
and reads its entry line over AT-SPI; exits 1 if either is not there within 30 seconds."""
import os
import subprocess
import sys
import time

TITLE = "Tolmark Calculator"
ENTRY = "0 Galleons, 0 Sickles, 0 Knuts"


def wait_for(what, probe, timeout=30):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = probe()
        if value:
            return value
        time.sleep(0.2)
    sys.exit(f"{what} did not appear within {timeout} seconds")


# The session bus starts the accessibility bus's launcher when it is first asked for its
# address (at-spi2-core's service file), once; everyone asks that same launcher.
def bus_up():
    return subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                           "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                          capture_output=True).returncode == 0


wait_for("the accessibility bus", bus_up)
# pyatspi connects to the accessibility bus when it is imported.
import gi  # noqa: E402

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402
import pyatspi  # noqa: E402

env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
           QT_ACCESSIBILITY="1")
app = subprocess.Popen(["tolmark-calculator"], env=env)
try:
    wait_for(f'the window "{TITLE}"', lambda: subprocess.run(
        ["xwininfo", "-root", "-tree"], capture_output=True, text=True).stdout.count(
            f'"{TITLE}"'))
    print(f'the window "{TITLE}" appeared')

    def application():
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            child = desktop.getChildAtIndex(index)
            if child is not None and child.get_process_id() == app.pid:
                child.set_cache_mask(Atspi.Cache.NONE)
                return child
        return None

    def entry_line():
        stack = [application()]
        while stack:
            node = stack.pop()
            if node is None:
                continue
            if node.name == "Entry line":
                text = node.queryText()
                return text.getText(0, text.characterCount) or None
            stack.extend(node.getChildAtIndex(i) for i in range(node.childCount))
        return None

    shown = wait_for("the entry line on the accessibility bus", entry_line)
    print(f'the entry line reads "{shown}"')
    if shown != ENTRY:
        sys.exit(f'the entry line reads "{shown}", not "{ENTRY}"')
finally:
    app.terminate()
    app.wait(10)
