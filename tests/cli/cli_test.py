"""tolmark-calc run as a process: a table of command lines (or standard input) with the
output, error output and exit status each must give. Every row is run; the failures are
listed together and make the exit status 1.

    python3 cli_test.py path/to/tolmark-calc
"""
import json
import subprocess
import sys

TAPE_HEADER = "Galleon\tSickle\tKnut\n--------------------\n"
RULE = "--------------------\n"
INVALID_RATE = "tolmark-calc: Invalid Exchange Rate. Please try again\n"

# name, arguments, standard input (None: none given), output, error output, exit status.
# An output that is a dict is compared with the parsed JSON output, key by key.
CASES = [
    # The worked examples.
    ("add galleons and sickles", ["5g+3s="], None,
     "5 Galleons, 3 Sickles, 0 Knuts\n$37.94\n", "", 0),
    ("its tape", ["--tape", "5g+3s="], None,
     TAPE_HEADER + "  5\t0\t0\n+ 0\t3\t0\n= 5\t3\t0\n" + RULE, "", 0),
    ("knuts sorted", ["500k"], None, "1 Galleons, 0 Sickles, 7 Knuts\n$7.43\n", "", 0),
    ("blanks and capitals", ["5", "G", "+", "3S", " ="], None,
     "5 Galleons, 3 Sickles, 0 Knuts\n$37.94\n", "", 0),
    ("n for knuts", ["29N"], None, "0 Galleons, 1 Sickles, 0 Knuts\n$0.43\n", "", 0),
    ("division with a remainder", ["10k/3="], None,
     "0 Galleons, 0 Sickles, 3 Knuts\n$0.04\n1 knuts left over\n", "", 0),
    ("division's tape keeps the remainder off", ["--tape", "10k/3="], None,
     TAPE_HEADER + "  0\t0\t10\n/ 0\t0\t3\n= 0\t0\t3\n" + RULE, "", 0),
    ("division by zero", ["5g/0="], None,
     "0 Galleons, 0 Sickles, 0 Knuts\n$0.00\nDivision by zero\n", "", 0),
    ("parentheses", ["5g+(3s*2)="], None, "5 Galleons, 6 Sickles, 0 Knuts\n$39.24\n", "", 0),
    ("parentheses' tape", ["--tape", "5g+(3s*2)="], None,
     TAPE_HEADER + "  5\t0\t0\n###Start Parenthesis\n" + TAPE_HEADER +
     "  0\t3\t0\n* 0\t0\t2\n= 0\t6\t0\n" + RULE + "#####End Parenthesis\n+ 0\t6\t0\n= 5\t6\t0\n"
     + RULE, "", 0),
    ("sign", ["5", "sign", "g"], None, "-5 Galleons, 0 Sickles, 0 Knuts\n-$36.65\n", "", 0),
    ("clear entry shortens the typed number", ["12ce3g"], None,
     "13 Galleons, 0 Sickles, 0 Knuts\n$95.29\n", "", 0),
    ("clear", ["5g+3s=c"], None, "0 Galleons, 0 Sickles, 0 Knuts\n$0.00\n", "", 0),
    # Refused operations are shown, not errors.
    ("overflow of an assignment", ["999999999g"], None, "999999999\n\nOverflow\n", "", 0),
    ("overflow of a product", ["5g*999999="], None,
     "2028 Galleons, 6 Sickles, 21 Knuts\n$14,868.14\nOverflow\n", "", 0),
    # Memory.
    ("memory store, clear, recall", ["5g ms c mr"], None,
     "5 Galleons, 0 Sickles, 0 Knuts\n$36.65\n", "", 0),
    ("memory add twice", ["1g", "m+", "m+", "c", "mr"], None,
     "2 Galleons, 0 Sickles, 0 Knuts\n$14.66\n", "", 0),
    ("memory indicator", ["--json", "1g ms"], None, {"memoryIndicator": True}, "", 0),
    ("memory cleared", ["--json", "1g ms mc mr"], None,
     {"memoryIndicator": False, "entry": "0 Galleons, 0 Sickles, 0 Knuts"}, "", 0),
    # The exchange rate, through the rate dialog's decision.
    ("rate change", ["rate=8.5", "5g"], None, "5 Galleons, 0 Sickles, 0 Knuts\n$42.50\n", "", 0),
    ("rate change values the entry line again", ["5g", "rate=8.5"], None,
     "5 Galleons, 0 Sickles, 0 Knuts\n$42.50\n", "", 0),
    ("negative rate", ["rate=-2 1g"], None, "1 Galleons, 0 Sickles, 0 Knuts\n-$2.00\n", "", 0),
    ("refused rate", ["rate=abc", "5g"], None,
     "5 Galleons, 0 Sickles, 0 Knuts\n$36.65\n", INVALID_RATE, 1),
    ("rate zero to the cent", ["rate=0.001", "1g"], None,
     "1 Galleons, 0 Sickles, 0 Knuts\n$7.33\n", INVALID_RATE, 1),
    ("rate shown in the state", ["--json", "rate=8.499"], None, {"rate": "8.50"}, "", 0),
    # Unknown keys stop before any key runs.
    ("unknown word", ["5g", "xyz"], None, "", 'tolmark-calc: unknown key "xyz" at position 4\n', 2),
    ("unknown symbol", ["5g+3s=?"], None, "", 'tolmark-calc: unknown key "?" at position 7\n', 2),
    ("unknown word glued to keys", ["5gsix"], None, "",
     'tolmark-calc: unknown key "gsix" at position 2\n', 2),
    ("rate without a value sign", ["rate", "8"], None, "",
     'tolmark-calc: unknown key "rate" at position 1\n', 2),
    ("unknown character", ["5g+\u00e9"], None, "",
     'tolmark-calc: unknown key "\u00e9" at position 4\n', 2),
    ("position counted in characters", ["rate=\u20ac x"], None, "",
     'tolmark-calc: unknown key "x" at position 8\n', 2),
    ("refused rate before an unknown key", ["rate=abc x"], None, "",
     'tolmark-calc: unknown key "x" at position 10\n', 2),
    # Standard input: each line continues the same calculator and shows the window.
    ("lines of standard input", [], "5g+\n3s=\n",
     "5 Galleons, 0 Sickles, 0 Knuts\n$36.65\n5 Galleons, 3 Sickles, 0 Knuts\n$37.94\n", "", 0),
    ("standard input with CR LF", [], "500k\r\n",
     "1 Galleons, 0 Sickles, 7 Knuts\n$7.43\n", "", 0),
    ("unknown key on a later line", [], "5g+\n3s=x\n1g\n",
     "5 Galleons, 0 Sickles, 0 Knuts\n$36.65\n",
     'tolmark-calc: unknown key "x" at position 4\n', 2),
    ("json per line", ["--json"], "5g+\n(3s\n", None, "", 0),
    # Options.
    ("version", ["--version"], None, "tolmark-calc (Tolmark Calculator) @VERSION@\n", "", 0),
    ("unknown option", ["--verbose", "5g"], None, "",
     'tolmark-calc: unknown option "--verbose"\nTry \'tolmark-calc --help\' for more information.\n', 2),
    ("keys after --", ["--", "--tape"], None, "",
     'tolmark-calc: unknown key "tape" at position 3\n', 2),
    ("a subtraction is not an option", ["5g", "-", "3s="], None,
     "4 Galleons, 14 Sickles, 0 Knuts\n$35.36\n", "", 0),
]

WHOLE_STATE = {
    "coins": {"galleons": {"text": "0", "sorted": "0", "button": True},
              "sickles": {"text": "3", "sorted": "3", "button": True},
              "knuts": {"text": "0", "sorted": "0", "button": True}},
    "equalsButton": False,
    "entry": "0 Galleons, 3 Sickles, 0 Knuts",
    "panels": {"dollar": "$1.29", "operator": "+", "memory": "P", "message": ""},
    "tape": TAPE_HEADER + "  5\t0\t0\n###Start Parenthesis\n",
    "memoryIndicator": False,
    "parenthesisIndicator": True,
    "rate": "7.33",
}


def check(program, version, case):
    name, args, stdin, want_out, want_err, want_status = case
    run = subprocess.run([program] + args, input=stdin if stdin is not None else "",
                         capture_output=True, encoding="utf-8", timeout=30)
    problems = []
    if run.returncode != want_status:
        problems.append(f"exit status {run.returncode}, not {want_status}")
    if run.stderr != want_err:
        problems.append(f"error output {run.stderr!r}, not {want_err!r}")
    if name == "json per line":
        lines = run.stdout.splitlines()
        if len(lines) != 2:
            problems.append(f"{len(lines)} lines of JSON, not 2")
        elif json.loads(lines[1]) != WHOLE_STATE:
            problems.append(f"state {lines[1]}, not {json.dumps(WHOLE_STATE)}")
    elif isinstance(want_out, dict):
        try:
            state = json.loads(run.stdout)
        except ValueError as error:
            problems.append(f"output is not JSON ({error}): {run.stdout!r}")
        else:
            for key, value in want_out.items():
                if state.get(key) != value:
                    problems.append(f"{key} is {state.get(key)!r}, not {value!r}")
    else:
        want_out = want_out.replace("@VERSION@", version)
        if run.stdout != want_out:
            problems.append(f"output {run.stdout!r}, not {want_out!r}")
    return problems


def main():
    program, version = sys.argv[1], sys.argv[2]
    failures = 0
    for case in CASES:
        problems = check(program, version, case)
        print(("FAIL " if problems else "ok   ") + case[0])
        for problem in problems:
            print("     " + problem)
        failures += bool(problems)
    help_run = subprocess.run([program, "--help"], capture_output=True, encoding="utf-8",
                              timeout=30)
    if help_run.returncode != 0 or not help_run.stdout.startswith("Usage: tolmark-calc"):
        print("FAIL --help does not print the usage")
        failures += 1
    print(f"{len(CASES) + 1 - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
