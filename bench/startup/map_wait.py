#!/usr/bin/python3
"""Starts a program and reports how long it took to map its top-level window.

Usage: map_wait.py --name TITLE [--timeout S] [--settle S] -- PROGRAM [ARGS...]

Listens on the X display's root window for MapNotify, starts the program under
/usr/bin/time, and stops the clock when a top-level window whose _NET_WM_NAME
(or WM_NAME) is TITLE is mapped. After --settle seconds it asks the window to
close (WM_DELETE_WINDOW), waits for the program to end and prints one line:

    map_ms=<milliseconds> rss_kb=<peak resident set size of the program>

Exits 1 when no such window appears within --timeout seconds.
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

from Xlib import X, Xatom, display
from Xlib.error import XError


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


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--name", required=True, help="title of the window to wait for")
    parser.add_argument("--timeout", type=float, default=30.0)
    parser.add_argument("--settle", type=float, default=0.5,
                        help="seconds to leave the window up after it is mapped")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no program given")

    d = display.Display()
    root = d.screen().root
    net_wm_name = d.intern_atom("_NET_WM_NAME")
    utf8_string = d.intern_atom("UTF8_STRING")
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    d.sync()

    rss_file = tempfile.NamedTemporaryFile(prefix="map_wait_rss_", delete=False)
    rss_file.close()
    start = time.perf_counter()
    proc = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", rss_file.name] + command,
                            start_new_session=True)
    deadline = start + args.timeout
    mapped_at = None
    target = None
    watched = set()  # mapped top-levels whose title may still change
    try:
        while mapped_at is None:
            while d.pending_events():
                ev = d.next_event()
                now = time.perf_counter()
                if ev.type == X.MapNotify and ev.event == root:
                    window = ev.window
                elif ev.type == X.PropertyNotify and ev.window.id in watched \
                        and ev.atom in (net_wm_name, Xatom.WM_NAME):
                    window = ev.window
                else:
                    continue
                if window_title(d, window, net_wm_name, utf8_string) == args.name:
                    mapped_at, target = now, window
                    break
                if window.id not in watched:
                    watched.add(window.id)
                    try:
                        window.change_attributes(event_mask=X.PropertyChangeMask)
                    except XError:
                        pass
            if mapped_at is not None:
                break
            if proc.poll() is not None:
                print(f"{command[0]} ended before showing a window named {args.name!r}",
                      file=sys.stderr)
                return 1
            remaining = deadline - time.perf_counter()
            if remaining <= 0:
                print(f"no window named {args.name!r} within {args.timeout:g} s", file=sys.stderr)
                end_process(proc, 0)
                return 1
            select.select([d.fileno()], [], [], min(remaining, 0.05))

        time.sleep(args.settle)
        ask_to_close(d, target)
        end_process(proc, 5)
        rss_kb = read_rss_kb(rss_file.name)
        print(f"map_ms={(mapped_at - start) * 1000:.1f} rss_kb={rss_kb}")
        return 0
    finally:
        if proc.poll() is None:
            end_process(proc, 0)
        os.unlink(rss_file.name)


if __name__ == "__main__":
    sys.exit(main())
