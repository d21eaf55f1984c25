#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
# Builds the speed benchmarks optimised into build/bench, runs them and prints the ratios
# that must hold:
#   - an operator press on a tape of 1,000,000 lines costs at most 1.5 times one on 100 lines;
#   - a level of parentheses nested 1,000,000 deep costs at most 1.5 times one nested 10,000
#     deep, and the memory per level stays the same (it grows with the depth and the tape);
#   - a round of "( 1 K + C 2 K ) +" (a closing after a Clear) on a tape of 100,000 rounds
#     costs at most 1.5 times one on a tape of 1,000 rounds;
#   - a digit typed into an entry line of 1,000,000 digits costs at most 1.5 times one typed
#     into a line of 1,000 digits;
#   - a click of an operator button in the window, with its refresh, on a tape of 100,000
#     lines costs at most 2 times one on 100 lines.
# Exits non-zero when a benchmark fails to run or a ratio is missed.
#
# BENCH_REPETITIONS (default 3) runs every benchmark that often and uses the medians;
# further arguments go to every benchmark program (e.g. --benchmark_filter=Nested).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build/bench"
RESULTS="$BUILD/results"
REPETITIONS="${BENCH_REPETITIONS:-3}"
JOBS="$(nproc 2>/dev/null || echo 2)"

# Warnings are not errors here: gcc 12 at -O3 warns falsely inside std::string.
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLMARK_WERROR=OFF \
    -DTOLMARK_BUILD_TESTS=OFF -DTOLMARK_BUILD_BENCH=ON -DTOLMARK_BUILD_APP=ON >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target engine_bench window_bench

mkdir -p "$RESULTS"
export QT_QPA_PLATFORM=offscreen

run() {
    local name="$1"
    shift
    echo "=== $name"
    "$BUILD/bench/$name" --benchmark_repetitions="$REPETITIONS" \
        --benchmark_report_aggregates_only="$([ "$REPETITIONS" -gt 1 ] && echo true || echo false)" \
        --benchmark_out="$RESULTS/$name.json" --benchmark_out_format=json "$@"
}

run engine_bench "$@"
run window_bench "$@"

/usr/bin/python3 - "$RESULTS/engine_bench.json" "$RESULTS/window_bench.json" <<'EOF'
import json
import re
import sys

# name/arg -> the benchmark's entry: the median of the repetitions, or the single run.
runs = {}
for path in sys.argv[1:]:
    with open(path) as f:
        data = json.load(f)
    for b in data["benchmarks"]:
        if b.get("error_occurred"):
            print(f"FAILED {b['name']}: {b.get('error_message', '')}")
            sys.exit(1)
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        m = re.match(r"(BM_\w+)/(\d+)", b.get("run_name", b["name"]))
        if m:
            runs[(m.group(1), int(m.group(2)))] = b

to_ns = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def ns(name, arg):
    b = runs.get((name, arg))
    return None if b is None else b["real_time"] * to_ns[b["time_unit"]]


missed = []


def ratio(title, name, small, large, limit):
    a, b = ns(name, small), ns(name, large)
    if a is None or b is None:
        print(f"{title}: not run")
        return
    r = b / a
    verdict = "ok" if r <= limit else "MISSED"
    if r > limit:
        missed.append(title)
    print(f"{title}: {b:,.0f} ns / {a:,.0f} ns = {r:.2f} (at most {limit}) {verdict}")


print()
print("Engine, operator press (ns per press):")
for lines in (100, 10_000, 1_000_000):
    t = ns("BM_OperatorPress", lines)
    if t is not None:
        print(f"  tape of {lines:>9,} lines: {t:8,.0f}")
ratio("  1,000,000 lines against 100", "BM_OperatorPress", 100, 1_000_000, 1.5)

print("Engine, nested parentheses (ns per level; bytes per level at full depth):")
for depth in (10_000, 100_000, 1_000_000):
    b = runs.get(("BM_NestedParentheses", depth))
    if b is not None:
        print(f"  depth {depth:>9,}: {ns('BM_NestedParentheses', depth):8,.0f}"
              f"  (open {b['open_ns_per_level']:,.0f}, close {b['close_ns_per_level']:,.0f})"
              f"  heap {b['heap_bytes_per_level']:,.0f} B, resident {b['resident_bytes_per_level']:,.0f} B,"
              f" of which tape text {b['tape_bytes_per_level']:,.0f} B")
ratio("  depth 1,000,000 against 10,000", "BM_NestedParentheses", 10_000, 1_000_000, 1.5)
small, large = runs.get(("BM_NestedParentheses", 10_000)), runs.get(("BM_NestedParentheses", 1_000_000))
if small and large:
    r = large["heap_bytes_per_level"] / small["heap_bytes_per_level"]
    verdict = "ok" if r <= 1.5 else "MISSED"
    if r > 1.5:
        missed.append("memory per level")
    print(f"  heap per level, depth 1,000,000 against 10,000: {r:.2f} (at most 1.5) {verdict}")
for depth in (10_000, 1_000_000):
    t = ns("BM_ParenthesisAtDepth", depth)
    if t is not None:
        print(f"  one more level opened and closed at depth {depth:>9,}: {t:8,.0f}")
ratio("  one more level, depth 1,000,000 against 10,000", "BM_ParenthesisAtDepth", 10_000,
      1_000_000, 1.5)

print("Engine, a Clear inside parentheses, ( 1 K + C 2 K ) + (ns per round):")
for rounds in (1_000, 100_000):
    t = ns("BM_ClearInParentheses", rounds)
    if t is not None:
        print(f"  {rounds:>9,} rounds: {t:8,.0f}")
ratio("  100,000 rounds against 1,000", "BM_ClearInParentheses", 1_000, 100_000, 1.5)

print("Engine, digit entry (ns per digit):")
for digits in (1_000, 1_000_000):
    t = ns("BM_DigitEntry", digits)
    if t is not None:
        print(f"  entry line of {digits:>9,} digits: {t:8,.0f}")
ratio("  1,000,000 digits against 1,000", "BM_DigitEntry", 1_000, 1_000_000, 1.5)

print("Window, click of \"+\" with refresh and repaint (ns per click):")
for lines in (100, 100_000):
    t = ns("BM_WindowOperatorPress", lines)
    if t is not None:
        print(f"  tape of {lines:>9,} lines: {t:10,.0f}")
ratio("  100,000 lines against 100", "BM_WindowOperatorPress", 100, 100_000, 2.0)

if missed:
    print("Missed: " + ", ".join(s.strip() for s in missed))
    sys.exit(1)
EOF
