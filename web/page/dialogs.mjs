// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// @ts-check
// The secondary windows: the modal exchange-rate dialog and message boxes, the modeless
// About box and revision history.

import { $, root } from "./dom.mjs";
import { engine, stopEngine } from "./engine_bridge.mjs";
import { apply, entry, focusable } from "./mirror.mjs";
import { kAboutPlace, kTwipsPerPixel } from "./facts.mjs";

// How much the page scales the window, from the style rules the build writes.
export function pageZoom() {
    return parseFloat(getComputedStyle(root).getPropertyValue("--zoom")) || 1;
}

// The modal windows open, the topmost last. They are the page's own layer, not the browser's
// modal one: a browser's modal dialog takes the rest of the page out of what a screen reader
// sees, the control the focus leaves with it, and the reader then names neither the dialog
// nor its prompt. A shade under the topmost takes the pointer; the focus stays inside it.
const modals = [];
const shade = $("ModalShade");

function topModal() {
    return modals.at(-1) || null;
}

function firstControl(dialog) {
    return [...dialog.querySelectorAll("input, select, textarea, button")].find(focusable) || dialog;
}

// A focus that leaves the topmost modal window (Tab past its last control, a click beside it)
// goes back into it.
document.addEventListener("focusin", (event) => {
    const top = topModal();
    if (top && !top.contains(event.target) && $("desk").contains(event.target)) firstControl(top).focus();
});

// Shows a modal dialog centred over its owner, as the window's dialogs open.
export const modalOwners = new Map();
export function showModalOver(dialog, owner) {
    dialog.classList.add("modal");
    dialog.show();
    modals.push(dialog);
    shade.hidden = false;
    shade.dataset.under = dialog.id;
    dialog.parentElement.insertBefore(shade, dialog);
    modalOwners.set(dialog, owner);
    centreOver(dialog, owner);
}

// Closes a modal dialog once the focus has gone back to `back`, so that a screen reader follows
// the focus out of a window that still exists.
export function closeModal(dialog, back) {
    const at = modals.indexOf(dialog);
    if (at !== -1) modals.splice(at, 1);
    if (back) back.focus();
    if (dialog.open) dialog.close();
    const top = topModal();
    shade.hidden = !top;
    if (top) top.parentElement.insertBefore(shade, top);
}

export function centreOver(dialog, owner) {
    const zoom = pageZoom();
    const box = owner.getBoundingClientRect();
    const width = dialog.offsetWidth;
    const height = dialog.offsetHeight;
    const left = (box.left + box.width / 2) / zoom - width / 2;
    const top = (box.top + box.height / 2) / zoom - height / 2;
    dialog.style.margin = "0";
    dialog.style.left = `${Math.max(0, Math.min(left, root.clientWidth / zoom - width))}px`;
    dialog.style.top = `${Math.max(0, Math.min(top, window.innerHeight / zoom - height))}px`;
}

// A message box: resolves with "ok", "yes" or "no"; never rejects.
export function messageBox({ title, text, icon = "none", buttons = ["ok"] }) {
    return new Promise((resolve) => {
        const box = $("MessageBox");
        const returnTo = /** @type {HTMLElement | null} */ (document.activeElement);
        $("MessageBox-title").textContent = title;
        $("MessageBox-text").textContent = text;
        $("MessageBox-icon").className = "icon " + icon;
        const ids = { ok: "MessageBox-Ok", yes: "MessageBox-Yes", no: "MessageBox-No" };
        for (const [answer, id] of Object.entries(ids)) $(id).hidden = !buttons.includes(answer);
        // Escape answers a lone OK; a Yes/No question must be answered.
        box.dataset.escape = buttons.length === 1 ? buttons[0] : "";
        const done = (answer) => {
            box.onclose = null;
            for (const id of Object.values(ids)) $(id).onclick = null;
            closeModal(box, returnTo && returnTo.isConnected ? returnTo : null);
            resolve(answer);
        };
        for (const [answer, id] of Object.entries(ids)) $(id).onclick = () => done(answer);
        box.onclose = () => done(box.dataset.escape || "no");
        const owner = [...document.querySelectorAll("dialog[open]")].pop() || $("Tolmark");
        showModalOver(box, owner);
        $(ids[buttons[0]]).focus();
    });
}

export const rateDialog = $("TolmarkExchangeRate");
const rateBox = $("TolmarkExchangeRate-Text1");
let rateReturn;  // while the dialog is open, where the focus goes back to
let rateBusy = false;

// `from` is where the focus goes back to when the dialog closes: the control that had it, or
// the one that had it before the menu that opened the dialog.
export function openRateDialog(reply, from = document.activeElement) {
    if (rateDialog.open) return;
    apply(reply);
    rateReturn = from || null;
    rateBox.value = engine.rateBox();
    showModalOver(rateDialog, $("Tolmark"));
    // The rate opens selected, as in the window, so that a typed rate replaces it.
    rateBox.focus();
    rateBox.select();
}

export function closeRateDialog() {
    if (rateReturn === undefined) return;
    const back = rateReturn && rateReturn.isConnected && focusable(rateReturn) ? rateReturn : entry;
    rateReturn = undefined;
    closeModal(rateDialog, back);
    // Whether or not the rate changed, the dollar panel is valued again.
    apply(engine.rateClosed());
}

export async function rateSet() {
    if (rateBusy || !engine) return;
    rateBusy = true;
    try {
        const check = engine.rateSet(rateBox.value);
        if (check.decision === "invalid") {
            await messageBox({ title: applicationName, text: check.message, icon: "critical" });
            rateBox.value = check.box;
        } else if (check.decision === "unchanged") {
            closeRateDialog();
        } else {
            const answer = await messageBox({
                title: check.title, text: check.question, icon: "question", buttons: ["yes", "no"],
            });
            engine.rateAnswer(answer === "yes");
            if (answer === "yes") closeRateDialog();
            else rateBox.value = check.box;
        }
    } catch (error) {
        stopEngine(error);
    } finally {
        rateBusy = false;
    }
}

export const applicationName = document.getElementById("frmAbout-lblTitle").textContent;

// Shows a modeless window at its place (twips from the screen's corner; the page's corner
// here), moved and if need be scaled so that it lies inside the page.
function showModeless(dialog, focus, left, top, from) {
    if (!dialog.open) {
        modelessReturn.set(dialog, from);
        dialog.show();
        placeModeless(dialog, left, top);
        if (dialog.id === "TolmarkRevision") $("TolmarkRevision-Text1").scrollTop = 0;
    }
    focus.focus({ preventScroll: true });
}

export function placeModeless(dialog, left, top) {
    dialog.dataset.left = left;
    dialog.dataset.top = top;
    dialog.style.zoom = "";
    const zoom = pageZoom();
    // The page's size in the window's own pixels.
    const roomX = root.clientWidth / zoom;
    const roomY = window.innerHeight / zoom;
    const width = dialog.offsetWidth;
    const height = dialog.offsetHeight;
    const scale = Math.min(1, Math.floor(Math.min(roomX / width, roomY / height) * 100) / 100);
    if (scale < 1) dialog.style.zoom = String(scale);
    const x = Math.max(0, Math.min(left / kTwipsPerPixel, roomX - width * scale));
    const y = Math.max(0, Math.min(top / kTwipsPerPixel, roomY - height * scale));
    dialog.style.left = `${x / scale}px`;
    dialog.style.top = `${y / scale}px`;
}

// Where the focus goes back to when a modeless window closes: the window's control that had
// it when the window opened, if it is still there to take it.
const modelessReturn = new Map();

export function closeModeless(dialog) {
    const back = modelessReturn.get(dialog);
    modelessReturn.delete(dialog);
    if (dialog.contains(document.activeElement))
        (back && back.isConnected && focusable(back) ? back : entry).focus();
    dialog.close();
}

export function showAbout(from = document.activeElement) {
    showModeless($("frmAbout"), $("frmAbout-cmdOK"), kAboutPlace.left, kAboutPlace.top, from);
}

export function showRevisionHistory(from = document.activeElement) {
    showModeless($("TolmarkRevision"), $("TolmarkRevision-Text1"), 600, 900, from);
}
