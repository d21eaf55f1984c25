# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
# The web page in real browsers: scripts/build-web makes build/web, a local HTTP server on
# 127.0.0.1 serves it, and Debian's chromium and firefox-esr, headless through the
# puppeteer-core of tests/web/package-lock.json, are driven by key events and clicks; what
# the page shows is compared with tolmark-calc --json and the tape's download with the
# desktop's file; scripts/check-served-page checks the served copy (types, the service
# worker's scope, the headers of web/_headers); then the page with the Orca screen reader in
# Firefox (tests/e2e/test_screen_reader_page.py). Screenshots are left in build/web-tests/.
# The page's entry points into the engine are tested natively first.
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
ensure_packages chromium firefox-esr python3 cmake ninja-build g++ pkg-config libedit-dev libgtest-dev
# Node and npm from Debian only where none is on the PATH: another Node's own npm conflicts
# with Debian's npm package.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    ensure_packages nodejs npm
fi

ARTIFACTS="$ROOT/build/web-tests"
LOGS="$ARTIFACTS/logs"
rm -rf "$ARTIFACTS"
mkdir -p "$LOGS"

# The page, the native reference and the test's npm packages are made side by side; each
# one's output is shown if it fails.
started=$SECONDS
bash "$ROOT/scripts/build-web" >"$LOGS/build-web.log" 2>&1 &
web_pid=$!
{
    forget_other_project "$ROOT/build/web-reference" &&
        cmake -S "$ROOT" --preset web-reference -B "$ROOT/build/web-reference" &&
        cmake --build "$ROOT/build/web-reference" -j "$JOBS"
} >"$LOGS/reference.log" 2>&1 &
reference_pid=$!
(cd "$ROOT/tests/web" && npm ci --no-audit --no-fund) >"$LOGS/npm-ci.log" 2>&1 &
npm_pid=$!
status=0
for job in "web:$web_pid:build-web" "reference:$reference_pid:reference" "npm:$npm_pid:npm-ci"; do
    IFS=: read -r what pid log <<<"$job"
    if ! wait "$pid"; then
        echo "FAIL: the $what step failed; its output:" >&2
        cat "$LOGS/$log.log" >&2
        status=1
    fi
done
[ "$status" -eq 0 ] || exit "$status"
if [ ! -f "$ROOT/build/web/index.html" ]; then
    echo "FAIL: scripts/build-web made no build/web/index.html" >&2
    exit 1
fi
echo "built the page, the reference and the test packages in $((SECONDS - started)) s"

# The page's entry points into the engine, natively.
"$ROOT/build/web-reference/binding_test" --gtest_brief=1

# The page's script type-checked (// @ts-check, web/tsconfig.json), with the engine's reply as
# the binding writes it.
"$ROOT/tests/web/node_modules/.bin/tsc" -p "$ROOT/web/tsconfig.json"

# Two test files a browser (the touch layout has its own), and the served copy's check; node
# runs them at once.
cd "$ROOT/tests/web"
timeout 600 node --test chromium.test.mjs firefox.test.mjs chromium-touch.test.mjs firefox-touch.test.mjs host.test.mjs

# The page with the Orca screen reader in Firefox, on a display of its own, after the browser
# tests: its speech lags on a loaded machine.
ensure_packages xvfb openbox at-spi2-core dbus orca speech-dispatcher speech-dispatcher-espeak-ng \
    espeak-ng python3-pyatspi python3-xlib imagemagick
started=$SECONDS
timeout 300 /usr/bin/python3 "$ROOT/tests/e2e/test_screen_reader_page.py" "$ROOT/build/web" "$ARTIFACTS"
echo "the page with Orca took $((SECONDS - started)) s"
