#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
"""Makes the page's fonts: WOFF2 subsets of Debian's Liberation fonts (fonts-liberation2)
holding only the characters the page shows.

    make_fonts.py FONT_DIR OUT_DIR PAGE_HTML [MORE_TEXT_FILES...]

The characters are printable ASCII, which covers every text the engine writes, and whatever
else the page's files hold. "Liberation" is a Reserved Font Name of the SIL Open Font License,
which a modified version (a subset is one) may not carry: the subsets are renamed "Tolmark
Sans" and "Tolmark Mono", and the license goes beside them.
"""

import html
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FONTS = [
    # source file, shipped file, family, style
    ("LiberationSans-Regular.ttf", "TolmarkSans-Regular.woff2", "Tolmark Sans", "Regular"),
    ("LiberationSans-Bold.ttf", "TolmarkSans-Bold.woff2", "Tolmark Sans", "Bold"),
    ("LiberationMono-Bold.ttf", "TolmarkMono-Bold.woff2", "Tolmark Mono", "Bold"),
]


def characters(paths):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    chars.add("\u00a0")
    for path in paths:
        with open(path, encoding="utf-8") as f:
            chars.update(html.unescape(f.read()))
    return sorted(c for c in chars if ord(c) >= 0x20)


def rename(font, family, style):
    full = f"{family} {style}" if style != "Regular" else family
    postscript = f"{family.replace(' ', '')}-{style}"
    names = {1: family, 2: style, 3: f"{postscript};subset", 4: full, 6: postscript, 16: family, 17: style}
    table = font["name"]
    for record in list(table.names):
        if record.nameID in names:
            table.setName(names[record.nameID], record.nameID, record.platformID,
                          record.platEncID, record.langID)
        elif record.nameID in (0, 7, 13, 14):
            continue  # copyright, trademark, license and its address stay
        elif record.nameID > 6:
            table.removeNames(nameID=record.nameID)


def main():
    font_dir, out_dir, *texts = sys.argv[1:]
    os.makedirs(out_dir, exist_ok=True)
    text = "".join(characters(texts))
    options = subset.Options()
    options.flavor = "woff2"
    options.hinting = False
    options.desubroutinize = True
    options.name_IDs = ["*"]
    options.name_legacy = True
    options.layout_features = ["kern", "liga"]
    for source, target, family, style in FONTS:
        # The source font's own date, not the time of the build: the same sources give the
        # same files.
        font = TTFont(os.path.join(font_dir, source), recalcTimestamp=False)
        subsetter = subset.Subsetter(options)
        subsetter.populate(text=text)
        subsetter.subset(font)
        rename(font, family, style)
        font.flavor = "woff2"
        font.save(os.path.join(out_dir, target))


if __name__ == "__main__":
    main()
