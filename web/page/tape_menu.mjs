// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// @ts-check
// The tape's context menu and Save Tape As.

import { $, root } from "./dom.mjs";
import { engine } from "./engine_bridge.mjs";
import { tape } from "./mirror.mjs";
import { closeModal, pageZoom, showModalOver } from "./dialogs.mjs";

export const tapeMenu = $("TapeContextMenu");

export function openTapeMenu(x, y) {
    $("mnuTapeCopy").setAttribute("aria-disabled", String(tape.selectionStart === tape.selectionEnd));
    $("mnuTapeSaveAs").setAttribute("aria-disabled", String(tape.value === ""));
    tapeMenu.hidden = false;
    const zoom = pageZoom();
    const width = tapeMenu.offsetWidth * zoom;
    const height = tapeMenu.offsetHeight * zoom;
    const left = Math.max(0, Math.min(x, root.clientWidth - width));
    const top = Math.max(0, Math.min(y, window.innerHeight - height));
    tapeMenu.style.left = `${left / zoom}px`;
    tapeMenu.style.top = `${top / zoom}px`;
    // The menu itself takes the focus, none of its items chosen, as the window's does: a
    // screen reader says its name, which it leaves out when it meets the menu only as the
    // holder of an item (the tape, the focus before, has the same name).
    tapeMenu.focus();
}

export function closeTapeMenu(restoreFocus) {
    if (tapeMenu.hidden) return;
    tapeMenu.hidden = true;
    if (restoreFocus) tape.focus();
}

export function tapeMenuKey(event) {
    const items = [...tapeMenu.querySelectorAll("button")];
    const here = items.indexOf(document.activeElement);
    if (event.key === "Escape" || event.key === "Tab") {
        closeTapeMenu(true);
        return true;
    }
    if (event.key === "ArrowDown" || event.key === "ArrowUp") {
        const down = event.key === "ArrowDown";
        if (here < 0) items[down ? 0 : items.length - 1].focus();
        else items[(here + (down ? 1 : items.length - 1)) % items.length].focus();
        return true;
    }
    return false;
}

const saveDialog = $("SaveTapeAs");
export const saveName = $("SaveTapeAs-name");
export const saveType = $("SaveTapeAs-type");

// The focus moves into the dialog before the menu that holds it closes.
export function openSaveDialog() {
    saveName.value = saveType.value === "csv" ? "tape.csv" : "tape.txt";
    showModalOver(saveDialog, $("Tolmark"));
    saveName.focus();
    saveName.select();
    closeTapeMenu(false);
}

export function closeSaveDialog() {
    closeModal(saveDialog, tape);
}

// A name ending in .txt or .csv says the kind; any other name gets the chosen kind's ending.
export function saveTape() {
    let name = saveName.value.trim() || "tape";
    let csv = saveType.value === "csv";
    if (/\.csv$/i.test(name)) csv = true;
    else if (/\.txt$/i.test(name)) csv = false;
    else name += csv ? ".csv" : ".txt";
    const bytes = engine.tapeFile(csv);
    const blob = new Blob([bytes], { type: csv ? "text/csv;charset=utf-8" : "text/plain;charset=utf-8" });
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = name;
    link.hidden = true;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    closeSaveDialog();
}
