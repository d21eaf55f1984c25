# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
"""tolmark-calc with a terminal on standard input and output (a pseudo-terminal): it prompts,
edits the line, recalls earlier lines, reports an error and keeps the calculation, and ends
with Ctrl+D.

    python3 terminal_test.py path/to/tolmark-calc
"""
import os
import pty
import select
import sys
import termios
import time

PROMPT = b"> "
UP = b"\x1b[A"
BACKSPACE = b"\x7f"


class Terminal:
    def __init__(self, program):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.environ["TERM"] = "xterm"
            os.execv(program, [program])
        self.seen = b""

    # Reads until the text shows (after what was read before), or fails after a while.
    def expect(self, text, timeout=10):
        deadline = time.monotonic() + timeout
        while text not in self.seen:
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError(f"no {text!r} in {self.seen!r}")
            ready, _, _ = select.select([self.fd], [], [], left)
            if ready:
                try:
                    chunk = os.read(self.fd, 4096)
                except OSError:  # the program has ended
                    chunk = b""
                if not chunk:
                    raise AssertionError(f"ended without {text!r} in {self.seen!r}")
                self.seen += chunk
        shown, self.seen = self.seen.split(text, 1)
        return shown

    # Types once the line editor has the terminal: keys typed while it is still in line mode
    # are echoed by the terminal and reach the editor as a line of their own, so a slow
    # start (a loaded machine, a sanitized build) would read other keys than were meant.
    def type(self, keys, timeout=10):
        deadline = time.monotonic() + timeout
        while termios.tcgetattr(self.fd)[3] & termios.ICANON:
            if time.monotonic() > deadline:
                raise AssertionError("the terminal stayed in line mode at the prompt")
            time.sleep(0.01)
        os.write(self.fd, keys)

    def exit_status(self):
        _, status = os.waitpid(self.pid, 0)
        return os.waitstatus_to_exitcode(status)


def main():
    try:
        term = Terminal(sys.argv[1])
    except OSError as error:  # a build chroot without /dev/pts, for one
        print(f"skipped: no pseudo-terminal to run it on ({error})")
        return 77
    term.expect(PROMPT)
    term.type(b"5g+\r")
    term.expect(b"5 Galleons, 0 Sickles, 0 Knuts\r\n$36.65\r\n\r\n" + PROMPT)

    # An arrow key alone is no key of the calculator, and a typo is reported: the session
    # goes on with the calculation as it was.
    term.type(b"x\x1b[D\x1b[C\r")
    term.expect(b'tolmark-calc: line 2, position 1: unknown key "x"\r\n' + PROMPT)

    # The first line again from the history, edited: "5g+" becomes "3s=".
    term.type(UP + UP + BACKSPACE * 3 + b"3s=\r")
    term.expect(b"5 Galleons, 3 Sickles, 0 Knuts\r\n$37.94\r\n\r\n" + PROMPT)

    term.type(b"\x04")
    status = term.exit_status()
    if status != 2:  # a line was skipped
        raise AssertionError(f"exit status {status}, not 2")
    print("ok   prompt, editing, history, an error reported and the calculation kept, Ctrl+D")
    return 0


if __name__ == "__main__":
    sys.exit(main())
