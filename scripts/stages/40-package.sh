# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
# The Debian packages, made as Debian's own maintainers would make and check them:
# - the upstream tarball made twice alike by scripts/make-orig-tarball from the work tree, the
#   source package made from it by dpkg-buildpackage -S, and debian/rules refusing a changelog
#   whose upstream version is not VERSION's;
# - reprotest with its default variations on the source package: two builds, the tests on,
#   which must give the same binary packages;
# - lintian --pedantic on the source and binary packages: no tag at all but those overridden
#   in debian/, and every override explained by the comment above it;
# - the packages' contents: the split, the desktop entry, both metainfos (appstreamcli
#   --pedantic), no RUNPATH in any program, the programs' hardening;
# - piuparts: install and purge each package in a Debian 12 chroot made with debootstrap from
#   apt's configured Debian mirror (the chroot's tarball is kept in build/package/chroot);
# - the source package built in that chroot with only its Build-Depends installed, giving the
#   same packages again; then, in the same build tree, a binNMU (+b1) and a backport
#   (~bpo12+1): configured again and packaged with the tests off, the programs not rebuilt;
# - autopkgtest (debian/tests) on the packages in a throwaway copy of the chroot (unshare);
# - the packages installed here with apt: the program shows its window, gdb finds the
#   programs' sources once the -dbgsym packages are in, and nothing is left after removal.
# The packages, the source package and their .changes are left in build/package.
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

OUT="$ROOT/build/package"
CHROOT_CACHE="$OUT/chroot"
SUITE=bookworm
DESKTOP_ID=tolmark-calculator.desktop
# Each binary package, the program it installs in /usr/bin with the source file of its main(),
# and its metainfo: one line per package.
PROGRAMS=(
    "tolmark-calculator tolmark-calculator app/main.cpp io.github.tolmark.calculator.metainfo.xml"
    "tolmark-calc tolmark-calc cli/main.cpp io.github.tolmark.calc.metainfo.xml"
)
PACKAGES=(tolmark-calculator tolmark-calc)
# The Debian versions built beside the changelog's: a name, dch's options and the entry's text.
SUFFIXED=(
    "binNMU|--bin-nmu --distribution unstable|Rebuild against the current libraries."
    "backport|--bpo|No changes but the version."
)

if [ "$(id -u)" -ne 0 ]; then
    echo "the package stage needs root: piuparts makes a chroot and the packages are installed" >&2
    exit 1
fi
# reprotest's variations of locale, file order and clock need locales-all, disorderfs and
# faketime.
ensure_packages reprotest disorderfs faketime locales-all autopkgtest fakeroot \
    libdistro-info-perl

scratch="$(mktemp -d)"
installed=()
cleanup() {
    if [ ${#installed[@]} -gt 0 ]; then
        apt_get purge -y -q "${installed[@]}" >/dev/null 2>&1 || true
    fi
    rm -rf --one-file-system "$scratch"
}
trap cleanup EXIT
fail() {
    echo "$*" >&2
    exit 1
}

SOURCE_PACKAGE="$(dpkg-parsechangelog -l "$ROOT/debian/changelog" -S Source)"
VERSION="$(dpkg-parsechangelog -l "$ROOT/debian/changelog" -S Version)"
UPSTREAM_VERSION="$(cat "$ROOT/VERSION")"
ARCH="$(dpkg-architecture -qDEB_HOST_ARCH)"
echo "--- [${SECONDS}s] $SOURCE_PACKAGE $VERSION ($ARCH), upstream $UPSTREAM_VERSION"
mkdir -p "$OUT"
find "$OUT" -maxdepth 1 -type f -delete
rm -rf "$OUT/autopkgtest" "$OUT/clean-chroot"


echo "--- [${SECONDS}s] debian/rules refuses a changelog of another upstream version"
# A copy of debian/ beside a VERSION that is not the changelog's.
mismatch="$scratch/mismatch"
mkdir -p "$mismatch"
cp -r "$ROOT/debian" "$mismatch/"
echo 9.9.9 >"$mismatch/VERSION"
if (cd "$mismatch" && make -s -f debian/rules -n clean) >"$scratch/mismatch.txt" 2>&1; then
    fail "debian/rules took upstream version 9.9.9 for the changelog's $VERSION"
fi
grep -q "is not of the upstream version 9.9.9 in VERSION" "$scratch/mismatch.txt" ||
    { cat "$scratch/mismatch.txt" >&2; fail "debian/rules failed, but not for the version"; }
echo "refused: $(grep -o "debian/changelog's version.*" "$scratch/mismatch.txt")"

echo "--- [${SECONDS}s] the upstream tarball, twice alike, and the source package made from it"
src="$scratch/source"
tarball="$("$ROOT/scripts/make-orig-tarball" --work-tree "$src")"
again="$("$ROOT/scripts/make-orig-tarball" --work-tree "$scratch/again")"
cmp -s "$tarball" "$again" || fail "the upstream tarball came out different the second time"
echo "$(basename "$tarball"): $(sha256sum <"$tarball" | cut -c1-16), $(tar -tJf "$tarball" | grep -c '[^/]$') files"
if tar -tJf "$tarball" | grep -q "^$SOURCE_PACKAGE-$UPSTREAM_VERSION/debian/"; then
    fail "the upstream tarball holds debian/"
fi
tar -C "$src" -xJf "$tarball"
tree="$src/$SOURCE_PACKAGE-$UPSTREAM_VERSION"
# debian/ as it is in the work tree (committed or not, without what git ignores).
(cd "$ROOT" && git ls-files -z --cached --others --exclude-standard debian |
    tar --null --files-from=- --ignore-failed-read -cf - 2>/dev/null) | tar -xf - -C "$tree"
(cd "$tree" && dpkg-buildpackage -S -us -uc >"$src/source.log" 2>&1) ||
    { tail -40 "$src/source.log" >&2; fail "dpkg-buildpackage -S failed (the log above)"; }
DSC="$src/${SOURCE_PACKAGE}_$VERSION.dsc"
grep -q '^Format: 3.0 (quilt)$' "$DSC" || fail "$(basename "$DSC") is not of format 3.0 (quilt)"
source_files=("$DSC" "$tarball" "$src/${SOURCE_PACKAGE}_$VERSION".debian.tar.*
    "$src/${SOURCE_PACKAGE}_${VERSION}_source.changes" "$src/${SOURCE_PACKAGE}_${VERSION}_source.buildinfo")
cp "${source_files[@]}" "$OUT/"
echo "source package: $(cd "$src" && echo *.dsc *.debian.tar.*)"

echo "--- [${SECONDS}s] reprotest: two builds of the source package with its default variations, tests on"
# reprotest builds its first copy on --min-cpus processors (1 unless told) and the second on
# more: half of them, then more than half.
store="$scratch/reprotest"
if ! (cd "$src" && reprotest --min-cpus "$(((JOBS + 1) / 2))" --store-dir "$store" \
    "$(basename "$DSC")" -- null) \
    >"$OUT/reprotest.log" 2>&1; then
    tail -60 "$OUT/reprotest.log" >&2
    fail "reprotest: the builds failed or differ (the whole log is $OUT/reprotest.log)"
fi
grep -E "^100% tests passed|tests failed" "$OUT/reprotest.log" || true
grep -E "^Reproduction successful|^[0-9a-f]{64} " "$OUT/reprotest.log" | sed 's/^/  /' || true
find "$store/control" -maxdepth 2 -name "*.deb" -exec cp -t "$OUT/" {} +

debs=()
binaries=()
for package in "${PACKAGES[@]}"; do
    for name in "$package" "$package-dbgsym"; do
        deb="$OUT/${name}_${VERSION}_$ARCH.deb"
        [ -f "$deb" ] || fail "reprotest made no package $name"
        debs+=("$deb")
    done
    binaries+=("$OUT/${package}_${VERSION}_$ARCH.deb")
done

echo "--- [${SECONDS}s] the packages' contents"
unpacked="$scratch/unpacked"
for deb in "${debs[@]}"; do
    dpkg-deb --info "$deb" | grep -E '^ (Package|Version|Section|Depends|Recommends):'
    dpkg-deb -x "$deb" "$unpacked"
done
share="$unpacked/usr/share"
for file in "$share/applications/$DESKTOP_ID" \
    "$share/icons/hicolor/scalable/apps/tolmark-calculator.svg"; do
    [ -f "$file" ] || fail "not in the packages: ${file#"$unpacked"}"
done
desktop-file-validate "$share/applications/$DESKTOP_ID"
timestamp="$(dpkg-parsechangelog -l "$ROOT/debian/changelog" -S Timestamp)"
for program in "${PROGRAMS[@]}"; do
    read -r package name _ metainfo <<<"$program"
    contents="$(dpkg-deb -c "$OUT/${package}_${VERSION}_$ARCH.deb")"
    for file in "usr/bin/$name" "usr/share/man/man1/$name.1.gz" "usr/share/metainfo/$metainfo"; do
        grep -q " ./$file\$" <<<"$contents" || fail "$package has no /$file"
    done
    # Each metainfo names the program of its own package and no other.
    provided="$(grep -o '<binary>[^<]*</binary>' "$share/metainfo/$metainfo" | tr '\n' ' ')"
    [ "$provided" = "<binary>$name</binary> " ] ||
        fail "$metainfo provides \"$provided\", not $name alone"
    appstreamcli validate --pedantic --no-net "$share/metainfo/$metainfo"
    # The newest release of the metainfo is the upstream version.
    grep -q "<release version=\"$UPSTREAM_VERSION\" date=\"[0-9-]*\">" "$share/metainfo/$metainfo" ||
        fail "the metainfo's newest release is not $UPSTREAM_VERSION"
done
# The command-line calculator comes without the window's toolkit and fonts.
calc_depends="$(dpkg-deb -f "$OUT/tolmark-calc_${VERSION}_$ARCH.deb" Depends)"
if grep -qiE 'qt|font' <<<"$calc_depends"; then
    fail "tolmark-calc depends on the window's libraries: $calc_depends"
fi
grep -qw tolmark-calc <<<"$(dpkg-deb -f "$OUT/tolmark-calculator_${VERSION}_$ARCH.deb" Recommends Depends)" ||
    fail "tolmark-calculator neither depends on nor recommends tolmark-calc"
# The programs show the upstream version, whatever the Debian revision.
calc_version="$("$unpacked/usr/bin/tolmark-calc" --version)"
[ "$calc_version" = "tolmark-calc (Tolmark Calculator) $UPSTREAM_VERSION" ] ||
    fail "tolmark-calc --version says \"$calc_version\", VERSION $UPSTREAM_VERSION"
echo "packages hold what they should; tolmark-calc depends on: $calc_depends"

echo "--- [${SECONDS}s] no RUNPATH or RPATH in any installed program"
# Every ELF file of the packages but the detached debug symbols.
runpaths=0
while IFS= read -r -d '' file; do
    case "$file" in "$unpacked/usr/lib/debug/"*) continue ;; esac
    [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
    if readelf -d "$file" | grep -E '\((RUNPATH|RPATH)\)'; then
        echo "  in ${file#"$unpacked"}" >&2
        runpaths=1
    fi
done < <(find "$unpacked" -type f -print0)
[ "$runpaths" -eq 0 ] || fail "installed programs with a RUNPATH (above)"
echo "none"

echo "--- [${SECONDS}s] piuparts in a Debian 12 chroot"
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

echo "--- [${SECONDS}s] the source package builds in a clean chroot with nothing but its Build-Depends"
# The piuparts chroot, with build-essential and what debian/control asks for from the mirror,
# in a mount namespace of its own, so that its mounts end with the build. The build runs the
# tests, which need a /proc and a pseudo-terminal. Then the same build tree makes the
# suffixed versions: each changelog (made here with dch) in place of the first, the build
# configured again and packaged with the tests off, the programs not compiled again.
buildd="$scratch/buildd"
mkdir -p "$buildd"
tar -C "$buildd" -xzf "$basetgz"
mkdir -p "$buildd/build/changelogs"
cp "${source_files[@]}" "$buildd/build/"
cp /etc/resolv.conf "$buildd/etc/resolv.conf" 2>/dev/null || true
suffixed_versions=()
for suffixed in "${SUFFIXED[@]}"; do
    IFS='|' read -r kind options message <<<"$suffixed"
    read -r -a options <<<"$options"
    mkdir -p "$scratch/$kind/debian"
    cp "$ROOT/debian/changelog" "$scratch/$kind/debian/"
    (cd "$scratch/$kind" && DEBFULLNAME="The Tolmark Calculator developers" \
        DEBEMAIL=calc@tolmark.example dch "${options[@]}" "$message" </dev/null)
    cp "$scratch/$kind/debian/changelog" "$buildd/build/changelogs/$kind"
    suffixed_versions+=("$(dpkg-parsechangelog -l "$scratch/$kind/debian/changelog" -S Version)")
done
echo "the suffixed versions: ${suffixed_versions[*]}"
# Mounts /proc, a pseudo-terminal device and /dev/shm in the chroot $1 (in this namespace).
cat >"$scratch/mounts.sh" <<'SCRIPT'
mount -t proc proc "$1/proc"
mount -t devpts -o newinstance,ptmxmode=0666 devpts "$1/dev/pts"
mount --bind "$1/dev/pts/ptmx" "$1/dev/ptmx"
mkdir -p "$1/dev/shm"
mount -t tmpfs tmpfs "$1/dev/shm"
SCRIPT
if unshare --mount --propagation private sh -euc '
    root="$1" dsc="$2" jobs="$3"
    sh "$4" "$root"
    chroot "$root" env DEBIAN_FRONTEND=noninteractive sh -euc "
        apt-get update -q
        apt-get install -y -q --no-install-recommends build-essential dpkg-dev
        cd /build
        dpkg-source -x \"\$1\" source
        apt-get build-dep -y -q --no-install-recommends ./source
        cd source
        DEB_BUILD_OPTIONS=parallel=\$2 dpkg-buildpackage -us -uc -b
        mkdir ../first
        mv ../*.deb ../*.changes ../*.buildinfo ../first/
        for changelog in ../changelogs/*; do
            echo \"=== \$(dpkg-parsechangelog -l \$changelog -S Version)\"
            cp \$changelog debian/changelog
            rm -f debian/debhelper-build-stamp
            DEB_BUILD_OPTIONS=\"nocheck parallel=\$2\" dpkg-buildpackage -us -uc -b -nc
        done" sh "$dsc" "$jobs"' sh "$buildd" "$(basename "$DSC")" "$JOBS" "$scratch/mounts.sh" \
    >"$OUT/clean-build.log" 2>&1; then
    grep -E "^100% tests passed" "$OUT/clean-build.log" || true
    echo "built in a clean $SUITE chroot: $(cd "$buildd/build/first" && echo *.deb)"
else
    tail -60 "$OUT/clean-build.log" >&2
    fail "the source package did not build in a clean chroot (the whole log is $OUT/clean-build.log)"
fi
# A third build, in another folder of another system: the same packages as reprotest's where
# the chroot's libraries and compiler are the host's (the chroot has the point release of the
# mirror, the host may have later updates); the differences are kept in build/package.
mkdir -p "$OUT/clean-chroot"
cp "$buildd/build/first/"*.deb "$OUT/clean-chroot/"
for deb in "${debs[@]}"; do
    other="$OUT/clean-chroot/$(basename "$deb")"
    if cmp -s "$deb" "$other"; then
        echo "identical to reprotest's: $(basename "$deb")"
    else
        diffoscope --text "$OUT/clean-chroot/$(basename "$deb").diff" "$deb" "$other" >/dev/null 2>&1 || true
        echo "not reprotest's: $(basename "$deb") (build/package/clean-chroot/$(basename "$deb").diff)"
    fi
done
cp "$buildd/build/first/${SOURCE_PACKAGE}_${VERSION}_$ARCH.changes" \
    "$buildd/build/first/${SOURCE_PACKAGE}_${VERSION}_$ARCH.buildinfo" "$OUT/clean-chroot/"

echo "--- [${SECONDS}s] the suffixed versions: their packages, with the upstream version in the programs"
for version in "${suffixed_versions[@]}"; do
    for package in "${PACKAGES[@]}"; do
        deb="$buildd/build/${package}_${version}_$ARCH.deb"
        [ -f "$deb" ] || fail "no $package $version from the chroot"
        [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "$deb is not of version $version"
        cp "$deb" "$OUT/"
    done
    rm -rf "$scratch/suffixed"
    dpkg-deb -x "$buildd/build/tolmark-calc_${version}_$ARCH.deb" "$scratch/suffixed"
    shown="$("$scratch/suffixed/usr/bin/tolmark-calc" --version)"
    [ "$shown" = "tolmark-calc (Tolmark Calculator) $UPSTREAM_VERSION" ] ||
        fail "tolmark-calc $version says \"$shown\""
    echo "$version: ${PACKAGES[*]}; tolmark-calc --version: $shown"
done

# The source package and reprotest's binary packages. (The clean chroot's differ with the
# point release of the mirror: there its C library leaves fortified calls that the host's
# does not, and the override for them would go unused.)
changes=("$OUT/${SOURCE_PACKAGE}_${VERSION}_source.changes" "${debs[@]}")
echo "--- [${SECONDS}s] lintian --pedantic on the source and the binary packages"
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
    --fail-on error,warning,info,pedantic,experimental "${changes[@]}" >"$scratch/lintian.txt" 2>&1 ||
    lintian_status=$?
grep -v 'running with root privileges' "$scratch/lintian.txt" || true
if [ "$lintian_status" -ne 0 ]; then
    echo "lintian reported the tags above" >&2
    exit 1
fi
echo "lintian: no tags but the explained overrides"

# Lintian of Debian's unstable too, when LINTIAN_UNSTABLE=1 (not in CI: the chroot of unstable,
# made with debootstrap and kept in build/package/chroot, takes minutes). The same packages
# must give no tag there either but these, which no one package can avoid on both Debian 12
# and unstable, each for the reason given:
UNSTABLE_TAGS=(
    # The newest policy Debian 12's lintian knows is 4.6.2; a later one is a warning there
    # (newer-standards-version), and the package is built and tested on Debian 12.
    out-of-date-standards-version
    # debhelper compat 14 is experimental in Debian 12's debhelper (a pedantic tag there), and
    # the package builds on Debian 12 and as a backport without a newer debhelper.
    package-uses-old-debhelper-compat-version
    # "pkgconf | pkg-config": Debian 12 machines that have pkg-config keep it, while a clean
    # build takes pkgconf; unstable's pkg-config is only pkgconf's transitional package.
    ored-build-depends-on-obsolete-package
    # The watch file's format 5 is newer than Debian 12's uscan, which reads up to 4.
    older-debian-watch-file-standard
    # "Priority: optional", the default in unstable's dpkg, is a recommended field for Debian
    # 12's lintian (a warning without it).
    redundant-priority-optional-field
    # "Rules-Requires-Root: no", unstable's default, is missed by Debian 12's lintian
    # (silent-on-rules-requiring-root) and changes what Debian 12's dpkg does.
    redundant-rules-requires-root-no-field
    # The overrides are for the tags of Debian 12's lintian (initial-upload-closes-no-bugs),
    # which unstable's no longer gives; Debian 12's run above fails on an override it does
    # not use.
    unused-override
)
if [ "${LINTIAN_UNSTABLE:-0}" = 1 ]; then
    echo "--- [${SECONDS}s] lintian of Debian's unstable"
    sid_tgz="$CHROOT_CACHE/sid-lintian-$ARCH.tar.gz"
    sid="$scratch/sid"
    if [ ! -s "$sid_tgz" ]; then
        echo "making a chroot of unstable with lintian, from $mirror (kept in $sid_tgz)"
        # Lintian comes from apt, whose resolver knows the virtual packages it needs.
        { debootstrap --variant=minbase sid "$sid" "$mirror" &&
            chroot "$sid" sh -c 'apt-get update -q && DEBIAN_FRONTEND=noninteractive \
                apt-get install -y -q --no-install-recommends lintian && apt-get clean'; } \
            >"$scratch/debootstrap-sid.log" 2>&1 ||
            { tail -30 "$scratch/debootstrap-sid.log" >&2; fail "no chroot of unstable with lintian"; }
        tar -C "$sid" -czf "$sid_tgz.new" . && mv "$sid_tgz.new" "$sid_tgz"
    else
        mkdir -p "$sid"
        tar -C "$sid" -xzf "$sid_tgz"
    fi
    mkdir -p "$sid/check"
    cp "${source_files[@]}" "${debs[@]}" "$sid/check/"
    sid_status=0
    unshare --mount --propagation private sh -euc '
        mount -t proc proc "$1/proc"
        exec chroot "$@"' sh "$sid" sh -c 'cd /check && lintian --version &&
            lintian --pedantic --display-experimental --display-info \
                --fail-on error,warning,info,pedantic,experimental --suppress-tags "$1" \
                "${2}_${3}_source.changes" ./*.deb' \
        sh "$(IFS=,; echo "${UNSTABLE_TAGS[*]}")" "$SOURCE_PACKAGE" "$VERSION" \
        >"$scratch/lintian-sid.txt" 2>&1 || sid_status=$?
    grep -v 'running with root privileges' "$scratch/lintian-sid.txt" || true
    [ "$sid_status" -eq 0 ] || fail "unstable's lintian reported the tags above"
    echo "unstable's lintian: no tags but the explained overrides and ${UNSTABLE_TAGS[*]}"
    rm -rf --one-file-system "$sid"
fi

echo "--- [${SECONDS}s] hardening of every program"
BUILD_TREE="$buildd/build/source/build/debian"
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
rm -rf --one-file-system "$buildd"

echo "--- [${SECONDS}s] autopkgtest (debian/tests) in a throwaway copy of the $SUITE chroot"
# The tests' own dependencies come from the mirror; the packages are the ones checked above.
testbed="$scratch/testbed"
mkdir -p "$testbed"
tar -C "$testbed" -xzf "$basetgz"
cp /etc/resolv.conf "$testbed/etc/resolv.conf" 2>/dev/null || true
autopkgtest_status=0
unshare --mount --propagation private sh -euc '
    sh "$1" "$2"
    shift 2
    exec autopkgtest "$@"' sh "$scratch/mounts.sh" "$testbed" \
    --output-dir "$OUT/autopkgtest" --setup-commands "apt-get update -q" \
    "$DSC" "${binaries[@]}" -- chroot "$testbed" >"$OUT/autopkgtest.log" 2>&1 ||
    autopkgtest_status=$?
sed 's/^/  /' "$OUT/autopkgtest/summary" 2>/dev/null || true
# 2: a test skipped (the terminal test, where no pseudo-terminal can be opened).
if [ "$autopkgtest_status" -ne 0 ] && [ "$autopkgtest_status" -ne 2 ]; then
    tail -60 "$OUT/autopkgtest.log" >&2
    fail "autopkgtest failed (status $autopkgtest_status; the whole log is $OUT/autopkgtest.log)"
fi
grep -q '^command-line *PASS' "$OUT/autopkgtest/summary" && grep -q '^window *PASS' "$OUT/autopkgtest/summary" ||
    fail "autopkgtest did not pass the command-line and window tests"
rm -rf --one-file-system "$testbed"

echo "--- [${SECONDS}s] install the packages here with apt"
cp "${debs[@]}" "$scratch/"
(cd "$scratch" && apt_get install -y -q \
    "./tolmark-calculator_${VERSION}_$ARCH.deb" "./tolmark-calc_${VERSION}_$ARCH.deb")
installed=("${PACKAGES[@]}")
dpkg-query -W "${PACKAGES[@]}"

echo "--- [${SECONDS}s] debug symbols: gdb finds main() of every program once the -dbgsym packages are in"
# Where main() is, as gdb tells it for the installed program.
main_line() {
    gdb -batch -nx -iex 'set debuginfod enabled off' -ex 'info line main' "$1" 2>&1 || true
}
for program in "${PROGRAMS[@]}"; do
    read -r _ name source _ <<<"$program"
    if grep -qF "$source" <<<"$(main_line "/usr/bin/$name")"; then
        echo "gdb found the source of /usr/bin/$name before the debug symbols were installed" >&2
        exit 1
    fi
done
dbgsyms=()
for package in "${PACKAGES[@]}"; do
    dbgsyms+=("./$package-dbgsym_${VERSION}_$ARCH.deb")
done
(cd "$scratch" && apt_get install -y -q "${dbgsyms[@]}")
for package in "${PACKAGES[@]}"; do
    installed+=("$package-dbgsym")
done
for program in "${PROGRAMS[@]}"; do
    read -r _ name source _ <<<"$program"
    line="$(main_line "/usr/bin/$name")"
    echo "$line"
    if ! printf '%s\n' "$line" | grep -qF "$source\""; then
        echo "gdb did not find main() of /usr/bin/$name in $source" >&2
        exit 1
    fi
done

apt_get purge -y -q "${installed[@]}"
installed=()
for program in "${PROGRAMS[@]}"; do
    read -r _ name _ <<<"$program"
    if [ -e "/usr/bin/$name" ]; then
        echo "/usr/bin/$name left behind after removal" >&2
        exit 1
    fi
done
echo "packages built twice alike by reprotest, again in a clean chroot and in every version; checked, tested, installed, debugged and purged"
