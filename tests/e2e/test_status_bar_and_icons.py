#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
"""What a screen reader and the task bar see: the status bar found by its role over AT-SPI,
with the four panels as its children, and the program's icon on the main window, the
Revision History window and the About box (_NET_WM_ICON)."""

import sys

import desktop
from desktop import check, log, wait_for

PANELS = ["Dollar value", "Operator", "Memory", "Message"]


def icon(d, window_id):
    """The window's _NET_WM_ICON images as (width, height) pairs, with the raw data."""
    from Xlib import X
    window = d.x.create_resource_object("window", window_id)
    prop = window.get_full_property(d.atom("_NET_WM_ICON"), X.AnyPropertyType)
    if prop is None:
        return None
    data = list(prop.value)
    sizes, index = [], 0
    while index + 2 <= len(data):
        width, height = data[index], data[index + 1]
        sizes.append((width, height))
        index += 2 + width * height
    return sizes, data


def choose(d, app, menu, item):
    import accessibility as a11y
    d.activate(d.window)
    d.click(*a11y.centre(a11y.find(app, name=menu, role="menu item")))
    entry = a11y.find(app, name=item, role="menu item")
    d.click(*wait_for(f"{item!r} on the screen", lambda: a11y.centre(entry), timeout=5))


def run(d):
    import accessibility as a11y
    app = a11y.application(d.app.pid)

    bar = a11y.find(app, role="status bar")
    check(bar.name == "Status bar", f"the status bar is named {bar.name!r}")
    descriptions = [bar.getChildAtIndex(i).description for i in range(bar.childCount)]
    check(descriptions == PANELS, f"the status bar's children are described as {descriptions}")
    log("ok: the status bar by its role, with", descriptions)

    main_icon = wait_for("the main window's icon", lambda: icon(d, d.window))
    check((16, 16) in main_icon[0] and (32, 32) in main_icon[0],
          f"the main window's icon has the sizes {main_icon[0]}")
    for menu, item, title in (("Help", "Revision History", "Revision History"),
                              ("Help", "About tolmark Calculator", "About TolmarkCalculator")):
        choose(d, app, menu, item)
        window = wait_for(f"the window {title!r}", lambda: (d.windows_titled(title) or [None])[0])
        shown = wait_for(f"the icon of {title!r}", lambda: icon(d, window), timeout=5)
        check(shown[1] == main_icon[1], f"{title!r} carries another icon: sizes {shown[0]}")
        log(f"ok: {title!r} carries the program's icon")
    d.screenshot("status-bar-and-icons")


if __name__ == "__main__":
    sys.exit(desktop.main(run, sys.argv))
