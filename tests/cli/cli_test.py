# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
"""tolmark-calc run as a process: a table of command lines (or standard input) with the
output, error output and exit status each must give. Every row is run; the failures are
listed together and make the exit status 1.

    python3 cli_test.py path/to/tolmark-calc VERSION [RUNNER...]

A runner (such as wine for a Windows build) is put before the program on every command line;
the CR LF of a Windows program's text output is read as LF.
"""
import json
import os
import random
import re
import resource
import select
import shlex
import subprocess
import sys
import time

TAPE_HEADER = "Galleon\tSickle\tKnut\n--------------------\n"
RULE = "--------------------\n"
INVALID_RATE = "Invalid Exchange Rate. Please try again\n"
TRY_HELP = "Try 'tolmark-calc --help' for more information.\n"
PANELS_1G_PLUS = "1 Galleons, 0 Sickles, 0 Knuts\n$7.33\n\n"
# The window at start: the zero amount, no dollar value yet.
START = "0 Galleons, 0 Sickles, 0 Knuts\n\n"


INVISIBLE = [0x3164, 0x115F, 0x1160, 0xFFA0, 0x2800, 0x034F, 0xFE0F, 0xE0100, 0x2028, 0x2029,
             0x0301, 0x00A0, 0xE000, 0x0378]
JOINED = 'the rate needs a blank after its number: %s and "%s" are joined'
NO_RATE = 'the rate has no number: it comes right after "rate=", as in rate=8.5'


def skipped(position, what, state=START):
    """The answer to a skipped line: the calculator as it was, the error as its message."""
    where = f"position {position}: " if position else ""
    return state + f"skipped: {where}{what}\n"


def unknown(position, key, state=START):
    return skipped(position, f'unknown key "{key}"', state)

# name, arguments, standard input (None: none given), output, error output, exit status, and
# where standard input or output go when not to a pipe ({"stdin": path}, {"stdout": path},
# {"stdout": None} for a closed output), and the memory it may take ({"memory_mb": n}; such
# rows are left out for a runner or when CLI_TEST_NO_MEMORY_LIMIT is set, as for a build with
# AddressSanitizer, which maps far more). An output that is a dict is compared with the parsed
# JSON output, key by key; a list of dicts so with each line of it; None is not compared. An
# error output that is a pattern must match all of it (the system's words for an error); None
# is not compared.
CASES = [
    # The worked examples. Every answer is three lines: entry line, dollar value, message.
    ("add galleons and sickles", ["5g+3s="], None,
     "5 Galleons, 3 Sickles, 0 Knuts\n$37.94\n\n", "", 0),
    ("its tape", ["--tape", "5g+3s="], None,
     TAPE_HEADER + "  5\t0\t0\n+ 0\t3\t0\n= 5\t3\t0\n" + RULE, "", 0),
    ("knuts sorted", ["500k"], None, "1 Galleons, 0 Sickles, 7 Knuts\n$7.43\n\n", "", 0),
    ("blanks and capitals", ["5", "G", "+", "3S", " ="], None,
     "5 Galleons, 3 Sickles, 0 Knuts\n$37.94\n\n", "", 0),
    ("n for knuts", ["29N"], None, "0 Galleons, 1 Sickles, 0 Knuts\n$0.43\n\n", "", 0),
    ("division with a remainder", ["10k/3="], None,
     "0 Galleons, 0 Sickles, 3 Knuts\n$0.04\n1 knuts left over\n", "", 0),
    ("division's tape keeps the remainder off", ["--tape", "10k/3="], None,
     TAPE_HEADER + "  0\t0\t10\n/ 0\t0\t3\n= 0\t0\t3\n" + RULE, "", 0),
    # A division by zero leaves an entry line that is no answer: reported like a refused key,
    # with "/" still pending, so a divisor typed after it finishes the division.
    ("division by zero is reported", ["5g/0="], None,
     "0 Galleons, 0 Sickles, 0 Knuts\n$0.00\nDivision by zero\n",
     "tolmark-calc: position 5: Division by zero\n", 1),
    ("division by zero, then a divisor", ["10k/0=2="], None,
     "0 Galleons, 0 Sickles, 5 Knuts\n$0.07\n\n", "tolmark-calc: position 6: Division by zero\n", 1),
    ("division by zero inside a parenthesis", ["--json", "5g+(1k/0)"], None,
     {"refused": [{"position": 9, "message": "Division by zero"}]}, "tolmark-calc: position 9: Division by zero\n", 1),
    ("parentheses", ["5g+(3s*2)="], None, "5 Galleons, 6 Sickles, 0 Knuts\n$39.24\n\n", "", 0),
    ("parentheses' tape", ["--tape", "5g+(3s*2)="], None,
     TAPE_HEADER + "  5\t0\t0\n###Start Parenthesis\n" + TAPE_HEADER +
     "  0\t3\t0\n* 0\t0\t2\n= 0\t6\t0\n" + RULE + "#####End Parenthesis\n+ 0\t6\t0\n= 5\t6\t0\n"
     + RULE, "", 0),
    ("sign", ["5", "sign", "g"], None, "-5 Galleons, 0 Sickles, 0 Knuts\n-$36.65\n\n", "", 0),
    ("clear entry shortens the typed number", ["12ce3g"], None,
     "13 Galleons, 0 Sickles, 0 Knuts\n$95.29\n\n", "", 0),
    ("clear", ["5g+3s=c"], None, "0 Galleons, 0 Sickles, 0 Knuts\n$0.00\n\n", "", 0),
    # Refused operations are shown as the window shows them, reported with their place, and
    # make the exit status 1; the keys after them still run.
    ("overflow of an assignment", ["999999999g"], None, "999999999\n\nOverflow\n",
     "tolmark-calc: position 10: Overflow\n", 1),
    ("overflow of a product", ["5g*999999="], None,
     "2028 Galleons, 6 Sickles, 21 Knuts\n$14,868.14\nOverflow\n",
     "tolmark-calc: position 10: Overflow\n", 1),
    ("overflow not hidden by later keys", ["4356000g+1g="], None,
     "1 Galleons, 0 Sickles, 0 Knuts\n$7.33\n\n", "tolmark-calc: position 8: Overflow\n", 1),
    ("overflow on a line of standard input", [], "1g+\n\n2g 4356000g\n",
     PANELS_1G_PLUS * 2 + "4356000\n$14.66\nOverflow\n",
     "tolmark-calc: line 3, position 11: Overflow\n", 1),
    # Keys the window's keys pass over (a coin button off, nothing to close) are reported
    # like refused keys; the calculation goes on as the window's would.
    ("a coin key after /", ["10g/2s="], None, "5 Galleons, 0 Sickles, 0 Knuts\n$36.65\n\n",
     "tolmark-calc: position 6: Sickles is not available after /\n", 1),
    ("coin keys after * and the digits run together", ["3s*1g1s="], None,
     "1 Galleons, 16 Sickles, 0 Knuts\n$14.23\n\n",
     "tolmark-calc: position 5: Galleons is not available after *\n"
     "tolmark-calc: position 7: Sickles is not available after *\n", 1),
    ("a coin key in a parenthesis opened after *", [], "5g*(3g\n", "3\n$36.65\n\n",
     "tolmark-calc: line 1, position 6: Galleons is not available after *\n", 1),
    ("knuts after * are the multiplier", ["3s*2k="], None, "0 Galleons, 6 Sickles, 0 Knuts\n$2.59\n\n",
     "", 0),
    ("a closing with nothing open", ["5g)"], None, "5 Galleons, 0 Sickles, 0 Knuts\n$36.65\n\n",
     "tolmark-calc: position 3: ) is not available: no parenthesis is open\n", 1),
    ("a closing too many", ["--json", "(1k))"], None,
     {"refused": [{"position": 5, "message": ") is not available: no parenthesis is open"}]},
     "tolmark-calc: position 5: ) is not available: no parenthesis is open\n", 1),
    # The "=" key evaluates while its button is off (inside a parenthesis), as the window's does.
    ("= inside a parenthesis runs", ["5g+(3s="], None, "0 Galleons, 3 Sickles, 0 Knuts\n$1.29\n\n",
     "", 0),
    # A dollar value beyond what the panel can show: the amount stays, reported once.
    ("a dollar value that overflows", ["rate=3e302 4355950g ms"], None,
     "4355950 Galleons, 0 Sickles, 0 Knuts\nOverflow\n\n",
     "tolmark-calc: position 19: Overflow of the dollar value\n", 1),
    ("a dollar value that overflows in json", ["--json", "rate=3e302 4355950g"], None,
     {"dollarValue": None, "refused": [{"position": 19, "message": "Overflow of the dollar value"}]},
     "tolmark-calc: position 19: Overflow of the dollar value\n", 1),
    # Refused keys of one line: the first eight one by one, then how many more.
    ("many refused keys counted", [], "1g*" + "9" * 30 + "\n",
     "2028397 Galleons, 9 Sickles, 17 Knuts\n$14,868,154.14\nOverflow\n",
     "".join(f"tolmark-calc: line 1, position {p}: Overflow\n" for p in range(13, 21)) +
     "tolmark-calc: line 1: 13 more refused keys\n", 1),
    ("many refused keys in json", ["--json", "1g*" + "9" * 30], None,
     {"refused": [{"position": p, "message": "Overflow"} for p in range(13, 21)], "moreRefused": 13},
     None, 1),
    # Memory.
    ("memory store, clear, recall", ["5g ms c mr"], None,
     "5 Galleons, 0 Sickles, 0 Knuts\n$36.65\n\n", "", 0),
    ("memory add twice", ["1g", "m+", "m+", "c", "mr"], None,
     "2 Galleons, 0 Sickles, 0 Knuts\n$14.66\n\n", "", 0),
    ("memory indicator", ["--json", "1g ms"], None, {"memoryIndicator": True}, "", 0),
    ("memory cleared", ["--json", "1g ms mc mr"], None,
     {"memoryIndicator": False, "entry": "0 Galleons, 0 Sickles, 0 Knuts"}, "", 0),
    # The exchange rate: one number as the rate dialog reads it, then a blank or the end.
    ("rate change", ["rate=8.5", "5g"], None, "5 Galleons, 0 Sickles, 0 Knuts\n$42.50\n\n", "", 0),
    ("rate change values the entry line again", ["5g", "rate=8.5"], None,
     "5 Galleons, 0 Sickles, 0 Knuts\n$42.50\n\n", "", 0),
    ("rate with an exponent", ["rate=85e-1 5g"], None,
     "5 Galleons, 0 Sickles, 0 Knuts\n$42.50\n\n", "", 0),
    ("negative rate", ["rate=-2 1g"], None, "1 Galleons, 0 Sickles, 0 Knuts\n-$2.00\n\n", "", 0),
    ("rate zero to the cent is refused", ["rate=0.001", "1g"], None,
     "1 Galleons, 0 Sickles, 0 Knuts\n$7.33\n\n", "tolmark-calc: position 1: " + INVALID_RATE, 1),
    ("rate without a number is refused", ["1g rate="], None,
     "1 Galleons, 0 Sickles, 0 Knuts\n$7.33\n\n", "tolmark-calc: position 4: " + INVALID_RATE, 1),
    ("rate beyond a double is refused", ["rate=1e400"], None, "0 Galleons, 0 Sickles, 0 Knuts\n$0.00\n\n",
     "tolmark-calc: position 1: " + INVALID_RATE, 1),
    ("rate shown in the state", ["--json", "rate=8.499"], None, {"rate": "8.50", "rateValue": 8.5},
     "", 0),
    ("a refused rate values the entry line as the closed dialog does", ["--json", "rate=0"], None,
     {"panels": {"dollar": "$0.00", "operator": "", "memory": "", "message": ""}},
     "tolmark-calc: position 1: " + INVALID_RATE, 1),
    # Keys joined to the number of a rate: the rate needs a blank after it; a rate with
    # something else where its number belongs has no number. Nothing of the line runs.
    ("operators joined to a rate", ["10k rate=8.5/3="], None,
     skipped(13, JOINED % ("rate=8.5", "/3=")),
     "tolmark-calc: position 13: " + JOINED % ("rate=8.5", "/3=") + "\n", 2),
    ("keys joined to a rate", ["rate=8.5+10k/3="], None, skipped(9, JOINED % ("rate=8.5", "+10k/3=")),
     "tolmark-calc: position 9: " + JOINED % ("rate=8.5", "+10k/3=") + "\n", 2),
    ("a key joined to a rate", ["rate=8.5mr"], None, skipped(9, JOINED % ("rate=8.5", "mr")),
     "tolmark-calc: position 9: " + JOINED % ("rate=8.5", "mr") + "\n", 2),
    ("decimal comma", ["rate=8,5 10g"], None, skipped(7, JOINED % ("rate=8", ",5")),
     "tolmark-calc: position 7: " + JOINED % ("rate=8", ",5") + "\n", 2),
    ("rate of letters", ["rate=abc 5g"], None, skipped(6, NO_RATE),
     "tolmark-calc: position 6: " + NO_RATE + "\n", 2),
    ("a blank before the rate's number", [], "rate= 8.5\nrate= 85\n", skipped(6, NO_RATE) * 2,
     "tolmark-calc: line 1, position 6: " + NO_RATE + "\n"
     "tolmark-calc: line 2, position 6: " + NO_RATE + "\n", 2),
    ("a rate with nothing after it is the dialog's empty box", ["rate= "], None,
     START.replace("\n\n", "\n$0.00\n") + "\n", "tolmark-calc: position 1: " + INVALID_RATE, 1),
    # Characters a terminal would show as nothing, or join to the quote before them, are
    # shown by their code points: Hangul fillers, the Braille blank, the combining grapheme
    # joiner, variation selectors, the line and paragraph separators, a combining accent, a
    # no-break space, a private-use and an unassigned code point.
    ("invisible and combining characters by their code points", [],
     "".join(f"1{chr(c)}\n" for c in INVISIBLE),
     "".join(skipped(2, f'unknown key "\\u{{{c:04X}}}"') for c in INVISIBLE),
     "".join(f'tolmark-calc: line {n}, position 2: unknown key "\\u{{{c:04X}}}"\n'
             for n, c in enumerate(INVISIBLE, 1)), 2),
    # Unknown keys: nothing of the line runs.
    ("unknown word", ["5g", "xyz"], None, unknown(4, 'xyz'), 'tolmark-calc: position 4: unknown key "xyz"\n', 2),
    ("unknown symbol", ["5g+3s=?"], None, unknown(7, '?'), 'tolmark-calc: position 7: unknown key "?"\n', 2),
    ("unknown word glued to keys", ["5gsix"], None, unknown(2, 'gsix'),
     'tolmark-calc: position 2: unknown key "gsix"\n', 2),
    ("rate without a value sign", ["rate", "8"], None, unknown(1, 'rate'),
     'tolmark-calc: position 1: unknown key "rate"\n', 2),
    ("unknown character", ["5g+\u00e9"], None, unknown(4, '\u00e9'), 'tolmark-calc: position 4: unknown key "\u00e9"\n', 2),
    ("unknown character of three bytes quoted whole", ["\u20ac x"], None, unknown(1, '\u20ac'),
     'tolmark-calc: position 1: unknown key "\u20ac"\n', 2),
    ("refused rate before an unknown key", ["rate=0 x"], None, unknown(8, 'x'),
     'tolmark-calc: position 8: unknown key "x"\n', 2),
    ("C1 control escaped", [], b"5g\xc2\x85\n", unknown(3, "\\xc2\\x85"),
     'tolmark-calc: line 1, position 3: unknown key "\\xc2\\x85"\n', 2),
    ("invalid UTF-8 escaped, each byte a character", [], b"\xff\xfe 1\n\xe9\xff\n",
     unknown(1, "\\xff") + unknown(1, "\\xe9"),
     'tolmark-calc: line 1, position 1: unknown key "\\xff"\n'
     'tolmark-calc: line 2, position 1: unknown key "\\xe9"\n', 2),
    ("control character escaped", ["5g\x1b[A"], None, unknown(3, '\\x1b'),
     'tolmark-calc: position 3: unknown key "\\x1b"\n', 2),
    ("long unknown word cut", ["5g+" + "x" * 1000], None,
     skipped(4, 'unknown key "' + "x" * 64 + '" (the first 64 of 1000 characters)'),
     'tolmark-calc: position 4: unknown key "' + "x" * 64 + '" (the first 64 of 1000 characters)\n', 2),
    # Format characters, which would hide or turn the text around them, by their code point.
    ("format characters escaped", ["5g\u200b+\u202e1g"], None, unknown(3, "\\u{200B}"),
     'tolmark-calc: position 3: unknown key "\\u{200B}"\n', 2),
    ("a right-to-left override escaped", ["\u202e5g"], None, unknown(1, "\\u{202E}"),
     'tolmark-calc: position 1: unknown key "\\u{202E}"\n', 2),
    # Standard input: each line continues the same calculator and is answered; a line with
    # an unknown key is skipped, answered with the calculator as it was and the error as its
    # message, reported with its line, and reading goes on.
    ("lines of standard input", [], "5g+\n3s=\n",
     "5 Galleons, 0 Sickles, 0 Knuts\n$36.65\n\n5 Galleons, 3 Sickles, 0 Knuts\n$37.94\n\n", "", 0),
    ("standard input with CR LF", [], "500k\r\n",
     "1 Galleons, 0 Sickles, 7 Knuts\n$7.43\n\n", "", 0),
    ("last line without a line feed", [], "1g+\n1g=",
     PANELS_1G_PLUS + "2 Galleons, 0 Sickles, 0 Knuts\n$14.66\n\n", "", 0),
    ("unknown key skips its line only", [], "1g+\n3s=x\n1g=\n",
     PANELS_1G_PLUS + unknown(4, "x", PANELS_1G_PLUS[:-1]) +
     "2 Galleons, 0 Sickles, 0 Knuts\n$14.66\n\n",
     'tolmark-calc: line 2, position 4: unknown key "x"\n', 2),
    ("unknown key on the second line", [], "5g\nfoo\n",
     "5 Galleons, 0 Sickles, 0 Knuts\n$36.65\n\n" +
     unknown(1, "foo", "5 Galleons, 0 Sickles, 0 Knuts\n$36.65\n"),
     'tolmark-calc: line 2, position 1: unknown key "foo"\n', 2),
    ("arrow key in piped input", [], "1g+\n\x1b[A\n1g=\n",
     PANELS_1G_PLUS + unknown(1, "\\x1b", PANELS_1G_PLUS[:-1]) +
     "2 Galleons, 0 Sickles, 0 Knuts\n$14.66\n\n",
     'tolmark-calc: line 2, position 1: unknown key "\\x1b"\n', 2),
    ("a byte-order mark at the start", [], b"\xef\xbb\xbf5g\n", "5 Galleons, 0 Sickles, 0 Knuts\n$36.65\n\n",
     "", 0),
    ("a byte-order mark later is a key", [], b"5g\xef\xbb\xbf\n", unknown(3, "\\u{FEFF}"),
     'tolmark-calc: line 1, position 3: unknown key "\\u{FEFF}"\n', 2),
    ("a line beyond the limit", [], None,
     skipped(0, "longer than 16 MiB; nothing of it runs and no more is read"),
     "tolmark-calc: line 1: longer than 16 MiB; nothing of it runs and no more is read\n", 2,
     {"stdin": "/dev/zero"}),
    ("out of memory", [], None, "", "tolmark-calc: out of memory\n", 1,
     {"stdin": "/dev/zero", "memory_mb": 20}),
    ("a read error", [], None, "", re.compile(r"tolmark-calc: standard input: [^\n]+\n"), 1,
     {"stdin": "/"}),
    # --tape from standard input: the lines each line added, ended by "[line N]"; a rewrite
    # is marked with the lines it keeps and followed by the lines after them; a skipped line
    # is marked, which ends its answer. A line that leaves the tape as it was (3s, ms) is
    # answered with its mark alone.
    ("tape lines as they are added", ["--tape"], "5g+\n3s\nms\n=\n",
     TAPE_HEADER + "  5\t0\t0\n[line 1]\n[line 2]\n[line 3]\n" + "+ 0\t3\t0\n= 5\t3\t0\n" + RULE
     + "[line 4]\n", "", 0),
    ("tape emptied by a Clear", ["--tape"], "5g+\nc\n1k+\n",
     TAPE_HEADER + "  5\t0\t0\n[line 1]\n[tape rewritten]\n[line 2]\n" + TAPE_HEADER
     + "  0\t0\t1\n[line 3]\n", "", 0),
    ("a closing adds to the tape", ["--tape"], "5g+(1k+\n2k)\n",
     TAPE_HEADER + "  5\t0\t0\n###Start Parenthesis\n" + TAPE_HEADER + "  0\t0\t1\n[line 1]\n"
     "+ 0\t0\t2\n= 0\t0\t3\n" + RULE + "#####End Parenthesis\n[line 2]\n", "", 0),
    ("tape rewritten by a closing after a Clear", ["--tape"], "5g+(1k+\nc 2k)\n",
     TAPE_HEADER + "  5\t0\t0\n###Start Parenthesis\n" + TAPE_HEADER + "  0\t0\t1\n[line 1]\n"
     "[tape rewritten after line 6]\n" +
     "  0\t0\t2\n= 0\t0\t2\n" + RULE + "#####End Parenthesis\n[line 2]\n", "", 0),
    ("a closing after a Clear on one line keeps the whole tape", ["--tape"], "5g+\n(c 2k)\n",
     TAPE_HEADER + "  5\t0\t0\n[line 1]\n###Start Parenthesis\n" + TAPE_HEADER
     + "  0\t0\t2\n= 0\t0\t2\n" + RULE + "#####End Parenthesis\n[line 2]\n", "", 0),
    ("tape of a skipped line", ["--tape"], "5g+\nx\n3s=\n",
     TAPE_HEADER + "  5\t0\t0\n[line 1]\n[line 2 skipped]\n+ 0\t3\t0\n= 5\t3\t0\n" + RULE
     + "[line 3]\n", 'tolmark-calc: line 2, position 1: unknown key "x"\n', 2),
    ("tape of skipped keys", ["--tape", "5g+x"], None, "[line 1 skipped]\n",
     'tolmark-calc: position 4: unknown key "x"\n', 2),
    # --json: the displayed texts, numbers beside them, and the tape's change.
    ("json numbers", ["--json", "rate=8.5 5g+3s+10k/5="], None,
     {"line": 1, "entry": "1 Galleons, 0 Sickles, 19 Knuts",
      "amount": {"inKnuts": 512, "galleons": 1, "sickles": 0, "knuts": 19},
      "dollarValue": 8.83, "remainderKnuts": 2, "rateValue": 8.5,
      "panels": {"dollar": "$8.83", "operator": "=", "memory": "", "message": "2 knuts left over"},
      "refused": [], "moreRefused": 0, "skipped": False}, "", 0),
    ("json while a number is typed", ["--json", "12"], None,
     {"entry": "12", "amount": None, "dollarValue": None, "remainderKnuts": 0}, "", 0),
    ("json large and negative dollars", ["--json", "rate=-1000 5000g"], None,
     {"dollarValue": -5000000.0, "panels": {"dollar": "-$5,000,000.00", "operator": "",
                                            "memory": "", "message": ""}}, "", 0),
    ("json refused keys of the line", ["--json"], "1g\n999999999g rate=0\n",
     [{"refused": []}, {"line": 2, "refused": [{"position": 10, "message": "Overflow"},
                                               {"position": 12, "message": INVALID_RATE.strip()}]}],
     "tolmark-calc: line 2, position 10: Overflow\ntolmark-calc: line 2, position 12: " + INVALID_RATE, 1),
    ("json tape changes", ["--json"], "5g+\n3s=\nc\n",
     [{"tape": {"rewritten": False, "keptLines": 0,
                "lines": ["Galleon\tSickle\tKnut", "-" * 20, "  5\t0\t0"]}},
      {"tape": {"rewritten": False, "keptLines": 3, "lines": ["+ 0\t3\t0", "= 5\t3\t0", "-" * 20]}},
      {"tape": {"rewritten": True, "keptLines": 0, "lines": []}}], "", 0),
    ("json tape rewritten after its first lines", ["--json"], "5g+(1k+\nc 2k)\n",
     [{"tape": {"rewritten": False, "keptLines": 0, "lines": [
         "Galleon\tSickle\tKnut", "-" * 20, "  5\t0\t0", "###Start Parenthesis",
         "Galleon\tSickle\tKnut", "-" * 20, "  0\t0\t1"]}},
      {"tape": {"rewritten": True, "keptLines": 6, "lines": [
          "  0\t0\t2", "= 0\t0\t2", "-" * 20, "#####End Parenthesis"]}}], "", 0),
    ("json answers a skipped line", ["--json"], "1g\nx\n2g\n",
     [{"line": 1, "skipped": False},
      {"line": 2, "skipped": True, "error": {"position": 1, "message": 'unknown key "x"'}},
      {"line": 3, "entry": "2 Galleons, 0 Sickles, 0 Knuts"}],
     'tolmark-calc: line 2, position 1: unknown key "x"\n', 2),
    ("json answers a line beyond the limit", ["--json"], None,
     [{"line": 1, "skipped": True, "error": {
         "position": None, "message": "longer than 16 MiB; nothing of it runs and no more is read"}}],
     "tolmark-calc: line 1: longer than 16 MiB; nothing of it runs and no more is read\n", 2,
     {"stdin": "/dev/zero"}),
    ("json per line", ["--json"], "5g+\n(3s\n", None, "", 0),
    # Options.
    ("version", ["--version"], None, "tolmark-calc (Tolmark Calculator) @VERSION@\n", "", 0),
    ("-V", ["-V"], None, "tolmark-calc (Tolmark Calculator) @VERSION@\n", "", 0),
    ("unknown option", ["--verbose", "5g"], None, "",
     'tolmark-calc: unknown option "--verbose"\n' + TRY_HELP, 2),
    ("unknown short option", ["-x"], None, "", 'tolmark-calc: unknown option "-x"\n' + TRY_HELP, 2),
    ("keys that begin with - and a letter after --", ["5g", "--", "-s"], None,
     "0 Galleons, 0 Sickles, 0 Knuts\n$0.00\n\n", "", 0),
    ("a subtraction of a number is not an option", ["5g", "-3s="], None,
     "4 Galleons, 14 Sickles, 0 Knuts\n$35.36\n\n", "", 0),
    ("--tape with --json", ["--tape", "--json", "5g"], None, "",
     "tolmark-calc: --tape and --json cannot be used together\n" + TRY_HELP, 2),
    ("keys after --", ["--", "--tape"], None, unknown(3, 'tape'),
     'tolmark-calc: position 3: unknown key "tape"\n', 2),
    ("a subtraction is not an option", ["5g", "-", "3s="], None,
     "4 Galleons, 14 Sickles, 0 Knuts\n$35.36\n\n", "", 0),
    # Failed writes are reported; the first one ends the run.
    ("help to a full device", ["--help"], None, None,
     "tolmark-calc: standard output: No space left on device\n", 1, {"stdout": "/dev/full"}),
    ("version to a closed output", ["--version"], None, None,
     "tolmark-calc: standard output: Bad file descriptor\n", 1, {"stdout": None}),
    ("answers to a full device", [], "1k+\n" * 40000 + "x\n", None,
     "tolmark-calc: standard output: No space left on device\n", 1, {"stdout": "/dev/full"}),
]

# The whole object of the "json per line" case's second line.
WHOLE_STATE = {
    "line": 2,
    "skipped": False,
    "coins": {"galleons": {"text": "0", "sorted": "0", "button": True},
              "sickles": {"text": "3", "sorted": "3", "button": True},
              "knuts": {"text": "0", "sorted": "0", "button": True}},
    "equalsButton": False,
    "entry": "0 Galleons, 3 Sickles, 0 Knuts",
    "panels": {"dollar": "$1.29", "operator": "+", "memory": "P", "message": ""},
    "amount": {"inKnuts": 87, "galleons": 0, "sickles": 3, "knuts": 0},
    "dollarValue": 1.29,
    "remainderKnuts": 0,
    "tape": {"rewritten": False, "keptLines": 3, "lines": ["###Start Parenthesis"]},
    "memoryIndicator": False,
    "parenthesisIndicator": True,
    "rate": "7.33",
    "rateValue": 7.33,
    "refused": [],
    "moreRefused": 0,
}


def compare_json(problems, text, want):
    try:
        state = json.loads(text)
    except ValueError as error:
        problems.append(f"output is not JSON ({error}): {text!r}")
        return
    for key, value in want.items():
        if state.get(key) != value:
            problems.append(f"{key} is {state.get(key)!r}, not {value!r}")


def run_case(program, args, stdin, where):
    """Runs the program as the case says; the output and error output as text."""
    stdin_file = stdout_file = None
    try:
        if "stdin" in where:
            stdin_file = os.open(where["stdin"], os.O_RDONLY)
        if where.get("stdout"):
            stdout_file = open(where["stdout"], "wb")
        def preexec():
            # A closed standard output: the child closes it before the program starts.
            if "stdout" in where and where["stdout"] is None:
                os.close(1)
            if "memory_mb" in where:
                limit = where["memory_mb"] << 20
                resource.setrlimit(resource.RLIMIT_DATA, (limit, limit))
        # A library preloaded into every program (libfaketime, as a build under a faked
        # clock has) opens a file of its own at start, which would take the free descriptor 1:
        # the program with a closed output runs without it.
        env = None
        if where.get("stdout", "") is None and "LD_PRELOAD" in os.environ:
            env = {k: v for k, v in os.environ.items() if k != "LD_PRELOAD"}
        run = subprocess.run(
            program + args, env=env,
            input=None if stdin_file is not None else
            stdin if isinstance(stdin, bytes) else (stdin or "").encode(),
            stdin=stdin_file, stdout=stdout_file or subprocess.PIPE, stderr=subprocess.PIPE,
            preexec_fn=preexec if "stdout" in where or "memory_mb" in where else None,
            timeout=60)
    finally:
        if stdin_file is not None:
            os.close(stdin_file)
        if stdout_file:
            stdout_file.close()
    def decode(data):
        text = (data or b"").decode("utf-8", errors="backslashreplace")
        return text.replace("\r\n", "\n") if len(program) > 1 else text
    return run.returncode, decode(run.stdout), decode(run.stderr)


def check(program, version, case):
    name, args, stdin, want_out, want_err, want_status = case[:6]
    where = case[6] if len(case) > 6 else {}
    status, out, err = run_case(program, args, stdin, where)
    problems = []
    if status != want_status:
        problems.append(f"exit status {status}, not {want_status}")
    if want_err is not None and not (
            want_err.fullmatch(err) if isinstance(want_err, re.Pattern) else err == want_err):
        problems.append(f"error output {err!r}, not {want_err!r}")
    if name == "json per line":
        lines = out.splitlines()
        if len(lines) != 2:
            problems.append(f"{len(lines)} lines of JSON, not 2")
        elif json.loads(lines[1]) != WHOLE_STATE:
            problems.append(f"state {lines[1]}, not {json.dumps(WHOLE_STATE)}")
    elif isinstance(want_out, dict):
        compare_json(problems, out, want_out)
    elif isinstance(want_out, list):
        lines = out.splitlines()
        if len(lines) != len(want_out):
            problems.append(f"{len(lines)} lines of JSON, not {len(want_out)}: {out!r}")
        for line, want in zip(lines, want_out):
            compare_json(problems, line, want)
    elif want_out is not None:
        want_out = want_out.replace("@VERSION@", version)
        if out != want_out:
            problems.append(f"output {out!r}, not {want_out!r}")
    return problems


# Keys for random sessions, weighted towards what rewrites the tape: Clear, and closings
# after a Clear inside a parenthesis.
SESSION_KEYS = ["1", "2", "5", "9", "0", "g", "s", "k", "+", "+", "-", "*", "/", "=",
                "(", "(", ")", ")", "c", "ce", "ms", "mr", "m+", "sign"]


def rebuilt_from_tape_output(text):
    """The tape as a reader of --tape rebuilds it from the whole output."""
    lines = []
    for line in text.splitlines(keepends=True):
        if line == "[tape rewritten]\n":
            lines = []
        elif m := re.fullmatch(r"\[tape rewritten after line (\d+)\]\n", line):
            lines = lines[:int(m.group(1))]
        elif not re.fullmatch(r"\[line \d+( skipped)?\]\n", line):
            lines.append(line)
    return "".join(lines)


def rebuilt_from_json_output(text):
    """The tape as a reader of --json rebuilds it from each object's change."""
    lines = []
    for answer in text.splitlines():
        tape = json.loads(answer)["tape"]
        if not tape["rewritten"] and tape["keptLines"] != len(lines):
            raise ValueError(f"line {answer[:40]}...: keeps {tape['keptLines']} of {len(lines)}")
        lines = lines[:tape["keptLines"]] + [line + "\n" for line in tape["lines"]]
    return "".join(lines)


def random_sessions(program):
    """Long random sessions on standard input: the tape rebuilt from --tape's output and from
    --json's is the whole tape that the same keys as arguments print. Returns the problems."""
    rng = random.Random(31)
    problems = []
    for session in range(12):
        lines = [" ".join(rng.choice(SESSION_KEYS) for _ in range(rng.randint(0, 9)))
                 for _ in range(400)]
        stdin = "\n".join(lines) + "\n"
        _, whole, _ = run_case(program, ["--tape", "--", " ".join(lines)], None, {})
        for option, rebuild in (("--tape", rebuilt_from_tape_output),
                                ("--json", rebuilt_from_json_output)):
            _, out, _ = run_case(program, [option], stdin, {})
            try:
                tape = rebuild(out)
            except (ValueError, KeyError) as error:
                problems.append(f"session {session}, {option}: {error}")
                continue
            if tape != whole:
                problems.append(f"session {session}, {option}: the rebuilt tape of "
                                f"{tape.count(chr(10))} lines is not the tape of "
                                f"{whole.count(chr(10))} lines")
    return problems


# Lines a program driving tolmark-calc writes one at a time: an answer of many lines, of
# none (the tape as it was), a skipped line, an empty one, a refused key, rewrites.
DRIVEN_LINES = ["5g+", "3s", "ms", "x", "=", "", "c", "(1k+", "c 2k)", "1g/0", "rate= 8.5"]


def answer_ended(option, answer):
    if option == "--tape":
        return re.search(rb"(^|\n)\[line \d+( skipped)?\]\r?\n$", answer) is not None
    return answer.count(b"\n") == (1 if option == "--json" else 3)


def drivers(program):
    """For each form of answer, a driver writes a line, reads until the answer's end, finds
    nothing more, and goes on: no answer is left without its end, none waits. Returns the
    problems."""
    problems = []
    for option in ("--tape", "--json", None):
        process = subprocess.Popen(program + ([option] if option else []), stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, bufsize=0)
        out, err = process.stdout.fileno(), process.stderr.fileno()
        try:
            for number, line in enumerate(DRIVEN_LINES, 1):
                process.stdin.write(line.encode() + b"\n")
                answer = b""
                deadline = time.monotonic() + 20
                while not answer_ended(option, answer):
                    left = deadline - time.monotonic()
                    ready = select.select([out, err], [], [], max(left, 0))[0] if left > 0 else []
                    if not ready:
                        raise AssertionError(f"line {number} {line!r}: waited, with {answer!r}")
                    if err in ready:
                        os.read(err, 1 << 16)  # the messages, read so that they never block
                    if out in ready:
                        answer += os.read(out, 1 << 16)
                if select.select([out], [], [], 0.05)[0]:
                    raise AssertionError(f"line {number} {line!r}: more than its answer {answer!r}")
            process.stdin.close()
            process.wait(timeout=20)
        except AssertionError as error:
            problems.append(f"{option or 'the panels'}: {error}")
            process.kill()
            process.wait()
    return problems


def help_examples(program):
    """Every example of the help, run as written, answers with the first line it shows.
    Returns the problems."""
    help_text = subprocess.run(program + ["--help"], capture_output=True, encoding="utf-8",
                               timeout=30).stdout
    examples = re.findall(r"^  tolmark-calc (.*?) {2,}(\S.*)$",
                          help_text.split("\nExamples", 1)[-1], re.MULTILINE)
    problems = [] if examples else ["the help shows no examples"]
    for keys, first_line in examples:
        run = subprocess.run(program + shlex.split(keys), capture_output=True, encoding="utf-8",
                             timeout=30)
        if run.returncode != 0 or run.stdout.split("\n", 1)[0] != first_line:
            problems.append(f"tolmark-calc {keys}: exit {run.returncode}, {run.stdout!r}, "
                            f"not {first_line!r}")
    return problems


def main():
    program, version = sys.argv[3:] + [sys.argv[1]], sys.argv[2]
    failures = passes = 0

    def report(title, problems):
        nonlocal failures, passes
        print(("FAIL " if problems else "ok   ") + title)
        for problem in problems:
            print("     " + problem)
        failures += bool(problems)
        passes += not problems

    limits = len(program) == 1 and not os.environ.get("CLI_TEST_NO_MEMORY_LIMIT")
    for case in CASES:
        if len(case) > 6 and "memory_mb" in case[6] and not limits:
            print("skip " + case[0])
            continue
        report(case[0], check(program, version, case))
    report("random sessions: the tape rebuilt from --tape and --json", random_sessions(program))
    report("the help's examples run as written", help_examples(program))
    report("a driver reads each answer whole and never waits", drivers(program))
    for option in ("--help", "-h"):
        help_run = subprocess.run(program + [option], capture_output=True, encoding="utf-8",
                                  timeout=30)
        if help_run.returncode != 0 or not help_run.stdout.startswith("Usage: tolmark-calc"):
            print(f"FAIL {option} does not print the usage")
            failures += 1
        else:
            passes += 1
    print(f"{passes} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
