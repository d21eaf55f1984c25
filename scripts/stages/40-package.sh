# The Debian package: build it twice, from two copies of the sources in different folders
# with different file times, and require the two builds to give the same files; install one
# into a scratch folder and check the desktop entry and metainfo; check the packages with
# lintian and the programs' hardening; then install the package and its debug symbols with
# apt, start the program from it under a virtual display, find its symbols with gdb and
# remove it again. The packages are left in build/package.
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

OUT="$ROOT/build/package"
PROGRAM_TITLE="Tolmark Calculator"
DESKTOP_ID=tolmark-calculator.desktop
METAINFO=io.github.tolmark.Calculator.metainfo.xml
PACKAGE=tolmark-calculator
# The programs the package installs in /usr/bin, each with the source file of its main():
# one line each.
PROGRAMS=(
    "tolmark-calculator app/main.cpp"
    "tolmark-calc cli/main.cpp"
)
# The manual pages it installs in section 1: one line each.
MANUAL_PAGES=(
    tolmark-calculator.1
    tolmark-calc.1
)

scratch="$(mktemp -d)"
installed_by_us=0
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
fi
cleanup() {
    if [ "$installed_by_us" -eq 1 ]; then
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get remove -y -q "$PACKAGE" "$PACKAGE-dbgsym" >/dev/null 2>&1 || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT

# Both builds take their dates from here: the last commit's time unless the caller gives one.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH="$(git -C "$ROOT" log -1 --format=%ct 2>/dev/null || true)"
fi
if [ -z "$SOURCE_DATE_EPOCH" ]; then
    echo "no SOURCE_DATE_EPOCH and no commit to take it from" >&2
    exit 1
fi
export SOURCE_DATE_EPOCH
echo "--- SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH ($(date -u -d "@$SOURCE_DATE_EPOCH"))"

# Copies the sources as they are in the work tree (committed or not, without what git ignores).
copy_sources() {
    local dest="$1"
    mkdir -p "$dest"
    if git -C "$ROOT" rev-parse --git-dir >/dev/null 2>&1; then
        (cd "$ROOT" && git ls-files -z --cached --others --exclude-standard |
            tar --null --files-from=- --ignore-failed-read -cf - 2>/dev/null) | tar -xf - -C "$dest"
    else
        tar -C "$ROOT" --exclude=./build -cf - . | tar -xf - -C "$dest"
    fi
}

# Builds the packages from the sources in $1, in $1/build/package, with the build's own
# environment in the further arguments.
build_packages() {
    local src="$1"
    shift
    env "$@" cmake -S "$src" -B "$src/build/package" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DTOLMARK_WERROR=ON -DTOLMARK_BUILD_TESTS=OFF -DTOLMARK_BUILD_BENCH=OFF \
        -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
    env "$@" cmake --build "$src/build/package" -j "$JOBS"
    # CPack gives the members of its archives the umask's permissions, so the packages are
    # made under Debian's 0022, as dpkg-buildpackage does.
    (umask 0022 && cd "$src/build/package" && env "$@" cpack -G DEB)
}

# The second copy differs in its folder's name and depth, in its file times, and in the umask
# (but for the packaging step), time zone and locale of its build.
first="$scratch/one/tolmark-calculator"
second="$scratch/the-second-copy/src/calc"
copy_sources "$first"
copy_sources "$second"
find "$second" -exec touch -h -d "2001-02-03 04:05:06" {} +

echo "--- first build, in $first"
build_packages "$first"
echo "--- second build, in $second"
(umask 0002 && build_packages "$second" TZ=Pacific/Kiritimati LC_ALL=C.UTF-8)
BUILD="$first/build/package"

echo "--- the two builds give the same packages"
mkdir -p "$OUT"
rm -f "$OUT"/*.deb "$OUT"/*.ddeb "$OUT"/diffoscope.txt
packages=()
different=0
for pkg in "$BUILD"/*.deb "$BUILD"/*.ddeb; do
    [ -f "$pkg" ] || continue
    name="$(basename "$pkg")"
    packages+=("$OUT/$name")
    cp "$pkg" "$OUT/"
    other="$second/build/package/$name"
    if [ ! -f "$other" ]; then
        echo "the second build made no $name" >&2
        different=1
    elif cmp -s "$pkg" "$other"; then
        echo "identical: $name ($(sha256sum <"$pkg" | cut -c1-16))"
    else
        echo "DIFFERENT: $name" >&2
        different=1
        cmp -l "$pkg" "$other" | head -20 >&2 || true
        if command -v diffoscope >/dev/null; then
            diffoscope --text "$OUT/diffoscope.txt" "$pkg" "$other" >/dev/null 2>&1 || true
            head -200 "$OUT/diffoscope.txt" >&2
            echo "(the whole comparison is in $OUT/diffoscope.txt)" >&2
        else
            for p in "$pkg" "$other"; do
                echo "$p:" >&2
                ar tv "$p" >&2
                dpkg-deb -c "$p" >&2
            done
        fi
    fi
done
[ ${#packages[@]} -eq 2 ] || { echo "expected the package and its debug symbols, got: ${packages[*]}" >&2; exit 1; }
[ "$different" -eq 0 ] || { echo "the two builds differ" >&2; exit 1; }
deb="$OUT/$(basename "$(ls "$BUILD/$PACKAGE"_*.deb)")"
dbgsym="$OUT/$(basename "$(ls "$BUILD/$PACKAGE"-dbgsym_*.ddeb)")"

echo "--- install into a scratch folder"
DESTDIR="$scratch/root" cmake --install "$BUILD" >/dev/null
share="$scratch/root/usr/share"
expected=("$share/applications/$DESKTOP_ID" "$share/metainfo/$METAINFO"
    "$share/icons/hicolor/scalable/apps/tolmark-calculator.svg"
    "$share/doc/$PACKAGE/copyright" "$share/doc/$PACKAGE/changelog.gz")
for program in "${PROGRAMS[@]}"; do
    expected+=("$scratch/root/usr/bin/${program%% *}")
done
for page in "${MANUAL_PAGES[@]}"; do
    expected+=("$share/man/man1/$page.gz")
done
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

echo "--- Debian packages"
for pkg in "${packages[@]}"; do
    dpkg-deb --info "$pkg"
done
# Errors and warnings fail the stage, and so does any hardening tag, even an informational one.
lintian_status=0
lintian_report="$(lintian --fail-on error,warning --display-info "${packages[@]}" 2>&1)" || lintian_status=$?
lintian_report="$(printf '%s\n' "$lintian_report" | grep -v 'running with root privileges' || true)"
[ -z "$lintian_report" ] || printf '%s\n' "$lintian_report"
if [ "$lintian_status" -ne 0 ]; then
    echo "lintian found errors or warnings" >&2
    exit 1
fi
if printf '%s\n' "$lintian_report" | grep -q ' hardening-'; then
    echo "lintian found the packages' programs not hardened" >&2
    exit 1
fi
echo "lintian: no errors, no warnings, no hardening tags"

# What hardening-check cannot see in a program, the build shows: every compilation was
# fortified (all calls lintian counts were checked at compile time, so no __*_chk is left),
# and every object of our own carries the branch-protection marking (the linker drops it from
# the program because Debian 12's C library start files have none).
fortify_in_build() {
    /usr/bin/python3 - "$BUILD/compile_commands.json" <<'PY'
import json, sys
commands = json.load(open(sys.argv[1]))
bare = [c["file"] for c in commands if "-D_FORTIFY_SOURCE=" not in c["command"]]
for f in bare:
    print(f"compiled without _FORTIFY_SOURCE: {f}", file=sys.stderr)
if bare or not commands:
    sys.exit(1)
print(f"  (fortified: all {len(commands)} compilations of the build had _FORTIFY_SOURCE)")
PY
}
cf_protection_in_build() {
    local object missing=0 count=0
    while IFS= read -r -d '' object; do
        count=$((count + 1))
        if ! readelf -n "$object" | grep -q 'x86 feature: IBT, SHSTK'; then
            echo "no branch-protection marking: $object" >&2
            missing=1
        fi
    done < <(find "$BUILD" -name '*.o' -print0)
    [ "$count" -gt 0 ] && [ "$missing" -eq 0 ] || return 1
    echo "  (branch protection: all $count objects of the build are marked)"
}
# Every line of hardening-check must say yes, but for these: stack-clash protection is not in
# Debian 12's flags, and the two above are shown by the build instead.
check_hardening() {
    local program="$1" report line failed=0
    report="$(hardening-check --verbose "$program")" || true
    printf '%s\n' "$report"
    while IFS= read -r line; do
        case "$line" in
            "$program:" | *": yes" | *": yes "* | $'\t'*) ;;
            " Stack clash protection: unknown"*) ;;
            " Fortify Source functions: no, only unprotected functions found!" | \
                " Fortify Source functions: unknown"*)
                fortify_in_build || failed=1 ;;
            " Control flow integrity: no, not found!")
                cf_protection_in_build || failed=1 ;;
            *) echo "not hardened: $program:$line" >&2; failed=1 ;;
        esac
    done <<<"$report"
    return $failed
}

if [ "$(id -u)" -ne 0 ] && ! sudo -n true 2>/dev/null; then
    echo "--- skipped: installing the package needs root"
    exit 0
fi

echo "--- install the package with apt and start the program from it"
cp "${packages[@]}" "$scratch/"
(cd "$scratch" && DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q "./$(basename "$deb")")
installed_by_us=1
dpkg-query -W "$PACKAGE"
for program in "${PROGRAMS[@]}"; do
    [ -x "/usr/bin/${program%% *}" ] || { echo "/usr/bin/${program%% *} missing after install" >&2; exit 1; }
done

echo "--- hardening of every program in the package"
elf_programs=()
while IFS= read -r file; do
    if [ -f "$file" ] && [ ! -L "$file" ] && file -b "$file" | grep -q '^ELF'; then
        elf_programs+=("$file")
    fi
done < <(dpkg -L "$PACKAGE")
[ ${#elf_programs[@]} -gt 0 ] || { echo "no program in the package" >&2; exit 1; }
hardening_failed=0
for program in "${elf_programs[@]}"; do
    check_hardening "$program" || hardening_failed=1
done
[ "$hardening_failed" -eq 0 ] || exit 1
echo "hardened: ${elf_programs[*]}"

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

echo "--- debug symbols: gdb finds main() of every program once the dbgsym package is in"
# Where main() is, as gdb tells it for the installed program.
main_line() {
    gdb -batch -nx -iex 'set debuginfod enabled off' -ex 'info line main' "$1" 2>&1 || true
}
for program in "${PROGRAMS[@]}"; do
    name="${program%% *}"
    if main_line "/usr/bin/$name" | grep -qF "${program#* }"; then
        echo "gdb found the source of /usr/bin/$name before the debug symbols were installed" >&2
        exit 1
    fi
done
(cd "$scratch" && DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q "./$(basename "$dbgsym")")
dpkg-query -W "$PACKAGE-dbgsym"
for program in "${PROGRAMS[@]}"; do
    name="${program%% *}"
    line="$(main_line "/usr/bin/$name")"
    echo "$line"
    if ! printf '%s\n' "$line" | grep -qF "${program#* }\""; then
        echo "gdb did not find main() of /usr/bin/$name in ${program#* }" >&2
        exit 1
    fi
done

DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get remove -y -q "$PACKAGE" "$PACKAGE-dbgsym"
installed_by_us=0
for program in "${PROGRAMS[@]}"; do
    if [ -e "/usr/bin/${program%% *}" ]; then
        echo "/usr/bin/${program%% *} left behind after removal" >&2
        exit 1
    fi
done
echo "packages installed, started, debugged and removed"
