# The Windows platform layer and the program file's resources: cross-built with MinGW-w64
# and run under wine, in a wine prefix of its own that is thrown away afterwards.
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
ensure_packages cmake ninja-build g++-mingw-w64-x86-64 wine64

BUILD="$ROOT/build/win32"
cmake -S "$ROOT/tests/win32" -B "$BUILD" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release
cmake --build "$BUILD" -j "$JOBS"

WINE64="$(command -v wine64 || echo /usr/lib/wine/wine64)"
WINESERVER="$(command -v wineserver || echo /usr/lib/wine/wineserver64)"
[ -x "$WINE64" ] || { echo "wine64 not found" >&2; exit 1; }

WINEPREFIX="$(mktemp -d)"
export WINEPREFIX
# No display: console programs only. No mono or gecko downloads while the prefix is made.
export WINEDEBUG=-all DISPLAY= WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
    "$WINESERVER" -k >/dev/null 2>&1 || true
    rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

# The first start makes the prefix, which takes a while.
timeout 300 "$WINE64" wineboot --init >/dev/null 2>&1
timeout 120 "$WINESERVER" -w || true

# By full path: wine looks in the current folder first.
status=0
timeout 300 "$WINE64" "$BUILD/sysinfo_wine_test.exe" || status=$?
timeout 120 "$WINESERVER" -w || true
exit $status
