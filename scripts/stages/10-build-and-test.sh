# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
# The whole program with warnings as errors, and every unit, widget and end-to-end test.
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
build_tree "$ROOT/build/test" -DTOLMARK_WERROR=ON
ctest --test-dir "$ROOT/build/test" --output-on-failure -j "$JOBS" --timeout 600
