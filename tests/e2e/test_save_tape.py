#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
"""Keeping the tape: a calculation typed with real keys, a right-click on the tape,
"Save Tape As..." picked in its menu, a path typed into the save dialog and Enter; the file
then holds the tape byte for byte, and the calculator is still there with its tape."""

import os
import shutil
import sys
import tempfile

import desktop
from desktop import check, log, wait_for

TAPE = (b"Galleon\tSickle\tKnut\r\n--------------------\r\n  5\t0\t0\r\n+ 0\t0\t10\r\n"
        b"/ 0\t0\t3\r\n= 1\t11\t13\r\n--------------------\r\n")


def type_text(d, text):
    """Types the characters one by one, with Shift where the keymap has them shifted."""
    from Xlib import XK
    shift = d.keycode("Shift_L")
    for char in text:
        keysym = XK.string_to_keysym({"/": "slash", ".": "period", "-": "minus",
                                      "_": "underscore"}.get(char, char))
        code = d.x.keysym_to_keycode(keysym)
        check(keysym and code, f"no key types {char!r}")
        if d.x.keycode_to_keysym(code, 0) == keysym:
            d.chord(code)
        else:
            d.chord(shift, code)


def popups(d):
    """The mapped override-redirect windows on the screen: open menus."""
    from Xlib import X
    shown = set()
    for window in d.root.query_tree().children:
        attributes = window.get_attributes()
        if attributes.override_redirect and attributes.map_state == X.IsViewable:
            shown.add(window.id)
    return shown


def run(d, folder):
    import accessibility as a11y
    app = a11y.application(d.app.pid)
    tape = a11y.find(app, name="Tape")
    d.activate(d.window)
    for key in "5 g KP_Add 1 0 k slash 3 equal".split():
        d.chord(d.keycode(key))
    shown = wait_for("the result on the tape",
                     lambda: (lambda t: t if "= 1\t11\t13" in t else None)(a11y.text(tape)))

    before = popups(d)
    d.click(*a11y.centre(tape), button=3)
    wait_for("the tape's context menu", lambda: popups(d) - before, timeout=5)
    d.screenshot("save-tape-menu")
    # Qt leaves a context menu out of the accessibility tree, so the item is picked by key:
    # Up from no item goes to the last one, "Save Tape As...". Only it opens the dialog.
    d.chord(d.keycode("Up"))
    d.chord(d.keycode("Return"))
    dialog = wait_for('the dialog "Save Tape As"', lambda: d.windows_titled("Save Tape As"))[0]
    wait_for("the dialog to be active", lambda: d.active_window() == dialog, timeout=5)
    d.screenshot("save-tape-dialog")

    # The name box has the focus with "tape.txt" selected: typing replaces it.
    path = os.path.join(folder, "kept-tape.txt")
    type_text(d, path)
    d.chord(d.keycode("Return"))
    wait_for("the dialog to close", lambda: not d.windows_titled("Save Tape As"), timeout=5)
    wait_for(f"the file {path}", lambda: os.path.exists(path), timeout=5)
    with open(path, "rb") as f:
        saved = f.read()
    check(saved == TAPE, f"the file holds {saved!r}, expected {TAPE!r}")
    check(sorted(os.listdir(folder)) == ["kept-tape.txt"],
          f"the folder holds {sorted(os.listdir(folder))}")
    check(a11y.text(tape) == shown, f"the tape changed to {a11y.text(tape)!r}")
    check(d.windows_titled(desktop.WINDOW_TITLE) == [d.window], "the calculator window is gone")
    log("saved", len(saved), "bytes to", path)


if __name__ == "__main__":
    # A home of its own, so the dialog starts in a documents folder of this test.
    home = tempfile.mkdtemp(prefix="tolmark-save-tape-")
    folder = os.path.join(home, "Documents")
    os.makedirs(folder)
    os.environ["HOME"] = home
    try:
        status = desktop.main(lambda d: run(d, folder), sys.argv)
    finally:
        shutil.rmtree(home, ignore_errors=True)
    sys.exit(status)
