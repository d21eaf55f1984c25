#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
"""The web page in Firefox with the Orca screen reader, as a blind user meets it: real X11 keys
(XTEST) and what Orca says read from its log. After each operation Orca says the phrases the
desktop says (the table shared with the desktop's test); at a typist's pace (80 ms a key) every
result is said; with the focus on any of the calculator's buttons Orca stays in focus mode and
passes every key, none of them taken for its quick navigation or the browser's find; the menus
are a menu bar; every dialog and message box is announced with its title and prompt, the
second opening as the first, and the focus comes back to the entry line.

    test_screen_reader_page.py PAGE-FOLDER [ARTIFACT-DIR]

PAGE-FOLDER is what scripts/build-web writes (build/web)."""

import os
import signal
import sys
import time

import browser
import desktop
import screen_reader
import test_screen_reader as desk_test
from desktop import TestFailure, check, log, wait_for
from screen_reader import SPEECH, ZERO, amount
from test_screen_reader import said_exactly

TITLE = "Tolmark Calculator"
# Orca's own words for a change of its mode or of the focused box's selection.
MODES = ("Focus mode", "Browse mode", "selected", "Text unselected")
# What Orca says when a key was taken for its quick navigation or the browser's find.
NAVIGATION = ("No more", "Browse mode", "Quick Find", "Find in page", "heading", "link")


class PageDesktop(desktop.Desktop):
    """Xvfb, openbox, the accessibility bus and Orca, then Firefox showing the page."""

    def start_steps(self):
        return [self.start_x, self.start_dbus, self.start_reader, self.start_page]

    def start_reader(self):
        self.reader = screen_reader.ScreenReader(self)
        self.reader.start()

    def start_page(self):
        self.browser = browser.Browser(self, self.program)
        self.browser.serve()
        self.window = self.browser.start(TITLE)

    def diagnose(self, label):
        # Not the whole accessibility tree: Firefox's is too large to walk.
        log(f"--- diagnostics ({label}) ---")
        log("screenshot:", self.screenshot(f"{os.path.basename(self.artifacts)}-{label}"))
        reader = getattr(self, "reader", None)
        if reader is not None:
            reader.keep_log(self.artifacts)
            log("Orca said, last:", reader.utterances()[-30:])

    def stop(self):
        if getattr(self, "browser", None) is not None:
            self.browser.stop()
        super().stop()


# Words of Orca's own when it presents a control that takes the focus.
ROLES = (" push button", " entry", " dialog", " menu")


def phrases(lines):
    """What the page said among Orca's utterances: neither a key's echo (which ends with a
    blank), Orca's own words nor a control that took the focus; without a full stop."""
    return [line.rstrip(".") for line in lines if not line.endswith(" ")
            and line.rstrip(".") not in MODES and not any(role in line for role in ROLES)]


def press(d, reader, name):
    """Presses the window's button of that accessible name from the keyboard, as a user of the
    page does: Tab to it, then Space. The focus stays on it."""
    tab_to(d, reader, name + " push button")
    desk_test.type_keys(d, "space")


def tab_to(d, reader, name, key="Tab"):
    """Tab (or another key) until Orca presents the control whose utterance starts with
    `name`."""
    for _ in range(60):
        reader.mark()
        desk_test.type_keys(d, key)
        said = reader.wait_spoken("the next control",
                                  lambda line: line.strip() not in ("tab", "left shift"))
        if said.startswith(name):
            reader.settle()
            return said
    raise TestFailure(f"{key} did not reach {name!r}")


def focus_entry(d, reader):
    tab_to(d, reader, "Entry line", "S-Tab")


def type_keys(d, reader, keys, pace):
    for word in keys.split():
        if word.startswith("press:"):
            reader.settle()
            press(d, reader, word.removeprefix("press:").replace("-", " "))
        else:
            desk_test.type_keys(d, word)
        time.sleep(pace)


def speaks(d, reader, what, keys, expected, never, pace=0.15):
    """Types the keys and compares what the page then says with the expected phrases."""
    reader.settle()
    reader.mark()
    start = reader.read_from
    type_keys(d, reader, keys, pace)
    return reader.expect_said(what, keys, start, phrases, expected, never)


def says(reader, keys_then, what, matches, d, timeout=10):
    """Types keys and waits for an utterance; returns it."""
    reader.settle()
    reader.mark()
    desk_test.type_keys(d, keys_then)
    return reader.wait_spoken(what, matches, timeout=timeout)


def run(d):
    reader = d.reader
    started = time.monotonic()
    d.activate(d.window)
    reader.wait_spoken("the entry line at start",
                       lambda line: line.startswith("Entry line") and ZERO in line, timeout=30)

    # The table the desktop's test runs, typed at a person's pace; every row is tried.
    failed = []
    for what, keys, expected, never in SPEECH:
        try:
            speaks(d, reader, what, keys, expected, never)
        except TestFailure as failure:
            log("FAIL:", failure)
            failed.append(what)

    # A fast typist, 80 ms a key: every result is said.
    speaks(d, reader, "fast typing", "S-BackSpace 5 k S-8 p 2 k S-equal 3 k C-p equal "
           "1 0 0 k slash 7 equal",
           [ZERO, amount(0, 0, 5), amount(0, 0, 2), amount(0, 0, 3), amount(0, 0, 5),
            amount(0, 0, 25), amount(0, 3, 13), amount(0, 0, 14) + ". 2 knuts left over"], [],
           pace=0.08)

    # With the focus on a button the keys are still the calculator's: Orca stays in focus mode.
    focus_entry(d, reader)
    reader.mark()
    desk_test.type_keys(d, "Tab")
    reader.wait_spoken("the Galleons button", lambda line: line.startswith("Galleons push button"))
    speaks(d, reader, "a result from a button", "S-BackSpace 5 g S-equal 3 s equal",
           [ZERO, amount(5, 0, 0), amount(0, 3, 0), amount(5, 3, 0)], NAVIGATION)
    reader.settle()
    reader.mark()
    desk_test.type_keys(d, "k")
    desk_test.type_keys(d, "p")
    desk_test.type_keys(d, "slash")
    desk_test.type_keys(d, "S-m")
    reader.settle(quiet=0.8)
    heard = [line for line in reader.spoken_since_mark() if any(w in line for w in NAVIGATION)]
    check(not heard, f"k, p, / and Shift+M on a button were taken by Orca or Firefox: {heard}")
    log("ok: k, p, / and Shift+M on a button reach the calculator:", reader.spoken_since_mark())
    # Tab through every control of the window to the tape: none switches Orca to browse mode.
    focus_entry(d, reader)
    reader.mark()
    tab_to(d, reader, "Tape")
    heard = [line for line in reader.spoken_since_mark() if "Browse mode" in line]
    check(not heard, f"Tab through the window switched Orca to browse mode: {heard}")
    log("ok: Tab through the window keeps focus mode")
    focus_entry(d, reader)

    # The exchange rate: the dialog by its title, then the rate box; the question by its title
    # and its words; back on the entry line, and the new dollar value of the amount shown; the
    # second opening as the first.
    speaks(d, reader, "an amount to value", "S-BackSpace 1 g", [ZERO, amount(1, 0, 0)], [])
    for opening in ("first", "second"):
        says(reader, "F10", "the Help menu", lambda line: line.startswith("Help expanded"), d)
        says(reader, "Right", "the Options menu", lambda line: line.startswith("Options expanded"), d)
        says(reader, "Down", "the keep-on-top item", lambda line: "Keep window on top" in line, d)
        says(reader, "Down", "the Exchange Rate item", lambda line: "Exchange Rate" in line, d)
        reader.settle()
        reader.mark()
        desk_test.type_keys(d, "Return")
        reader.wait_spoken(f"the rate dialog's title, {opening} opening",
                           said_exactly("Exchange Rate dialog"))
        box = reader.wait_spoken("the rate box", lambda line: line.startswith("Exchange rate entry"))
        log(f"ok: the rate dialog, {opening} opening: 'Exchange Rate dialog', {box!r}")
        if opening == "first":
            says(reader, "C-a 4 4 Tab", "the Set button", lambda line: line.startswith("Set push"), d)
            question = says(reader, "space", "the question",
                            lambda line: line.startswith("Confirm Rate dialog"), d)
            check("$44.00" in question, f"the question reads {question!r}")
            log(f"ok: the question: {question!r}")
            reader.settle()
            reader.mark()
            desk_test.type_keys(d, "Return")
        else:
            says(reader, "Tab", "the Set button", lambda line: line.startswith("Set push"), d)
            reader.settle()
            reader.mark()
            desk_test.type_keys(d, "space")
        start = reader.read_from
        back = reader.wait_spoken("the entry line again", lambda line: line.startswith("Entry line"))
        log(f"ok: back on the entry line: {back!r}")
        if opening == "first":
            # Said as the focus comes back, before or after the entry line.
            reader.read_from = start
            value = reader.wait_spoken("the new dollar value", said_exactly("Dollar value $44.00"))
            log(f"ok: the new rate says {value!r}")

    # The About box by its title and version; System Info's message box by its message.
    says(reader, "F10", "the Help menu", lambda line: line.startswith("Help expanded"), d)
    says(reader, "Down", "the first item", lambda line: line.startswith("Revision History"), d)
    says(reader, "Down", "the About item", lambda line: line.startswith("About"), d)
    about = says(reader, "Return", "the About box", lambda line: "dialog" in line, d)
    check("Version" in about, f"the About box is announced {about!r}")
    log(f"ok: the About box: {about!r}")
    info = says(reader, "A-s", "System Info's message box",
                lambda line: "System Information Is Unavailable At This Time" in line, d)
    log(f"ok: System Info: {info!r}")
    says(reader, "Return", "the About box again", lambda line: "OK push button" in line, d)
    says(reader, "Escape", "the entry line after the About box",
         lambda line: line.startswith("Entry line"), d)

    # Save Tape As from the tape's menu: its title and its name box.
    tab_to(d, reader, "Tape")
    # With the focus on the tape, a calculation says its phrases, not the lines it adds.
    speaks(d, reader, "parentheses on the focused tape", "S-BackSpace p 2 k S-8 3 C-p",
           [ZERO, amount(0, 0, 2), amount(0, 0, 6)],
           ["Galleon Sickle", "Galleon\tSickle", "Parenthesis", "**"])
    # The menu opens said by its name, none of its items chosen.
    menu = says(reader, "S-F10", "the tape's menu", lambda line: line.startswith("Tape menu"), d)
    log(f"ok: the tape's menu: {menu!r}")
    for _ in range(4):
        said = says(reader, "Down", "the next item", lambda line: line.strip() != "down", d)
        if "Save Tape As" in said:
            break
    save = says(reader, "Return", "Save Tape As", said_exactly("Save Tape As dialog"), d)
    name = reader.wait_spoken("the file name", lambda line: "tape.txt" in line)
    log(f"ok: {save!r}, {name!r}")
    says(reader, "Escape", "the tape again", lambda line: line.startswith("Tape"), d)
    log(f"the page's run took {time.monotonic() - started:.0f} s")
    check(not failed, f"the page did not say what the desktop says after: {failed}")
    d.screenshot("screen-reader-page")


def main(argv):
    # Stopped from outside (a time limit), the desktop is still taken down.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    desktop.require_tools()
    screen_reader.require_screen_reader()
    if len(argv) < 2:
        log("usage: test_screen_reader_page.py PAGE-FOLDER [ARTIFACT-DIR]")
        return 2
    folder = os.path.abspath(argv[1])
    browser.require_browser(folder)
    artifacts = argv[2] if len(argv) > 2 else "/tmp/tolmark-e2e"
    try:
        with PageDesktop(folder, os.path.join(artifacts, "test_screen_reader_page")) as d:
            run(d)
    except TestFailure as failure:
        log("FAIL:", failure)
        return 1
    log("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
