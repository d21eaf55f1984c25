#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
"""Starts a program and reports how long it took to map its top-level window, to show its
first complete frame and, optionally, to answer a key with pixels.

Usage: map_wait.py --name TITLE [--key KEYSYM]... [--timeout S] [--settle S]
                   -- PROGRAM [ARGS...]

Listens on the X display's root window for MapNotify and for damage (the X DAMAGE
extension), starts the program under /usr/bin/time, and stops the first clock when a
top-level window whose _NET_WM_NAME (or WM_NAME) is TITLE is mapped. The first complete frame
is the last damage after the map before QUIET seconds (0.15) pass without any, counted from
the first damage after the map (a program may paint later than that after mapping).

Each --key then gives the window the input focus, waits for the screen to be quiet, presses
and releases the key through XTEST and takes the time from the press to the last damage
before the screen is quiet again (the same quiet rule). After --settle seconds it asks the
window to close (WM_DELETE_WINDOW), waits for the program to end and prints one line:

    map_ms=<ms> frame_ms=<ms> [key_ms=<ms>[,<ms>...]] rss_kb=<peak resident set size>

Exits 1 when no such window appears within --timeout seconds, or a key shows nothing.
Needs Debian's python3-xlib and GNU time.
"""

import argparse
import os
import select
import signal
import subprocess
import sys
import tempfile
import time

from Xlib import X, XK, Xatom, display
from Xlib.error import XError
from Xlib.ext import damage, xtest

QUIET = 0.15
KEY_TIMEOUT = 2.0  # a key that shows nothing in this time has failed


def window_title(d, window, net_wm_name, utf8_string):
    try:
        prop = window.get_full_property(net_wm_name, utf8_string)
        if prop is not None and prop.value:
            value = prop.value
            return value.decode("utf-8", "replace") if isinstance(value, bytes) else str(value)
        prop = window.get_full_property(Xatom.WM_NAME, X.AnyPropertyType)
        if prop is not None and prop.value:
            value = prop.value
            return value.decode("latin-1") if isinstance(value, bytes) else str(value)
    except XError:
        pass
    return None


def ask_to_close(d, window):
    wm_protocols = d.intern_atom("WM_PROTOCOLS")
    wm_delete = d.intern_atom("WM_DELETE_WINDOW")
    from Xlib.protocol import event as xevent

    message = xevent.ClientMessage(window=window, client_type=wm_protocols,
                                   data=(32, [wm_delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(message, event_mask=X.NoEventMask)
    d.flush()


def end_process(proc, grace):
    try:
        proc.wait(timeout=grace)
        return
    except subprocess.TimeoutExpired:
        pass
    os.killpg(proc.pid, signal.SIGTERM)
    try:
        proc.wait(timeout=5)
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        proc.wait()


def read_rss_kb(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        lines = [line.strip() for line in f if line.strip()]
    # GNU time puts "Command terminated by signal N" or "exited with non-zero status" first.
    return int(lines[-1]) if lines and lines[-1].isdigit() else -1


class Screen:
    """The root window's map, title and damage events, with the time each was read."""

    def __init__(self, title):
        self.d = display.Display()
        if not self.d.has_extension("DAMAGE") or not self.d.has_extension("XTEST"):
            raise SystemExit("the X server lacks the DAMAGE or XTEST extension")
        self.title = title
        self.root = self.d.screen().root
        self.net_wm_name = self.d.intern_atom("_NET_WM_NAME")
        self.utf8_string = self.d.intern_atom("UTF8_STRING")
        self.damage_event = self.d.extension_event.DamageNotify
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.d.damage_query_version()  # the server answers no other request before it
        self.root.damage_create(damage.DamageReportRawRectangles)
        self.d.sync()
        self.watched = set()  # mapped top-levels whose title may still change
        self.mapped_at = None
        self.target = None
        self.last_damage = None

    def read(self, wait):
        """Reads the pending events, waiting at most `wait` seconds for the first."""
        if not self.d.pending_events() and wait > 0:
            select.select([self.d.fileno()], [], [], wait)
        while self.d.pending_events():
            ev = self.d.next_event()
            now = time.perf_counter()
            if ev.type == self.damage_event:
                self.last_damage = now
                continue
            if self.mapped_at is not None:
                continue
            if ev.type == X.MapNotify and ev.event == self.root:
                window = ev.window
            elif ev.type == X.PropertyNotify and ev.window.id in self.watched \
                    and ev.atom in (self.net_wm_name, Xatom.WM_NAME):
                window = ev.window
            else:
                continue
            if window_title(self.d, window, self.net_wm_name, self.utf8_string) == self.title:
                self.mapped_at, self.target = now, window
                continue
            if window.id not in self.watched:
                self.watched.add(window.id)
                try:
                    window.change_attributes(event_mask=X.PropertyChangeMask)
                except XError:
                    pass

    def quiet_after(self, since, limit):
        """Waits for the first damage after `since`, then until QUIET seconds pass without
        any; returns the last damage, or None when there was none. Gives up at `limit`."""
        while True:
            now = time.perf_counter()
            last = self.last_damage if self.last_damage and self.last_damage > since else None
            if last is None and now < limit:
                self.read(limit - now)
                continue
            quiet_from = last or since
            if now - quiet_from >= QUIET or now >= limit:
                return last
            self.read(min(QUIET - (now - quiet_from), limit - now))

    def quiet(self):
        """Waits until QUIET seconds pass without damage."""
        while True:
            since_damage = time.perf_counter() - (self.last_damage or 0)
            if since_damage >= QUIET:
                return
            self.read(QUIET - since_damage)

    def press(self, keysym_name):
        """Presses and releases a key; returns the milliseconds to its last damage."""
        keysym = XK.string_to_keysym(keysym_name)
        keycode = self.d.keysym_to_keycode(keysym) if keysym else 0
        if not keycode:
            raise SystemExit(f"no key for {keysym_name!r}")
        self.quiet()
        start = time.perf_counter()
        xtest.fake_input(self.d, X.KeyPress, keycode)
        xtest.fake_input(self.d, X.KeyRelease, keycode)
        self.d.flush()
        last = self.quiet_after(start, start + KEY_TIMEOUT)
        if last is None or last - start > KEY_TIMEOUT:
            return None
        return (last - start) * 1000


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--name", required=True, help="title of the window to wait for")
    parser.add_argument("--key", action="append", default=[],
                        help="keysym to press after the first frame (repeatable)")
    parser.add_argument("--timeout", type=float, default=30.0)
    parser.add_argument("--settle", type=float, default=0.1,
                        help="seconds to leave the window up after the measurements")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no program given")

    screen = Screen(args.name)
    rss_file = tempfile.NamedTemporaryFile(prefix="map_wait_rss_", delete=False)
    rss_file.close()
    start = time.perf_counter()
    proc = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", rss_file.name] + command,
                            start_new_session=True)
    deadline = start + args.timeout
    try:
        while screen.mapped_at is None:
            if proc.poll() is not None:
                print(f"{command[0]} ended before showing a window named {args.name!r}",
                      file=sys.stderr)
                return 1
            remaining = deadline - time.perf_counter()
            if remaining <= 0:
                print(f"no window named {args.name!r} within {args.timeout:g} s", file=sys.stderr)
                return 1
            screen.read(min(remaining, 0.05))
        mapped_at = screen.mapped_at
        frame_at = screen.quiet_after(mapped_at, deadline) or mapped_at
        fields = [f"map_ms={(mapped_at - start) * 1000:.1f}",
                  f"frame_ms={(frame_at - start) * 1000:.1f}"]

        if args.key:
            # Without a window manager nobody else gives the window the focus.
            screen.target.set_input_focus(X.RevertToParent, X.CurrentTime)
            screen.d.flush()
            times = []
            for key in args.key:
                ms = screen.press(key)
                if ms is None:
                    print(f"the key {key!r} showed nothing within {KEY_TIMEOUT:g} s",
                          file=sys.stderr)
                    return 1
                times.append(f"{ms:.2f}")
            fields.append("key_ms=" + ",".join(times))

        time.sleep(args.settle)
        ask_to_close(screen.d, screen.target)
        end_process(proc, 5)
        fields.append(f"rss_kb={read_rss_kb(rss_file.name)}")
        print(" ".join(fields))
        return 0
    finally:
        if proc.poll() is None:
            end_process(proc, 0)
        os.unlink(rss_file.name)


if __name__ == "__main__":
    sys.exit(main())
