// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// @ts-check
// The window's menu bar: opened by a click or F10, walked by the arrow keys. F10 opens the
// first menu with the focus on its title and none of its items chosen; Down and Up choose one.

import { $ } from "./dom.mjs";
import { entry, focusable } from "./mirror.mjs";

let menuReturn = null;  // where the focus goes back to when a menu closes

export function menuTitles() {
    return [.../** @type {NodeListOf<HTMLElement>} */ (document.querySelectorAll(".menutitle"))];
}

export function openMenu(title, focusFirst) {
    for (const other of menuTitles()) if (other !== title) closeMenu(other, false);
    const list = $(title.getAttribute("aria-controls"));
    if (!menuReturn && !title.closest(".menubar").contains(document.activeElement))
        menuReturn = document.activeElement;
    list.hidden = false;
    title.setAttribute("aria-expanded", "true");
    if (focusFirst) list.querySelector("button").focus();
}

export function closeMenu(title, restoreFocus) {
    const list = $(title.getAttribute("aria-controls"));
    if (list.hidden) return;
    list.hidden = true;
    title.setAttribute("aria-expanded", "false");
    if (restoreFocus) {
        const back = menuReturn && menuReturn.isConnected && focusable(menuReturn) ? menuReturn : entry;
        back.focus();
        menuReturn = null;
    }
}

export function closeMenus(restoreFocus) {
    for (const title of menuTitles()) closeMenu(title, false);
    if (restoreFocus) {
        const back = menuReturn && menuReturn.isConnected && focusable(menuReturn) ? menuReturn : entry;
        back.focus();
    }
    if (restoreFocus) menuReturn = null;
}

// Leaves the menus for a command: where the focus was before them, to go back to when the
// window the command opens closes. The menus stay open until the command has moved the focus.
export function leaveMenus() {
    const back = menuReturn && menuReturn.isConnected && focusable(menuReturn) ? menuReturn : entry;
    menuReturn = null;
    return back;
}

export function menuKey(event) {
    const titles = menuTitles();
    const active = /** @type {HTMLButtonElement} */ (document.activeElement);
    const list = active.closest("ul[role=menu]");
    const title = list ? $(list.id.replace(/-items$/, "")) : active.closest(".menutitle");
    if (!title) return false;
    // The items shown: the layout not in use is the only choice offered.
    const items = list ? [...list.querySelectorAll("button")].filter((b) => b.getClientRects().length) : [];
    const here = items.indexOf(active);
    const t = titles.indexOf(title);
    const expanded = title.getAttribute("aria-expanded") === "true";
    switch (event.key) {
        case "Escape":
            if (list || expanded) {
                closeMenu(title, false);
                title.focus();
            } else {
                closeMenus(true);
            }
            return true;
        case "ArrowDown":
            if (!list) openMenu(title, true);
            else items[(here + 1) % items.length].focus();
            return true;
        case "ArrowUp":
            if (list) {
                items[(here - 1 + items.length) % items.length].focus();
            } else {
                openMenu(title, false);
                const shown = [...$(title.getAttribute("aria-controls")).querySelectorAll("button")]
                    .filter((b) => b.getClientRects().length);
                shown[shown.length - 1].focus();
            }
            return true;
        case "ArrowLeft":
        case "ArrowRight": {
            const next = titles[(t + (event.key === "ArrowRight" ? 1 : titles.length - 1)) % titles.length];
            if (list) {
                openMenu(next, true);
            } else {
                // An open menu stays open on the next title, with none of its items chosen.
                if (expanded) openMenu(next, false);
                next.focus();
            }
            return true;
        }
        case "Home":
        case "End":
            if (list) items[event.key === "Home" ? 0 : items.length - 1].focus();
            return !!list;
        case "F10":
            closeMenus(true);
            return true;
        case "Tab":
            if (list || expanded) closeMenus(false);
            return false;
        default:
            return false;
    }
}
