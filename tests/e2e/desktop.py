# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
"""A private X desktop for one end-to-end test: Xvfb on a free display, the openbox window
manager, a D-Bus session with the accessibility bus, and the calculator itself.

Everything started here is stopped again by its own process group when the test ends.
Failures print what helps: the calculator's output, a screenshot and the accessibility tree.
"""

import contextlib
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

SKIP = 77  # ctest's SKIP_RETURN_CODE for these tests

WINDOW_TITLE = "Tolmark Calculator"


class TestFailure(Exception):
    pass


def log(*parts):
    print("[e2e]", *parts, flush=True)


def check(condition, message):
    if not condition:
        raise TestFailure(message)


def wait_for(what, probe, timeout=10.0, interval=0.05):
    """Polls probe() until it returns something true; returns that, or fails after timeout."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = probe()
            if value:
                return value
        except TestFailure:
            raise
        except Exception as error:  # the window may not be there yet
            last_error = error
        if time.monotonic() > deadline:
            detail = f" (last error: {last_error!r})" if last_error else ""
            raise TestFailure(f"timed out after {timeout:.0f} s waiting for {what}{detail}")
        time.sleep(interval)


def skip_or_fail(message):
    """Ends the test for want of a display server: a skip outside CI, a failure in CI."""
    if os.environ.get("CI"):
        log("FAIL:", message)
        sys.exit(1)
    log("SKIP:", message)
    sys.exit(SKIP)


def require_tools():
    """Xvfb absent: skip outside CI, fail in CI. Any other missing tool fails."""
    if shutil.which("Xvfb") is None:
        skip_or_fail("Xvfb is not installed (Debian package xvfb): end-to-end tests need it")
    missing = [tool for tool in ("openbox", "dbus-daemon", "import") if shutil.which(tool) is None]
    if not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
        missing.append("/usr/libexec/at-spi-bus-launcher (at-spi2-core)")
    for module in ("Xlib", "pyatspi"):
        try:
            __import__(module)
        except ImportError:
            missing.append(f"python module {module} (run with /usr/bin/python3)")
    if missing:
        log("FAIL: missing tools:", ", ".join(missing))
        sys.exit(1)


class Desktop:
    def __init__(self, program, artifacts):
        self.program = program
        self.artifacts = artifacts
        os.makedirs(artifacts, exist_ok=True)
        self.tmp = tempfile.mkdtemp(prefix="tolmark-e2e-")
        self.processes = []  # (name, Popen), stopped in reverse order
        self.env = dict(os.environ)
        self.app = None
        self.app_log = os.path.join(self.tmp, "calculator.log")
        self.display = None
        self.x = None  # python-xlib connection

    # --- start-up -----------------------------------------------------------------------

    def _spawn(self, name, args, stdout=None, **kwargs):
        """Starts a helper in its own process group, its output in a log of its own."""
        if stdout is None:
            stdout = open(os.path.join(self.tmp, f"{name}.log"), "wb")
        process = subprocess.Popen(args, env=self.env, stdin=subprocess.DEVNULL, stdout=stdout,
                                   stderr=kwargs.pop("stderr", subprocess.STDOUT),
                                   start_new_session=True, **kwargs)
        self.processes.append((name, process))
        return process

    def start_x(self):
        self.start_xvfb()
        self.env["DISPLAY"] = self.display
        os.environ["DISPLAY"] = self.display
        # openbox announces itself (_NET_SUPPORTING_WM_CHECK) before it manages windows, and a
        # window mapped in between is never managed, so never shown: with a cold font cache
        # that is a quarter of a second. Its start-up command runs once it manages them.
        ready = os.path.join(self.tmp, "openbox-ready")
        self._spawn("openbox", ["openbox", "--sm-disable", "--startup", f"touch {ready}"])
        wait_for("the window manager",
                 lambda: os.path.exists(ready) and self.root_property("_NET_SUPPORTING_WM_CHECK"))

    def start_xvfb(self):
        """Xvfb on a free display, connected to as self.x; nothing else is started on it."""
        read_end, write_end = os.pipe()
        xvfb = self._spawn("xvfb", ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                    "1024x768x24", "-nolisten", "tcp", "-noreset"],
                           pass_fds=(write_end,))
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 15
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))
            if not ready or xvfb.poll() is not None:
                raise TestFailure("Xvfb did not start: " + self._tail("xvfb"))
            chunk = os.read(read_end, 16)
            if not chunk:
                raise TestFailure("Xvfb closed its display pipe: " + self._tail("xvfb"))
            number += chunk
        os.close(read_end)
        self.display = ":" + number.decode().strip()
        log("Xvfb on display", self.display)

        from Xlib import display as xdisplay
        self.x = xdisplay.Display(self.display)
        self.root = self.x.screen().root

    def start_dbus(self):
        """A session bus and the accessibility bus on it (the at-spi bus launcher)."""
        # The runtime folder first: the session bus passes its environment to the services it
        # starts, and a bus launcher without one of its own puts its socket in a folder every
        # other test without one shares (~/.cache/at-spi/bus).
        runtime = os.path.join(self.tmp, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        self.env["XDG_RUNTIME_DIR"] = runtime
        os.environ["XDG_RUNTIME_DIR"] = runtime
        dbus = self._spawn("dbus", ["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        ready, _, _ = select.select([dbus.stdout], [], [], 10)
        address = dbus.stdout.readline().decode().strip() if ready else ""
        if not address:
            raise TestFailure("the D-Bus session daemon did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
        self._spawn("at-spi", ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        wait_for("the accessibility bus", self._a11y_bus_up, timeout=10)

    def _a11y_bus_up(self):
        """The launcher started above owns its name and answers. Until it owns the name, a call
        to it would make the session bus start a second launcher, which may win the name and
        give the calculator and this test different accessibility buses."""
        def call(*args):
            return subprocess.run(["dbus-send", "--session", "--print-reply", *args],
                                  env=self.env, capture_output=True, text=True, timeout=5)
        owned = call("--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                     "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus")
        if owned.returncode != 0 or "boolean true" not in owned.stdout:
            return False
        return call("--dest=org.a11y.Bus", "/org/a11y/bus",
                    "org.a11y.Bus.GetAddress").returncode == 0

    def start_calculator(self):
        env = dict(self.env)
        env.update(QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_ACCESSIBILITY="1")
        with open(self.app_log, "wb") as out:
            self.app = subprocess.Popen([self.program], env=env, stdin=subprocess.DEVNULL,
                                        stdout=out, stderr=subprocess.STDOUT,
                                        start_new_session=True)
        self.processes.append(("calculator", self.app))
        self.window = wait_for(f'the window "{WINDOW_TITLE}"', self._find_window, timeout=20)
        wait_for("the window to be mapped", lambda: self.is_mapped(self.window))
        log(f"calculator window 0x{self.window:x}")
        return self.window

    def start_steps(self):
        """What __enter__ starts, in order; a desktop of another kind names its own."""
        return [self.start_x, self.start_dbus, self.start_calculator]

    def __enter__(self):
        try:
            for step in self.start_steps():
                step()
        except BaseException as error:
            log("start-up failed:", error)
            self.diagnose("start-up")
            self.stop()
            raise
        return self

    def __exit__(self, kind, value, trace):
        if kind is not None:
            if not issubclass(kind, (TestFailure, SystemExit)):
                traceback.print_exception(kind, value, trace)
            self.diagnose("failure")
        self.stop()
        return False

    # --- X11 helpers --------------------------------------------------------------------

    def atom(self, name):
        return self.x.intern_atom(name)

    def atom_name(self, atom):
        return self.x.get_atom_name(atom)

    def root_property(self, name):
        prop = self.root.get_full_property(self.atom(name), 0)
        return list(prop.value) if prop is not None else None

    def window_states(self, window_id):
        from Xlib import Xatom
        window = self.x.create_resource_object("window", window_id)
        prop = window.get_full_property(self.atom("_NET_WM_STATE"), Xatom.ATOM)
        return [self.atom_name(a) for a in prop.value] if prop is not None else []

    def window_title(self, window_id):
        window = self.x.create_resource_object("window", window_id)
        prop = window.get_full_property(self.atom("_NET_WM_NAME"), self.atom("UTF8_STRING"))
        if prop is not None:
            value = prop.value
            return value.decode("utf-8", "replace") if isinstance(value, bytes) else str(value)
        name = window.get_wm_name()
        return name if isinstance(name, str) else (name or b"").decode("latin-1")

    def client_windows(self):
        return self.root_property("_NET_CLIENT_LIST") or []

    def _find_window(self):
        if self.app.poll() is not None:
            raise TestFailure(f"the calculator exited with code {self.app.returncode}")
        for window_id in self.client_windows():
            if self.window_title(window_id) == WINDOW_TITLE:
                return window_id
        return None

    def windows_titled(self, title):
        return [w for w in self.client_windows() if self.window_title(w) == title]

    def is_mapped(self, window_id):
        from Xlib import X
        window = self.x.create_resource_object("window", window_id)
        return window.get_attributes().map_state == X.IsViewable

    def stacking(self):
        """Managed windows from bottom to top."""
        return self.root_property("_NET_CLIENT_LIST_STACKING") or []

    def active_window(self):
        value = self.root_property("_NET_ACTIVE_WINDOW")
        return value[0] if value else None

    def activate(self, window_id):
        """Asks the window manager to activate (focus and raise) the window."""
        from Xlib import X
        from Xlib.protocol import event
        message = event.ClientMessage(
            window=self.x.create_resource_object("window", window_id), client_type=self.atom(
                "_NET_ACTIVE_WINDOW"), data=(32, [1, X.CurrentTime, 0, 0, 0]))
        self.root.send_event(message, event_mask=X.SubstructureRedirectMask |
                             X.SubstructureNotifyMask)
        self.x.flush()
        wait_for(f"window 0x{window_id:x} to be active",
                 lambda: self.active_window() == window_id, timeout=5)

    def geometry(self, window_id):
        """The window's position on the screen and size."""
        window = self.x.create_resource_object("window", window_id)
        g = window.get_geometry()
        origin = window.translate_coords(self.root, 0, 0)
        return -origin.x, -origin.y, g.width, g.height

    # --- input through XTEST ------------------------------------------------------------

    # Keys named by a keysym that more than one key carries: the key a person presses is the
    # one named here by the keysym on its first level. (Debian's keymap also puts KP_Decimal
    # alone on keycode 129, which is not the keypad's "." key.)
    PHYSICAL = {"KP_Decimal": "KP_Delete"}

    def keycode(self, name):
        from Xlib import XK
        keysym = XK.string_to_keysym(name)
        check(keysym != 0, f"no keysym named {name}")
        code = self.x.keysym_to_keycode(XK.string_to_keysym(self.PHYSICAL.get(name, name)))
        check(code != 0, f"no keycode for keysym {name}")
        carried = [self.x.keycode_to_keysym(code, index) for index in range(4)]
        check(keysym in carried, f"keycode {code} does not type {name}")
        return code

    def key(self, keycode, press):
        from Xlib import X
        from Xlib.ext import xtest
        xtest.fake_input(self.x, X.KeyPress if press else X.KeyRelease, keycode)
        self.x.sync()

    def chord(self, *keycodes):
        """Presses the keys in order and releases them in reverse order."""
        for code in keycodes:
            self.key(code, True)
        for code in reversed(keycodes):
            self.key(code, False)

    def numlock(self):
        return bool(self.x.get_keyboard_control().led_mask & 2)

    def set_numlock(self, on):
        if self.numlock() != on:
            self.chord(self.keycode("Num_Lock"))
        wait_for(f"NumLock {'on' if on else 'off'}", lambda: self.numlock() == on, timeout=5)

    def click(self, x, y, button=1):
        from Xlib import X
        from Xlib.ext import xtest
        xtest.fake_input(self.x, X.MotionNotify, x=int(x), y=int(y))
        self.x.sync()
        time.sleep(0.05)
        xtest.fake_input(self.x, X.ButtonPress, button)
        self.x.sync()
        time.sleep(0.05)
        xtest.fake_input(self.x, X.ButtonRelease, button)
        self.x.sync()

    # --- diagnostics --------------------------------------------------------------------

    def screenshot(self, name):
        if not self.display:
            return None
        path = os.path.join(self.artifacts, f"{name}.png")
        result = subprocess.run(["import", "-display", self.display, "-window", "root", path],
                                env=self.env, capture_output=True, timeout=30)
        return path if result.returncode == 0 else None

    def _tail(self, name, lines=20):
        path = self.app_log if name == "calculator" else os.path.join(self.tmp, f"{name}.log")
        try:
            with open(path, "rb") as f:
                text = f.read().decode("utf-8", "replace")
        except OSError:
            return "(no log)"
        return "\n".join(text.splitlines()[-lines:]) or "(empty)"

    def diagnose(self, label):
        log(f"--- diagnostics ({label}) ---")
        with contextlib.suppress(Exception):
            path = self.screenshot(f"{os.path.basename(self.artifacts)}-{label}")
            log("screenshot:", path or "(none)")
        with contextlib.suppress(Exception):
            if self.app is not None:
                log("calculator", "running" if self.app.poll() is None
                    else f"exited with {self.app.returncode}", "- its output:")
                print(self._tail("calculator"), flush=True)
        with contextlib.suppress(Exception):
            if self.x is not None:
                for window_id in self.client_windows():
                    log(f"window 0x{window_id:x} {self.window_title(window_id)!r} "
                        f"states={self.window_states(window_id)}")
        with contextlib.suppress(Exception):
            import accessibility
            print(accessibility.dump_tree(), flush=True)

    def stop(self):
        for name, process in reversed(self.processes):
            if process.poll() is None:
                with contextlib.suppress(ProcessLookupError):
                    os.killpg(process.pid, signal.SIGTERM)
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    with contextlib.suppress(ProcessLookupError):
                        os.killpg(process.pid, signal.SIGKILL)
                    process.wait(timeout=5)
        self.processes.clear()
        with contextlib.suppress(Exception):
            if self.x is not None:
                self.x.close()
        self.x = None
        shutil.rmtree(self.tmp, ignore_errors=True)


def main(test, argv, desktop_class=None, require=require_tools):
    """Runs test(desktop) on a fresh desktop (an X11 one unless another class is named);
    argv: program path and artifact folder."""
    desktop_class = desktop_class or Desktop
    require()
    if len(argv) < 2:
        log("usage: test_*.py PROGRAM [ARTIFACT-DIR]")
        return 2
    program = os.path.abspath(argv[1])
    check(os.access(program, os.X_OK), f"not a program: {program}")
    artifacts = argv[2] if len(argv) > 2 else os.path.join(tempfile.gettempdir(), "tolmark-e2e")
    name = os.path.splitext(os.path.basename(sys.argv[0]))[0]
    try:
        with desktop_class(program, os.path.join(artifacts, name)) as desktop:
            test(desktop)
    except TestFailure as failure:
        log("FAIL:", failure)
        return 1
    log("PASS")
    return 0
