#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
"""Writes the facts of the C++ side that the page's script uses, as the module facts.mjs, from
the layout export's JSON, so that the script copies none of them.

    make_facts.py LAYOUT_JSON OUTPUT

The page's modules import it as "./facts.mjs"; bundle.py finds it beside OUTPUT's other
generated files."""

import json
import sys


def main():
    layout_json, output = sys.argv[1:3]
    with open(layout_json, encoding="utf-8") as file:
        data = json.load(file)
    about = data["about"]
    facts = {
        # KeyboardEvent.code to the key's code in the engine's numbering.
        "kKeyCodes": f"new Map(Object.entries({json.dumps(data['keyCodes'], sort_keys=True)}))",
        # The unit of the windows' layouts and places.
        "kTwipsPerPixel": json.dumps(data["twipsPerPixel"]),
        # Where the About box opens, in twips from the screen's top-left corner.
        "kAboutPlace": json.dumps({"left": about["left"], "top": about["top"]}),
    }
    with open(output, "w", encoding="utf-8") as file:
        file.write("// Written by web/make_facts.py from the form model: do not edit.\n")
        for name, value in facts.items():
            file.write(f"export const {name} = {value};\n")


if __name__ == "__main__":
    main()
