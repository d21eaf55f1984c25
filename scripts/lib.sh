# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
# Shared set-up for the run and test commands: installs missing Debian packages and builds.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"

# The window is laid out for the Liberation fonts (fonts-liberation2); DejaVu is the fallback.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-qpa-plugins libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev fonts-liberation2 fonts-dejavu-core libxcb1-dev
    libfontconfig-dev libedit-dev)

# How long apt_get waits for another apt-get or dpkg to let go of the package system.
APT_LOCK_WAIT="${APT_LOCK_WAIT:-1200}"

# apt-get, as root and without questions, that waits while another apt-get or dpkg holds the
# package system: dpkg's locks through apt's own timeout; the package lists' and the
# download cache's locks, which apt gives up on at once (apt-get update), by trying again.
apt_get() {
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    local deadline=$((SECONDS + APT_LOCK_WAIT)) log status
    log="$(mktemp)"
    while :; do
        # apt's messages go to standard error as ever, and to the log to be read afterwards.
        if { "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
            apt-get -o DPkg::Lock::Timeout="$APT_LOCK_WAIT" "$@" 2>&1 1>&3 3>&- |
            tee "$log" >&2; } 3>&1; then
            rm -f "$log"
            return 0
        else
            status=$?
        fi
        if ! grep -q 'Could not get lock\|Unable to acquire the dpkg\|Unable to lock' "$log" ||
            [ "$SECONDS" -ge "$deadline" ]; then
            rm -f "$log"
            return "$status"
        fi
        echo "apt-get: the package system is busy; trying again in 5 s" >&2
        sleep 5
    done
}

# Installs the Debian packages of the given list that are not installed yet.
ensure_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    apt_get update -q
    apt_get install -y -q --no-install-recommends "${missing[@]}"
}

# Empties a build folder that was configured from another source folder (web/, tests/fuzz/,
# tests/web/reference/ and tests/win32/ were projects of their own), which cmake would refuse.
forget_other_project() {
    local cache="$1/CMakeCache.txt"
    if [ -f "$cache" ] && ! grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$ROOT" "$cache"; then
        rm -rf "$1"
    fi
}

# Configures and builds into the given folder; further arguments go to cmake.
build_tree() {
    local dir="$1"
    shift
    forget_other_project "$dir"
    cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "$@"
    cmake --build "$dir" -j "$JOBS"
}
