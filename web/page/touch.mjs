// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// @ts-check
// The touch layout's own parts: the user's choice of layout, remembered (head.js gives it to
// the style sheet at the next start), and the tape's two buttons (the whole tape, the tape's
// menu). The style sheet picks and lays out the layout; the page only says which one the user
// chose and whether the whole tape is open.

import { $, root } from "./dom.mjs";
import { refitAll, tape } from "./mirror.mjs";
import { closeMenus } from "./menus.mjs";
import { openTapeMenu } from "./tape_menu.mjs";

const kLayoutKey = "tolmark-layout";  // as head.js reads it
const wholeTape = $("cmdTapeWhole");

// Whether the touch layout is the one shown: its own buttons are shown only there.
export function touchLayoutShown() {
    return wholeTape.getClientRects().length > 0;
}

function chooseLayout(layout) {
    root.dataset.layout = layout;
    try {
        localStorage.setItem(kLayoutKey, layout);
    } catch {
        // Not remembered; chosen for this visit.
    }
    showWholeTape(false);
    closeMenus(true);
    refitAll();
}

function showWholeTape(open) {
    if ((wholeTape.getAttribute("aria-expanded") === "true") === open) return;
    wholeTape.setAttribute("aria-expanded", String(open));
    // The style sheet lays the whole tape out by this mark of the window's client.
    $("client").dataset.tape = open ? "whole" : "strip";
    refitAll();
    // The strip shows the tape's last lines, and the whole tape opens at them.
    requestAnimationFrame(() => { tape.scrollTop = tape.scrollHeight; });
}

// The buttons whose clicks are the page's, not the engine's.
export function isPageCommand(button) {
    return button === wholeTape || button.id === "cmdTapeMenu";
}

export function bindTouch() {
    for (const item of /** @type {NodeListOf<HTMLElement>} */ (document.querySelectorAll(".layout-choice button")))
        item.addEventListener("click", () => chooseLayout(item.dataset.layout));
    wholeTape.addEventListener("click", () => showWholeTape(wholeTape.getAttribute("aria-expanded") !== "true"));
    // A tap on the tape's strip opens it whole.
    tape.addEventListener("click", () => {
        if (touchLayoutShown()) showWholeTape(true);
    });
    const menuButton = $("cmdTapeMenu");
    menuButton.addEventListener("click", () => {
        const box = menuButton.getBoundingClientRect();
        openTapeMenu(box.left, box.bottom);
    });
}
