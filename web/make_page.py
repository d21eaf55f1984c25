#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
"""Writes the page's HTML and its layout style sheet from the windows' tables.

    make_page.py LAYOUT_JSON TEMPLATE OUT_HTML OUT_CSS TOUCH_CSS

LAYOUT_JSON is what tolmark-layout-export writes: the main window's controls with their
places in twips, captions, fonts, tab indices and names, the status panels, the menus, the
touch layout's grids, cells and keys, and the secondary windows' texts. Every control becomes
a native HTML control whose id is its objectName, in tab order; its place and font go into the
style sheet (the page's Content-Security-Policy allows no style attributes).

TOUCH_CSS holds the touch layout's drawing, written as rules nested in the touch layout; the
style sheet gets it with the touch grid's rules, once under the media query that picks the
touch layout (unless the user chose the desktop) and once for the user's choice of it.
"""

import html
import json
import re
import sys

TWIPS_PER_PIXEL = None  # the form model's, read from the layout's JSON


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


def control_html(row, extra=""):
    name = row["name"]
    a = attr("id", name) + extra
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
        # What the page hands the engine for a click: the control's id, or a touch key's place
        # among the touch keys.
        if "id" in row:
            a += attr("data-control", str(row["id"]))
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


def touch_key_html(key):
    """A key of the touch layout alone, hidden in the desktop layout."""
    row = {
        "name": key["name"], "kind": "button", "caption": key["caption"], "array": None,
        "hidden": False, "toolTip": None, "accessibleName": key["accessibleName"],
        "description": key["description"],
    }
    extra = ' class="touch-only"' + attr("data-action", key["action"]) + attr("data-touch-key", str(key["index"]))
    if key["action"] == "wholeTape":
        extra += ' aria-expanded="false" aria-controls="TextOperands"'
    elif key["action"] == "tapeMenu":
        extra += ' aria-haspopup="menu" aria-controls="TapeContextMenu"'
    return control_html(row, extra)


def layout_item_html(item):
    """The item that switches to the other layout; the style sheet shows the one that does."""
    which = "touch" if item["touch"] else "desktop"
    return (
        f'<li role="none" class="layout-choice {which}"><button type="button"'
        f'{attr("id", item["name"])} role="menuitem" tabindex="-1"'
        f'{attr("data-layout", which)}>{html.escape(item["text"])}</button></li>'
    )


def menus_html(menus, layout_items=()):
    out = []
    for menu in menus:
        items = []
        for item in menu["items"]:
            extra = ""
            if item["name"] == "mnuOptionsOnTop":
                # A page cannot keep itself above the other windows: the item says so.
                why = "A web page cannot keep its window on top of other windows"
                # The reason is shown under the item and is its description, not part of
                # its name: a screen reader says it once.
                extra = (
                    ' aria-disabled="true" role="menuitemcheckbox" aria-checked="false"'
                    f' aria-describedby="{item["name"]}-reason"{attr("title", why)}'
                )
                reason = (
                    f'<span id="{item["name"]}-reason" class="reason" aria-hidden="true">'
                    f"{why}</span>"
                )
            else:
                extra = ' role="menuitem"'
                reason = ""
            items.append(
                f'<li role="none"><button type="button"{attr("id", item["name"])}{extra}'
                f' tabindex="-1">{html.escape(item["text"])}{reason}</button></li>'
            )
        items.extend(layout_item_html(i) for i in layout_items if i["menu"] == menu["name"])
        # The titles are the items of the menu bar: reached by F10 and the arrow keys, not
        # by Tab, as the window's menu bar is.
        out.append(
            f'<div class="menu" role="none"><button type="button"{attr("id", menu["name"])}'
            f' class="menutitle" role="menuitem" tabindex="-1"'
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
    wide desktop, never wider than the view, in steps of 0.01 from 0.25 to 2, so nothing
    scrolls sideways and every text keeps the room it has at the window's own size. The
    browser picks the rule as it lays out the first frame and again on each resize: the last
    that holds, the largest scale that fits.

    At 100% the window fits the view's height too. A browser's zoom of 200% or more (two
    device pixels or more to a CSS pixel) shrinks the view: fitted to its height, the window
    would shrink back and its texts stay as large as before. There the window fits twice
    the view's height and scrolls up and down instead, so zoom enlarges it as it enlarges
    any page, until the view's width stops it; the room for a scroll bar (16 px) and the
    right-hand margin of the desk, which may be cut, are left out of that width. (A view
    narrower than the window at its own size has the touch layout, so the scales below one
    need no such rule.)"""
    rules = [":root { --zoom: 0.25; }"]
    for step in range(26, 201):
        scale = step / 100
        media = f"(min-width: {width * scale:g}px) and (min-height: {height * scale:g}px)"
        zoomed_width = (width - 8) * scale + 16
        if zoomed_width >= width:
            media += (
                f", (min-resolution: 1.99dppx) and (min-width: {zoomed_width:g}px)"
                f" and (min-height: {height * scale / 2:g}px)"
            )
        rules.append(f"@media {media} {{ :root {{ --zoom: {scale:g}; }} }}")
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
    # The secondary windows' sizes and places, from the form model's layouts.
    rate = data["rateDialog"]
    rules.append(
        f"#TolmarkExchangeRate .client {{ width: {px(rate['width'])}px; height: {px(rate['height'])}px; }}"
    )
    for c in rate["controls"]:
        rules.append(
            f"#TolmarkExchangeRate-{c['name']} {{ left: {px(c['left'])}px; top: {px(c['top'])}px;"
            f" width: {px(c['width'])}px; height: {px(c['height'])}px; }}"
        )
    about = data["about"]
    rules.append(
        f"#frmAbout .client {{ width: {px(about['width'])}px; height: {px(about['height'])}px; }}"
    )
    return "\n".join(rules) + "\n"


def track_css(track):
    if track["weight"]:
        return f"minmax({track['minimum']}px, {track['weight']}fr)"
    if track["maximum"] > track["minimum"]:
        return f"minmax({track['minimum']}px, {track['maximum']}px)"
    return f"{track['minimum']}px"


def grid_css(data, orientation):
    """The touch grid of one orientation and every control's cell in it."""
    touch = data["touch"]
    grid = touch[orientation]
    rules = [
        "#client { display: grid;"
        f" grid-template-rows: {' '.join(track_css(t) for t in grid['rows'])};"
        f" grid-template-columns: {' '.join(track_css(t) for t in grid['columns'])};"
        f" gap: {grid['gap']}px; }}"
    ]
    for c in touch["cells"]:
        cell = c[orientation]
        if cell is None:
            rules.append(f"#{c['name']} {{ display: none; }}")
            continue
        rules.append(
            f"#{c['name']} {{ grid-area: {cell['row']} / {cell['column']}"
            f" / span {cell['rowSpan']} / span {cell['columnSpan']}; width: auto; height: auto; }}"
        )
    return rules


def touch_media(data):
    """When the page picks the touch layout by itself: a view narrower than the window at its
    own size, or a touch screen held upright, or one too low for the window's keys to be
    touched (a phone on its side)."""
    width, _ = desk_size(data)
    return (
        f"(max-width: {width - 0.02:g}px), (pointer: coarse) and (orientation: portrait),"
        " (pointer: coarse) and (max-height: 599.98px)"
    )


def touch_css(data, drawing):
    """The touch layout's rules: its drawing and grids, nested in the two ways it is chosen."""
    placed = [
        *grid_css(data, "portrait"),
        "@media (orientation: landscape) and (min-width: 480px) {",
        *("    " + r for r in grid_css(data, "landscape")),
        "}",
    ]
    body = drawing.rstrip() + "\n\n/* The grids, from the touch layout's table */\n" + "\n".join(placed)
    inner = "\n".join("    " + line if line else line for line in body.split("\n"))
    return (
        "/* ---- The touch layout, chosen by the view or by the user */\n"
        f"@media {touch_media(data)} {{\n:root:not([data-layout=\"desktop\"]) {{\n{inner}\n}}\n}}\n"
        f":root[data-layout=\"touch\"] {{\n{inner}\n}}\n"
    )


def ordered_controls(data):
    """The window's controls in tab order, each touch key after the control it follows."""
    rows = sorted(data["controls"], key=lambda r: r["tabIndex"])
    out = []
    keys = data["touch"]["keys"]
    placed = set()

    def add(name_or_row):
        out.append(name_or_row)
        name = name_or_row["name"]
        for key in keys:
            if key["after"] == name and key["name"] not in placed:
                placed.add(key["name"])
                add(dict(key, kind="touchkey"))

    for row in rows:
        add(row)
    missing = [k["name"] for k in keys if k["name"] not in placed]
    if missing:
        sys.exit(f"make_page.py: the touch keys {missing} follow no control")
    return out


def main():
    global TWIPS_PER_PIXEL
    layout_json, template, out_html, out_css, touch_drawing = sys.argv[1:6]
    with open(layout_json, encoding="utf-8") as f:
        data = json.load(f)
    TWIPS_PER_PIXEL = data["twipsPerPixel"]
    # Document order is tab order, so that Tab walks the controls as the window's tab
    # indices say, with no positive tabindex.
    controls = []
    for row in ordered_controls(data):
        if row["kind"] == "statusbar":
            controls.append(status_bar_html(row, data["panels"]))
        elif row["kind"] == "touchkey":
            controls.append(touch_key_html(row))
        else:
            controls.append(control_html(row))
    app = data["application"]
    about = data["about"]
    desk_width, desk_height = desk_size(data)
    values = {
        "@DESK_WIDTH@": str(desk_width),
        "@DESK_HEIGHT@": str(desk_height),
        "@CONTROLS@": "\n".join(controls),
        "@MENUS@": menus_html(data["menus"], data["touch"]["menuItems"]),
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
    with open(touch_drawing, encoding="utf-8") as f:
        drawing = f.read()
    with open(out_css, "w", encoding="utf-8") as f:
        f.write(layout_css(data))
        f.write(touch_css(data, drawing))


if __name__ == "__main__":
    main()
