// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The secondary windows: the modal exchange-rate dialog and message boxes, the modeless
// About box and revision history.

import { $, root } from "./dom.mjs";
import { engine, stopEngine } from "./engine_bridge.mjs";
import { apply, entry, focusable } from "./mirror.mjs";
import { closeMenus } from "./menus.mjs";

// How much the page scales the window, from the style rules the build writes.
export function pageZoom() {
    return parseFloat(getComputedStyle(root).getPropertyValue("--zoom")) || 1;
}

// Shows a modal dialog centred over its owner, as the window's dialogs open.
export const modalOwners = new Map();
export function showModalOver(dialog, owner) {
    dialog.showModal();
    modalOwners.set(dialog, owner);
    centreOver(dialog, owner);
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
        const returnTo = document.activeElement;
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
            box.close();
            if (returnTo && returnTo.isConnected) returnTo.focus();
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

export function openRateDialog(reply) {
    if (rateDialog.open) return;
    closeMenus(false);
    apply(reply);
    rateReturn = document.activeElement || null;
    rateBox.value = engine.rateBox();
    showModalOver(rateDialog, $("Tolmark"));
    // The rate opens selected, as in the window, so that a typed rate replaces it.
    rateBox.focus();
    rateBox.select();
}

export function closeRateDialog() {
    if (rateReturn === undefined) return;
    if (rateDialog.open) rateDialog.close();
    // Whether or not the rate changed, the dollar panel is valued again.
    apply(engine.rateClosed());
    const back = rateReturn && rateReturn.isConnected && focusable(rateReturn) ? rateReturn : entry;
    back.focus();
    rateReturn = undefined;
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
function showModeless(dialog, focus, left, top) {
    closeMenus(false);
    if (!dialog.open) {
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
    const x = Math.max(0, Math.min(left / 15, roomX - width * scale));
    const y = Math.max(0, Math.min(top / 15, roomY - height * scale));
    dialog.style.left = `${x / scale}px`;
    dialog.style.top = `${y / scale}px`;
}

export function showAbout() {
    showModeless($("frmAbout"), $("frmAbout-cmdOK"), 2340, 1935);
}

export function showRevisionHistory() {
    showModeless($("TolmarkRevision"), $("TolmarkRevision-Text1"), 600, 900);
}
