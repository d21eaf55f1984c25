#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
"""Every chord of the keyboard map, typed as real X11 key events (XTEST, so NumLock stays as
set), read back from the window through AT-SPI: the entry line, the coin boxes and the status
panels."""

import sys

import desktop
from desktop import TestFailure, check, log

ZERO = "0 Galleons, 0 Sickles, 0 Knuts"


def coins(g, s, k):
    return f"{g} Galleons, {s} Sickles, {k} Knuts"


# Each step: a name and checkpoints of (keys typed, what the window then shows). Keys are X
# keysym names; "S-", "C-" and "A-" hold Shift, Ctrl and Alt. Each step starts with
# Shift+Backspace (Clear). Shown: "entry", "G", "S", "K" (coin boxes) or a panel's description.
# The first thing shown at each checkpoint differs from what was shown before its keys, so
# that reading it back waits until the calculator has taken all of them.
STEPS = [
    ("parentheses inside a calculation", [
        ("5 g KP_Add S-9 3 s KP_Multiply 2 S-0 equal",
         {"entry": coins(5, 6, 0), "G": "5", "S": "6", "K": "0", "Operator": "=",
          "Dollar value": "$39.24"}),
    ]),
    ("keypad digits with NumLock on", [
        ("KP_1 KP_2", {"entry": "12"}),
        ("k", {"entry": coins(0, 0, 12), "K": "12"}),
    ]),
    ("keypad digits with NumLock off type nothing", [
        ("5 numlock-off KP_5 KP_7 numlock-on", {"entry": "5"}),
        ("KP_7", {"entry": "57"}),
    ]),
    ("the 0 key and Shift+W", [
        ("1 0 S-w", {"entry": coins(10, 0, 0), "G": "10"}),
    ]),
    # A key that does nothing is followed by a digit: had it assigned, the digit would start
    # a new number instead of extending this one.
    ("Shift+G and Shift+1 do nothing, G assigns", [
        ("7 S-g 8 S-1 9", {"entry": "789"}),
        ("g", {"entry": coins(789, 0, 0)}),
    ]),
    ("Shift+F4 assigns to Sickles", [("3 S-F4", {"entry": coins(0, 3, 0), "S": "3"})]),
    ("Shift+keypad + assigns to Knuts", [("7 S-KP_Add", {"entry": coins(0, 0, 7)})]),
    ("Shift+keypad . assigns to Knuts", [("9 S-KP_Decimal", {"entry": coins(0, 0, 9)})]),
    ("N assigns to Knuts", [("4 n", {"entry": coins(0, 0, 4)})]),
    ("main - and =", [
        ("2 g minus", {"Operator": "-"}),
        ("1 s equal", {"entry": coins(1, 16, 0), "Operator": "="}),
    ]),
    ("Shift+= adds", [
        ("1 g S-equal", {"Operator": "+"}),
        ("1 s equal", {"entry": coins(1, 1, 0)}),
    ]),
    ("Shift+8 multiplies", [
        ("3 g S-8", {"Operator": "*"}),
        ("2 equal", {"entry": coins(6, 0, 0)}),
    ]),
    ("keypad / divides", [
        ("1 g KP_Divide 2 equal", {"entry": coins(0, 8, 14), "Message": "1 knuts left over"}),
    ]),
    ("/ divides", [
        ("1 g slash 2 equal", {"entry": coins(0, 8, 14), "Message": "1 knuts left over"}),
    ]),
    ("backslash divides", [
        ("1 g backslash 2 equal", {"entry": coins(0, 8, 14), "Message": "1 knuts left over"}),
    ]),
    ("keypad - subtracts", [("1 g KP_Subtract 1 k equal", {"entry": coins(0, 16, 28)})]),
    ("Backspace clears the entry, Shift+Backspace clears", [
        ("5 g 7", {"entry": "7", "G": "5"}),
        ("BackSpace", {"entry": "0", "G": "5"}),
        ("S-BackSpace", {"entry": ZERO, "G": "0"}),
    ]),
    ("memory: Ctrl+M stores, Alt+M adds, Shift+M recalls, Ctrl+Alt+M clears", [
        ("5 g C-m", {"Memory": "M"}),
        ("S-BackSpace", {"entry": ZERO}),
        ("S-m", {"entry": coins(5, 0, 0)}),
        ("1 g A-m S-BackSpace S-m", {"entry": coins(6, 0, 0), "Memory": "M"}),
        ("C-A-m", {"Memory": ""}),
        ("S-m", {"entry": ZERO}),
    ]),
    ("P opens and Ctrl+P closes a parenthesis", [
        ("2 g KP_Add p", {"Memory": "P"}),
        ("1 g KP_Add 1 s C-p", {"entry": coins(1, 1, 0), "Memory": ""}),
        ("equal", {"entry": coins(3, 1, 0)}),
    ]),
]

MODIFIERS = {"S": "Shift_L", "C": "Control_L", "A": "Alt_L"}
COIN_BOXES = {"G": "Galleons amount", "S": "Sickles amount", "K": "Knuts amount"}


def type_keys(d, keys):
    for word in keys.split():
        if word in ("numlock-on", "numlock-off"):
            d.set_numlock(word == "numlock-on")
            continue
        *held, name = word.split("-") if word != "minus" else ["minus"]
        d.chord(*[d.keycode(MODIFIERS[m]) for m in held], d.keycode(name))


def run(d):
    import accessibility as a11y
    type_every_step(d, a11y.application(d.app.pid))


def type_every_step(d, app):
    """Types each step into the calculator's window; d.activate gives it the keyboard."""
    import accessibility as a11y
    shown = {"entry": a11y.find(app, name="Entry line")}
    for key, name in COIN_BOXES.items():
        shown[key] = a11y.find(app, name=name)
    for description in ("Dollar value", "Operator", "Memory", "Message"):
        shown[description] = a11y.find(app, description=description)

    check(a11y.text(shown["entry"]) == ZERO,
          f"the entry line starts as {a11y.text(shown['entry'])!r}")
    d.activate(d.window)
    d.set_numlock(True)

    failures = []
    for step, checkpoints in STEPS:
        type_keys(d, "S-BackSpace")
        a11y.wait_text(shown["entry"], ZERO)
        try:
            for keys, expected in checkpoints:
                type_keys(d, keys)
                for what, value in expected.items():
                    read = a11y.text if what in ("entry", "G", "S", "K") else a11y.panel_text
                    try:
                        a11y.wait_text(shown[what], value, read=read)
                    except TestFailure as failure:
                        raise TestFailure(f"after {keys!r}: {what}: {failure}") from None
            log(f"ok: {step}")
        except TestFailure as failure:
            log(f"FAILED: {step}: {failure}")
            shot = d.screenshot("keyboard-" + "".join(c if c.isalnum() else "-" for c in step))
            log("screenshot:", shot)
            failures.append(f"{step}: {failure}")
            d.activate(d.window)
            d.set_numlock(True)
    check(not failures, f"{len(failures)} of {len(STEPS)} steps failed:\n  " +
          "\n  ".join(failures))


if __name__ == "__main__":
    sys.exit(desktop.main(run, sys.argv))
