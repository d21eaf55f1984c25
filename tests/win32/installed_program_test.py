#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
"""The Windows installer under wine, on a private X display with the openbox window manager:
installed silently into a fresh wine prefix (with the programs' folder on the user's PATH),
its Add/Remove entry read back, the installed program started and driven by real X11 key
events (XTEST), its entry line read back through the clipboard (click it, Ctrl+A, Ctrl+C; wine
shares the clipboard with X), Shift+keypad "." with NumLock on and off, keep-on-top seen on its
X window, the About box owned by it and above it, the About box's System Info without and with
the tool's registry value, a screenshot; tolmark-calc at a console, through pipes and copied
alone; uninstalling and installing while the calculator runs (silently: status 2 and nothing
changed; interactively: Cancel changes nothing, Retry goes on once it is closed, and the
calculator started while the confirmation page shows stops the uninstallation there); an
upgrade, which stays in the folder of the installation and refuses /D= naming another; an
upgrade and an uninstallation with a file held open, which exit with status 2 naming it and
change nothing at all; the uninstall the README gives, after which nothing of the program is
left and PATH is as it was; the previous release's installation (made by the installer of
that release) upgraded, also with a file held; and an installation for the current user, with
a user PATH of 2,000 characters put back exactly by its uninstaller.

    installed_program_test.py INSTALLER SYSINFO_STANDIN CONSOLE_TEST ARTIFACT-DIR PREVIOUS HELPER

(PREVIOUS: the previous release's installer; HELPER: the installer's setup-helper.exe, whose
swap is also made to fail half-way.)

(file_holder.exe is taken from the console test's folder.)
"""

import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import desktop  # noqa: E402
from desktop import TestFailure, check, log, wait_for  # noqa: E402

WINE64 = shutil.which("wine64") or "/usr/lib/wine/wine64"
WINESERVER = shutil.which("wineserver") or "/usr/lib/wine/wineserver64"
INSTALL_DIR = "Program Files/Tolmark Calculator"
INSTALL_ROOT = "C:\\Program Files\\Tolmark Calculator"
PROGRAM = INSTALL_ROOT + "\\bin\\tolmark-calculator.exe"
CONSOLE_PROGRAM = INSTALL_ROOT + "\\bin\\tolmark-calc.exe"
UNINSTALLER = INSTALL_ROOT + "\\Uninstall.exe"
UNINSTALL_KEY = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tolmark Calculator"
VENDOR_KEY = "HKLM\\Software\\The Tolmark Calculator developers"
MSINFO_KEY = "HKLM\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"
TOOLS_KEY = "HKLM\\SOFTWARE\\Microsoft\\Shared Tools Location"
SHORTCUT = "ProgramData/Microsoft/Windows/Start Menu/Programs/Tolmark Calculator"
USER_ENVIRONMENT = "HKCU\\Environment"
SYSTEM_ENVIRONMENT = "HKLM\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment"
# An installation for the current user.
USER_INSTALL_DIR = "users/root/AppData/Local/Programs/Tolmark Calculator"
USER_INSTALL_ROOT = "C:\\users\\root\\AppData\\Local\\Programs\\Tolmark Calculator"
USER_UNINSTALL_KEY = "HKCU" + UNINSTALL_KEY[4:]
USER_SHORTCUT = "users/root/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tolmark Calculator"
# The exit status of an installer or uninstaller that stopped without changing anything.
STOPPED = 2
ZERO = "0 Galleons, 0 Sickles, 0 Knuts"

# Pixel rectangle of the entry line in the window's client area, below the menu bar (the
# layout's twips at 96 dots per inch), and the menu bar's height.
ENTRY_LINE = (8, 24, 297, 25)
MENU_BAR = 20


def coins(g, s, k):
    return f"{g} Galleons, {s} Sickles, {k} Knuts"


# Keys typed and the entry line that follows; keys are X keysym names, "S-", "C-" and "A-"
# hold Shift, Ctrl and Alt. Each row starts from a cleared calculator.
STEPS = [
    ("digits, coins, operators and parentheses",
     "5 g KP_Add S-9 3 s KP_Multiply 2 S-0 equal", coins(5, 6, 0)),
    ("division with a remainder", "1 g slash 2 equal", coins(0, 8, 14)),
    ("Shift+W, N and subtraction", "1 0 S-w minus 1 n equal", coins(9, 16, 28)),
    ("memory: Ctrl+M stores, Alt+M adds, Shift+M recalls",
     "5 g C-m S-BackSpace 1 s A-m S-BackSpace S-m", coins(5, 1, 0)),
    ("Ctrl+Alt+M clears the memory", "7 g C-m C-A-m S-BackSpace S-m", ZERO),
]


class WineDesktop(desktop.Desktop):
    def __init__(self, installer, standin, console_test, artifacts, previous, helper):
        super().__init__(installer, artifacts)
        self.previous = previous
        self.helper = helper
        self.standin = standin
        self.console_test = console_test
        self.file_holder = os.path.join(os.path.dirname(console_test), "file_holder.exe")
        self.version = re.search(r"-(\d+\.\d+\.\d+)-win64\.exe$", installer).group(1)
        self.prefix = os.path.join(self.tmp, "prefix")
        self.env.update(WINEPREFIX=self.prefix, WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=")
        self.wine_started = False

    def drive_c(self, path=""):
        return os.path.join(self.prefix, "drive_c", path)

    def wine(self, *args, timeout=120, wait=False):
        """Runs a wine command to its end; with wait, also every other process of the prefix
        (which the calculator is one of, while it runs)."""
        result = subprocess.run([WINE64, *args], env=self.env, capture_output=True,
                                timeout=timeout, stdin=subprocess.DEVNULL)
        if wait:
            subprocess.run([WINESERVER, "-w"], env=self.env, timeout=timeout)
        return result

    def start_prefix(self):
        started = time.monotonic()
        self.wine_started = True
        self.wine("wineboot", "--init", timeout=300, wait=True)
        log(f"wine prefix made in {time.monotonic() - started:.1f} s")

    def batch(self, name, *lines, timeout=120, wait=True):
        """Runs lines of a batch file through cmd (a command line exactly as written: NSIS's
        _?= and /D= must not be quoted); its status is the last command's. Without wait, the
        cmd process is returned running."""
        with open(self.drive_c(name + ".bat"), "w", newline="\r\n") as out:
            out.write("\n".join(["@echo off", *lines, "exit /b %ERRORLEVEL%"]) + "\n")
        args = [WINE64, "cmd", "/c", f"C:\\{name}.bat"]
        if not wait:
            return subprocess.Popen(args, env=self.env, stdin=subprocess.DEVNULL,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return subprocess.run(args, env=self.env, capture_output=True, timeout=timeout,
                              stdin=subprocess.DEVNULL)

    def registry_values(self, key):
        """The values of a registry key: name -> (type, data as reg prints it)."""
        result = self.wine("reg", "query", key)
        values = {}
        for line in result.stdout.decode("utf-8", "replace").splitlines():
            parts = line.strip().split(None, 2)
            if len(parts) >= 2 and parts[1].startswith("REG_"):
                values[parts[0]] = (parts[1], parts[2] if len(parts) > 2 else "")
        return values

    def snapshot(self, folder=INSTALL_DIR, key=UNINSTALL_KEY, shortcut=SHORTCUT):
        """What an installer or uninstaller would change: the installed files and their
        times and contents, the Add/Remove entry, the shortcut, both PATHs."""
        installed = self.drive_c(folder)
        files = {}
        for where, _, names in os.walk(installed):
            for name in names:
                path = os.path.join(where, name)
                with open(path, "rb") as data:
                    files[os.path.relpath(path, installed)] = (os.stat(path).st_mtime_ns,
                                                               hash(data.read()))
        return (files, self.registry_values(key),
                os.path.isfile(os.path.join(self.drive_c(shortcut), "Tolmark Calculator.lnk")),
                self.user_path(), self.system_path())

    def holding(self, path):
        """A program that holds the file open without sharing it, as a scanner or a backup
        does, until the returned function is called."""
        holder = subprocess.Popen([WINE64, self.file_holder, path], env=self.env,
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL)
        check(holder.stdout.readline().strip() == b"held", f"{path} could not be held")

        def release():
            holder.stdin.close()
            holder.wait(timeout=30)
        return release

    def console_runs(self, root=INSTALL_ROOT):
        """The installed tolmark-calc answers: its files are whole."""
        result = subprocess.run([WINE64, root + "\\bin\\tolmark-calc.exe", "5g+3s="],
                                env=self.env, capture_output=True, timeout=60,
                                stdin=subprocess.DEVNULL)
        return result.returncode == 0 and result.stdout.startswith(coins(5, 3, 0).encode())

    def uninstall_waiting(self, name, root=INSTALL_ROOT):
        """The uninstall that waits for its end and leaves nothing behind: a copy of the
        uninstaller run in place (_?=), then deleted."""
        return self.batch(name, f'copy /y "{root}\\Uninstall.exe" "%TEMP%\\tolmark-uninstall.exe" >nul',
                          f'"%TEMP%\\tolmark-uninstall.exe" /S _?={root}',
                          "set status=%ERRORLEVEL%",
                          'del "%TEMP%\\tolmark-uninstall.exe"',
                          "exit /b %status%", timeout=300)

    def install(self):
        started = time.monotonic()
        self.paths_before = (self.user_path(), self.system_path())
        result = self.wine(self.program, "/S", "/ADDTOPATH", timeout=300, wait=True)
        check(result.returncode == 0, f"the installer exited with {result.returncode}")
        log(f"installed in {time.monotonic() - started:.1f} s")
        installed = self.drive_c(INSTALL_DIR)
        for name in ("bin/tolmark-calculator.exe", "bin/tolmark-calc.exe", "bin/Qt6Core.dll",
                     "bin/Qt6Gui.dll", "bin/Qt6Widgets.dll", "bin/platforms/qwindows.dll",
                     "bin/styles/qwindowsvistastyle.dll", "bin/libstdc++-6.dll",
                     "bin/libgcc_s_seh-1.dll", "bin/libssp-0.dll", "bin/libwinpthread-1.dll",
                     "Uninstall.exe"):
            check(os.path.isfile(os.path.join(installed, name)), f"not installed: {name}")
        check(self.wine("reg", "query", UNINSTALL_KEY, "/v", "UninstallString").returncode == 0,
              "no entry in Add/Remove Programs")
        check(self.wine("reg", "query", VENDOR_KEY + "\\Tolmark Calculator").returncode == 0,
              "no registry key of the installation")
        shortcut = self.drive_c(SHORTCUT)
        check(os.path.isfile(os.path.join(shortcut, "Tolmark Calculator.lnk")),
              "no Start menu shortcut")

    def path_value(self, key):
        """PATH as the registry holds it (its name in any case), or empty."""
        values = self.registry_values(key)
        return next((data for name, (_, data) in values.items() if name.lower() == "path"), "")

    def user_path(self):
        return self.path_value(USER_ENVIRONMENT)

    def system_path(self):
        return self.path_value(SYSTEM_ENVIRONMENT)

    def start_calculator(self):
        self.app = subprocess.Popen([WINE64, PROGRAM], env=self.env, stdin=subprocess.DEVNULL,
                                    stdout=open(self.app_log, "wb"), stderr=subprocess.STDOUT,
                                    start_new_session=True)
        self.processes.append(("calculator", self.app))
        self.window = wait_for(f'the window "{desktop.WINDOW_TITLE}"', self._find_window,
                               timeout=60)
        wait_for("the window to be mapped", lambda: self.is_mapped(self.window))
        log(f"calculator window 0x{self.window:x}")
        return self.window

    def start_steps(self):
        return [self.start_x, self.start_prefix, self.install, self.start_calculator]

    def stop(self):
        if self.wine_started:
            subprocess.run([WINESERVER, "-k"], env=self.env, capture_output=True, timeout=60)
        super().stop()

    # --- input ----------------------------------------------------------------------------

    def press(self, key):
        """Types a key written as "S-C-A-name"."""
        held = []
        while key[:2] in ("S-", "C-", "A-"):
            held.append({"S-": "Shift_L", "C-": "Control_L", "A-": "Alt_L"}[key[:2]])
            key = key[2:]
        self.chord(*[self.keycode(name) for name in held], self.keycode(key))
        time.sleep(0.03)

    def type_keys(self, keys):
        for key in keys.split():
            self.press(key)

    def clipboard(self):
        result = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=self.env,
                                capture_output=True, timeout=10)
        return result.stdout.decode("utf-8", "replace") if result.returncode == 0 else None

    def entry_line(self, expected):
        """The entry line's text, copied out of the program; waits until it is the expected
        one, for the program may not have taken every key yet."""
        x, y, _, _ = self.geometry(self.window)
        left, top, width, height = ENTRY_LINE

        def read():
            self.click(x + left + width // 2, y + MENU_BAR + top + height // 2)
            self.press("C-a")
            self.press("C-c")
            time.sleep(0.1)
            text = self.clipboard()
            return text if text == expected else None

        try:
            return wait_for(f"the entry line to read {expected!r}", read, timeout=10)
        except TestFailure:
            raise TestFailure(f"the entry line reads {self.clipboard()!r}, not {expected!r}")

    def focus_window(self):
        """The keys go to the window's keyboard map again, not to the read-only entry line,
        which keeps Backspace for itself: focus moves on with Tab."""
        self.press("Tab")

    def menu_item(self, menu_index, item_index):
        """Opens a menu of the menu bar from the keyboard (Alt, then arrows) and picks an item."""
        self.press("Alt_L")
        time.sleep(0.2)
        for _ in range(menu_index):
            self.press("Right")
        self.press("Down")
        time.sleep(0.2)
        for _ in range(item_index):
            self.press("Down")
        self.press("Return")

    def window_titled(self, title, timeout=20, other_than=()):
        return wait_for(f'a window "{title}"',
                        lambda: next((w for w in self.windows_titled(title) if w not in other_than),
                                     None), timeout=timeout)

    def window_titled_from(self, start, other_than=(), timeout=20):
        """A window whose title starts with the text (NSIS's pages add to their caption)."""
        def find():
            return next((w for w in self.client_windows()
                         if self.window_title(w).startswith(start) and w not in other_than), None)
        return wait_for(f'a window "{start}..."', find, timeout=timeout)


def check_add_remove_entry(d):
    values = d.registry_values(UNINSTALL_KEY)
    expected = {
        "DisplayName": ("REG_SZ", "Tolmark Calculator"),
        "DisplayVersion": ("REG_SZ", d.version),
        "Publisher": ("REG_SZ", "Tolmark Calculator Project"),
        "InstallLocation": ("REG_SZ", INSTALL_ROOT),
        "DisplayIcon": ("REG_SZ", PROGRAM + ",0"),
        "UninstallString": ("REG_SZ", f'"{UNINSTALLER}"'),
        "NoModify": ("REG_DWORD", "0x1"),
        "NoRepair": ("REG_DWORD", "0x1"),
    }
    for name, value in expected.items():
        check(values.get(name) == value, f"Add/Remove {name} is {values.get(name)}, not {value}")
    check(values.get("URLInfoAbout", ("", ""))[1].startswith("https://"), "no URLInfoAbout")
    kind, size = values.get("EstimatedSize", ("", "0"))
    installed = sum(os.path.getsize(os.path.join(folder, name))
                    for folder, _, names in os.walk(d.drive_c(INSTALL_DIR)) for name in names)
    check(kind == "REG_DWORD" and abs(int(size, 16) - installed / 1024) < installed / 1024 / 20,
          f"EstimatedSize {kind} {size}, installed {installed // 1024} KB")
    check(d.system_path() == d.paths_before[1] + ";" + INSTALL_ROOT + "\\bin"
          and d.user_path() == d.paths_before[0],
          f"the programs' folder is not on the system's PATH alone: {d.system_path()!r}")
    # One version everywhere Windows shows it; the uninstaller describes itself.
    for path, description, name in [
            (PROGRAM, None, "TolmarkCalculator.exe"), (CONSOLE_PROGRAM, None, "tolmark-calc.exe"),
            (UNINSTALLER, "Tolmark Calculator Uninstaller", "Uninstall.exe")]:
        block = subprocess.run(["x86_64-w64-mingw32-windres", "-i",
                                d.drive_c(path[3:].replace("\\", "/")), "-O", "rc"],
                               capture_output=True, text=True, timeout=60).stdout
        check(re.search(r"FILEVERSION 1, 0, 0, 4\b", block)
              and '"FileVersion", "1.00.0004"' in block
              and f'"OriginalFilename", "{name}"' in block
              and (description is None or f'"FileDescription", "{description}"' in block),
              f"{path}: version block\n{block}")
    log(f"Add/Remove entry complete; installed {installed // 1024} KB; bin on the system's PATH;"
        " version 1.0.0.4 in every program file, the uninstaller's own description")


def check_console(d):
    """tolmark-calc at a console of its own, through pipes, and copied alone."""
    result = d.wine(d.console_test, CONSOLE_PROGRAM, timeout=120)
    output = result.stdout.decode("utf-8", "replace")
    with open(os.path.join(d.artifacts, "console.txt"), "w") as out:
        out.write(output)
    check(result.returncode == 0, f"at a console:\n{output}")

    def run(stdin, *args, program=CONSOLE_PROGRAM):
        result = subprocess.run([WINE64, program, *args], env=d.env, input=stdin,
                                capture_output=True, timeout=60)
        # Its lines end in CR LF, as Windows text does.
        text = [out.decode("utf-8").replace("\r\n", "\n") for out in (result.stdout, result.stderr)]
        return result.returncode, text[0], text[1]

    # Bytes from a pipe: UTF-8 both ways, and a final Ctrl+Z is the end of the text.
    status, out, err = run(b"5\xc3\xa9\r\n5g\r\n\x1a")
    # The skipped line is answered too, and names the key as the message does.
    check(status == 2 and out.endswith(coins(5, 0, 0) + "\n$36.65\n\n")
          and 'unknown key "\u00e9"' in out and 'unknown key "\u00e9"' in err
          and "\\x1a" not in out + err,
          f"through pipes: status {status}, {out!r}, {err!r}")
    status, out, err = run(b"5g\n\x1a\r\n")
    check(status == 0 and err == "", f"a final Ctrl+Z: status {status}, {err!r}")

    # /? is the help, with the console's keys; input with a UTF-16 byte-order mark in either
    # byte order (PowerShell's ">" writes such files) is text; a surrogate without its pair
    # is no key.
    bom_le, bom_be = b"\xff\xfe", b"\xfe\xff"
    for what, stdin, args, expected_status, expected in [
            ("/?", None, ["/?"], 0, "Ctrl+C abandons the line (or the rest of one that runs), Ctrl+Z\nthen Enter ends."),
            ("UTF-16 little-endian", bom_le + "5g\r\n3s\r\n".encode("utf-16-le"), [], 0,
             coins(5, 0, 0) + "\n$36.65\n\n" + coins(5, 3, 0) + "\n$37.94\n\n"),
            ("UTF-16 big-endian", bom_be + "5g\r\n".encode("utf-16-be"), [], 0,
             coins(5, 0, 0) + "\n$36.65\n\n"),
            ("UTF-16 with a lone surrogate", bom_le + "5".encode("utf-16-le") + b"\x00\xd8"
             + "g\r\n2k\r\n".encode("utf-16-le"), [], 2, coins(0, 0, 2) + "\n$0.03\n\n")]:
        status, out, err = run(stdin, *args)
        check(status == expected_status and (out.endswith(expected) or expected in out),
              f"{what}: status {status}, {out!r}, {err!r}")

    alone = d.drive_c("alone")
    os.makedirs(alone, exist_ok=True)
    shutil.copy(d.drive_c(INSTALL_DIR + "/bin/tolmark-calc.exe"), alone)
    status, out, err = run(None, "5g+3s=", program="C:\\alone\\tolmark-calc.exe")
    check(status == 0 and out.startswith(coins(5, 3, 0)),
          f"tolmark-calc.exe alone: status {status}, {out!r}, {err!r}")
    log("tolmark-calc: console round trip with Ctrl+C, pipes, /?, UTF-16 input, alone in a folder")


def check_keypad_point(d):
    """Shift+keypad "." assigns to Knuts whatever NumLock says; Shift+Delete does not."""
    d.activate(d.window)
    was = d.numlock()
    for numlock in (True, False):
        d.set_numlock(numlock)
        d.focus_window()
        d.press("S-BackSpace")
        d.type_keys("5 S-KP_Decimal")
        d.entry_line(coins(0, 0, 5))
        d.focus_window()
        d.press("S-BackSpace")
        d.type_keys("5 S-Delete")
        d.entry_line("5")
    d.set_numlock(was)
    log('Shift+keypad ".": Knuts with NumLock on and off; Shift+Delete: nothing')


def check_keys(d):
    d.activate(d.window)
    for name, keys, expected in STEPS:
        log("keys:", name)
        d.focus_window()
        d.press("S-BackSpace")
        d.type_keys(keys)
        d.entry_line(expected)


def keep_on_top(d, on):
    """Options > Keep window on top, until the window manager says the window is (or is no
    longer) kept above."""
    above = lambda: ("_NET_WM_STATE_ABOVE" in d.window_states(d.window)) == on
    what = "_NET_WM_STATE_ABOVE " + ("on" if on else "gone from") + " the window"
    # Keys pressed while the window manager restacks the window, or while wine hands the focus
    # back from a closed box, may reach no menu on a loaded machine: a toggle that changed
    # nothing is tried once more.
    for attempt in (1, 2):
        d.activate(d.window)
        d.menu_item(1, 0)  # Options > Keep window on top
        try:
            wait_for(what, above, timeout=8 if attempt == 1 else 10)
            return
        except TestFailure:
            if attempt == 2:
                raise
            log("keep-on-top: the menu took no keys; once more")


def check_keep_on_top(d):
    check("_NET_WM_STATE_ABOVE" not in d.window_states(d.window), "on top before it was asked")
    keep_on_top(d, True)
    keep_on_top(d, False)
    log("keep-on-top: on and off")


def check_system_info(d):
    # The About box belongs to the main window: no task-bar entry of its own, and above the
    # window also while that is kept on top.
    keep_on_top(d, True)
    d.menu_item(0, 1)  # Help > About
    about = d.window_titled("About TolmarkCalculator")
    owner = d.x.create_resource_object("window", about).get_wm_transient_for()
    check(owner is not None and owner.id == d.window,
          f"the About box's owner is {owner and hex(owner.id)}, not the main window")
    check("_NET_WM_STATE_SKIP_TASKBAR" in d.window_states(about),
          "the About box has a task-bar entry of its own")
    wait_for("the About box above the kept-on-top window",
             lambda: d.stacking().index(about) > d.stacking().index(d.window), timeout=10)
    d.screenshot("about-over-kept-on-top")
    d.activate(about)

    # Neither registry value: the program says the tool is unavailable.
    d.wine("reg", "delete", MSINFO_KEY, "/f")
    d.wine("reg", "delete", TOOLS_KEY, "/f")
    d.press("A-s")
    message = d.window_titled("TolmarkCalculator")
    d.screenshot("system-info-unavailable")
    d.activate(message)
    d.press("Return")
    wait_for("the message to close", lambda: not d.windows_titled("TolmarkCalculator"))

    # The tool's path in the registry: that program is started.
    tools = d.drive_c("tools")
    os.makedirs(tools, exist_ok=True)
    shutil.copy(d.standin, os.path.join(tools, "msinfo32.exe"))
    result = d.wine("reg", "add", MSINFO_KEY, "/v", "PATH", "/t", "REG_SZ",
                    "/d", "C:\\tools\\msinfo32.exe", "/f")
    check(result.returncode == 0, "the registry value was not written")
    d.activate(about)
    d.press("A-s")
    wait_for("the system-information tool to run",
             lambda: os.path.exists(os.path.join(tools, "msinfo32.exe.ran")), timeout=20)
    check(not d.windows_titled("TolmarkCalculator"), "a message although the tool started")
    d.activate(about)
    d.press("Return")  # OK, the default button
    wait_for("the About box to close", lambda: not d.windows_titled("About TolmarkCalculator"))
    # wine gives the owner back its focus a little after the box has gone; a key before that
    # is lost.
    time.sleep(0.5)
    keep_on_top(d, False)
    log("About box: owned by the window, above it when kept on top; no task-bar entry")
    log("system information: unavailable without the value, started with it")


def check_while_running(d):
    """The calculator runs: nothing is changed by a silent uninstallation or installation,
    which end with status 2, nor by an interactive one the user cancels; one the user retries
    once the calculator is closed goes on. Ends with the calculator closed."""
    before = d.snapshot()
    result = d.batch("uninstall-in-place", f'"{UNINSTALLER}" /S _?={INSTALL_ROOT}')
    check(result.returncode == STOPPED,
          f"silent uninstall while running: status {result.returncode}")
    check(d.snapshot() == before, "a silent uninstall while running changed the installation")
    result = d.wine(d.program, "/S", timeout=300)
    check(result.returncode == STOPPED,
          f"silent install while running: status {result.returncode}")
    check(d.snapshot() == before, "a silent install while running changed the installation")
    log("silent uninstall and install while running: status 2, nothing changed")

    title = f"Tolmark Calculator {d.version} Uninstall"
    uninstaller = d.batch("uninstall-asking", f'"{UNINSTALLER}" _?={INSTALL_ROOT}', wait=False)
    question = d.window_titled(title)
    d.screenshot("uninstall-while-running")
    d.activate(question)
    d.press("Escape")  # Cancel
    check(uninstaller.wait(timeout=60) == STOPPED,
          f"cancelled uninstall: status {uninstaller.returncode}")
    check(d.snapshot() == before, "a cancelled uninstall changed the installation")

    uninstaller = d.batch("uninstall-asking", f'"{UNINSTALLER}" _?={INSTALL_ROOT}', wait=False)
    question = d.window_titled(title)
    d.activate(d.window)
    d.press("A-F4")
    wait_for("the calculator to close", lambda: d.app.poll() is not None, timeout=30)
    d.activate(question)
    d.press("Return")  # Retry
    page = d.window_titled_from(title, other_than=(question,))
    # The calculator is started again while the confirmation page shows: confirming finds it.
    d.start_calculator()
    # The new window takes the focus a little after it maps; a key before that is lost, so
    # Uninstall is pressed until the question comes.
    time.sleep(0.5)
    question = None
    for _ in range(3):
        d.activate(page)
        d.press("Return")  # Uninstall
        try:
            question = d.window_titled_from(title, other_than=(page,), timeout=8)
            break
        except TestFailure:
            pass
    check(question is not None, "confirming the uninstall while running brought no question")
    check(d.snapshot() == before, "the uninstall confirmed while running changed files")
    d.activate(question)
    d.press("Escape")  # Cancel
    check(uninstaller.wait(timeout=60) == STOPPED,
          f"the uninstall confirmed while running: status {uninstaller.returncode}")
    check(d.snapshot() == before, "the uninstall confirmed while running changed the installation")
    d.activate(d.window)
    d.press("A-F4")
    wait_for("the calculator to close", lambda: d.app.poll() is not None, timeout=30)
    log("interactive uninstall while running: Cancel changes nothing, Retry goes on once closed;"
        " started while the confirmation page shows, it is found when the user confirms")


def check_upgrade(d):
    """Installing again goes into the installation's folder; asked for another one by /D=, it
    says so and changes nothing."""
    before = d.snapshot()
    result = d.batch("upgrade-elsewhere",
                     f'"Z:{d.program.replace("/", chr(92))}" /S /D=C:\\Elsewhere', timeout=300)
    said = result.stderr.decode("utf-8", "replace")
    check(result.returncode == STOPPED and "installed in " + INSTALL_ROOT in said,
          f"an upgrade with /D= elsewhere: status {result.returncode}, {said!r}")
    check(not os.path.exists(d.drive_c("Elsewhere")), "the upgrade made a second folder")
    check(d.snapshot() == before, "an upgrade with /D= elsewhere changed the installation")
    result = d.batch("upgrade", f'"Z:{d.program.replace("/", chr(92))}" /S', timeout=300)
    check(result.returncode == 0, f"the upgrade exited with {result.returncode}")
    check(os.path.isfile(d.drive_c(INSTALL_DIR + "/bin/tolmark-calculator.exe")),
          "the upgrade left no program")
    check(not os.path.exists(d.drive_c(INSTALL_DIR + "/~setup"))
          and not os.path.exists(d.drive_c(INSTALL_DIR + "/~previous")),
          "the upgrade left its staging or the previous files behind")
    check(d.snapshot()[1:] == before[1:] and d.snapshot()[0].keys() == before[0].keys(),
          "the upgrade changed the entry, the shortcut or PATH")
    log("upgrade: into the installation's folder; /D= elsewhere refused with status 2")


def check_held(d, run, name, what, root=INSTALL_ROOT, **where):
    """A file of the installation held open: the run exits with status 2 naming it, and the
    installation is exactly as it was and works."""
    before = d.snapshot(**where)
    release = d.holding(root + "\\bin\\" + name)
    try:
        result = run()
    finally:
        release()
    said = result.stderr.decode("utf-8", "replace")
    check(result.returncode == STOPPED and name in said,
          f"{what} with {name} held: status {result.returncode}, {said!r}")
    check(d.snapshot(**where) == before, f"{what} with {name} held changed the installation")
    check(d.console_runs(root), f"the installation does not work after {what} with {name} held")
    log(f"{what} with {name} held: status 2 naming it, nothing changed, the program runs")


def check_upgrade_held(d):
    check_held(d, lambda: d.batch("upgrade-held", f'"Z:{d.program.replace("/", chr(92))}" /S',
                                  timeout=300), "Qt6Gui.dll", "an upgrade")


def check_swap_undone(d):
    """The installer's swap failing half-way, after the installed files went aside and some
    staged ones came in (a staged file held open cannot be moved in): every move is undone."""
    staging = d.drive_c(INSTALL_DIR + "/~setup")
    os.makedirs(os.path.join(staging, "bin"))
    with open(os.path.join(staging, "bin", "new.dll"), "wb") as out:
        out.write(b"new")
    with open(os.path.join(staging, "COPYING.txt"), "wb") as out:
        out.write(b"new")
    shutil.copy(d.helper, d.drive_c("setup-helper.exe"))

    def outside_staging(snapshot):
        files = {k: v for k, v in snapshot[0].items() if not k.startswith("~setup")}
        return (files, *snapshot[1:])
    before = outside_staging(d.snapshot())
    release = d.holding(INSTALL_ROOT + "\\~setup\\COPYING.txt")
    try:
        result = d.wine("C:\\setup-helper.exe", "swap", INSTALL_ROOT, INSTALL_ROOT + "\\~setup",
                        "bin", "COPYING.txt", "Uninstall.exe")
    finally:
        release()
    said = result.stdout.decode("utf-8", "replace")
    check(result.returncode == STOPPED and "COPYING.txt" in said,
          f"a swap that fails half-way: status {result.returncode}, {said!r}")
    check(outside_staging(d.snapshot()) == before and d.console_runs(),
          "a swap that failed half-way changed the installation")
    check(os.path.isfile(os.path.join(staging, "bin", "new.dll"))
          and not os.path.exists(d.drive_c(INSTALL_DIR + "/~previous")),
          "a swap that failed half-way lost the staged files or left the installed ones aside")
    shutil.rmtree(staging)
    log("a swap that fails half-way: every move undone, the installation as it was")


def check_uninstall_failure(d):
    check_held(d, lambda: d.batch("uninstall-held", f'"{UNINSTALLER}" /S _?={INSTALL_ROOT}'),
               "Qt6Core.dll", "an uninstall")
    check_held(d, lambda: d.uninstall_waiting("uninstall-held-copy"), "libstdc++-6.dll",
               "an uninstall by a copy")


def check_nothing_left(d, folder=INSTALL_DIR, key=UNINSTALL_KEY, shortcut=SHORTCUT):
    installed = d.drive_c(folder)
    left = []
    for where, _, files in os.walk(installed):
        left += [os.path.join(where, name) for name in files]
    check(not os.path.exists(installed), f"left behind: {installed} {left}")
    check(not os.path.exists(d.drive_c(shortcut)), "the Start menu shortcut is left")
    check(d.wine("reg", "query", key).returncode != 0, "the Add/Remove Programs entry is left")
    check(d.wine("reg", "query", VENDOR_KEY).returncode != 0
          and d.wine("reg", "query", "HKCU" + VENDOR_KEY[4:]).returncode != 0,
          "the installation's registry key is left")
    check((d.user_path(), d.system_path()) == d.paths_before,
          f"PATH is not as it was: {d.user_path()!r}, {d.system_path()!r}")


def uninstall(d):
    result = d.uninstall_waiting("uninstall")
    check(result.returncode == 0, f"the uninstall exited with {result.returncode}")
    check_nothing_left(d)
    log("uninstalled as the README says, nothing left, PATH as it was")


def check_previous_release(d):
    """The previous release's installation, made by its own installer, upgraded: with a file
    held, nothing changes; then the upgrade goes through and its uninstaller takes all."""
    result = d.wine(d.previous, "/S", "/ADDTOPATH", timeout=300, wait=True)
    check(result.returncode == 0, f"the previous release's installer exited with {result.returncode}")
    check_held(d, lambda: d.batch("upgrade-previous-held",
                                  f'"Z:{d.program.replace("/", chr(92))}" /S', timeout=300),
               "Qt6Gui.dll", "an upgrade of the previous release")
    result = d.batch("upgrade-previous", f'"Z:{d.program.replace("/", chr(92))}" /S', timeout=300)
    check(result.returncode == 0, f"the upgrade of the previous release exited with {result.returncode}")
    _, entry, shortcut, user_path, _ = d.snapshot()
    check(entry.get("InstallLocation") == ("REG_SZ", INSTALL_ROOT) and shortcut
          and d.console_runs(), "the upgraded previous release is not complete")
    # That release put the folder on the installing user's PATH; it stays there once.
    check(user_path.split(";").count(INSTALL_ROOT + "\\bin") == 1,
          f"the previous release's PATH entry: {user_path!r}")
    uninstall(d)
    log("the previous release: upgraded, refused while a file is held, uninstalled")


def check_current_user(d):
    """An installation for the current user: the user's folders and entry, the user's PATH,
    however long, put back exactly."""
    long_path = ";".join(f"C:\\Tools\\T{i:03}\\bin" for i in range(150))[:2000].rstrip(";\\")
    check(len(long_path) >= 1990, "the long PATH is too short")
    d.wine("reg", "add", USER_ENVIRONMENT, "/v", "Path", "/t", "REG_EXPAND_SZ", "/d", long_path,
           "/f")
    d.paths_before = (d.user_path(), d.system_path())
    check(d.paths_before[0] == long_path, "the long PATH was not written")
    where = dict(folder=USER_INSTALL_DIR, key=USER_UNINSTALL_KEY, shortcut=USER_SHORTCUT)
    result = d.wine(d.program, "/S", "/CURRENTUSER", "/ADDTOPATH", timeout=300, wait=True)
    check(result.returncode == 0, f"the installation for the current user exited with {result.returncode}")
    files, entry, shortcut, user_path, system_path = d.snapshot(**where)
    check("bin\\tolmark-calculator.exe" in files or "bin/tolmark-calculator.exe" in files,
          f"not installed for the current user: {sorted(files)}")
    check(entry.get("InstallLocation") == ("REG_SZ", USER_INSTALL_ROOT) and shortcut,
          f"the current user's entry or shortcut: {entry}, {shortcut}")
    check(d.wine("reg", "query", UNINSTALL_KEY).returncode != 0
          and not os.path.exists(d.drive_c(INSTALL_DIR)),
          "the installation for the current user wrote where all users' goes")
    check(user_path == long_path + ";" + USER_INSTALL_ROOT + "\\bin"
          and system_path == d.paths_before[1], f"PATH after the installation: {user_path[-80:]!r}")
    check(d.console_runs(USER_INSTALL_ROOT), "the current user's tolmark-calc does not run")
    check_held(d, lambda: d.uninstall_waiting("uninstall-user-held", USER_INSTALL_ROOT),
               "Qt6Widgets.dll", "an uninstall for the current user", USER_INSTALL_ROOT, **where)
    result = d.uninstall_waiting("uninstall-user", USER_INSTALL_ROOT)
    check(result.returncode == 0, f"the current user's uninstall exited with {result.returncode}")
    check_nothing_left(d, **where)
    log("for the current user: installed and uninstalled; a 2,000-character PATH put back exactly")


def check_interactive_install(d):
    """The installer's pages as a user goes through them: Next on the welcome page, I Agree,
    "Just for me" on the page that asks for whom, Next, Install, then Finish with "Run
    Tolmark Calculator" ticked, which starts the calculator."""
    d.paths_before = (d.user_path(), d.system_path())
    installer = subprocess.Popen([WINE64, d.program], env=d.env, stdin=subprocess.DEVNULL,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    d.processes.append(("installer", installer))
    page = d.window_titled_from(f"Tolmark Calculator {d.version} Setup", timeout=60)

    def next_page(*keys):
        d.activate(page)
        wait_for("the installer's window to be active", lambda: d.active_window() == page,
                 timeout=10)
        for key in keys:
            d.press(key)
        time.sleep(1.0)

    time.sleep(1.0)
    next_page("Return")  # the welcome page
    next_page("Return")  # I Agree
    d.screenshot("install-for-whom")
    next_page("A-m", "Return")  # Just for me
    next_page("Return")  # the folder
    next_page("Return")  # Install
    wait_for("the installation to finish",
             lambda: d.wine("reg", "query", USER_UNINSTALL_KEY, "/v", "EstimatedSize")
             .returncode == 0, timeout=120)
    time.sleep(2.0)
    d.screenshot("install-finished")
    next_page("Return")  # Finish, with the calculator to run
    check(installer.wait(timeout=60) == 0, f"the installer exited with {installer.returncode}")

    def calculator():
        return next((w for w in d.client_windows()
                     if d.window_title(w) == desktop.WINDOW_TITLE), None)
    window = wait_for("the calculator started by the Finish page", calculator, timeout=60)
    d.activate(window)
    d.press("A-F4")
    wait_for("the calculator to close", lambda: calculator() is None, timeout=30)
    subprocess.run([WINESERVER, "-w"], env=d.env, timeout=120)
    entry = d.registry_values(USER_UNINSTALL_KEY)
    check(entry.get("InstallLocation") == ("REG_SZ", USER_INSTALL_ROOT)
          and d.wine("reg", "query", UNINSTALL_KEY).returncode != 0,
          f"the interactive installation is not the current user's: {entry}")
    result = d.uninstall_waiting("uninstall-interactive", USER_INSTALL_ROOT)
    check(result.returncode == 0, f"its uninstall exited with {result.returncode}")
    check_nothing_left(d, folder=USER_INSTALL_DIR, key=USER_UNINSTALL_KEY, shortcut=USER_SHORTCUT)
    log("interactive installation: just for the current user on the page that asks; the Finish"
        " page starts the calculator")


def test(d):
    started = time.monotonic()
    check_add_remove_entry(d)
    check_console(d)
    check_keys(d)
    check_keypad_point(d)
    # The screenshot for the documentation: the first calculation's result.
    d.focus_window()
    d.press("S-BackSpace")
    d.type_keys("5 g KP_Add 3 s equal")
    d.entry_line(coins(5, 3, 0))
    d.focus_window()
    shot = d.screenshot("tolmark-calculator-wine")
    check(shot is not None, "no screenshot")
    window_shot = os.path.join(d.artifacts, "tolmark-calculator-wine-window.png")
    x, y, width, height = d.geometry(d.window)
    subprocess.run(["convert", shot, "-crop", f"{width}x{height}+{x}+{y}", "+repage",
                    window_shot], check=True, timeout=30)
    log("screenshot:", window_shot)
    check_keep_on_top(d)
    check_system_info(d)
    check_while_running(d)
    subprocess.run([WINESERVER, "-k"], env=d.env, capture_output=True, timeout=60)
    check_upgrade(d)
    check_upgrade_held(d)
    check_swap_undone(d)
    check_uninstall_failure(d)
    uninstall(d)
    check_previous_release(d)
    check_current_user(d)
    check_interactive_install(d)
    log(f"driven in {time.monotonic() - started:.1f} s")


def main():
    if len(sys.argv) != 7:
        log(__doc__.strip().splitlines()[-4])
        return 2
    installer, standin, console_test, artifacts, previous, helper = (os.path.abspath(a)
                                                                     for a in sys.argv[1:])
    name = "installed_program"
    try:
        with WineDesktop(installer, standin, console_test,
                         os.path.join(artifacts, name), previous, helper) as d:
            test(d)
    except TestFailure as failure:
        log("FAIL:", failure)
        return 1
    log("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
