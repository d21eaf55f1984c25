#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
"""Writes the maskable form of the program's icon: its picture, made smaller, in the middle
of a square of the window's face, so that whatever mask a home screen lays over it (a circle,
a rounded square) keeps all of the coins.

    make_maskable.py ICON_SVG OUT_SVG
"""

import re
import sys

# The circle every mask keeps has 40% of the side as its radius; a picture of side 0.56
# keeps its corners (0.56 / 2 * sqrt(2) = 0.396) inside it.
SCALE = 0.56
BACKGROUND = "#dde6ef"


def main():
    source, out = sys.argv[1:3]
    with open(source, encoding="utf-8") as f:
        text = f.read()
    opening = re.search(r"<svg\b[^>]*>", text)
    box = re.search(r'viewBox="([-0-9. ]+)"', opening.group(0)) if opening else None
    if not opening or not box:
        sys.exit(f"make_maskable.py: {source} has no <svg> with a viewBox")
    x, y, width, height = (float(v) for v in box.group(1).split())
    inner = text[opening.end() : text.rindex("</svg>")]
    inner = re.sub(r"<title>.*?</title>|<desc>.*?</desc>", "", inner, flags=re.S)
    side = max(width, height)
    shift = side * (1 - SCALE) / 2
    with open(out, "w", encoding="utf-8") as f:
        f.write(
            f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {side:g} {side:g}">'
            f'<rect width="{side:g}" height="{side:g}" fill="{BACKGROUND}"/>'
            f'<g transform="translate({shift:g} {shift:g}) scale({SCALE:g}) translate({-x:g} {-y:g})">'
            f"{inner}</g></svg>\n"
        )


if __name__ == "__main__":
    main()
