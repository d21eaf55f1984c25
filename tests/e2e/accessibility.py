# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
"""Reading the calculator's window through AT-SPI (pyatspi), with the cache off so that every
read sees the widget's current text. Import only after the session bus is set in the
environment: pyatspi connects to the accessibility bus when it is imported."""

import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402
import pyatspi  # noqa: E402

from desktop import TestFailure, wait_for  # noqa: E402


def _fresh(accessible):
    try:
        accessible.clear_cache()
    except Exception:
        pass
    return accessible


def application(pid, timeout=20):
    """The accessible application of the process; its cache is switched off."""
    def probe():
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            if app is not None and app.get_process_id() == pid:
                try:
                    app.set_cache_mask(Atspi.Cache.NONE)
                except Exception:
                    pass
                return app
        return None
    return wait_for(f"the calculator (pid {pid}) on the accessibility bus", probe,
                    timeout=timeout, interval=0.2)


def descendants(root):
    stack = [root]
    while stack:
        node = _fresh(stack.pop())
        yield node
        try:
            count = node.childCount
        except Exception:
            continue
        for index in reversed(range(count)):
            child = node.getChildAtIndex(index)
            if child is not None:
                stack.append(child)


def find(root, name=None, description=None, role=None, timeout=10):
    """The first descendant with that accessible name, description and role name."""
    what = ", ".join(f"{key}={value!r}" for key, value in
                     (("name", name), ("description", description), ("role", role)) if value)

    def probe():
        for node in descendants(root):
            if name is not None and node.name != name:
                continue
            if description is not None and node.description != description:
                continue
            if role is not None and node.getRoleName() != role:
                continue
            return node
        return None
    return wait_for(f"the accessible {what}", probe, timeout=timeout, interval=0.2)


def text(accessible):
    """The text of a text widget (the Text interface), else its accessible name."""
    _fresh(accessible)
    try:
        content = accessible.queryText()
        return content.getText(0, -1)
    except NotImplementedError:
        return accessible.name


def name(accessible):
    return _fresh(accessible).name


def panel_text(accessible):
    """A status panel's text: its name, which starts with the panel's meaning (its
    description), without that meaning: "Dollar value $37.94" -> "$37.94", and the memory
    panel's letters without their words."""
    _fresh(accessible)
    spoken, meaning = accessible.name, accessible.description
    if not meaning or not spoken.startswith(meaning):
        return spoken
    rest = spoken[len(meaning):]
    rest = rest[2:] if rest.startswith(": ") else rest[1:] if rest.startswith(" ") else rest
    # The memory panel says its letters in words, then shows them in brackets:
    # "Memory: an amount in memory (M)" -> "M".
    if meaning == "Memory" and rest.endswith(")") and " (" in rest:
        return rest[rest.rindex(" (") + 2:-1]
    return rest


def checked(accessible):
    return _fresh(accessible).getState().contains(pyatspi.STATE_CHECKED)


def enabled(accessible):
    """Enabled and sensitive: it can be chosen."""
    state = _fresh(accessible).getState()
    return state.contains(pyatspi.STATE_ENABLED) and state.contains(pyatspi.STATE_SENSITIVE)


def press(accessible):
    """Its first action (click, press): no position on the screen is needed for it."""
    accessible.queryAction().doAction(0)


def centre(accessible):
    """The accessible's centre in screen coordinates."""
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if box.width <= 0 or box.height <= 0:
        raise TestFailure(f"{accessible.name!r} has no extents on the screen")
    return box.x + box.width // 2, box.y + box.height // 2


def wait_text(accessible, expected, timeout=5, read=text):
    """Waits until the accessible shows the expected text; fails showing what it shows."""
    deadline = time.monotonic() + timeout
    while True:
        current = read(accessible)
        if current == expected:
            return current
        if time.monotonic() > deadline:
            raise TestFailure(f"{accessible.name or accessible.description!r} shows {current!r}, "
                              f"expected {expected!r}")
        time.sleep(0.05)


def dump_tree(root=None, limit=400):
    """The accessibility tree of every application, one line per node, for diagnostics."""
    lines = ["accessibility tree:"]
    roots = [root] if root is not None else [
        pyatspi.Registry.getDesktop(0).getChildAtIndex(i)
        for i in range(pyatspi.Registry.getDesktop(0).childCount)]

    def walk(node, depth):
        if len(lines) > limit or node is None:
            return
        _fresh(node)
        try:
            value = text(node) if node.getRoleName() in ("text", "entry") else ""
        except Exception:
            value = ""
        lines.append(f"{'  ' * depth}[{node.getRoleName()}] name={node.name!r} "
                     f"description={node.description!r}" + (f" text={value!r}" if value else ""))
        for index in range(node.childCount):
            walk(node.getChildAtIndex(index), depth + 1)
    for node in roots:
        walk(node, 0)
    return "\n".join(lines)


class EventCounter:
    """Counts the accessibility events of one process (pid) of the given types while it is
    active, as a screen reader listening to them receives them. The events are only collected
    while keys are typed; where they come from is asked afterwards, so that counting adds no
    calls to the program while it works."""

    def __init__(self, pid, types):
        from gi.repository import GLib
        self.pid = pid
        self.types = types
        self.events = []  # (type, source)
        self._context = GLib.MainContext.default()
        self._listener = Atspi.EventListener.new(self._on_event)

    def _on_event(self, event):
        self.events.append((event.type, event.source))

    def __enter__(self):
        for kind in self.types:
            self._listener.register(kind)
        self.pump(0.2)
        self.events.clear()
        return self

    def __exit__(self, *exc):
        for kind in self.types:
            self._listener.deregister(kind)
        return False

    def pump(self, seconds):
        """Takes the events delivered so far (they wait on the bus until asked for)."""
        deadline = time.monotonic() + seconds
        while True:
            while self._context.iteration(False):
                pass
            if time.monotonic() >= deadline:
                return
            time.sleep(0.01)

    def of_program(self):
        """(type, role name, name) of each event the program sent."""
        result = []
        for kind, source in self.events:
            try:
                if source.get_process_id() != self.pid:
                    continue
                result.append((kind, source.get_role_name(), source.get_name()))
            except Exception:
                result.append((kind, "?", "?"))
        return result
