#!/bin/bash
# Builds tolmark-calc optimised, on the engine alone, and measures keys per second through
# its text front end with 10^6 keys on standard input, and its peak memory; then, in the
# process, how much of the time reading the keys takes (cli_bench).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="${BUILD:-$ROOT/build/bench-cli}"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLMARK_BUILD_APP=OFF \
    -DTOLMARK_BUILD_TESTS=OFF -DTOLMARK_BUILD_BENCH=ON >/dev/null
cmake --build "$BUILD" --target tolmark-calc cli_bench -j "${JOBS:-8}" >/dev/null
/usr/bin/python3 "$ROOT/bench/cli/keys_per_second.py" "$BUILD/cli/tolmark-calc" "${RUNS:-3}"
echo
"$BUILD/bench/cli_bench"
