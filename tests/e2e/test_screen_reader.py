#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
"""The calculator with the Orca screen reader, as a blind user meets it: the keys typed as real
X11 events (XTEST) and what Orca says read from its log. The entry line is read whole at
start; word moves in every line edit are answered at once and read the word; results and
messages are spoken; the symbol buttons say what they do; the exchange rate opens from the
keyboard, and Shift+F10 opens the tape's menu, whose file dialog's name box reads whole too."""

import sys
import time

import desktop
import screen_reader
from desktop import TestFailure, check, log, wait_for

ZERO = "0 Galleons, 0 Sickles, 0 Knuts"
MODIFIERS = {"S": "Shift_L", "C": "Control_L", "A": "Alt_L"}


class ReaderDesktop(desktop.Desktop):
    """The usual desktop with Orca started before the calculator, so that it presents the
    window as it appears."""

    def start_steps(self):
        return [self.start_x, self.start_dbus, self.start_reader, self.start_calculator]

    def start_reader(self):
        self.reader = screen_reader.ScreenReader(self)
        self.reader.start()

    def diagnose(self, label):
        super().diagnose(label)
        reader = getattr(self, "reader", None)
        if reader is not None:
            reader.keep_log(self.artifacts)
            log("Orca said, last:", reader.utterances()[-30:])


def type_keys(d, keys):
    """X keysym names separated by blanks; "S-", "C-" and "A-" hold Shift, Ctrl and Alt."""
    for word in keys.split():
        *held, name = word.split("-") if word != "minus" else ["minus"]
        d.chord(*[d.keycode(MODIFIERS[m]) for m in held], d.keycode(name))


def said_exactly(text):
    """An utterance that is the text, with or without the full stop Orca adds."""
    return lambda line: line.strip().rstrip(".") == text


def word_moves(d, reader, field, word):
    """End, Ctrl+Left and Ctrl+Right in the focused line edit: the program answers each within
    a second (its caret has moved, read over AT-SPI), and Orca reads the word."""
    import accessibility as a11y
    content = field.queryText()
    length = content.characterCount
    # From the start to the end, so that the caret moves (a box entered by Tab has its text
    # selected and the caret at the end).
    reader.settle()
    type_keys(d, "Home")
    wait_for("the caret at the start", lambda: a11y._fresh(field).queryText().caretOffset == 0,
             timeout=2)
    reader.settle()
    reader.mark()
    type_keys(d, "End")
    wait_for("the caret at the end", lambda: a11y._fresh(field).queryText().caretOffset == length,
             timeout=2)
    # Orca reads the character at the caret, none at the end: then it has followed the move.
    reader.wait_spoken("the end of the text", said_exactly("blank"))
    reader.settle()
    control = d.keycode("Control_L")
    for arrow in ("Left", "Right"):
        keys = f"Ctrl+{arrow}"
        before = a11y._fresh(field).queryText().caretOffset
        reader.mark()
        # Ctrl is held until Orca has spoken, as a person's finger is: Orca reads the key
        # events on another path than the caret's, and a release at once can overtake it.
        d.key(control, True)
        try:
            started = time.monotonic()
            d.chord(d.keycode(arrow))
            wait_for(f"{field.name!r} to answer {keys}",
                     lambda: a11y._fresh(field).queryText().caretOffset != before, timeout=1)
            log(f"ok: {field.name!r} answered {keys} in {time.monotonic() - started:.2f} s")
            reader.wait_spoken(f"{word!r} after {keys} in {field.name!r}", said_exactly(word))
        finally:
            d.key(control, False)
        log(f"ok: {keys} in {field.name!r} reads {word!r}")
        reader.settle()


def run(d):
    import accessibility as a11y
    reader = d.reader
    app = a11y.application(d.app.pid)
    entry = a11y.find(app, name="Entry line")
    d.activate(d.window)

    # The entry line, the start-up focus, read whole.
    reader.wait_spoken("the entry line whole", said_exactly(ZERO), timeout=15)
    log("ok: the entry line is read whole at start")
    word_moves(d, reader, entry, "Knuts")

    # Results and messages are spoken; the keys of a number are echoed by Orca alone.
    # Shift+= for "+": Orca's desktop layout takes keypad keys for its own commands.
    reader.mark()
    type_keys(d, "5 g S-equal 3 s")
    a11y.wait_text(entry, "0 Galleons, 3 Sickles, 0 Knuts")
    type_keys(d, "equal")
    # Spoken as a notification: "notification 5 Galleons, 3 Sickles, 0 Knuts."
    reader.wait_spoken("the result", lambda line: "5 Galleons, 3 Sickles, 0 Knuts" in line)
    log("ok: 5g+3s= speaks the result")

    # A coin box holding one digit: read with its number; its word moves read it.
    type_keys(d, "S-Tab")
    galleons = a11y.find(app, name="Galleons amount")
    wait_for("the focus on the Galleons box",
             lambda: a11y._fresh(galleons).getState().contains(a11y.pyatspi.STATE_FOCUSED))
    reader.wait_spoken("the Galleons box", lambda line: line.startswith("Galleons amount"))
    # Entered by Tab, its text is selected: "5." or "5 selected."
    reader.wait_spoken("the Galleons box's number",
                       lambda line: line.strip().rstrip(".").removesuffix(" selected") == "5")
    log("ok: the Galleons box is read with its number")
    word_moves(d, reader, galleons, "5")
    type_keys(d, "Tab")
    wait_for("the focus back on the entry line",
             lambda: a11y._fresh(entry).getState().contains(a11y.pyatspi.STATE_FOCUSED))

    type_keys(d, "S-BackSpace")
    a11y.wait_text(entry, ZERO)
    reader.mark()
    type_keys(d, "4 3 5 5 9 5 1 g")
    reader.wait_spoken('"Overflow"', lambda line: "Overflow" in line)
    log("ok: an overflow is spoken")

    # A calculation on the tape, for its menu below.
    type_keys(d, "S-BackSpace 1 g equal")
    reader.wait_spoken("the result", lambda line: "1 Galleons, 0 Sickles, 0 Knuts" in line)
    reader.settle()

    # The "/" button by what it does: Tab from the entry line to it, one control at a time.
    for _ in range(20):
        reader.mark()
        type_keys(d, "Tab")
        said = reader.wait_spoken("the next control", lambda line: line.strip() != "tab")
        if "push button" in said and said.split(" push button")[0] in ("Divide", "/"):
            break
    else:
        raise TestFailure("20 presses of Tab did not reach the Divide button")
    check(said.startswith("Divide"), f'the "/" button is spoken {said!r}')
    log('ok: the "/" button is spoken "Divide"')

    # Shift+F10 opens the tape's menu, as the Menu key does; its "Save Tape As..." opens the
    # file dialog, whose file-name box reads whole and answers word moves.
    for _ in range(20):
        reader.mark()
        type_keys(d, "Tab")
        said = reader.wait_spoken("the next control", lambda line: line.strip() != "tab")
        if said.startswith("Tape"):
            break
    else:
        raise TestFailure("20 presses of Tab did not reach the tape")
    reader.settle()
    reader.mark()
    type_keys(d, "S-F10")
    for _ in range(8):
        reader.mark()
        type_keys(d, "Down")
        said = reader.wait_spoken("the next menu item",
                                  lambda line: line.strip() not in ("", "down", "F10"))
        if "Save Tape As" in said:
            break
    else:
        raise TestFailure("Shift+F10 on the tape opened no menu with Save Tape As...")
    log("ok: Shift+F10 opens the tape's menu")
    reader.mark()
    type_keys(d, "Return")
    wait_for("the file dialog", lambda: d.windows_titled("Save Tape As"), timeout=10)
    reader.wait_spoken("the file name whole", lambda line: "tape.txt" in line)
    log("ok: the file-name box is read whole")
    name_box = wait_for("the file-name box", lambda: next(
        (node for node in a11y.descendants(app)
         if node.getRoleName() == "text" and a11y.text(node) == "tape.txt"), None), timeout=10)
    # The line edit's word moves stop at the dot: Orca reads what the caret passed over.
    word_moves(d, reader, name_box, "txt")
    type_keys(d, "Escape")
    wait_for("the file dialog to close", lambda: not d.windows_titled("Save Tape As"), timeout=10)
    d.activate(d.window)

    # The dollar panel offers what its double-click does.
    actions = a11y.find(app, description="Dollar value").queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    check("Change exchange rate" in names, f"the dollar panel offers the actions {names}")
    log("ok: the dollar panel offers", names)

    # The exchange rate from the keyboard: F10, the Options menu, its new item.
    reader.mark()
    type_keys(d, "F10")
    reader.wait_spoken("the menu bar", lambda line: "Help" in line)
    # Right opens the Options menu on its first item. (Qt gives the entry line the focus
    # for a moment between the two menus, and Orca follows it there; the next move in the
    # menu brings it back.)
    type_keys(d, "Right")
    wait_for("the Options menu", lambda: a11y.find(app, name="Exchange Rate...",
                                                   role="menu item").getState().contains(
        a11y.pyatspi.STATE_SHOWING), timeout=5)
    reader.mark()
    type_keys(d, "Down")
    reader.wait_spoken("the exchange-rate item", lambda line: "Exchange Rate" in line)
    log("ok: Options > Exchange Rate... reached from the keyboard")
    reader.mark()
    type_keys(d, "Up")
    said = reader.wait_spoken("the keep-on-top item", lambda line: "Keep window on top" in line)
    check("not checked" in said, f"the keep-on-top item is not read as a toggle: {said!r}")
    log(f"ok: the keep-on-top item is read as a toggle: {said!r}")
    reader.mark()
    type_keys(d, "Down")
    reader.wait_spoken("the exchange-rate item", lambda line: "Exchange Rate" in line)
    reader.mark()
    type_keys(d, "Return")
    dialog = wait_for("the exchange-rate dialog", lambda: d.windows_titled("Exchange Rate"))
    log("ok: the exchange-rate dialog opened from the keyboard", dialog)
    rate = a11y.find(app, name="Exchange rate")
    reader.wait_spoken("the rate whole", said_exactly("7.33"))
    log("ok: the rate box is read whole")
    # The line edit's own word moves stop at the decimal point: Orca reads what the caret
    # passed over.
    word_moves(d, reader, rate, "33")
    d.screenshot("screen-reader")


def require():
    desktop.require_tools()
    screen_reader.require_screen_reader()


if __name__ == "__main__":
    sys.exit(desktop.main(run, sys.argv, desktop_class=ReaderDesktop, require=require))
