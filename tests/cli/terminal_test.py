# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
"""tolmark-calc with a terminal on standard input and output (a pseudo-terminal): it prompts,
edits the line, recalls earlier lines, answers a line with an error and keeps the
calculation, passes characters beyond ASCII on to be refused, abandons a line on Ctrl+C (the
one being typed, or the rest of one that runs) and goes on, and ends with Ctrl+D; started
with Ctrl+C ignored, it ignores it too; a terminal that hangs up is a failed read. In any
locale the line typed is refused as the bytes typed, as from a pipe; Ctrl+D at the first
prompt ends with 0 after any editing key; Ctrl+C in the middle of a paste abandons it, also
on a busy machine.

    python3 terminal_test.py path/to/tolmark-calc
"""
import os
import pty
import re
import select
import signal
import subprocess
import sys
import termios
import time

PROMPT = b"> "
UP = b"\x1b[A"
BACKSPACE = b"\x7f"
CTRL_C = b"\x03"
CTRL_D = b"\x04"
ABANDONED = b"^C\r\ntolmark-calc: the line was abandoned; Ctrl+D ends the session\r\n" + PROMPT


class Terminal:
    """The program on a pseudo-terminal. `stdout` and `stderr` True send those to pipes of
    their own; `ignore` names signals the program starts with ignored."""

    def __init__(self, program, stdout=False, stderr=False, ignore=(), locale="C.UTF-8"):
        pipes = {fd: os.pipe() for fd, wanted in ((1, stdout), (2, stderr)) if wanted}
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.environ["TERM"] = "xterm"
            for name in ("LC_ALL", "LC_CTYPE", "LANG", "LANGUAGE"):
                os.environ.pop(name, None)
            if locale is not None:
                os.environ["LC_ALL"] = locale
            # No ~/.editrc: the editor's failed look for it must not read as an error.
            os.environ["HOME"] = "/nonexistent"
            for fd, (_, w) in pipes.items():
                os.dup2(w, fd)
            for number in ignore:
                signal.signal(number, signal.SIG_IGN)
            os.execv(program, [program])
        self.pipes = {}
        for fd, (r, w) in pipes.items():
            os.close(w)
            self.pipes[fd] = r
        self.seen = b""

    # Reads until the text shows (after what was read before), or fails after a while.
    def expect(self, text, timeout=20):
        deadline = time.monotonic() + timeout
        while text not in self.seen:
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError(f"no {text!r} in {self.seen[-2000:]!r}")
            ready, _, _ = select.select([self.fd], [], [], left)
            if ready:
                try:
                    chunk = os.read(self.fd, 1 << 16)
                except OSError:  # the program has ended
                    chunk = b""
                if not chunk:
                    raise AssertionError(f"ended without {text!r} in {self.seen[-2000:]!r}")
                self.seen += chunk
        shown, self.seen = self.seen.split(text, 1)
        return shown

    def line_editor_waits(self, timeout=20):
        """Waits until the line editor has the terminal: keys typed while it is still in line
        mode are echoed by the terminal and reach the editor as a line of their own."""
        deadline = time.monotonic() + timeout
        while termios.tcgetattr(self.fd)[3] & termios.ICANON:
            if time.monotonic() > deadline:
                raise AssertionError("the terminal stayed in line mode at the prompt")
            time.sleep(0.001)

    def type(self, keys, timeout=20):
        self.line_editor_waits(timeout)
        # A long paste in pieces, reading what the editor echoes so that neither side blocks.
        while keys:
            ready, writable, _ = select.select([self.fd], [self.fd], [], timeout)
            if ready:
                self.seen += os.read(self.fd, 1 << 16)
            if writable:
                keys = keys[os.write(self.fd, keys[:4096]):]

    def read_pipe(self, fd):
        data = b""
        while chunk := os.read(self.pipes[fd], 1 << 16):
            data += chunk
        return data

    def exit_status(self):
        _, status = os.waitpid(self.pid, 0)
        return os.waitstatus_to_exitcode(status)


def check_status(term, want):
    status = term.exit_status()
    if status != want:
        raise AssertionError(f"exit status {status}, not {want}")


def session(program):
    term = Terminal(program)
    term.expect(PROMPT)
    term.type(b"5g+\r")
    term.expect(b"5 Galleons, 0 Sickles, 0 Knuts\r\n$36.65\r\n\r\n" + PROMPT)

    # An arrow key alone is no key of the calculator, and a typo is reported: the line is
    # answered with the calculation as it was, and goes on from there.
    term.type(b"x\x1b[D\x1b[C\r")
    term.expect(b'tolmark-calc: line 2, position 1: unknown key "x"\r\n'
                b"5 Galleons, 0 Sickles, 0 Knuts\r\n$36.65\r\nskipped: position 1: unknown key "
                b'"x"\r\n' + PROMPT)

    # The first line again from the history, edited: "5g+" becomes "3s=".
    term.type(UP + UP + BACKSPACE * 3 + b"3s=\r")
    term.expect(b"5 Galleons, 3 Sickles, 0 Knuts\r\n$37.94\r\n\r\n" + PROMPT)
    print("ok   prompt, editing, history, an error answered and the calculation kept")

    # A character beyond ASCII reaches the calculator and is refused, not dropped.
    term.type("1g \u2212 1g =\r".encode())
    term.expect('tolmark-calc: line 4, position 4: unknown key "\u2212"\r\n'.encode())
    term.expect(PROMPT)
    print("ok   a character beyond ASCII is refused, not dropped")

    # Ctrl+C abandons the line being typed; the calculation and the memory stay.
    term.type(b"ms\r")
    term.expect(b"5 Galleons, 3 Sickles, 0 Knuts\r\n$37.94\r\n\r\n" + PROMPT)
    term.type(b"c 7")
    term.expect(b"c 7")
    term.type(CTRL_C)
    term.expect(ABANDONED)
    term.type(b"mr\r")
    term.expect(b"5 Galleons, 3 Sickles, 0 Knuts\r\n$37.94\r\n\r\n" + PROMPT)
    print("ok   Ctrl+C abandons the line being typed, the calculation goes on")

    # Ctrl+C while a long line runs stops it there: the keys run so far stay, the rest is
    # reported as not run, and the line is answered. Each sign rewrites the long typed
    # number, so this line runs for a while once the editor has echoed its end.
    term.type(b"c " + b"1" * 20_000 + b"sign" * 20_000 + b"\r", timeout=120)
    term.expect(b"sign\r\n", timeout=120)
    time.sleep(0.1)
    os.write(term.fd, CTRL_C)
    shown = term.expect(PROMPT, timeout=120)
    # The message stands on a line of its own after the "^C" that the terminal showed.
    stopped = re.search(rb"\^C\r\ntolmark-calc: line 7, position (\d+): interrupted: this key and the "
                        rb"rest of the line did not run\r\n-?1{20000}\r\n[^\r]*\r\n\r\n$", shown)
    if not stopped or int(stopped.group(1)) <= 20_003:
        raise AssertionError(f"not stopped while running, and answered: {shown[-300:]!r}")
    print("ok   Ctrl+C stops a running line, which is answered")

    term.type(CTRL_D)
    check_status(term, 2)  # a line was skipped
    print("ok   Ctrl+D ends the session")


def ignored_interrupt(program):
    term = Terminal(program, ignore=(signal.SIGINT,))
    term.expect(PROMPT)
    term.type(b"5g")
    term.expect(b"5g")
    term.type(CTRL_C)
    term.type(b"+\r")
    term.expect(b"5 Galleons, 0 Sickles, 0 Knuts\r\n$36.65\r\n\r\n" + PROMPT)
    term.type(CTRL_D)
    check_status(term, 0)
    print("ok   with Ctrl+C ignored by its parent, it is ignored")


def answers_to_a_pipe(program):
    # The prompt goes to the terminal's error output; Ctrl+D leaves the shell's prompt on a
    # line of its own there.
    term = Terminal(program, stdout=True)
    term.expect(PROMPT)
    term.type(b"5g\r")
    term.expect(PROMPT)
    term.type(CTRL_D)
    term.expect(b"\n")
    check_status(term, 0)
    answers = term.read_pipe(1)
    if answers != b"5 Galleons, 0 Sickles, 0 Knuts\n$36.65\n\n":
        raise AssertionError(f"answers {answers!r}")
    print("ok   answers to a pipe, the prompt on the terminal, a new line after Ctrl+D")


def hang_up(program):
    term = Terminal(program, stderr=True, ignore=(signal.SIGHUP,))
    term.expect(PROMPT)
    term.line_editor_waits()
    os.close(term.fd)
    check_status(term, 1)
    messages = term.read_pipe(2)
    if not messages.startswith(b"tolmark-calc: standard input: "):
        raise AssertionError(f"messages {messages!r}")
    print("ok   a terminal that hangs up is a failed read (exit 1)")


# Bytes typed at the prompt that the notation refuses, each as its first key that is not
# one: a byte outside UTF-8, a NUL, a surrogate, an overlong form, a character beyond ASCII,
# an invisible one, and one of the code points the reader carries odd bytes through with.
STRICT_LINES = [
    (b"5\xff5g", b'unknown key "\\xff"'),
    (b"5\x005g", b'unknown key "\\x00"'),
    (b"5\xed\xa0\x805g", b'unknown key "\\xed"'),
    (b"5\xc0\xaf5g", b'unknown key "\\xc0"'),
    ("5\u20ac5g".encode(), 'unknown key "\u20ac"'.encode()),
    ("1\u202e0g".encode(), b'unknown key "\\u{202E}"'),
    ("5\U0010ff415g".encode(), b'unknown key "\\u{10FF41}"'),
]


def strict_in_any_locale(program):
    for locale in ("C.UTF-8", "C", "POSIX", None):
        term = Terminal(program, locale=locale)
        term.expect(PROMPT)
        for number, (typed, refused) in enumerate(STRICT_LINES, 1):
            term.type(typed + b"\r")
            term.expect(b"tolmark-calc: line %d, position 2: " % number + refused + b"\r\n")
            term.expect(b"0 Galleons, 0 Sickles, 0 Knuts\r\n\r\nskipped: position 2: " + refused
                        + b"\r\n" + PROMPT)
        term.type(CTRL_D)
        check_status(term, 2)
    print("ok   the bytes typed are refused as from a pipe, in C.UTF-8, C, POSIX and no locale")


def ctrl_d_at_the_first_prompt(program):
    for keys in (b"", b"\x15", BACKSPACE, b"\x1b[D", b"7" + BACKSPACE):
        term = Terminal(program, stderr=True)
        term.expect(PROMPT)
        term.type(keys)
        term.type(CTRL_D)
        check_status(term, 0)
        messages = term.read_pipe(2)
        if messages:
            raise AssertionError(f"after {keys!r} and Ctrl+D: {messages!r}")
    print("ok   Ctrl+D at the first prompt ends with 0, also after Ctrl+U, Backspace or an arrow")


def ctrl_c_in_a_paste(program, runs=8):
    # Busy processes beside it, so that the editor is still at the paste when Ctrl+C comes.
    burners = [subprocess.Popen([sys.executable, "-c", "while True: pass"]) for _ in range(2)]
    try:
        for run in range(runs):
            term = Terminal(program)
            term.expect(PROMPT)
            paste = b"1" * 150_000
            term.line_editor_waits()
            os.write(term.fd, paste[:4096 * (1 + run % 4)])
            os.write(term.fd, CTRL_C)
            shown = term.expect(ABANDONED, timeout=60)
            if b"interrupted" in shown:
                raise AssertionError(f"run {run}: {shown[-300:]!r}")
            term.type(b"5g+\r")
            shown = term.expect(PROMPT)
            if shown != b"5g+\r\n5 Galleons, 0 Sickles, 0 Knuts\r\n$36.65\r\n\r\n":
                raise AssertionError(f"run {run}: after the abandon {shown[-300:]!r}")
            term.type(CTRL_D)
            check_status(term, 0)
    finally:
        for burner in burners:
            burner.kill()
            burner.wait()
    print(f"ok   Ctrl+C in the middle of a paste abandons it, {runs} runs on a busy machine")


def main():
    program = sys.argv[1]
    try:
        os.close(os.openpty()[0])
    except OSError as error:  # a build chroot without /dev/pts, for one
        print(f"skipped: no pseudo-terminal to run it on ({error})")
        return 77
    session(program)
    ignored_interrupt(program)
    answers_to_a_pipe(program)
    hang_up(program)
    strict_in_any_locale(program)
    ctrl_d_at_the_first_prompt(program)
    ctrl_c_in_a_paste(program)
    return 0


if __name__ == "__main__":
    sys.exit(main())
