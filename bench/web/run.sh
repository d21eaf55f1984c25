#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
# The web page's benchmark (bench.mjs says what it measures): builds build/web, installs the
# test's npm packages if they are missing, and prints the figures with their goals; then
# Lighthouse (lighthouse/, with its own lock file) for a phone and a desktop. Exits non-zero
# when a goal is missed.
#   BENCH_WEB_RUNS (default 15) start-ups of each page, BENCH_WEB_KEYS (default 240) keys on
#   each, BENCH_WEB_BROWSERS (default chromium,firefox).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
bash "$ROOT/scripts/build-web" >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
if [ ! -d "$ROOT/tests/web/node_modules/puppeteer-core" ]; then
    (cd "$ROOT/tests/web" && npm ci --no-audit --no-fund >/dev/null)
fi
status=0
node "$ROOT/bench/web/bench.mjs" || status=1
if [ ! -d "$ROOT/bench/web/lighthouse/node_modules/lighthouse" ]; then
    (cd "$ROOT/bench/web/lighthouse" && npm ci --no-audit --no-fund >/dev/null)
fi
node "$ROOT/bench/web/lighthouse/lighthouse.mjs" || status=1
exit "$status"
