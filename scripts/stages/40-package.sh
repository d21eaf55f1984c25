# The Debian package: build a Release tree, install it into a scratch folder and check the
# desktop entry and metainfo, build the .deb and check it with lintian, then install it
# with apt, start the program from it under a virtual display and remove it again.
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

BUILD="$ROOT/build/package"
PROGRAM_TITLE="Tolmark Calculator"
DESKTOP_ID=tolmark-calculator.desktop
METAINFO=io.github.tolmark.Calculator.metainfo.xml

scratch="$(mktemp -d)"
installed_by_us=0
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
fi
cleanup() {
    if [ "$installed_by_us" -eq 1 ]; then
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get remove -y -q tolmark-calculator >/dev/null 2>&1 || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT

BUILD_TYPE=Release build_tree "$BUILD" -DTOLMARK_WERROR=ON \
    -DTOLMARK_BUILD_TESTS=OFF -DTOLMARK_BUILD_BENCH=OFF -DCMAKE_INSTALL_PREFIX=/usr

echo "--- install into a scratch folder"
DESTDIR="$scratch/root" cmake --install "$BUILD" >/dev/null
share="$scratch/root/usr/share"
expected=("$scratch/root/usr/bin/tolmark-calculator" "$scratch/root/usr/bin/tolmark-calc"
    "$share/applications/$DESKTOP_ID" "$share/metainfo/$METAINFO"
    "$share/icons/hicolor/scalable/apps/tolmark-calculator.svg"
    "$share/doc/tolmark-calculator/copyright" "$share/doc/tolmark-calculator/changelog.gz"
    "$share/man/man1/tolmark-calculator.1.gz" "$share/man/man1/tolmark-calc.1.gz")
for size in 16 32 48 64 128 256; do
    expected+=("$share/icons/hicolor/${size}x${size}/apps/tolmark-calculator.png")
done
for file in "${expected[@]}"; do
    if [ ! -f "$file" ]; then
        echo "not installed: ${file#"$scratch/root"}" >&2
        exit 1
    fi
done

echo "--- desktop entry and metainfo"
desktop-file-validate "$share/applications/$DESKTOP_ID"
appstreamcli validate --no-net "$share/metainfo/$METAINFO"

echo "--- Debian package"
rm -f "$BUILD"/tolmark-calculator_*.deb
(cd "$BUILD" && cpack -G DEB)
debs=("$BUILD"/tolmark-calculator_*.deb)
[ -f "${debs[0]}" ] || { echo "cpack made no package" >&2; exit 1; }
deb="${debs[0]}"
dpkg-deb --info "$deb"
# Only lintian's errors fail the stage; its warnings and notes are shown.
lintian_status=0
lintian_report="$(lintian --fail-on error --display-info "$deb" 2>&1)" || lintian_status=$?
printf '%s\n' "$lintian_report" | grep -v 'running with root privileges' || true
if [ "$lintian_status" -ne 0 ]; then
    echo "lintian found errors in $(basename "$deb")" >&2
    exit 1
fi
echo "lintian: no errors"

if [ "$(id -u)" -ne 0 ] && ! sudo -n true 2>/dev/null; then
    echo "--- skipped: installing the package needs root"
    exit 0
fi

echo "--- install the package with apt and start the program from it"
cp "$deb" "$scratch/"
(cd "$scratch" && DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q "./$(basename "$deb")")
installed_by_us=1
dpkg-query -W tolmark-calculator
[ -x /usr/bin/tolmark-calculator ] || { echo "/usr/bin/tolmark-calculator missing after install" >&2; exit 1; }

# Starts the installed program, waits for its window to be shown, then ends it.
cat >"$scratch/start.sh" <<'SCRIPT'
set -u
tolmark-calculator &
pid=$!
found=1
if timeout 30 xdotool search --sync --onlyvisible --name "^$1\$" >/dev/null; then
    found=0
else
    echo "no window named \"$1\" appeared within 30 seconds" >&2
fi
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit $found
SCRIPT
(cd "$scratch" && env -u QT_QPA_PLATFORM xvfb-run -a bash "$scratch/start.sh" "$PROGRAM_TITLE")
echo "the installed program showed its window"

DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get remove -y -q tolmark-calculator
installed_by_us=0
if [ -e /usr/bin/tolmark-calculator ]; then
    echo "/usr/bin/tolmark-calculator left behind after removal" >&2
    exit 1
fi
echo "package installed, started and removed"
