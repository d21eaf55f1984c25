#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
# Builds tolmark-calc optimised, on the engine alone, and measures keys per second through
# its text front end with 10^6 keys on standard input, and its peak memory; then, in the
# process (cli_bench), how much of the time reading the keys takes, and whether a key costs
# the same at any length of input: one line of 10^6 digits, 10^6 keys in lines of "1k+" with
# --tape and with --json, lines of "( 1k + c 2k ) +" (a closing after a Clear) with --tape, and
# the same with the Clear on the next line,
# and one line of 10^6 refused keys, against 10^3; and what a refused
# key costs against one carried out. Exits non-zero when a key costs more than 1.5 times as
# much at 10^6 keys as at 10^3, or a refused key more than 1.5 times what one carried out
# costs.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="${BUILD:-$ROOT/build/bench-cli}"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLMARK_BUILD_APP=OFF \
    -DTOLMARK_BUILD_TESTS=OFF -DTOLMARK_BUILD_BENCH=ON >/dev/null
cmake --build "$BUILD" --target tolmark-calc cli_bench -j "${JOBS:-8}" >/dev/null
/usr/bin/python3 "$ROOT/bench/cli/keys_per_second.py" "$BUILD/cli/tolmark-calc" "${RUNS:-3}"
echo
"$BUILD/bench/cli_bench" --benchmark_repetitions="${BENCH_REPETITIONS:-5}" \
    --benchmark_out="$BUILD/cli_bench.json" --benchmark_out_format=json
echo
# The fastest of the repetitions: the others differ by what else the machine does.
/usr/bin/python3 - "$BUILD/cli_bench.json" <<'PYTHON'
import json
import re
import sys

to_ns = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
best = {}
keys_per_line = {"BM_TapeLines": 3, "BM_JsonLines": 3, "BM_ClearInParentheses": 9,
                 "BM_ClearAcrossLines": 11}
with open(sys.argv[1]) as f:
    for b in json.load(f)["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        if b.get("error_occurred"):
            print(f"FAILED {b['name']}: {b.get('error_message', '')}")
            sys.exit(1)
        m = re.match(r"(BM_\w+)/(\d+)$", b["run_name"])
        if not m:
            continue
        per_line = keys_per_line.get(m.group(1), 1)
        keys = int(m.group(2)) // per_line * per_line
        ns = b["real_time"] * to_ns[b["time_unit"]] / keys
        key = (m.group(1), int(m.group(2)))
        best[key] = min(best.get(key, ns), ns)

missed = []
print("Cost of a key (ns), 10^3 keys against 10^6:")
for name, title in (("BM_DigitLine", "one line of digits"), ("BM_TapeLines", "lines of 1k+, --tape"),
                    ("BM_JsonLines", "lines of 1k+, --json"),
                    ("BM_ClearInParentheses", "( 1k + c 2k ) +, --tape"),
                    ("BM_ClearAcrossLines", "( 1k + 2k / c 3k ) +"),
                    ("BM_RefusedLine", "one line of refused keys")):
    small, large = best.get((name, 1000)), best.get((name, 1000000))
    if small is None or large is None:
        print(f"  {title}: not run")
        missed.append(title)
        continue
    ratio = large / small
    verdict = "ok" if ratio <= 1.5 else "MISSED"
    if ratio > 1.5:
        missed.append(title)
    print(f"  {title:24} {small:8.1f} {large:8.1f}  ratio {ratio:.2f} (at most 1.5) {verdict}")
refused, accepted = best.get(("BM_RefusedLine", 1000000)), best.get(("BM_AcceptedLine", 1000000))
if refused is None or accepted is None:
    print("  refused against carried out: not run")
    missed.append("refused keys")
else:
    ratio = refused / accepted
    verdict = "ok" if ratio <= 1.5 else "MISSED"
    if ratio > 1.5:
        missed.append("refused keys")
    print(f"A refused key against one carried out (1g* against 1g+ and 10^6 nines):\n"
          f"  {'':24} {refused:8.1f} {accepted:8.1f}  ratio {ratio:.2f} (at most 1.5) {verdict}")
if missed:
    print("Missed: " + ", ".join(missed))
    sys.exit(1)
PYTHON
