# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
"""The table of code points that messages show by number is the one the Unicode Character
Database installed here gives (Debian's unicode-data): regenerate it when this fails.

    python3 invisible_table_test.py SOURCE_DIR [DATA_DIR]

Skipped (77) when the data is not installed, or is of another Unicode version than the
table, which then needs a look before it is regenerated.
"""
import os
import re
import subprocess
import sys


def main():
    source = sys.argv[1]
    data_dir = sys.argv[2] if len(sys.argv) > 2 else "/usr/share/unicode"
    properties = os.path.join(data_dir, "DerivedCoreProperties.txt")
    if not os.path.exists(properties) or not os.path.exists(os.path.join(data_dir, "UnicodeData.txt")):
        print(f"skipped: no Unicode Character Database in {data_dir} (Debian's unicode-data)")
        return 77
    table_path = os.path.join(source, "cli", "invisible_characters.inc")
    with open(table_path, encoding="utf-8") as f:
        table = f.read()
    with open(properties, encoding="utf-8") as f:
        installed = re.match(r"# DerivedCoreProperties-([\d.]+)\.txt", f.readline())
    committed = re.search(r'kInvisibleTableUnicode = "([^"]+)"', table)
    if not installed or not committed or installed.group(1) != committed.group(1):
        print(f"skipped: the table is of Unicode {committed and committed.group(1)}, the data "
              f"installed of {installed and installed.group(1)}")
        return 77
    generated = subprocess.run([sys.executable, os.path.join(source, "cli", "make_invisible_table.py"),
                                data_dir], capture_output=True, encoding="utf-8", check=True).stdout
    if generated != table:
        print(f"FAIL {table_path} is not what cli/make_invisible_table.py writes from {data_dir}")
        return 1
    print(f"ok   the table is the one of Unicode {installed.group(1)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
