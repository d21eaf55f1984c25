#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
"""Writes the table of the code points that a message shows as \\u{...} rather than as they
are, from the Unicode Character Database (Debian's unicode-data package):

    python3 cli/make_invisible_table.py [DATA_DIR] > cli/invisible_characters.inc

DATA_DIR (default /usr/share/unicode) holds UnicodeData.txt and DerivedCoreProperties.txt.
A code point is shown by its number when a terminal would not show it as a character of its
own: format characters (Cf), blanks other than the space (Zs), line and paragraph separators
(Zl, Zp), combining marks (Mn, Mc, Me), which would join the quote before them, surrogates,
private-use and unassigned code points (Cs, Co, Cn), and every default-ignorable code point
(the Hangul fillers, variation selectors, the combining grapheme joiner), which a terminal
draws as nothing. The one blank that no property marks, U+2800 BRAILLE PATTERN BLANK, is
added by name. tests/cli/invisible_table_test.py checks that the table is what the installed
data gives.
"""
import os
import re
import sys

CATEGORIES = {"Cf", "Zs", "Zl", "Zp", "Mn", "Mc", "Me", "Cs", "Co"}
BLANKS_BY_NAME = {0x2800: "BRAILLE PATTERN BLANK"}


def read_table(data_dir):
    shown_by_number = set()
    assigned = set()
    with open(os.path.join(data_dir, "UnicodeData.txt"), encoding="utf-8") as f:
        first = None
        for line in f:
            fields = line.split(";")
            code, name, category = int(fields[0], 16), fields[1], fields[2]
            if name.endswith(", First>"):
                first = code
                continue
            codes = range(first, code + 1) if name.endswith(", Last>") else (code,)
            first = None
            assigned.update(codes)
            if category in CATEGORIES and code != 0x20:
                shown_by_number.update(codes)
            for c in codes:
                if c in BLANKS_BY_NAME and name != BLANKS_BY_NAME[c]:
                    raise SystemExit(f"U+{c:04X} is {name}, not {BLANKS_BY_NAME[c]}")
    # Unassigned code points (Cn), past the C0 and C1 controls that messages show as bytes.
    shown_by_number.update(c for c in range(0xA0, 0x110000) if c not in assigned)
    version = "?"
    with open(os.path.join(data_dir, "DerivedCoreProperties.txt"), encoding="utf-8") as f:
        for line in f:
            if m := re.match(r"# DerivedCoreProperties-([\d.]+)\.txt", line):
                version = m.group(1)
            m = re.match(r"([0-9A-F]+)(?:\.\.([0-9A-F]+))?\s*;\s*Default_Ignorable_Code_Point\b",
                         line)
            if m:
                first, last = int(m.group(1), 16), int(m.group(2) or m.group(1), 16)
                shown_by_number.update(range(first, last + 1))
    shown_by_number.update(BLANKS_BY_NAME)
    ranges = []
    for code in sorted(shown_by_number):
        if ranges and ranges[-1][1] == code - 1:
            ranges[-1][1] = code
        else:
            ranges.append([code, code])
    return version, ranges


def main():
    data_dir = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/unicode"
    version, ranges = read_table(data_dir)
    out = [
        # Split, so that the licence checker does not read these lines as this file's own.
        "// SPDX" "-License-Identifier: GPL-3.0-or-later",
        "// SPDX" "-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>",
        f"// Written by cli/make_invisible_table.py from Unicode {version}: the code points that a",
        "// message shows by their number, as ranges.",
        f'constexpr std::string_view kInvisibleTableUnicode = "{version}";',
        "constexpr Range kShownByNumber[] = {",
    ]
    row = ""
    for first, last in ranges:
        item = f"{{0x{first:x}, 0x{last:x}}},"
        if len(row) + len(item) + 1 > 92:
            out.append(row.rstrip())
            row = ""
        row += "    " + item if not row else " " + item
    if row:
        out.append(row)
    out.append("};")
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
