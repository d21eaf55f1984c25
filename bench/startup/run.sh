#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
# Start-up and key-response benchmark of the calculator against a minimal Qt Widgets program
# (one window, one label whose text changes on every key), under one Xvfb without a window
# manager, runs interleaved:
#   - time to the map and to the first complete frame (the last X DAMAGE on the root window
#     before 0.15 s without any), and peak resident memory;
#   - key to pixels: an XTEST press until the last damage before 0.15 s of quiet, for "5" on a
#     fresh calculator and keypad "+" on one with a tape of LONG_TAPE lines (the minimal
#     program gets "5" each time). Each program gets KEYS presses per start; the first press
#     of a start is reported apart ("first key": code paths not yet run), the others make the
#     key response.
# Prints the medians and their ratios as a table.
#
# Usage: bench/startup/run.sh [PROGRAM [MINIMAL [LONG_TAPE_PROGRAM]]]
#   PROGRAM            the calculator (default: build/startup/app/tolmark-calculator)
#   MINIMAL            the yardstick (default: build/startup/bench/startup/startup_minimal)
#   LONG_TAPE_PROGRAM  the calculator started with a long tape
#                      (default: build/startup/bench/startup/startup_long_tape)
# Without arguments all three are built first, optimised, in build/startup.
# Environment: RUNS (starts of each, default 9), KEYS (presses per start, default 4),
# LONG_TAPE (lines, default 100000), NO_LONG_TAPE=1 skips the long tape, PROGRAM_TITLE
# (default "Tolmark Calculator").
# Targets: map at most 1.5 times the minimal program's, first frame at most 1.2 times, peak
# memory at most its + 8 MB, key response at most 1.3 times for "5" and 2 times for "+" on
# the long tape; exits 1 when one is missed.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"

HERE="$ROOT/bench/startup"
BUILD="$ROOT/build/startup"
RUNS="${RUNS:-9}"
PROGRAM_TITLE="${PROGRAM_TITLE:-Tolmark Calculator}"
MINIMAL_TITLE="Startup Minimal"
KEYS="${KEYS:-4}"
LONG_TAPE="${LONG_TAPE:-100000}"
NO_LONG_TAPE="${NO_LONG_TAPE:-}"

ensure_packages xvfb python3-xlib time

if [ $# -eq 0 ]; then
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DTOLMARK_BUILD_TESTS=OFF -DTOLMARK_BUILD_BENCH=ON >/dev/null
    cmake --build "$BUILD" -j "$JOBS" --target tolmark-calculator startup_minimal startup_long_tape
fi
PROGRAM="$(realpath "${1:-$BUILD/app/tolmark-calculator}")"
MINIMAL="$(realpath "${2:-$BUILD/bench/startup/startup_minimal}")"
LONG_TAPE_PROGRAM="$(realpath "${3:-$BUILD/bench/startup/startup_long_tape}")"
for exe in "$PROGRAM" "$MINIMAL" $([ -z "$NO_LONG_TAPE" ] && echo "$LONG_TAPE_PROGRAM"); do
    [ -x "$exe" ] || { echo "not a program: $exe" >&2; exit 2; }
done

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# One Xvfb for every run, on the first free display number from 70 on.
for n in $(seq 70 130); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -e "/tmp/.X11-unix/X$n" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.05
    done
    if [ -e "/tmp/.X11-unix/X$n" ]; then
        export DISPLAY=":$n"
        break
    fi
    xvfb_pid=""
done
[ -n "${DISPLAY:-}" ] && [ -n "$xvfb_pid" ] || { echo "could not start Xvfb" >&2; exit 2; }

# The same quiet environment for both programs.
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

measure() {  # title key program [args] -> "map_ms=.. frame_ms=.. key_ms=.. rss_kb=.."
    local title="$1" key="$2"
    shift 2
    local keys=()
    for _ in $(seq "$KEYS"); do keys+=(--key "$key"); done
    if ! /usr/bin/python3 "$HERE/map_wait.py" --name "$title" "${keys[@]}" -- "$@" \
        2>>"$work/programs.log"; then
        cat "$work/programs.log" >&2
        echo "measuring $1 failed" >&2
        exit 2
    fi
}

echo "program:   $PROGRAM"
echo "minimal:   $MINIMAL"
[ -z "$NO_LONG_TAPE" ] && echo "long tape: $LONG_TAPE_PROGRAM $LONG_TAPE"
echo "display $DISPLAY, $RUNS starts each, interleaved, after one warm-up start each," \
    "$KEYS keys per start"
measure "$MINIMAL_TITLE" 5 "$MINIMAL" >/dev/null
measure "$PROGRAM_TITLE" 5 "$PROGRAM" >/dev/null
: >"$work/minimal.txt"
: >"$work/program.txt"
: >"$work/long.txt"
for i in $(seq "$RUNS"); do
    m="$(measure "$MINIMAL_TITLE" 5 "$MINIMAL")"
    p="$(measure "$PROGRAM_TITLE" 5 "$PROGRAM")"
    echo "$m" >>"$work/minimal.txt"
    echo "$p" >>"$work/program.txt"
    printf 'start %2d  minimal   %s\n          program   %s\n' "$i" "$m" "$p"
    if [ -z "$NO_LONG_TAPE" ]; then
        l="$(measure "$PROGRAM_TITLE" KP_Add "$LONG_TAPE_PROGRAM" "$LONG_TAPE")"
        echo "$l" >>"$work/long.txt"
        printf '          long tape %s\n' "$l"
    fi
done

/usr/bin/python3 - "$work/minimal.txt" "$work/program.txt" "$work/long.txt" <<'PY'
import statistics, sys

def load(path):
    rows = [dict(f.split("=") for f in line.split()) for line in open(path) if line.strip()]
    keys = [[float(k) for k in r["key_ms"].split(",")] for r in rows if "key_ms" in r]
    return {
        "map": [float(r["map_ms"]) for r in rows],
        "frame": [float(r["frame_ms"]) for r in rows],
        "rss": [int(r["rss_kb"]) / 1024 for r in rows],
        "first key": [k[0] for k in keys],
        "key": [t for k in keys for t in k[1:]],
    }

m, p, l = (load(path) for path in sys.argv[1:4])
missed = []
print()
print(f"{'median':34} {'minimal':>9} {'calculator':>11} {'ratio':>7}  target")

def row(title, a, b, unit, limit=None, extra=None):
    if not a or not b:
        return
    ma, mb = statistics.median(a), statistics.median(b)
    if extra is not None:  # a difference, not a ratio
        diff = mb - ma
        verdict = "ok" if diff <= extra else "MISSED"
        if diff > extra:
            missed.append(title)
        print(f"{title:34} {ma:7.1f}{unit} {mb:9.1f}{unit} {diff:+6.1f}{unit} <= +{extra:g}{unit} {verdict}")
        return
    r = mb / ma
    target = ""
    if limit is not None:
        target = f"<= {limit:g} " + ("ok" if r <= limit else "MISSED")
        if r > limit:
            missed.append(title)
    print(f"{title:34} {ma:7.2f}{unit} {mb:9.2f}{unit} {r:7.2f}  {target}")

row("start-up to the map", m["map"], p["map"], "ms", 1.5)
row("start-up to the first frame", m["frame"], p["frame"], "ms", 1.2)
print(f"{'peak resident memory (largest)':34} {max(m['rss']):6.1f}MB {max(p['rss']):8.1f}MB "
      f"{max(p['rss']) - max(m['rss']):+6.1f}MB <= +8MB "
      + ("ok" if max(p["rss"]) - max(m["rss"]) <= 8 else "MISSED"))
if max(p["rss"]) - max(m["rss"]) > 8:
    missed.append("memory")
row("key to pixels, \"5\" fresh", m["key"], p["key"], "ms", 1.3)
row("key to pixels, \"+\" on the long tape", m["key"], l["key"], "ms", 2.0)
row("first key of a start, \"5\" fresh", m["first key"], p["first key"], "ms")
row("first key of a start, \"+\" long tape", m["first key"], l["first key"], "ms")
if l["rss"]:
    print(f"(the long tape's peak memory: {max(l['rss']):.1f} MB)")
print("targets met" if not missed else "TARGETS MISSED: " + ", ".join(missed))
sys.exit(0 if not missed else 1)
PY
