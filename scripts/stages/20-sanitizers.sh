# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
# Every unit, widget and end-to-end test again, built with clang (the one clang build of
# everything, warnings as errors), AddressSanitizer and UndefinedBehaviorSanitizer; any report
# fails the stage.
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
build_tree "$ROOT/build/asan" --preset sanitizers
# Leaks are reported too: Qt frees what the tests and the program create, so no suppression is
# needed. (strict_string_checks stays off: xkbcommon, under Qt's X11 platform, strndup()s a
# buffer without a terminating NUL, which is allowed and which that check reports.)
# The build stops at the first undefined behaviour (-fno-sanitize-recover); the options say so
# again and ask for the stack.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# Widget tests set QT_QPA_PLATFORM=offscreen themselves; the end-to-end tests start their own
# Xvfb and take a few seconds, so they stay in.
ctest --test-dir "$ROOT/build/asan" --output-on-failure -j "$JOBS" --timeout 900
