#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
"""Joins the page's script modules into one module, so that a first visit fetches one script.

    bundle.py ENTRY OUTPUT [GENERATED]

ENTRY (web/app.js) and the modules it imports from web/page/ are written out in the order a
browser would run them, each once, with their imports of one another and their `export`
words taken out. The modules share one scope then, so two modules that declare the same
top-level name are refused, as is an import of a name its module does not export. A module the
page's folder does not hold is taken from the folder GENERATED, where the build writes what it
makes from the C++ side (facts.mjs, and the engine's tolmark.mjs, which ends in `export default
createEngine;` and is written first, without that line, for its default import). Imports of
anything else stay, at the top."""

import os
import re
import sys

IMPORT = re.compile(r'^import\s+(?:(\w+)|\{([^}]*)\})\s+from\s+"([^"]+)";[ \t]*\n', re.M)
DECLARATION = re.compile(r"^(export\s+)?(?:async\s+)?(?:function\*?|const|let|class)\s+([A-Za-z_$][\w$]*)", re.M)


def fail(message):
    sys.exit(f"bundle.py: {message}")


def read(path):
    with open(path, encoding="utf-8") as file:
        return file.read()


GENERATED = None


def internal(importer, target):
    """The module file an import names, if it is one of the page's own modules."""
    path = os.path.normpath(os.path.join(os.path.dirname(importer), target))
    if os.path.basename(os.path.dirname(path)) != "page":
        return None
    if os.path.isfile(path):
        return path
    made = GENERATED and os.path.join(GENERATED, os.path.basename(path))
    return made if made and os.path.isfile(made) else None


def default_module(importer, match):
    """The generated module a default import names, as (its text without its one export, the
    name it exports), or None."""
    if not (match.group(1) and GENERATED):
        return None
    name = match.group(3).removeprefix("./")
    path = os.path.join(GENERATED, name)
    if "/" in name or not os.path.isfile(path):
        return None
    text = read(path)
    export = re.search(r"^export default ([A-Za-z_$][\w$]*);[ \t]*\n?", text, re.M)
    if not export or re.search(r"^export\b", text[:export.start()] + text[export.end():], re.M):
        fail(f"{path}: a generated module joins only with its one default export")
    if export.group(1) != match.group(1):
        fail(f"{importer}: imports {os.path.basename(path)}'s {export.group(1)} as {match.group(1)}")
    return text[:export.start()] + text[export.end():], export.group(1)


def main():
    global GENERATED
    entry, output = sys.argv[1:3]
    GENERATED = sys.argv[3] if len(sys.argv) > 3 else None
    order, seen, external = [], set(), []
    exports = {}

    def visit(path, chain):
        if path in chain:
            fail("modules import one another in a ring: " + " -> ".join(chain + [path]))
        if path in seen:
            return
        seen.add(path)
        text = read(path)
        for match in IMPORT.finditer(text):
            target = internal(path, match.group(3))
            generated = None if target else default_module(path, match)
            if target:
                visit(target, chain + [path])
            elif generated:
                if generated[1] not in declared:
                    declared[generated[1]] = match.group(3)
                    parts.append(f"// ---- {os.path.basename(match.group(3))}\n" + generated[0].strip("\n") + "\n")
            elif match.group(0) not in external:
                external.append(match.group(0))
        exports[path] = {m.group(2) for m in DECLARATION.finditer(text) if m.group(1)}
        order.append((path, text))

    declared = {}
    parts = []
    visit(os.path.normpath(entry), [])

    for path, text in order:
        for match in IMPORT.finditer(text):
            target = internal(path, match.group(3))
            if not target:
                continue
            names = [n.strip() for n in (match.group(2) or "").split(",") if n.strip()]
            if match.group(1) or any(" as " in n for n in names):
                fail(f"{path}: only named imports without renaming join into one scope")
            for name in names:
                if name not in exports[target]:
                    fail(f"{path}: {os.path.basename(target)} does not export {name}")
        for match in DECLARATION.finditer(text):
            name = match.group(2)
            if name in declared:
                fail(f"{name} is declared in both {declared[name]} and {path}")
            declared[name] = path
        body = IMPORT.sub("", text)
        body = re.sub(r"^export\s+(?=(?:async\s+)?(?:function|const|let|class)\b)", "", body, flags=re.M)
        if re.search(r"^export\b", body, re.M):
            fail(f"{path}: an export other than a declaration")
        # The licence lines once, at the top.
        body = re.sub(r"\A(?://\s*SPDX-[^\n]*\n)+", "", body)
        parts.append(f"// ---- {os.path.basename(path)}\n" + body.strip("\n") + "\n")

    licence = "".join(re.findall(r"^//\s*SPDX-[^\n]*\n", read(entry), re.M))
    with open(output, "w", encoding="utf-8") as file:
        file.write(licence + "".join(external) + "\n" + "\n".join(parts))


if __name__ == "__main__":
    main()
