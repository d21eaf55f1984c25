# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
# The C++ sources as .clang-format writes them, every tracked C++ source named in a
# CMakeLists.txt (the source lists are explicit: a file left out would not be built), and
# every file saying its licence and copyright (reuse lint, which the Debian package needs).
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
ensure_packages clang-format git reuse
cd "$ROOT"

status=0
mapfile -t sources < <(git ls-files -- '*.cpp' '*.h')
if ! clang-format --dry-run -Werror "${sources[@]}"; then
    echo "Not formatted as .clang-format says; format with: clang-format -i <file>" >&2
    status=1
fi

lists="$(git ls-files -- '*CMakeLists.txt' | xargs cat)"
for source in "${sources[@]}"; do
    case "$source" in
        *.cpp) ;;
        *) continue ;;
    esac
    name="$(basename "$source")"
    if ! grep -qF "$name" <<<"$lists"; then
        echo "$source is named in no CMakeLists.txt" >&2
        status=1
    fi
done
if ! lint="$(reuse lint 2>&1)"; then
    echo "$lint" >&2
    echo "reuse lint: files without licence or copyright information (above); a file that" \
        "cannot carry a header goes into .reuse/dep5" >&2
    status=1
fi
exit "$status"
