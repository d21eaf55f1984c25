# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
# The Windows program: cross-built with MinGW-w64 by scripts/build-windows, then, on a private
# Xvfb in a fresh wine prefix that is thrown away afterwards: the Windows layer's own test, the
# engine, widget and command-line tests as Windows programs (the widget tests with Qt's real
# windows platform plugin), and the installer installed, driven from outside (tolmark-calc at a
# console too), upgraded and uninstalled, also while the calculator runs.
# The screenshot of the window under wine is left in build/windows/artifacts/.
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
ensure_packages xvfb xauth openbox xclip imagemagick python3 python3-xlib unzip
stage_start=$(date +%s)

bash "$ROOT/scripts/build-windows" -DTOLMARK_WERROR=ON
OUT="$ROOT/build/windows"
BUILD="$OUT/build"
ARTIFACTS="$OUT/artifacts"
mkdir -p "$ARTIFACTS"

# The Windows layer's test program, the system-information tool's stand-in and the console
# test.
forget_other_project "$OUT/win32"
cmake -S "$ROOT" --preset win32-tests -B "$OUT/win32"
cmake --build "$OUT/win32" -j "$JOBS"

# The previous release's installer, for the upgrade from it: that release's own installer
# script (the commit it was released from) over this build's files. Made while the tests run.
PREVIOUS_RELEASE=5410888df807e450289844e75acd0c530cae40af
PREVIOUS="$OUT/previous"
rm -rf "$PREVIOUS"
mkdir -p "$PREVIOUS"
git -C "$ROOT" show "$PREVIOUS_RELEASE:cmake/nsis/NSIS.template.in" >"$PREVIOUS/NSIS.template.in"
(cd "$BUILD" && cpack -G NSIS -B "$PREVIOUS" -D CPACK_MODULE_PATH="$PREVIOUS" \
    -D CPACK_PACKAGE_FILE_NAME=tolmark-calculator-previous-win64 >"$PREVIOUS/cpack.log" 2>&1) &
previous_pid=$!
build_end=$(date +%s)

status=0
fail() {
    echo "FAIL: $*" >&2
    status=1
}

# What the program files carry: hardening in the PE header, the stack protector, no link time,
# and the icon, manifest and version block among the resources. tolmark-calc carries its run
# time (and the stack protector's library) itself.
for program in tolmark-calculator tolmark-calc; do
    file="$BUILD/$program.exe"
    header="$(x86_64-w64-mingw32-objdump -p "$file")"
    for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
        grep -qw "$flag" <<<"$header" || fail "$program.exe: no $flag in its PE header"
    done
    grep -q "^Time/Date.*1970" <<<"$header" || fail "$program.exe: a link time in its header"
    if [ "$program" = tolmark-calc ]; then
        ! grep -q "DLL Name: lib" <<<"$header" || fail "$program.exe: needs the compiler's DLLs"
        grep -q "__stack_chk_fail" <<<"$(x86_64-w64-mingw32-nm "$file")" \
            || fail "$program.exe: no stack protector"
    else
        grep -q "DLL Name: libssp-0.dll" <<<"$header" || fail "$program.exe: no stack protector"
    fi
    resources="$(x86_64-w64-mingw32-windres -i "$file" -O rc 2>/dev/null)"
    grep -q "Type: icon" <<<"$resources" || fail "$program.exe: no icon"
    grep -q "Common-Controls" <<<"$resources" || fail "$program.exe: no common-controls manifest"
    grep -q "\"OriginalFilename\", \"\(TolmarkCalculator\|tolmark-calc\).exe\"" <<<"$resources" \
        || fail "$program.exe: no version block"
done

# The icon in every size; the installer's own version block and DPI-aware manifest; the debug
# archive beside it, whose files the shipped ones name in their debug links.
/usr/bin/python3 - "$ROOT/resources/windows/tolmark.ico" <<'PYTHON' || fail "the icon's sizes"
import struct, sys
data = open(sys.argv[1], "rb").read()
count = struct.unpack_from("<H", data, 4)[0]
sizes = sorted(data[6 + 16 * i] or 256 for i in range(count))
sys.exit(0 if sizes == [16, 24, 32, 48, 64, 128, 256] else f"icon sizes {sizes}")
PYTHON
installer=("$OUT"/tolmark-calculator-*-win64.exe)
resources="$(x86_64-w64-mingw32-windres -i "${installer[0]}" -O rc 2>/dev/null)"
grep -q '"FileDescription", "Tolmark Calculator Setup"' <<<"$resources" \
    || fail "the installer has no version block"
grep -q 'FILEVERSION 1, 0, 0, 4' <<<"$resources" && grep -q '"FileVersion", "1.00.0004"' <<<"$resources" \
    || fail "the installer's version is not the programs' 1.0.0.4"
grep -aq '<dpiAware[^>]*>true</dpiAware>' "${installer[0]}" || fail "the installer is not DPI-aware"
# It starts without elevation, which it asks for only for an installation for all users.
grep -aq 'level="asInvoker"' "${installer[0]}" || fail "the installer asks for elevation at start"
debug_zip="${installer[0]%.exe}-debug.zip"
unzip -l "$debug_zip" bin/tolmark-calculator.exe.debug bin/Qt6Core.dll.debug >/dev/null \
    || fail "no debug archive with the programs' and DLLs' .debug files"
x86_64-w64-mingw32-objdump -h "$BUILD/Qt6Core.dll" | grep -q "\.gnu_debuglink" \
    || fail "the shipped DLLs have no debug link"

WINE64="$(command -v wine64 || echo /usr/lib/wine/wine64)"
WINESERVER="$(command -v wineserver || echo /usr/lib/wine/wineserver64)"
[ -x "$WINE64" ] || { echo "wine64 not found" >&2; exit 1; }

WINEPREFIX="$(mktemp -d)"
XVFB_PID=""
OPENBOX_PID=""
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
    "$WINESERVER" -k >/dev/null 2>&1 || true
    [ -n "$OPENBOX_PID" ] && kill "$OPENBOX_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

# A private X display on a free number, and a window manager on it.
displayfile="$WINEPREFIX/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$displayfile" \
    >"$ARTIFACTS/xvfb.log" 2>&1 &
XVFB_PID=$!
for _ in $(seq 100); do
    [ -s "$displayfile" ] && break
    sleep 0.1
done
[ -s "$displayfile" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$displayfile")"
# openbox manages windows once it runs its start-up command; a window mapped before stays unseen.
openbox --sm-disable --startup "touch $WINEPREFIX/openbox-ready" >"$ARTIFACTS/openbox.log" 2>&1 &
OPENBOX_PID=$!
for _ in $(seq 100); do
    [ -e "$WINEPREFIX/openbox-ready" ] && break
    sleep 0.1
done

# The first start makes the prefix, which takes a while.
timeout 300 "$WINE64" wineboot --init >/dev/null 2>&1
timeout 120 "$WINESERVER" -w || true
prefix_end=$(date +%s)

# By full path: wine looks in the current folder first.
timeout 300 "$WINE64" "$OUT/win32/sysinfo_wine_test.exe" || fail "sysinfo_wine_test"
timeout 120 "$WINESERVER" -w || true

# The engine, widget and command-line tests; ctest starts each through wine. One at a time:
# the widget tests' windows share the display and its window manager, and Windows moves,
# restores and activates windows a little after it is asked. This stage runs beside builds
# that take every core, so a test that fails is run once more; one that fails twice fails.
timeout 900 ctest --test-dir "$BUILD" --timeout 300 --output-on-failure --repeat until-pass:2 \
    || fail "the Windows tests"
tests_end=$(date +%s)

wait "$previous_pid" || { cat "$PREVIOUS/cpack.log"; fail "the previous release's installer"; }

# The installer, in a prefix of its own made by the test.
(unset WINEPREFIX DISPLAY
 /usr/bin/python3 "$ROOT/tests/win32/installed_program_test.py" \
    "$OUT"/tolmark-calculator-*-win64.exe "$OUT/win32/sysinfo_standin.exe" \
    "$OUT/win32/console_wine_test.exe" "$ARTIFACTS" \
    "$PREVIOUS/tolmark-calculator-previous-win64.exe" "$BUILD/setup/setup-helper.exe") \
    || fail "the installed program"
end=$(date +%s)

installer=("$OUT"/tolmark-calculator-*-win64.exe)
installed=$(unzip -l "${installer[0]%.exe}.zip" | tail -n1 | awk '{print $1}')
echo "Windows stage: build $((build_end - stage_start)) s, wine prefix $((prefix_end - build_end)) s," \
     "tests $((tests_end - prefix_end)) s, installed program $((end - tests_end)) s," \
     "in all $((end - stage_start)) s; installer $(stat -c %s "${installer[0]}") bytes," \
     "ZIP $(stat -c %s "${installer[0]%.exe}.zip") bytes, $installed bytes unpacked"
exit $status
