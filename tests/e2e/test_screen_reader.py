#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
"""The calculator with the Orca screen reader, as a blind user meets it: the keys typed as real
X11 events (XTEST) and what Orca says read from its log. The entry line is read whole at
start; word moves in every line edit are answered at once and read the word; after each
operation Orca says the new amount and the message, never the amount removed, and nothing
while digits are typed; the tape is not read aloud when an operation selects it; at a fast
typist's pace every result is still said, the window sending at most one event per key for
it; the symbol buttons say what they do and none is called the default button; Left and Right
move between the menus by name; the exchange rate opens from the keyboard and its new dollar
value is said; keep-on-top says its state, and says why it is disabled where it is; Shift+F10
opens the tape's menu, whose file dialog's name box reads whole too."""

import collections
import sys
import time

import desktop
import screen_reader
from desktop import TestFailure, check, log, wait_for
from screen_reader import SPEECH, ZERO, amount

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


# About 100 keys a second, from a cleared calculator: five results among coin keys.
FAST_KEYS = ("S-BackSpace 1 g S-equal 2 s equal 3 k S-equal 4 g equal 5 s S-equal 6 k equal "
             "7 g S-equal 8 s equal 9 k S-equal 1 0 g equal")
FAST_NOTICES = [ZERO, amount(1, 0, 0), amount(0, 2, 0), amount(1, 2, 0), amount(0, 0, 3),
                amount(4, 0, 0), amount(4, 0, 3), amount(0, 5, 0), amount(0, 0, 6),
                amount(0, 5, 6), amount(7, 0, 0), amount(0, 8, 0), amount(7, 8, 0),
                amount(0, 0, 9), amount(10, 0, 0), amount(10, 0, 9)]
# The events a screen reader listens to.
EVENT_TYPES = ["object:text-changed", "object:text-caret-moved", "object:text-selection-changed",
               "object:state-changed", "object:property-change", "object:children-changed",
               "object:value-changed", "object:selection-changed", "window:"]


def notices(lines):
    """The notices among Orca's utterances, as the window worded them."""
    found = []
    for line in lines:
        line = line.strip()
        if line.startswith("notification "):
            found.append(line.removeprefix("notification ").removesuffix("."))
    return found


def speaks(d, reader, app, what, keys, expected, never, pace=0.0):
    """Types the keys and compares the notices Orca reads after them with the expected ones."""
    import accessibility as a11y
    reader.settle()
    reader.mark()
    start = reader.read_from
    for word in keys.split():
        if word.startswith("press:"):
            # A press runs after its animation: the keys after it wait for its change, and it
            # for the keys before it.
            reader.settle()
            entry = a11y.find(app, name="Entry line")
            before = a11y.text(entry)
            a11y.press(a11y.find(app, name=word.removeprefix("press:").replace("-", " ")))
            wait_for(f"the {word} to change the entry line", lambda: a11y.text(entry) != before,
                     timeout=5)
        else:
            type_keys(d, word)
        if pace:
            time.sleep(pace)
    return reader.expect_said(what, keys, start, notices, expected, never)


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


REASON = "This desktop does not let programs keep a window on top"


def set_supported(d, atoms):
    """The window manager's list of what it supports, as the program reads it."""
    from Xlib import Xatom
    d.root.change_property(d.atom("_NET_SUPPORTED"), Xatom.ATOM, 32, atoms)
    d.x.sync()


def open_options(d, reader):
    """F10 and Right: the Options menu, said by its name; Down: its first item, whose
    utterance is returned."""
    reader.settle()
    reader.mark()
    type_keys(d, "F10")
    reader.wait_spoken("the menu bar", said_exactly("Help"))
    reader.settle()
    reader.mark()
    type_keys(d, "Right")
    reader.wait_spoken("the Options menu", said_exactly("Options"), timeout=5)
    entry = [line for line in reader.spoken_since_mark() if "Entry line" in line]
    check(not entry, f"Right between the menus said {entry}")
    reader.mark()
    type_keys(d, "Down")
    return reader.wait_spoken("the keep-on-top item", lambda line: "Keep window on top" in line)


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

    # After each operation the new amount and the message; the keys of a number are echoed by
    # Orca alone. Shift+= for "+": Orca's desktop layout takes keypad keys for its own commands.
    for what, keys, expected, never in SPEECH:
        speaks(d, reader, app, what, keys, expected, never)

    # A fast typist: every result is still said, and the window sends at most one event per
    # key for what is said (the entry line's and the notices').
    with a11y.EventCounter(d.app.pid, EVENT_TYPES) as counter:
        speaks(d, reader, app, "fast typing", FAST_KEYS, FAST_NOTICES, [], pace=0.01)
        counter.pump(0.5)
        events = counter.of_program()
    keys = len(FAST_KEYS.split())
    spoken = [e for e in events if e[1] == "notification" or e[2] == "Entry line"]
    log(f"fast typing: {keys} keys, {len(events)} events ({len(events) / keys:.2f} a key), "
        f"{len(spoken)} for what is said; by kind and role:",
        dict(collections.Counter((kind, role) for kind, role, _ in events)))
    check(len(spoken) <= keys, f"{len(spoken)} events for what is said for {keys} keys: {spoken}")

    # A coin box holding one digit: read with its number; its word moves read it.
    speaks(d, reader, app, "a result again", "S-BackSpace 5 g S-equal 3 s equal",
           [ZERO, amount(5, 0, 0), amount(0, 3, 0), amount(5, 3, 0)], [])
    # A coin box holding one digit: read with its number, once; its word moves read it.
    reader.settle()
    reader.mark()
    start = reader.read_from
    type_keys(d, "S-Tab")
    galleons = a11y.find(app, name="Galleons amount")
    wait_for("the focus on the Galleons box",
             lambda: a11y._fresh(galleons).getState().contains(a11y.pyatspi.STATE_FOCUSED))
    reader.wait_spoken("the Galleons box", lambda line: line.startswith("Galleons amount"))
    # Entered by Tab, its text is selected: "5." or "5 selected."
    number = lambda line: line.strip().rstrip(".").removesuffix(" selected") == "5"  # noqa: E731
    reader.wait_spoken("the Galleons box's number", number)
    reader.settle()
    said = reader.utterances()[start:]
    check(len([line for line in said if number(line)]) == 1,
          f"the Galleons box's number is not read once: {said}")
    log("ok: the Galleons box is read with its number, once")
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

    # Orca's status-bar command (Insert+KP_Enter twice) reads the panels and the window's
    # default button: with the focus on a button, there is none to name.
    reader.settle()
    reader.mark()
    insert = d.keycode("Insert")
    d.key(insert, True)
    try:
        d.chord(d.keycode("KP_Enter"))
        d.chord(d.keycode("KP_Enter"))
    finally:
        d.key(insert, False)
    reader.wait_spoken("the status bar", lambda line: "Dollar value" in line)
    reader.settle(quiet=0.5)
    heard = [line for line in reader.spoken_since_mark() if "Default button" in line]
    check(not heard, f"Orca called the focused button the default one: {heard}")
    log("ok: the status bar is read, and no button is called the default one")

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

    # The exchange rate from the keyboard: F10, the Options menu, its new item. Right says the
    # next menu by name, as F10 says the first.
    keep_on_top = open_options(d, reader)
    check("not checked" in keep_on_top,
          f"the keep-on-top item is not read as a toggle: {keep_on_top!r}")
    log(f"ok: the keep-on-top item is read as a toggle: {keep_on_top!r}")
    reader.mark()
    type_keys(d, "Down")
    reader.wait_spoken("the exchange-rate item", lambda line: "Exchange Rate" in line)
    log("ok: Options > Exchange Rate... reached from the keyboard")
    reader.mark()
    type_keys(d, "Return")
    dialog = wait_for("the exchange-rate dialog", lambda: d.windows_titled("Exchange Rate"))
    log("ok: the exchange-rate dialog opened from the keyboard", dialog)
    rate = a11y.find(app, name="Exchange rate")
    # Its text is selected, as a box entered by Tab is: "7.33." or "7.33 selected."
    reader.wait_spoken("the rate whole",
                       lambda line: line.strip().rstrip(".").removesuffix(" selected") == "7.33")
    log("ok: the rate box is read whole")
    # The line edit's own word moves stop at the decimal point: Orca reads what the caret
    # passed over.
    word_moves(d, reader, rate, "33")

    # A new rate: once the dialog has closed, the new dollar value of the amount shown.
    reader.mark()
    type_keys(d, "C-a 4 4 Tab")
    reader.wait_spoken("the Set button", lambda line: line.startswith("Set"))
    type_keys(d, "space")
    wait_for("the question", lambda: len(d.windows_titled("Exchange Rate")) > 1 or any(
        "44" in line for line in reader.spoken_since_mark()), timeout=10)
    reader.settle()
    reader.mark()
    type_keys(d, "Return")
    wait_for("the dialog to close", lambda: not d.windows_titled("Exchange Rate"), timeout=10)
    reader.wait_spoken("the new dollar value",
                       lambda line: line.strip() == "notification Dollar value $44.00.")
    log("ok: the new rate says the new dollar value")
    d.activate(d.window)  # the window manager may not have yet

    # Keep window on top says its state when switched.
    for state in ("on", "off"):
        open_options(d, reader)
        reader.mark()
        type_keys(d, "Return")
        reader.wait_spoken(f"keep-on-top {state}", lambda line: line.strip() ==
                           f"notification Keep window on top {state}.")
        log(f"ok: keep-on-top says it is {state}")

    # Where the desktop cannot keep a window on top, the disabled item is still reached by the
    # arrow keys and reads why it is disabled.
    supported = d.root_property("_NET_SUPPORTED")
    set_supported(d, [atom for atom in supported if atom != d.atom("_NET_WM_STATE_ABOVE")])
    try:
        open_options(d, reader)
        reader.wait_spoken("why keep-on-top is disabled", lambda line: REASON in line, timeout=5)
        log("ok: the disabled keep-on-top item is reached and reads why it is disabled")
        type_keys(d, "Escape Escape")
    finally:
        set_supported(d, supported)

    # The About box opens read with its version line.
    reader.settle()
    reader.mark()
    type_keys(d, "F10 Down Down")
    reader.wait_spoken("the About item", lambda line: line.startswith("About"))
    reader.settle()
    reader.mark()
    type_keys(d, "Return")
    about = reader.wait_spoken("the About box", lambda line: "About TolmarkCalculator" in line)
    check("Version 1.0.4" in about, f"the About box opens saying {about!r}")
    log(f"ok: the About box opens saying {about[:60]!r}...")
    type_keys(d, "Escape")
    wait_for("the About box to close", lambda: not d.windows_titled("About TolmarkCalculator"))
    d.activate(d.window)

    # The notices are never shown: a review of the window does not meet them.
    shown = [node.name for node in a11y.descendants(app) if node.getRoleName() == "notification"
             and node.getState().contains(a11y.pyatspi.STATE_SHOWING)]
    check(not shown, f"notices shown in the window: {shown}")

    heard = [line for line in reader.utterances() if "Default button" in line]
    check(not heard, f"Orca called a button the default one: {heard}")
    log("ok: no button is called the default one")
    d.screenshot("screen-reader")


def require():
    desktop.require_tools()
    screen_reader.require_screen_reader()


if __name__ == "__main__":
    sys.exit(desktop.main(run, sys.argv, desktop_class=ReaderDesktop, require=require))
