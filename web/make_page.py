#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
"""Writes the page's HTML and its layout style sheet from the windows' tables.

    make_page.py LAYOUT_JSON TEMPLATE OUT_HTML OUT_CSS

LAYOUT_JSON is what tolmark-layout-export writes: the main window's controls with their
places in twips, captions, fonts, tab indices and names, the status panels, the menus and the
secondary windows' texts. Every control becomes a native HTML control whose id is its
objectName, in tab order; its place and font go into the style sheet (the page's
Content-Security-Policy allows no style attributes).
"""

import html
import json
import re
import sys

TWIPS_PER_PIXEL = 15


def px(twips):
    """Twips to the nearest pixel, as the desktop window rounds them."""
    half = TWIPS_PER_PIXEL // 2
    return (twips + half) // TWIPS_PER_PIXEL if twips >= 0 else -((-twips + half) // TWIPS_PER_PIXEL)


def font_px(points):
    """Points to CSS pixels at 96 dots per inch."""
    return round(points * 96 / 72 * 100) / 100


def family(font):
    """The shipped family standing in for the window's named one."""
    if font["kind"] == "monospace":
        return '"Tolmark Mono", monospace'
    return '"Tolmark Sans", sans-serif'


def caption_html(caption):
    """A caption with its access key underlined: "&Galleons" -> <u>G</u>alleons."""
    out, key, i = [], None, 0
    while i < len(caption):
        c = caption[i]
        if c == "&" and i + 1 < len(caption):
            nxt = caption[i + 1]
            if nxt == "&":
                out.append("&amp;")
            else:
                key = key or nxt.upper()
                out.append("<u>" + html.escape(nxt) + "</u>")
            i += 2
            continue
        out.append(html.escape(c))
        i += 1
    return "".join(out), key


def plain(caption):
    return caption_html(caption)[0].replace("<u>", "").replace("</u>", "")


def attr(name, value):
    return f' {name}="{html.escape(value, quote=True)}"'


def words(text):
    return re.findall(r"[a-z0-9]+", text.lower())


def spoken_name(row):
    """The window's accessible name. A button whose caption is letters that its name does not
    hold ("MR", named "Memory recall") gets the caption after the name, so that the name holds
    what the eye reads, as voice control and the label-in-name rule want: "Memory recall, MR"."""
    name = row["accessibleName"]
    caption = plain(row["caption"])
    seen, said = words(caption), words(name)
    held = any(said[i : i + len(seen)] == seen for i in range(len(said) - len(seen) + 1))
    if row["kind"] == "button" and seen and len(caption) > 1 and not held:
        name += ", " + caption
    return name


def control_html(row):
    name = row["name"]
    a = attr("id", name)
    if row["hidden"]:
        a += " hidden"
    if row["accessibleName"]:
        a += attr("aria-label", spoken_name(row))
    if row["toolTip"]:
        a += attr("title", row["toolTip"])
    if row["description"]:
        a += attr("aria-describedby", name + "-description")
    described = (
        f'<span id="{name}-description" hidden>{html.escape(row["description"])}</span>'
        if row["description"]
        else ""
    )
    kind = row["kind"]
    if kind == "textbox":
        ro = " readonly" if row["readOnly"] else ""
        if row["multiLine"]:
            return f"<textarea{a}{ro} spellcheck=\"false\"></textarea>"
        return (
            f'<input type="text"{a}{ro} autocomplete="off" spellcheck="false"'
            f'{attr("value", row["caption"])}>'
        )
    if kind == "button":
        inner, key = caption_html(row["caption"])
        if row["array"]:
            a += attr("data-array", row["array"]) + attr("data-index", str(row["index"]))
        if key:
            a += attr("data-access-key", key) + attr("aria-keyshortcuts", "Alt+" + key)
        return f'<button type="button"{a}>{inner}</button>{described}'
    if kind == "label":
        return f"<p{a}>{html.escape(row['caption'])}</p>"
    return ""


def status_bar_html(row, panels):
    inner = "".join(
        f'<div id="{row["name"]}_Panel{p["index"]}" class="panel" role="note"'
        f'{attr("aria-label", p["description"])}'
        f'{attr("data-key", p["key"]) if p["key"] else ""}'
        f'{attr("data-description", p["description"])}></div>'
        for p in panels
    )
    return f'<div{attr("id", row["name"])} role="group"{attr("aria-label", row["accessibleName"] or "Status bar")}>{inner}</div>'


def menus_html(menus):
    out = []
    for menu in menus:
        items = []
        for item in menu["items"]:
            extra = ""
            if item["name"] == "mnuOptionsOnTop":
                # A page cannot keep itself above the other windows: the item says so.
                why = "A web page cannot keep its window on top of other windows"
                extra = (
                    ' aria-disabled="true" role="menuitemcheckbox" aria-checked="false"'
                    f' aria-describedby="{item["name"]}-reason"{attr("title", why)}'
                )
                reason = f'<span id="{item["name"]}-reason" class="reason">{why}</span>'
            else:
                extra = ' role="menuitem"'
                reason = ""
            items.append(
                f'<li role="none"><button type="button"{attr("id", item["name"])}{extra}'
                f' tabindex="-1">{html.escape(item["text"])}{reason}</button></li>'
            )
        out.append(
            f'<div class="menu"><button type="button"{attr("id", menu["name"])} class="menutitle"'
            f' aria-haspopup="menu" aria-expanded="false"'
            f' aria-controls="{menu["name"]}-items">{html.escape(menu["title"])}</button>'
            f'<ul role="menu"{attr("id", menu["name"] + "-items")}'
            f'{attr("aria-label", menu["title"])} hidden>{"".join(items)}</ul></div>'
        )
    return "".join(out)


def desk_size(data):
    """The window's outer size at a scale of 1: the client area with style.css's frame around
    it (the desk's padding of 8, the window's border of 1, the title bar of 20, the menu bar of
    19 and its line of 1)."""
    client = data["client"]
    return (px(client["width"]) + 2 * (8 + 1), px(client["height"]) + 20 + 19 + 1 + 2 * (8 + 1))


def zoom_css(width, height):
    """Scales the window as one picture to the screen: smaller on a narrow phone, larger on a
    wide desktop, never wider or taller than the view, in steps of 0.01 from 0.25 to 2, so
    nothing scrolls sideways and every text keeps the room it has at the window's own size.
    The browser picks the rule as it lays out the first frame and again on each resize: the
    last that holds, the largest scale that fits."""
    rules = [":root { --zoom: 0.25; }"]
    for step in range(26, 201):
        rules.append(
            f"@media (min-width: {width * step / 100:g}px) and (min-height: {height * step / 100:g}px)"
            f" {{ :root {{ --zoom: {step / 100:g}; }} }}"
        )
    return rules


def layout_css(data):
    rules = zoom_css(*desk_size(data))
    client = data["client"]
    rules.append(
        f"#client {{ width: {px(client['width'])}px; height: {px(client['height'])}px; }}"
    )
    wf = data["windowFont"]
    rules.append(
        f".window {{ font: {'bold ' if wf['bold'] else ''}{font_px(wf['pointSize'])}px {family(wf)}; }}"
    )
    for row in data["controls"]:
        if row["kind"] == "statusbar":
            continue
        decl = [
            f"left: {px(row['left'])}px",
            f"top: {px(row['top'])}px",
            f"width: {px(row['width'])}px",
            f"height: {px(row['height'])}px",
            f"text-align: {row['align']}",
        ]
        f = row["font"]
        if f:
            decl.append(
                f"font: {'bold ' if f['bold'] else ''}{font_px(f['pointSize'])}px {family(f)}"
            )
        if row["redText"]:
            decl.append("color: #f00")
        rules.append(f"#{row['name']} {{ {'; '.join(decl)}; }}")
    bar = next(r for r in data["controls"] if r["kind"] == "statusbar")
    rules.append(
        f"#{bar['name']} {{ left: {px(bar['left'])}px; top: {px(bar['top'])}px;"
        f" width: {px(bar['width'])}px; height: {px(bar['height'])}px; }}"
    )
    for p in data["panels"]:
        width = "flex: 1 1 auto" if p["fillsRest"] else f"flex: 0 0 {px(p['width'])}px"
        rules.append(
            f"#{bar['name']}_Panel{p['index']} {{ {width}; min-width: {px(p['minimumWidth'])}px; }}"
        )
    return "\n".join(rules) + "\n"


def main():
    layout_json, template, out_html, out_css = sys.argv[1:5]
    with open(layout_json, encoding="utf-8") as f:
        data = json.load(f)
    # Document order is tab order, so that Tab walks the controls as the window's tab
    # indices say, with no positive tabindex.
    rows = sorted(data["controls"], key=lambda r: r["tabIndex"])
    controls = []
    for row in rows:
        if row["kind"] == "statusbar":
            controls.append(status_bar_html(row, data["panels"]))
        else:
            controls.append(control_html(row))
    app = data["application"]
    about = data["about"]
    desk_width, desk_height = desk_size(data)
    values = {
        "@DESK_WIDTH@": str(desk_width),
        "@DESK_HEIGHT@": str(desk_height),
        "@CONTROLS@": "\n".join(controls),
        "@MENUS@": menus_html(data["menus"]),
        "@APPLICATION_NAME@": html.escape(app["name"]),
        "@VERSION_LINE@": html.escape(
            f"Version {app['major']}.{app['minor']}.{app['revision']}"
        ),
        "@ABOUT_DESCRIPTION@": html.escape(about["description"]),
        "@ABOUT_DISCLAIMER@": html.escape(about["disclaimer"]),
        "@SYSINFO_UNAVAILABLE@": html.escape(about["unavailable"], quote=True),
        # The text keeps its CR LF line ends in the data; a text box shows LF.
        "@REVISION_HISTORY@": html.escape(data["revisionHistory"].replace("\r\n", "\n")),
    }
    with open(template, encoding="utf-8") as f:
        page = f.read()
    for key, value in values.items():
        page = page.replace(key, value)
    left = re.search(r"@[A-Z_]+@", page)
    if left:
        sys.exit(f"make_page.py: {left.group(0)} is not filled in")
    with open(out_html, "w", encoding="utf-8") as f:
        f.write(page)
    with open(out_css, "w", encoding="utf-8") as f:
        f.write(layout_css(data))


if __name__ == "__main__":
    main()
