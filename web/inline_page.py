#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
"""Writes the page's scripts (minified with Debian's esbuild) and style sheet into the page itself,
so that the first visit reads them with the page, with no request of their own, and the page's
head script runs before the page is first drawn.

    inline_page.py FOLDER

In FOLDER/index.html, `<script src="head.js"></script>`, `<link rel="stylesheet"
href="style.css">` and `<script type="module" src="app.js" async></script>` become elements that
hold those files' texts, and the files go. The Content-Security-Policy keeps refusing every
inline script and style but these: each is allowed by its SHA-256 in script-src or style-src,
both in the page's <meta> and in FOLDER/_headers (a static host's headers), which must say the
same."""

import base64
import hashlib
import os
import re
import subprocess
import sys

# (the element that names the file, the element that holds it, the policy's directive,
# whether it is minified: the style sheet is not, as esbuild does not read all of its nesting)
FILES = {
    "head.js": ('<script src="head.js"></script>', "<script>{}</script>", "script-src", True),
    "style.css": ('<link rel="stylesheet" href="style.css">', "<style>{}</style>", "style-src", False),
    "app.js": ('<script type="module" src="app.js" async></script>', '<script type="module" async>{}</script>',
               "script-src", True),
}


def fail(message):
    sys.exit(f"inline_page.py: {message}")


def minified(text):
    """A script with its comments and spaces out and its local names shortened, its syntax as
    it is."""
    try:
        done = subprocess.run(["esbuild", "--minify", "--loader=js", "--charset=utf8", "--log-level=warning"],
                              input=text, capture_output=True, encoding="utf-8", check=False)
    except FileNotFoundError:
        fail("esbuild is missing: install Debian's package esbuild")
    if done.returncode != 0 or done.stderr.strip():
        fail(f"esbuild:\n{done.stderr}")
    return done.stdout


def with_hashes(policy, hashes, where):
    """The policy with each directive's hashes added after its first source."""
    directives = [d.strip() for d in policy.split(";") if d.strip()]
    for directive, sources in hashes.items():
        for i, text in enumerate(directives):
            words = text.split()
            if words[0] == directive:
                directives[i] = " ".join(words[:2] + sources + words[2:])
                break
        else:
            fail(f"{where}: the policy has no {directive}")
    return "; ".join(directives)


def main():
    folder = sys.argv[1]
    page_path = os.path.join(folder, "index.html")
    with open(page_path, encoding="utf-8") as f:
        page = f.read()
    hashes = {}
    for name, (named, holding, directive, minify) in FILES.items():
        if page.count(named) != 1:
            fail(f"index.html names {name} {page.count(named)} times, not once as {named}")
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            text = f.read()
        text = "\n" + (minified(text) if minify else text).strip("\n") + "\n"
        # The text ends its element at the first "</script" or "</style", whatever follows.
        closing = "</" + holding[1:holding.index(">")].split()[0]
        if closing.lower() in text.lower():
            fail(f"{name} holds {closing}, which would end its element early")
        digest = base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode("ascii")
        hashes.setdefault(directive, []).append(f"'sha256-{digest}'")
        page = page.replace(named, holding.replace("{}", text))
        os.remove(os.path.join(folder, name))

    meta = re.compile(r'(<meta http-equiv="Content-Security-Policy" content=")([^"]*)(")')
    if len(meta.findall(page)) != 1:
        fail("index.html has not one Content-Security-Policy <meta>")
    page = meta.sub(lambda m: m.group(1) + with_hashes(m.group(2), hashes, "index.html") + m.group(3), page)
    with open(page_path, "w", encoding="utf-8") as f:
        f.write(page)

    headers_path = os.path.join(folder, "_headers")
    with open(headers_path, encoding="utf-8") as f:
        headers = f.read()
    header = re.compile(r"^(\s+Content-Security-Policy:\s*)(.*)$", re.M)
    if len(header.findall(headers)) != 1:
        fail("_headers has not one Content-Security-Policy")
    headers = header.sub(lambda m: m.group(1) + with_hashes(m.group(2), hashes, "_headers"), headers)
    with open(headers_path, "w", encoding="utf-8") as f:
        f.write(headers)


if __name__ == "__main__":
    main()
