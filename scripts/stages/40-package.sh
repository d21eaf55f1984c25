# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
# The Debian packages, built by dpkg-buildpackage from copies of the sources as Debian's own
# maintainers would check them:
# - two builds (source and binary) from copies in different folders, with different file
#   times, umasks, time zones, locales and clocks, which must give the same files;
# - lintian --pedantic on the .changes: no tag at all but those overridden in debian/, and
#   every override explained by the comment above it;
# - the programs' hardening, the desktop entry, the metainfo and the package split;
# - piuparts: install and purge each package in a Debian 12 chroot made with debootstrap from
#   apt's configured Debian mirror (the chroot's tarball is kept in build/package/chroot);
# - the source package built in that chroot with only its Build-Depends installed;
# - the packages installed here with apt: the program shows its window, gdb finds the
#   programs' sources once the -dbgsym packages are in, and nothing is left after removal.
# The packages and their .changes are left in build/package.
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

OUT="$ROOT/build/package"
CHROOT_CACHE="$OUT/chroot"
SUITE=bookworm
PROGRAM_TITLE="Tolmark Calculator"
DESKTOP_ID=tolmark-calculator.desktop
METAINFO=io.github.tolmark.calculator.metainfo.xml
# Each binary package and the programs it installs in /usr/bin, each with the source file of
# its main(): one line per program.
PROGRAMS=(
    "tolmark-calculator tolmark-calculator app/main.cpp"
    "tolmark-calc tolmark-calc cli/main.cpp"
)
PACKAGES=(tolmark-calculator tolmark-calc)

if [ "$(id -u)" -ne 0 ]; then
    echo "the package stage needs root: piuparts makes a chroot and the packages are installed" >&2
    exit 1
fi

scratch="$(mktemp -d)"
installed=()
cleanup() {
    if [ ${#installed[@]} -gt 0 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get purge -y -q "${installed[@]}" >/dev/null 2>&1 || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT

SOURCE_PACKAGE="$(dpkg-parsechangelog -l "$ROOT/debian/changelog" -S Source)"
VERSION="$(dpkg-parsechangelog -l "$ROOT/debian/changelog" -S Version)"
ARCH="$(dpkg-architecture -qDEB_HOST_ARCH)"
echo "--- $SOURCE_PACKAGE $VERSION ($ARCH)"

# Copies the sources as they are in the work tree (committed or not, without what git
# ignores) into a folder named as dpkg-source names it.
copy_sources() {
    local dest="$1/$SOURCE_PACKAGE-$VERSION"
    mkdir -p "$dest"
    if git -C "$ROOT" rev-parse --git-dir >/dev/null 2>&1; then
        (cd "$ROOT" && git ls-files -z --cached --others --exclude-standard |
            tar --null --files-from=- --ignore-failed-read -cf - 2>/dev/null) | tar -xf - -C "$dest"
    else
        tar -C "$ROOT" --exclude=./build -cf - . | tar -xf - -C "$dest"
    fi
}

# Builds the packages in the folder $1 (made by copy_sources) with dpkg-buildpackage's option
# $2 (-b binary, -F source and binary) and the build options $3 beside parallel; they land in
# $1 itself. Further arguments are the build's own environment; the command in the array
# clock, when set, runs the build with a clock of its own.
clock=()
build_packages() {
    local dir="$1" kind="$2" options="$3"
    shift 3
    (cd "$dir/$SOURCE_PACKAGE-$VERSION" &&
        env "$@" DEB_BUILD_OPTIONS="parallel=$JOBS $options" "${clock[@]}" \
            dpkg-buildpackage -us -uc "$kind" \
            >"$dir/build.log" 2>&1) || {
        tail -80 "$dir/build.log" >&2
        echo "dpkg-buildpackage failed in $dir (the log above)" >&2
        return 1
    }
}

# The second copy differs in its folder's name and depth and in its file times; its build
# in umask, time zone, locale and the clock (a year and a day ahead, when faketime is there).
first="$scratch/one"
second="$scratch/the-second-copy/src/deeper"
copy_sources "$first"
copy_sources "$second"
find "$second" -exec touch -h -d "2001-02-03 04:05:06" {} +

echo "--- first build, in $first"
(umask 0022 && build_packages "$first" -F "" TZ=UTC LC_ALL=C.UTF-8)
grep -E "^100% tests passed|tests failed" "$first/build.log" || true
# Only the calendar moves: the programs' timers keep the real monotonic clock. The first build
# has run the tests; this one builds the packages alone.
if command -v faketime >/dev/null; then
    clock=(env FAKETIME_DONT_FAKE_MONOTONIC=1 faketime -f +366d)
fi
echo "--- second build, in $second${clock:+, with the clock a year ahead}"
(umask 0002 && build_packages "$second" -b nocheck TZ=Pacific/Kiritimati LC_ALL=C)

echo "--- the two builds give the same binary packages"
mkdir -p "$OUT"
find "$OUT" -maxdepth 1 -type f -delete
different=0
for file in "$first"/*; do
    [ -f "$file" ] || continue
    name="$(basename "$file")"
    cp "$file" "$OUT/"
    case "$name" in
        # Records of the build itself (its folder, environment and time), and the source
        # package, whose files keep the times of the checkout they were made from.
        *.buildinfo | *.changes | build.log | *.dsc | *.tar.*) continue ;;
    esac
    other="$second/$name"
    if [ ! -f "$other" ]; then
        echo "the second build made no $name" >&2
        different=1
    elif cmp -s "$file" "$other"; then
        echo "identical: $name ($(sha256sum <"$file" | cut -c1-16))"
    else
        echo "DIFFERENT: $name" >&2
        different=1
        if command -v diffoscope >/dev/null; then
            diffoscope --text "$OUT/diffoscope-$name.txt" "$file" "$other" >/dev/null 2>&1 || true
            head -100 "$OUT/diffoscope-$name.txt" >&2
        fi
    fi
done
[ "$different" -eq 0 ] || { echo "the two builds differ" >&2; exit 1; }
changes="$OUT/${SOURCE_PACKAGE}_${VERSION}_$ARCH.changes"
[ -f "$changes" ] || { echo "no $changes" >&2; exit 1; }

debs=()
for package in "${PACKAGES[@]}"; do
    for name in "$package" "$package-dbgsym"; do
        deb="$OUT/${name}_${VERSION}_$ARCH.deb"
        [ -f "$deb" ] || { echo "no package $name" >&2; exit 1; }
        debs+=("$deb")
    done
done

echo "--- lintian --pedantic on $(basename "$changes")"
# Every override in debian/ says why in the comment line(s) just above it.
while IFS= read -r -d '' overrides; do
    awk -v file="${overrides#"$ROOT/"}" '
        /^[[:space:]]*$/ { explained = 0; next }
        /^#/ { explained = 1; next }
        !explained { print file ":" NR ": an override without a comment above it"; bad = 1 }
        END { exit bad }' "$overrides" >&2 || exit 1
done < <(find "$ROOT/debian" -name '*lintian-overrides' -print0)
lintian_status=0
lintian --pedantic --display-experimental --display-info \
    --fail-on error,warning,info,pedantic,experimental "$changes" >"$scratch/lintian.txt" 2>&1 ||
    lintian_status=$?
grep -v 'running with root privileges' "$scratch/lintian.txt" || true
if [ "$lintian_status" -ne 0 ]; then
    echo "lintian reported the tags above" >&2
    exit 1
fi
echo "lintian: no tags but the explained overrides"

echo "--- the packages' contents"
unpacked="$scratch/unpacked"
for deb in "${debs[@]}"; do
    dpkg-deb --info "$deb" | grep -E '^ (Package|Version|Section|Depends|Recommends):'
    dpkg-deb -x "$deb" "$unpacked"
done
share="$unpacked/usr/share"
for file in "$share/applications/$DESKTOP_ID" "$share/metainfo/$METAINFO" \
    "$share/icons/hicolor/scalable/apps/tolmark-calculator.svg"; do
    [ -f "$file" ] || { echo "not in the packages: ${file#"$unpacked"}" >&2; exit 1; }
done
for program in "${PROGRAMS[@]}"; do
    read -r package name _ <<<"$program"
    contents="$(dpkg-deb -c "$OUT/${package}_${VERSION}_$ARCH.deb")"
    grep -q " ./usr/bin/$name\$" <<<"$contents" ||
        { echo "$package has no /usr/bin/$name" >&2; exit 1; }
    grep -q " ./usr/share/man/man1/$name.1.gz\$" <<<"$contents" ||
        { echo "$package has no manual page for $name" >&2; exit 1; }
done
desktop-file-validate "$share/applications/$DESKTOP_ID"
appstreamcli validate --no-net "$share/metainfo/$METAINFO"
# The command-line calculator comes without the window's toolkit and fonts.
calc_depends="$(dpkg-deb -f "$OUT/tolmark-calc_${VERSION}_$ARCH.deb" Depends)"
if grep -qiE 'qt|font' <<<"$calc_depends"; then
    echo "tolmark-calc depends on the window's libraries: $calc_depends" >&2
    exit 1
fi
grep -qw tolmark-calc <<<"$(dpkg-deb -f "$OUT/tolmark-calculator_${VERSION}_$ARCH.deb" Recommends Depends)" ||
    { echo "tolmark-calculator neither depends on nor recommends tolmark-calc" >&2; exit 1; }
# The version the programs and the metainfo show is the changelog's.
calc_version="$("$unpacked/usr/bin/tolmark-calc" --version)"
[ "$calc_version" = "tolmark-calc (Tolmark Calculator) $VERSION" ] ||
    { echo "tolmark-calc --version says \"$calc_version\", the changelog $VERSION" >&2; exit 1; }
grep -q "<release version=\"$VERSION\" date=\"$(date -u -d "@$(dpkg-parsechangelog -l "$ROOT/debian/changelog" -S Timestamp)" +%F)\"" \
    "$share/metainfo/$METAINFO" ||
    { echo "the metainfo's newest release is not the changelog's $VERSION" >&2; exit 1; }
echo "packages hold what they should; tolmark-calc depends on: $calc_depends"

echo "--- hardening of every program"
BUILD_TREE="$first/$SOURCE_PACKAGE-$VERSION/build/debian"
# Whether every compilation of the build had the flag ($1).
flag_in_build() {
    /usr/bin/python3 - "$BUILD_TREE/compile_commands.json" "$1" <<'PY'
import json, sys
commands = json.load(open(sys.argv[1]))
flag = sys.argv[2]
bare = [c["file"] for c in commands if flag not in c["command"]]
for f in bare:
    print(f"compiled without {flag}: {f}", file=sys.stderr)
if bare or not commands:
    sys.exit(1)
print(f"  (all {len(commands)} compilations of the build had {flag})")
PY
}
# Every object of our own carries the branch-protection marking; the linker drops it from the
# program because Debian 12's C library start files have none.
cf_protection_in_build() {
    local object missing=0 count=0
    while IFS= read -r -d '' object; do
        count=$((count + 1))
        if ! grep -q 'x86 feature: IBT, SHSTK' <<<"$(readelf -n "$object")"; then
            echo "no branch-protection marking: $object" >&2
            missing=1
        fi
    done < <(find "$BUILD_TREE" -name '*.o' -print0)
    [ "$count" -gt 0 ] && [ "$missing" -eq 0 ] || return 1
    echo "  (branch protection: all $count objects of the build are marked)"
}
# Every line of hardening-check must say yes, but for what it cannot see in a program and the
# build shows instead: fortify (every call lintian counts was checked at compile time, so no
# __*_chk call is left), stack-clash protection (no function has a stack frame of a page or
# more, so there is no probe to find) and branch protection (above).
check_hardening() {
    local program="$1" report line failed=0
    report="$(hardening-check --verbose "$program")" || true
    printf '%s\n' "$report"
    while IFS= read -r line; do
        case "$line" in
            "$program:" | *": yes" | *": yes "* | $'\t'*) ;;
            " Fortify Source functions: no, only unprotected functions found!" | \
                " Fortify Source functions: unknown"*)
                flag_in_build -D_FORTIFY_SOURCE=2 || failed=1 ;;
            " Stack clash protection: unknown, no -fstack-clash-protection instructions found")
                flag_in_build -fstack-clash-protection || failed=1 ;;
            " Control flow integrity: no, not found!")
                cf_protection_in_build || failed=1 ;;
            *) echo "not hardened: $program:$line" >&2; failed=1 ;;
        esac
    done <<<"$report"
    return $failed
}
hardening_failed=0
for program in "${PROGRAMS[@]}"; do
    read -r _ name _ <<<"$program"
    check_hardening "$unpacked/usr/bin/$name" || hardening_failed=1
done
[ "$hardening_failed" -eq 0 ] || exit 1

echo "--- piuparts in a Debian 12 chroot"
# The Debian mirror apt is configured with, for the suite itself (not -updates or -security).
mirror="$(apt-cache policy | awk -v suite="$SUITE/main" '$3 == suite && $2 ~ /^https?:/ { print $2; exit }')"
if [ -z "$mirror" ]; then
    echo "no Debian mirror for $SUITE main in apt's sources: piuparts needs one to make its chroot" >&2
    exit 1
fi
basetgz="$CHROOT_CACHE/$SUITE-$ARCH.tar.gz"
mkdir -p "$CHROOT_CACHE"
if [ ! -s "$basetgz" ]; then
    echo "making the chroot with debootstrap from $mirror (kept in $basetgz)"
    if ! piuparts --distribution="$SUITE" --mirror="$mirror main" \
        --keyring=/usr/share/keyrings/debian-archive-keyring.gpg --tmpdir="$scratch" \
        --save="$basetgz.new" --no-install-purge-test --no-upgrade-test \
        "$OUT/tolmark-calc_${VERSION}_$ARCH.deb" >"$scratch/piuparts-chroot.log" 2>&1 ||
        [ ! -s "$basetgz.new" ]; then
        tail -40 "$scratch/piuparts-chroot.log" >&2
        echo "piuparts could not make a $SUITE chroot from $mirror (the log above)" >&2
        rm -f "$basetgz.new"
        exit 1
    fi
    mv "$basetgz.new" "$basetgz"
fi
# Each package alone: installed with what it depends on, purged, and nothing left behind.
for package in "${PACKAGES[@]}"; do
    log="$OUT/piuparts-$package.log"
    if piuparts --basetgz="$basetgz" --distribution="$SUITE" --mirror="$mirror main" --tmpdir="$scratch" \
        --keyring=/usr/share/keyrings/debian-archive-keyring.gpg \
        "$OUT/${package}_${VERSION}_$ARCH.deb" >"$log" 2>&1; then
        echo "piuparts: $package installs and purges cleanly"
    else
        grep -E '^[0-9m.]+s (ERROR|FAIL): ' "$log" | head -40 >&2 || tail -40 "$log" >&2
        echo "piuparts failed for $package (the whole log is $log)" >&2
        exit 1
    fi
done

echo "--- the source package builds in a clean chroot with nothing but its Build-Depends"
# The piuparts chroot, with build-essential and what debian/control asks for from the mirror,
# in a mount namespace of its own, so that its mounts end with the build. The build runs the
# tests, which need a /proc and a pseudo-terminal.
buildd="$scratch/buildd"
mkdir -p "$buildd"
tar -C "$buildd" -xzf "$basetgz"
mkdir -p "$buildd/build"
cp "$OUT/${SOURCE_PACKAGE}_$VERSION.dsc" "$OUT/${SOURCE_PACKAGE}_$VERSION".tar.* "$buildd/build/"
cp /etc/resolv.conf "$buildd/etc/resolv.conf" 2>/dev/null || true
if unshare --mount --propagation private sh -euc '
    root="$1" dsc="$2" jobs="$3"
    mount -t proc proc "$root/proc"
    mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts"
    mount --bind "$root/dev/pts/ptmx" "$root/dev/ptmx"
    chroot "$root" env DEBIAN_FRONTEND=noninteractive DEB_BUILD_OPTIONS="parallel=$jobs" sh -euc "
        apt-get update -q
        apt-get install -y -q --no-install-recommends build-essential dpkg-dev
        cd /build
        dpkg-source -x \"\$1\" source
        apt-get build-dep -y -q --no-install-recommends ./source
        cd source
        dpkg-buildpackage -us -uc -b" sh "$dsc"' sh "$buildd" "${SOURCE_PACKAGE}_$VERSION.dsc" "$JOBS" \
    >"$OUT/clean-build.log" 2>&1; then
    grep -E "^100% tests passed" "$OUT/clean-build.log" || true
    echo "built in a clean $SUITE chroot: $(cd "$buildd/build" && echo *.deb)"
else
    tail -60 "$OUT/clean-build.log" >&2
    echo "the source package did not build in a clean chroot (the whole log is $OUT/clean-build.log)" >&2
    exit 1
fi
rm -rf --one-file-system "$buildd"

echo "--- install the packages with apt and start the program from them"
cp "${debs[@]}" "$scratch/"
(cd "$scratch" && DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
    "./tolmark-calculator_${VERSION}_$ARCH.deb" "./tolmark-calc_${VERSION}_$ARCH.deb")
installed=("${PACKAGES[@]}")
dpkg-query -W "${PACKAGES[@]}"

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

echo "--- debug symbols: gdb finds main() of every program once the -dbgsym packages are in"
# Where main() is, as gdb tells it for the installed program.
main_line() {
    gdb -batch -nx -iex 'set debuginfod enabled off' -ex 'info line main' "$1" 2>&1 || true
}
for program in "${PROGRAMS[@]}"; do
    read -r _ name source <<<"$program"
    if grep -qF "$source" <<<"$(main_line "/usr/bin/$name")"; then
        echo "gdb found the source of /usr/bin/$name before the debug symbols were installed" >&2
        exit 1
    fi
done
dbgsyms=()
for package in "${PACKAGES[@]}"; do
    dbgsyms+=("./$package-dbgsym_${VERSION}_$ARCH.deb")
done
(cd "$scratch" && DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${dbgsyms[@]}")
for package in "${PACKAGES[@]}"; do
    installed+=("$package-dbgsym")
done
for program in "${PROGRAMS[@]}"; do
    read -r _ name source <<<"$program"
    line="$(main_line "/usr/bin/$name")"
    echo "$line"
    if ! printf '%s\n' "$line" | grep -qF "$source\""; then
        echo "gdb did not find main() of /usr/bin/$name in $source" >&2
        exit 1
    fi
done

DEBIAN_FRONTEND=noninteractive apt-get purge -y -q "${installed[@]}"
installed=()
for program in "${PROGRAMS[@]}"; do
    read -r _ name _ <<<"$program"
    if [ -e "/usr/bin/$name" ]; then
        echo "/usr/bin/$name left behind after removal" >&2
        exit 1
    fi
done
echo "packages built twice alike, checked, installed, started, debugged and purged"
