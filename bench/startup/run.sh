#!/usr/bin/env bash
# Start-up benchmark: time until the window is mapped and peak resident memory, of the
# calculator against a minimal Qt Widgets program, under one Xvfb without a window manager.
#
# Usage: bench/startup/run.sh [PROGRAM [MINIMAL]]
#   PROGRAM  the calculator to measure (default: build/startup/app/tolmark-calculator)
#   MINIMAL  the yardstick (default: build/startup/bench/startup/startup_minimal)
# Without arguments both are built first, optimised, in build/startup.
# Environment: RUNS (measured runs of each, default 9), PROGRAM_TITLE (default
# "Tolmark Calculator").
# Targets: median time ratio <= 1.5 and peak memory <= the minimal program's + 8 MB;
# exits 1 when one is missed.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"

HERE="$ROOT/bench/startup"
BUILD="$ROOT/build/startup"
RUNS="${RUNS:-9}"
PROGRAM_TITLE="${PROGRAM_TITLE:-Tolmark Calculator}"
MINIMAL_TITLE="Startup Minimal"
MAX_RATIO=1.5
MAX_EXTRA_MB=8

ensure_packages xvfb python3-xlib time

if [ $# -eq 0 ]; then
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DTOLMARK_BUILD_TESTS=OFF -DTOLMARK_BUILD_BENCH=ON >/dev/null
    cmake --build "$BUILD" -j "$JOBS" --target tolmark-calculator startup_minimal
fi
PROGRAM="$(realpath "${1:-$BUILD/app/tolmark-calculator}")"
MINIMAL="$(realpath "${2:-$BUILD/bench/startup/startup_minimal}")"
for exe in "$PROGRAM" "$MINIMAL"; do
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

measure() {  # title program -> "map_ms=.. rss_kb=.."
    if ! /usr/bin/python3 "$HERE/map_wait.py" --name "$1" -- "$2" 2>>"$work/programs.log"; then
        cat "$work/programs.log" >&2
        echo "measuring $2 failed" >&2
        exit 2
    fi
}

echo "program: $PROGRAM"
echo "minimal: $MINIMAL"
echo "display $DISPLAY, $RUNS runs each, interleaved, after one warm-up run each"
measure "$MINIMAL_TITLE" "$MINIMAL" >/dev/null
measure "$PROGRAM_TITLE" "$PROGRAM" >/dev/null
: >"$work/minimal.txt"
: >"$work/program.txt"
for i in $(seq "$RUNS"); do
    m="$(measure "$MINIMAL_TITLE" "$MINIMAL")"
    p="$(measure "$PROGRAM_TITLE" "$PROGRAM")"
    echo "$m" >>"$work/minimal.txt"
    echo "$p" >>"$work/program.txt"
    printf 'run %2d  minimal %-28s program %s\n' "$i" "$m" "$p"
done

/usr/bin/python3 - "$work/minimal.txt" "$work/program.txt" "$MAX_RATIO" "$MAX_EXTRA_MB" <<'PY'
import statistics, sys

def load(path):
    rows = [dict(f.split("=") for f in line.split()) for line in open(path) if line.strip()]
    return [float(r["map_ms"]) for r in rows], [int(r["rss_kb"]) for r in rows]

m_ms, m_kb = load(sys.argv[1])
p_ms, p_kb = load(sys.argv[2])
max_ratio, max_extra = float(sys.argv[3]), float(sys.argv[4])
m_med, p_med = statistics.median(m_ms), statistics.median(p_ms)
ratio = p_med / m_med
m_rss, p_rss = max(m_kb) / 1024, max(p_kb) / 1024
extra = p_rss - m_rss
print(f"time to map, median: minimal {m_med:.1f} ms, program {p_med:.1f} ms, ratio {ratio:.2f} (target <= {max_ratio:g})")
print(f"max resident memory: minimal {m_rss:.1f} MB, program {p_rss:.1f} MB, difference {extra:+.1f} MB (target <= {max_extra:g} MB)")
ok = ratio <= max_ratio and extra <= max_extra
print("targets met" if ok else "TARGETS MISSED")
sys.exit(0 if ok else 1)
PY
