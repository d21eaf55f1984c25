# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
"""Runs the shell blocks of Markdown files that are marked as runnable, so that what the
README shows is what the programs do.

    python3 runnable_blocks.py PROGRAM_FOLDER FILE.md...

A block is marked by the line `<!-- runnable -->` right before its opening fence (nothing
shows on the rendered page). A block whose lines start with "$ " is a transcript: each
command runs and its output (standard output and error, as a terminal shows them) must be the
lines below it up to the next command, trailing blank lines aside. Any other block is a
script that must exit 0. Commands run under bash in an empty temporary folder, with
PROGRAM_FOLDER first on PATH, standard input empty and the C.UTF-8 locale. Every block runs;
the failures are listed together and make the exit status 1.
"""
import os
import re
import subprocess
import sys
import tempfile

MARK = "<!-- runnable -->"
FENCE = re.compile(r"^(```+|~~~+)")
TIMEOUT = 30


def blocks(path):
    """(line number, lines) of each marked block; a mark not followed by a fence is an error."""
    with open(path, encoding="utf-8") as file:
        lines = file.read().split("\n")
    found, errors = [], []
    for number, line in enumerate(lines, 1):
        if line.strip() != MARK:
            continue
        fence = FENCE.match(lines[number]) if number < len(lines) else None
        if not fence:
            errors.append(f"{path}:{number}: {MARK} is not followed by a fenced block")
            continue
        end = next((i for i in range(number + 1, len(lines))
                    if lines[i].startswith(fence.group(1))), None)
        if end is None:
            errors.append(f"{path}:{number + 1}: the block is not closed")
            continue
        found.append((number + 2, lines[number + 1:end]))
    return found, errors


def transcript(lines):
    """The (command, expected output) pairs of a transcript; "\\" at a line's end continues it."""
    pairs = []
    continued = False
    for line in lines:
        if continued:
            pairs[-1][0] += "\n" + line
        elif line.startswith("$ "):
            pairs.append([line[2:], []])
        elif pairs:
            pairs[-1][1].append(line)
        continued = bool(pairs) and line.endswith("\\") and not pairs[-1][1]
    return [(command, "\n".join(output).rstrip("\n")) for command, output in pairs]


def run(script, folder, env):
    with open(os.devnull, "rb") as empty:
        done = subprocess.run(["bash", "-o", "pipefail", "-c", script], cwd=folder, env=env,
                              stdin=empty, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              timeout=TIMEOUT)
    return done.returncode, done.stdout.decode("utf-8", "replace").replace("\r\n", "\n")


def main():
    programs, files = os.path.abspath(sys.argv[1]), sys.argv[2:]
    failures, count = [], 0
    for path in files:
        found, errors = blocks(path)
        failures += errors
        for first, lines in found:
            with tempfile.TemporaryDirectory() as folder:
                env = {"PATH": programs + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin"),
                       "HOME": folder, "LC_ALL": "C.UTF-8", "TERM": "dumb"}
                where = f"{path}:{first}"
                pairs = transcript(lines) if any(l.startswith("$ ") for l in lines) else None
                try:
                    if pairs is None:
                        count += 1
                        status, output = run("set -e\n" + "\n".join(lines), folder, env)
                        if status != 0:
                            failures.append(f"{where}: the block exits {status}:\n{output}")
                        continue
                    for command, expected in pairs:
                        count += 1
                        _, output = run(command, folder, env)
                        if output.rstrip("\n") != expected:
                            failures.append(f"{where}: $ {command}\n  expected:\n{expected}\n"
                                            f"  got:\n{output.rstrip()}")
                except subprocess.TimeoutExpired:
                    failures.append(f"{where}: still running after {TIMEOUT} s")
    for failure in failures:
        print(f"FAIL: {failure}", file=sys.stderr)
    if count == 0 and not failures:
        print("FAIL: no block is marked as runnable", file=sys.stderr)
        return 1
    print(f"{count} commands of {len(files)} files run as shown" if not failures else
          f"{len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
