# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
"""A private Wayland desktop for one end-to-end test: weston (Debian's, version 10) on a socket
of its own in a runtime folder of its own, a D-Bus session with the accessibility bus, and the
calculator, started as on a Wayland desktop.

Two kinds of desktop:
- XwaylandDesktop: weston's headless back end with Xwayland, a Wayland desktop where X11
  programs run too. The calculator finds DISPLAY, WAYLAND_DISPLAY and XDG_SESSION_TYPE=wayland
  set and QT_QPA_PLATFORM unset, and chooses for itself.
- NativeDesktop: Wayland alone for the calculator (no DISPLAY, QT_QPA_PLATFORM=wayland).
  weston's headless back end has no seat, so no keyboard, and nothing on this machine can type
  into it. This kind runs weston's X11 back end on a private Xvfb instead, which is only
  weston's screen and keyboard: keys sent to that X server through XTEST reach weston as the
  keys of its keyboard, and weston gives them to the focused Wayland window. The calculator is
  never told of that X server.
"""

import glob
import os
import re
import shutil
import subprocess

import desktop
from desktop import TestFailure, log, wait_for

SOCKET = "tolmark-e2e"  # in the desktop's own runtime folder, so never shared


def require_tools(xwayland):
    desktop.require_tools()
    if shutil.which("weston") is None:
        desktop.skip_or_fail("weston is not installed (Debian package weston): "
                             "the Wayland tests need it")
    if not glob.glob("/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so"):
        desktop.skip_or_fail("Qt's Wayland plugin is not installed (Debian package qt6-wayland): "
                             "the Wayland tests need it")
    if xwayland and shutil.which("Xwayland") is None:
        desktop.skip_or_fail("Xwayland is not installed (Debian package xwayland): "
                             "the Wayland-with-X11 test needs it")


class WestonDesktop(desktop.Desktop):
    """What both kinds share: the D-Bus session, weston, the calculator's environment."""

    backend = None

    def weston_arguments(self):
        return ["weston", f"--backend={self.backend}", f"--socket={SOCKET}", "--idle-time=0",
                "--no-config"]

    def weston_environment(self):
        return dict(self.env)

    def start_weston(self):
        runtime = self.env["XDG_RUNTIME_DIR"]  # made by start_dbus, mode 0700
        env = self.env
        self.env = self.weston_environment()
        try:
            self.weston = self._spawn("weston", self.weston_arguments())
        finally:
            self.env = env
        wait_for("weston's socket", lambda: self._weston_up(runtime), timeout=15)
        log("weston on", SOCKET, "with", self.backend)

    def _weston_up(self, runtime):
        if self.weston.poll() is not None:
            raise TestFailure("weston exited: " + self._tail("weston"))
        return os.path.exists(os.path.join(runtime, SOCKET + ".lock")) and \
            os.path.exists(os.path.join(runtime, SOCKET))

    def calculator_environment(self):
        """The environment of a Wayland desktop; no X server unless a kind adds one."""
        env = {key: value for key, value in self.env.items()
               if key not in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM",
                              "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP",
                              "XDG_SESSION_DESKTOP")}
        env.update(WAYLAND_DISPLAY=SOCKET, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_ACCESSIBILITY="1")
        return env

    def launch(self, name, env):
        """Starts one calculator with that environment; its output goes to a log of its own."""
        log_path = os.path.join(self.tmp, f"{name}.log")
        with open(log_path, "wb") as out:
            process = self._spawn(name, [self.program], stdout=out, env_override=env)
        return process

    def _spawn(self, name, args, stdout=None, env_override=None, **kwargs):
        if env_override is None:
            return super()._spawn(name, args, stdout=stdout, **kwargs)
        env = self.env
        self.env = env_override
        try:
            return super()._spawn(name, args, stdout=stdout, **kwargs)
        finally:
            self.env = env

    def start_calculator(self):
        self.window = None  # a Wayland window has no id of ours
        self.app = self.launch("calculator", self.calculator_environment())
        self.app_log = os.path.join(self.tmp, "calculator.log")
        import accessibility as a11y
        self.accessible = a11y.application(self.app.pid)
        return self.app

    def start_steps(self):
        return [self.start_dbus, self.start_display, self.start_calculator]


class XwaylandDesktop(WestonDesktop):
    backend = "headless-backend.so"

    def weston_arguments(self):
        return super().weston_arguments() + ["--xwayland"]

    def start_display(self):
        self.start_weston()
        listening = re.compile(r"xserver listening on display (:\d+)")

        def display_named():
            found = listening.search(self._tail("weston", lines=200))
            return found.group(1) if found else None
        self.display = wait_for("Xwayland's display in weston's log", display_named)
        log("Xwayland on display", self.display)
        # The first X client starts Xwayland.
        from Xlib import display as xdisplay
        self.x = wait_for("a connection to Xwayland", lambda: xdisplay.Display(self.display),
                          timeout=15)
        self.root = self.x.screen().root

    def calculator_environment(self):
        env = super().calculator_environment()
        env.update(DISPLAY=self.display, XDG_SESSION_TYPE="wayland")
        return env

    def windows_titled(self, title):
        """Top-level windows of clients with that title: weston's window manager keeps no
        client list, so the window tree is searched (frame windows hold the clients')."""
        found = []
        stack = list(self.root.query_tree().children)
        while stack:
            window = stack.pop()
            try:
                if self.window_title(window.id) == title:
                    found.append(window.id)
                else:
                    stack.extend(window.query_tree().children)
            except Exception:
                continue
        return found

    def screenshot(self, name):
        """Xwayland has no screen of its own to take; the calculator's window is taken."""
        windows = self.windows_titled(desktop.WINDOW_TITLE) if self.x else []
        if not windows:
            return None
        path = os.path.join(self.artifacts, f"{name}.png")
        result = subprocess.run(
            ["import", "-display", self.display, "-window", hex(windows[0]), path],
            env=self.env, capture_output=True, timeout=30)
        return path if result.returncode == 0 else None


class NativeDesktop(WestonDesktop):
    backend = "x11-backend.so"

    def weston_arguments(self):
        return super().weston_arguments() + ["--use-pixman", "--width=1024", "--height=768"]

    def weston_environment(self):
        return dict(self.env, DISPLAY=self.display)

    def start_display(self):
        self.start_xvfb()
        self.start_weston()
        self.output = wait_for("weston's window on its Xvfb", self._weston_window)
        # weston has the keyboard before the calculator maps: a window that maps while weston's
        # X window lacks the input focus was left inactive in one start of ten, and the keys
        # given to weston later reached no window.
        self.activate()

    def _weston_window(self):
        from Xlib import X
        for window in self.root.query_tree().children:
            if window.get_attributes().map_state == X.IsViewable:
                return window
        return None

    def calculator_environment(self):
        env = super().calculator_environment()
        env.update(QT_QPA_PLATFORM="wayland")
        return env

    def activate(self, window_id=None):
        """Gives weston the keyboard of its X server; weston gives it to its active window."""
        from Xlib import X
        from Xlib.ext import xtest
        geometry = self.output.get_geometry()
        xtest.fake_input(self.x, X.MotionNotify, x=geometry.width // 2,
                         y=geometry.height - 20)
        self.output.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.x.sync()
