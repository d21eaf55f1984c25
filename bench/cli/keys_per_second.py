# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
"""Keys per second through tolmark-calc's text front end, and its peak memory.

Feeds 10^5 and 10^6 keys on standard input, in lines of about a hundred keys (each line is
answered with the window's panels), and reports the best wall time of a few runs as keys
per second, and the peak resident set size of the process. The "cleared" inputs end every
line with Clear, so the tape stays short: their memory must not grow with the input. The
sum is never cleared, so the tape keeps every operand: memory grows with the tape alone.
Then whole inputs: one line of 10^6 digits, and 10^5 lines of "1k+" with --tape and with
--json, each answered line by line; and a line of 16 MiB, the longest read, of "1g*" and
nines, nearly every key of it refused (and reported: the first few, then how many more),
against the same line with "+", where the nines are a typed number.

    python3 keys_per_second.py path/to/tolmark-calc [runs]
"""
import os
import re
import subprocess
import sys
import tempfile
import time

KEY = re.compile(r"rate=\S*|sign|ce|ms|m\+|mr|mc|[0-9gsknc+\-*/=()]", re.IGNORECASE)

# name, the keys of one line (repeated), whether a Clear ends each line.
MIXES = [
    ("calculation, cleared", "1234g+567s-89k*3/2= ", True),
    ("parentheses and memory, cleared", "12g3s4k+(5g6s*2)=ms mr m+ ", True),
    ("a sum never cleared: the tape grows", "12k+ ", False),
]


LINE_LIMIT = 16 << 20

# name, options, the input, its number of keys, its exit status.
WHOLE_INPUTS = [
    ("one line of 10^6 digits", [], "7" * 10**6 + "\n", 10**6, 0),
    ("10^5 lines of 1k+, --tape", ["--tape"], "1k+\n" * 10**5, 3 * 10**5, 0),
    ("10^5 lines of 1k+, --json", ["--json"], "1k+\n" * 10**5, 3 * 10**5, 0),
    ("16 MiB line of 1g* and nines, refused", [], "1g*" + "9" * (LINE_LIMIT - 3) + "\n",
     LINE_LIMIT, 1),
    ("16 MiB line of 1g+ and nines", [], "1g+" + "9" * (LINE_LIMIT - 3) + "\n", LINE_LIMIT, 0),
]


def make_input(path, pattern, clear, keys_wanted):
    per_pattern = len(KEY.findall(pattern))
    repeats = max(1, 100 // per_pattern)
    line = pattern * repeats + ("c" if clear else "")
    per_line = len(KEY.findall(line))
    lines = keys_wanted // per_line
    with open(path, "w") as f:
        f.write((line + "\n") * lines)
    return lines * per_line


# The peak is read by GNU time: a child forked from Python would report Python's own peak
# when that is higher, since the peak survives the exec.
def run_once(program, path, folder, options=(), status=0):
    report = os.path.join(folder, "rss.txt")
    with open(path, "rb") as stdin, open(os.devnull, "wb") as devnull:
        start = time.perf_counter()
        # Refused keys make the exit status 1 and write their messages.
        run = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report, program, *options],
                             stdin=stdin, stdout=devnull, stderr=subprocess.PIPE)
        elapsed = time.perf_counter() - start
    if run.returncode != status:
        raise SystemExit(f"exit status {run.returncode}, not {status}: {run.stderr[-500:]!r}")
    with open(report) as f:
        return elapsed, int(f.read().split()[-1])  # kilobytes


def main():
    program = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    print(f"{'input':36} {'keys':>9} {'keys/s':>11} {'peak RSS':>10}")
    with tempfile.TemporaryDirectory() as folder:
        for name, pattern, clear in MIXES:
            for keys_wanted in (10**5, 10**6):
                path = os.path.join(folder, "keys.txt")
                keys = make_input(path, pattern, clear, keys_wanted)
                results = [run_once(program, path, folder) for _ in range(runs)]
                best = min(r[0] for r in results)
                rss = max(r[1] for r in results)
                print(f"{name:36} {keys:>9} {keys / best:>11,.0f} {rss / 1024:>7.1f} MB")
        for name, options, text, keys, status in WHOLE_INPUTS:
            path = os.path.join(folder, "keys.txt")
            with open(path, "w") as f:
                f.write(text)
            results = [run_once(program, path, folder, options, status) for _ in range(runs)]
            best = min(r[0] for r in results)
            rss = max(r[1] for r in results)
            print(f"{name:36} {keys:>9} {keys / best:>11,.0f} {rss / 1024:>7.1f} MB"
                  f"  ({best * 1000:,.0f} ms)")


if __name__ == "__main__":
    main()
