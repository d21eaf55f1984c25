# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
"""The Orca screen reader on a test's private desktop, headless: speech through
speech-dispatcher and espeak-ng into a null sound device, and what Orca says read from its
debug log, whose "SPEECH OUTPUT:" lines are its every utterance.

Start it after the D-Bus session and the accessibility bus (Desktop.start_dbus) and before
the calculator, so that it presents the calculator's window as it appears."""

import os
import re
import shutil
import time

from desktop import TestFailure, check, log, skip_or_fail, wait_for

ORCA = "/usr/bin/orca"
# Orca's own command kills (with --replace) or refuses to start beside any other process named
# "orca" of the same user, whatever its session: tests of several builds on one machine would
# stop each other's. This starts Orca's main as that command does, under the name of Python.
LAUNCH = """
import sys
sys.prefix = "/usr"
from orca import orca
manager = orca.getSettingsManager()
manager.activate(sys.argv[1], {})
sys.path.insert(0, manager.getPrefsDir())
sys.exit(orca.main())
"""
ESPEAK_MODULE = "/usr/lib/speech-dispatcher-modules/sd_espeak-ng"
SPEECH_LINE = re.compile(r"SPEECH OUTPUT: '(.*)'(?:[{ ].*)?$", re.M)


def require_screen_reader():
    """Orca and speech-dispatcher are needed: without them the test fails in CI, else skips."""
    missing = [path for path in (ORCA, "/usr/bin/speech-dispatcher", ESPEAK_MODULE)
               if not os.path.exists(path)]
    if missing:
        skip_or_fail("the screen reader is not installed: " + ", ".join(missing))


class ScreenReader:
    def __init__(self, d):
        self.d = d
        self.home = os.path.join(d.tmp, "orca-home")
        self.prefs = os.path.join(self.home, "orca-prefs")
        self.log_path = os.path.join(d.tmp, "orca-debug.log")
        self.read_from = 0  # the first utterance not yet waited for

    def start(self):
        """Orca, with a home of its own; returns once it has said that it is on."""
        d = self.d
        config = os.path.join(self.home, ".config")
        os.makedirs(os.path.join(config, "speech-dispatcher"), exist_ok=True)
        os.makedirs(self.prefs, exist_ok=True)
        # No sound card here: ALSA plays into nothing, else speech-dispatcher waits on the
        # device and Orca stops after its first phrase.
        with open(os.path.join(self.home, ".asoundrc"), "w") as f:
            f.write("pcm.!default { type null }\nctl.!default { type hw card 0 }\n")
        with open("/etc/speech-dispatcher/speechd.conf") as f:
            system = f.read()
        with open(os.path.join(config, "speech-dispatcher", "speechd.conf"), "w") as f:
            f.write(system)
            f.write('\nAudioOutputMethod "alsa"\nDefaultModule espeak-ng\n')
        with open(os.path.join(self.prefs, "orca-customizations.py"), "w") as f:
            f.write("import orca.debug\n"
                    "orca.debug.debugLevel = orca.debug.LEVEL_INFO\n"
                    f"orca.debug.debugFile = open({self.log_path!r}, 'w', buffering=1)\n")
        env = dict(d.env)
        env.update(HOME=self.home, XDG_CONFIG_HOME=config,
                   XDG_DATA_HOME=os.path.join(self.home, ".local", "share"),
                   XDG_CACHE_HOME=os.path.join(self.home, ".cache"),
                   GTK_USE_PORTAL="0", NO_AT_BRIDGE="0")
        saved, d.env = d.env, env
        try:
            d._spawn("orca", ["/usr/bin/python3", "-c", LAUNCH, self.prefs])
        finally:
            d.env = saved
        self.wait_spoken("Orca to start", lambda line: "Screen reader on" in line, timeout=30)
        log("Orca is running")

    def utterances(self):
        try:
            with open(self.log_path, encoding="utf-8", errors="replace") as f:
                text = f.read()
        except OSError:
            return []
        return SPEECH_LINE.findall(text)

    def mark(self):
        """Later waits look only at what is said from now on."""
        self.read_from = len(self.utterances())

    def wait_spoken(self, what, matches, timeout=20):
        """Waits until Orca says something that matches (a text it contains, or a test of
        the utterance) after the last mark; returns that utterance."""
        test = matches if callable(matches) else (lambda line: matches in line)
        deadline = time.monotonic() + timeout
        while True:
            said = self.utterances()
            for index in range(self.read_from, len(said)):
                if test(said[index]):
                    self.read_from = index + 1
                    return said[index]
            if time.monotonic() > deadline:
                recent = said[self.read_from:][-15:]
                raise TestFailure(f"Orca did not say {what} within {timeout:g} s; it said: "
                                  f"{recent!r}")
            time.sleep(0.05)

    def settle(self, quiet=0.3, timeout=10):
        """Waits until Orca has written nothing to its log for `quiet` seconds: it has dealt
        with every event so far, and the next key meets it idle, as a person's would."""
        deadline = time.monotonic() + timeout
        size, since = -1, time.monotonic()
        while time.monotonic() < deadline:
            now = os.path.getsize(self.log_path) if os.path.exists(self.log_path) else 0
            if now != size:
                size, since = now, time.monotonic()
            elif time.monotonic() - since >= quiet:
                return
            time.sleep(0.05)
        raise TestFailure(f"Orca did not fall quiet within {timeout:g} s")

    def expect_said(self, what, keys, start, pick, expected, never):
        """After the keys of `what`, typed from utterance `start` on: waits until `pick` (the
        utterances a test compares, its phrases or notices) finds as many as expected, lets Orca
        fall quiet, and checks them, and that no utterance holds any words of `never`. Returns
        all that was said."""
        wait_for(f"Orca to say {len(expected)} after {what}",
                 lambda: len(pick(self.utterances()[start:])) >= len(expected), timeout=15)
        self.settle(quiet=0.5)
        said = self.utterances()[start:]
        check(pick(said) == expected,
              f"after {what} ({keys}) Orca said {pick(said)}, expected {expected}; all: {said}")
        for words in never:
            heard = [line for line in said if words in line]
            check(not heard, f"after {what} Orca said {heard!r}")
        log(f"ok: {what}: {expected}")
        return said

    def spoken_since_mark(self):
        return self.utterances()[self.read_from:]

    def keep_log(self, artifacts):
        """Copies Orca's log beside the test's other artifacts."""
        if os.path.exists(self.log_path):
            os.makedirs(artifacts, exist_ok=True)
            shutil.copy(self.log_path, os.path.join(artifacts, "orca-debug.log"))


ZERO = "0 Galleons, 0 Sickles, 0 Knuts"


def amount(galleons, sickles, knuts):
    return f"{galleons} Galleons, {sickles} Sickles, {knuts} Knuts"


# The tape's own words, which Orca must not read while the tape does not have the focus.
TAPE_WORDS = ["Galleon Sickle", "Galleon\tSickle", "Parenthesis", "selected", "**", "star"]

# What the calculator says, row by row from a fresh one, on the desktop and on the page alike:
# the keys typed (a "press:NAME" presses the button of that accessible name, as Orca's own
# commands can), exactly the phrases Orca then says, in order (without a full stop), and words
# none of its utterances may hold.
SPEECH = [
    ("a result", "5 g S-equal 3 s equal",
     [amount(5, 0, 0), amount(0, 3, 0), amount(5, 3, 0)], []),
    ("clear entry says what is left", "BackSpace", [amount(0, 3, 0)], ["5 Galleons, 3"]),
    ("clear says the zeros", "S-BackSpace", [ZERO], ["3 Sickles"]),
    ("digits stay quiet; a coin key says the sorted amount", "5 0 0 k", [amount(1, 0, 7)], []),
    ("the sign", "S-BackSpace 5 press:Change-sign g", [ZERO, "-5", amount(-5, 0, 0)], []),
    ("memory store", "C-m", ["Memory set"], []),
    ("memory add to a set memory", "S-BackSpace 2 g A-m",
     [ZERO, amount(2, 0, 0), "Memory added"], []),
    ("memory recall", "S-m", [amount(-3, 0, 0)], []),
    ("memory clear", "C-A-m", ["Memory cleared"], []),
    ("a remainder", "S-BackSpace 1 0 k slash 3 equal",
     [ZERO, amount(0, 0, 10), amount(0, 0, 3) + ". 1 knuts left over"], []),
    ("a division by zero, the tape selected and not read", "S-BackSpace 5 g slash 0 equal",
     [ZERO, amount(5, 0, 0), ZERO + ". Division by zero"], TAPE_WORDS),
    ("clear after the message, parentheses, the tape selected and not read",
     "S-BackSpace 2 g S-equal p 1 g S-equal 1 s C-p",
     [ZERO, amount(2, 0, 0), amount(1, 0, 0), amount(0, 1, 0), amount(1, 1, 0)], TAPE_WORDS),
    ("the result after them", "equal", [amount(3, 1, 0)], TAPE_WORDS),
]
