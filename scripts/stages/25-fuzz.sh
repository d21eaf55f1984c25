# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
# The calculator fuzzer and the fuzzer of tolmark-calc's text notation, built with clang
# (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and each run for a bounded time
# from the committed seed corpus. Any crash, sanitizer report or
# broken invariant fails the stage; the input that did it is kept in build/fuzz/artifacts.
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

FUZZ_SECONDS="${FUZZ_SECONDS:-90}"
NOTATION_FUZZ_SECONDS="${NOTATION_FUZZ_SECONDS:-30}"
BUILD="$ROOT/build/fuzz"
forget_other_project "$BUILD"
cmake -S "$ROOT" --preset fuzz -B "$BUILD"
cmake --build "$BUILD" -j "$JOBS"

# The seeds are copied, so that what the run adds to its corpus stays out of the work tree.
corpus="$(mktemp -d)"
notation_corpus="$(mktemp -d)"
trap 'rm -rf "$corpus" "$notation_corpus"' EXIT
cp "$ROOT"/tests/fuzz/corpus/* "$corpus/"
# The notation starts from its own seeds and from the calculator's, read as text.
cp "$ROOT"/tests/fuzz/notation-corpus/* "$notation_corpus/"
for seed in "$ROOT"/tests/fuzz/corpus/*; do cp "$seed" "$notation_corpus/calculator-$(basename "$seed")"; done
mkdir -p "$BUILD/artifacts"

# Every seed first, on its own, so that a seed that breaks is named.
"$BUILD/calculator_fuzzer" -runs=0 "$ROOT/tests/fuzz/corpus"
"$BUILD/notation_fuzzer" -runs=0 "$notation_corpus"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
status=0
"$BUILD/calculator_fuzzer" -max_total_time="$FUZZ_SECONDS" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$BUILD/artifacts/" "$corpus" || status=$?
if [ "$status" -ne 0 ]; then
    echo "The fuzzer failed (exit $status); replay with: $BUILD/calculator_fuzzer <input>" >&2
    ls -l "$BUILD/artifacts" >&2
fi
if [ "$status" -eq 0 ]; then
    "$BUILD/notation_fuzzer" -max_total_time="$NOTATION_FUZZ_SECONDS" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$BUILD/artifacts/notation-" "$notation_corpus" || status=$?
    if [ "$status" -ne 0 ]; then
        echo "The notation fuzzer failed (exit $status); replay with: $BUILD/notation_fuzzer <input>" >&2
        ls -l "$BUILD/artifacts" >&2
    fi
fi
exit "$status"
