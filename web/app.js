// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The page's thin mirror over the calculator's engine (WebAssembly, tolmark.mjs). It sends the
// engine what the user did (a key as a Windows virtual-key code with the modifier mask Shift 1,
// Ctrl 2, Alt 4; a click on a control with its element index; a double-click on a panel; a
// menu command; the exchange-rate dialog's text and buttons) and shows what the engine says
// changed. No rule of the calculator is here: the engine decides, the page mirrors.
//
// What the browser tests rely on (keep it; additions are listed in web/README.md):
// - every control of the window is an element whose id is its objectName in the layout table
//   (TextResults, TextGalleons, TextSickles, TextKnuts, TextOperands, CommandGalleons,
//   cmdNumericKey_0..9, cmdNumericKeySign_0, cmdKeyOP_0..4, CommandClear, CommandClearE,
//   cmdMemoryAdd, cmdMemoryRecal, cmdMemoryStore, Label1, ...);
// - the status panels are StatusBar1_Panel1..StatusBar1_Panel4, their text the panel's text;
// - menu items carry the window's menu object names as ids (mnuHelpHistory, mnuHelpAbout,
//   mnuOptionsOnTop, mnuOptionsRate; the menus mnuHelp and mnuOptions);
// - the secondary windows are <dialog> elements with the Qt windows' object names as ids
//   (TolmarkExchangeRate, TolmarkRevision, frmAbout), their controls "<dialog id>-<name>"
//   (TolmarkExchangeRate-Text1, TolmarkExchangeRate-Command1, frmAbout-cmdOK, ...);
// - text boxes are inputs or textareas and show their text as `value`;
// - document.documentElement.dataset.ready is "true" once the engine is loaded and the page
//   mirrors it, or "error" with a visible message;
// - no JavaScript error and no unhandled rejection, ever.

import { compiledEngine } from "./compile.mjs";
import createEngine from "./tolmark.mjs";

const $ = (id) => document.getElementById(id);
const root = document.documentElement;

// ---- Keys: KeyboardEvent.code, the physical key, to its Windows virtual-key code. Letters
// follow the keyboard's layout, as Windows letters do; everything else goes by position.
const kVirtualKeys = new Map([
    ["Backspace", 8], ["Tab", 9], ["Enter", 13], ["NumpadEnter", 13], ["ShiftLeft", 16],
    ["ShiftRight", 16], ["ControlLeft", 17], ["ControlRight", 17], ["AltLeft", 18],
    ["AltRight", 18], ["Pause", 19], ["CapsLock", 20], ["Escape", 27], ["Space", 32],
    ["PageUp", 33], ["PageDown", 34], ["End", 35], ["Home", 36], ["ArrowLeft", 37],
    ["ArrowUp", 38], ["ArrowRight", 39], ["ArrowDown", 40], ["Insert", 45], ["Delete", 46],
    ["NumpadMultiply", 106], ["NumpadAdd", 107], ["NumpadComma", 108], ["NumpadSubtract", 109],
    ["NumpadDecimal", 110], ["NumpadDivide", 111], ["NumLock", 144], ["ScrollLock", 145],
    ["Semicolon", 186], ["Equal", 187], ["Comma", 188], ["Minus", 189], ["Period", 190],
    ["Slash", 191], ["Backquote", 192], ["BracketLeft", 219], ["Backslash", 220],
    ["BracketRight", 221], ["Quote", 222], ["IntlBackslash", 226], ["ContextMenu", 93],
]);

function virtualKey(event) {
    const code = event.code || "";
    let m = /^Digit([0-9])$/.exec(code);
    if (m) return 48 + Number(m[1]);
    m = /^Numpad([0-9])$/.exec(code);
    if (m) return 96 + Number(m[1]);
    m = /^F([0-9]{1,2})$/.exec(code);
    if (m && Number(m[1]) >= 1 && Number(m[1]) <= 24) return 111 + Number(m[1]);
    if (/^Key[A-Z]$/.test(code)) {
        const key = event.key || "";
        if (key.length === 1 && /[a-z]/i.test(key)) return key.toUpperCase().charCodeAt(0);
        return code.charCodeAt(3);
    }
    return kVirtualKeys.get(code) || 0;
}

function modifierMask(event) {
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0);
}

// ---- The engine

class Engine {
    constructor(module) {
        this.module = module;
        this.page = module.ccall("tolmark_create", "number", [], []);
    }
    call(name, types = [], args = []) {
        return this.module.ccall(name, "string", ["number", ...types], [this.page, ...args]);
    }
    reply(name, types, args) {
        return JSON.parse(this.call(name, types, args));
    }
    everything() { return this.reply("tolmark_everything"); }
    key(code, mask) { return this.reply("tolmark_key", ["number", "number"], [code, mask]); }
    entryKey(mask) { return this.reply("tolmark_entry_key", ["number"], [mask]); }
    click(name, index) { return this.reply("tolmark_click", ["string", "number"], [name, index]); }
    panel(index) { return this.reply("tolmark_panel", ["number"], [index]); }
    rateBox() { return this.call("tolmark_rate_box"); }
    rateSet(text) { return this.reply("tolmark_rate_set", ["string"], [text]); }
    rateAnswer(yes) {
        this.module.ccall("tolmark_rate_answer", null, ["number", "number"], [this.page, yes ? 1 : 0]);
    }
    rateClosed() { return this.reply("tolmark_rate_closed"); }
    tapeFile(csv) { return this.call("tolmark_tape_file", ["number"], [csv ? 1 : 0]); }
}

let engine = null;

function fail(message) {
    const box = $("Tolmark-error");
    box.textContent = message;
    box.hidden = false;
    root.dataset.ready = "error";
}

// What went wrong, in words.
function errorText(error) {
    return error && error.message ? error.message : String(error);
}

// Runs a handler; a failure of the engine is shown on the page, never thrown.
function guarded(handler) {
    return (event) => {
        if (!engine) return;
        try {
            handler(event);
        } catch (error) {
            fail("The calculator stopped: " + errorText(error));
            engine = null;
        }
    };
}

// ---- Mirroring

const entry = $("TextResults");
const tape = $("TextOperands");
const spoken = $("spoken");
const measure = document.createElement("canvas").getContext("2d");

// The measures of a fitted box that stay while the page keeps its size: its designed font and
// the room inside its padding. Read once, so that a key writes to the page and reads nothing
// of its layout; read again after a resize.
const boxes = new Map();

function boxOf(element) {
    let box = boxes.get(element);
    if (!box) {
        element.style.fontSize = "";
        const style = getComputedStyle(element);
        const weight = style.fontWeight;
        const family = style.fontFamily;
        box = {
            design: parseFloat(style.fontSize),
            font: (size) => `${weight} ${size}px ${family}`,
            room: element.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight),
        };
        boxes.set(element, box);
    }
    return box;
}

// The width the text needs in the box's font at the given size.
let measureFont = "";
function textWidth(box, text, size) {
    const font = box.font(size);
    if (font !== measureFont) {
        measure.font = font;
        measureFont = font;
    }
    return measure.measureText(text).width;
}

// What each box was last fitted to: its text and whether it fits.
const fitted = new Map();

function setFontSize(element, css) {
    if (element.style.fontSize !== css) element.style.fontSize = css;
}

// Steps the font down for a text wider than its box, as the window does; true when it fits.
function fitText(element, text) {
    const last = fitted.get(element);
    if (last && last.text === text) return last.fits;
    const box = boxOf(element);
    let size = box.design;
    let width = textWidth(box, text, size);
    while (size > 6 && width > box.room) {
        size -= 0.5;
        width = textWidth(box, text, size);
    }
    setFontSize(element, size !== box.design ? `${size}px` : "");
    const fits = width <= box.room;
    fitted.set(element, { text, fits });
    return fits;
}

// Fits every box again, after the page changed its size or its fonts came.
function refitAll() {
    const elements = [...fitted.keys()];
    boxes.clear();
    fitted.clear();
    for (const element of elements) {
        if (element === entry) showEntry(entry.value);
        else if (element.classList.contains("panel")) showPanel(element, element.textContent);
        else fitText(element, element.value);
    }
    scrollLater();
}

// Scrolls wait for the next frame, when its layout is made anyway: each one reads the layout.
let entryScroll = null;  // "start" or "end": where the entry line shows its text
let tapeScroll = null;   // the end of the tape's selection, to keep in view
let scrollFrame = 0;

function scrollLater() {
    if (!scrollFrame && (entryScroll || tapeScroll !== null)) scrollFrame = requestAnimationFrame(flushScrolls);
}

function showEntry(text) {
    if (entry.value !== text) entry.value = text;
    // A coin string is fitted and shows its start; a typed number keeps the designed font and
    // shows its newest digits.
    if (text.includes(",")) {
        fitText(entry, text);
        entryScroll = "start";
    } else {
        setFontSize(entry, "");
        fitted.set(entry, { text: null, fits: true });  // not fitted: a coin string is fitted anew
        entryScroll = "end";
    }
}

function showPanel(panel, text) {
    if (panel.textContent !== text) panel.textContent = text;
    const meaning = panel.dataset.description;
    // A message is a sentence of its own; the other panels read as a value of their name.
    const label = text === "" ? meaning : meaning + (panel.id.endsWith("4") ? ": " : " ") + text;
    if (panel.getAttribute("aria-label") !== label) panel.setAttribute("aria-label", label);
    if (fitText(panel, text)) panel.removeAttribute("title");
    else if (panel.title !== text) panel.title = text;
}

// A new text node each time, so that the same phrase twice is announced twice.
function announce(phrase) {
    spoken.replaceChildren(document.createTextNode(phrase));
}

function showTapeSelection(start, end) {
    tape.setSelectionRange(start, end);
    tapeScroll = end;
}

// Keeps the selection's end in view, as the window's tape does; it is mostly the end.
function scrollTapeTo(end) {
    if (end >= tape.value.length) {
        tape.scrollTop = tape.scrollHeight;
        return;
    }
    let lines = 1;
    for (let at = tape.value.indexOf("\n"); at !== -1 && at < end; at = tape.value.indexOf("\n", at + 1)) ++lines;
    const lineHeight = parseFloat(getComputedStyle(tape).lineHeight) || 10;
    const bottom = lines * lineHeight;
    if (bottom > tape.scrollTop + tape.clientHeight) tape.scrollTop = bottom - tape.clientHeight;
    else if (bottom - lineHeight < tape.scrollTop) tape.scrollTop = Math.max(0, bottom - lineHeight);
}

// The scrolls the changes since the last frame asked for.
function flushScrolls() {
    scrollFrame = 0;
    if (entryScroll) {
        entry.scrollLeft = entryScroll === "end" ? entry.scrollWidth : 0;
        entryScroll = null;
    }
    if (tapeScroll !== null) {
        scrollTapeTo(tapeScroll);
        tapeScroll = null;
    }
}

function apply(reply) {
    const focused = document.activeElement;
    if ("entry" in reply) showEntry(reply.entry);
    for (const [id, text] of Object.entries(reply.texts || {})) {
        const element = $(id);
        if (!element) continue;
        if (element.classList.contains("panel")) showPanel(element, text);
        else {
            if (element.value !== text) element.value = text;
            fitText(element, text);
        }
    }
    for (const [id, enabled] of Object.entries(reply.enabled || {})) {
        const element = $(id);
        if (element && element.disabled === enabled) element.disabled = !enabled;
    }
    if (reply.tape) tape.setRangeText(reply.tape.text, reply.tape.from, tape.value.length, "end");
    if (reply.selection) showTapeSelection(reply.selection[0], reply.selection[1]);
    if (reply.say) announce(reply.say);
    scrollLater();
    // A control that was disabled under the focus hands it on to the next one.
    if (focused && focused.disabled && $("Tolmark").contains(focused)) focusNext(focused);
}

function focusable(element) {
    return !element.disabled && !element.hidden && element.tabIndex >= 0 &&
        element.offsetParent !== null;
}

function focusNext(from) {
    const order = [...$("client").querySelectorAll("input, textarea, button")];
    const start = order.indexOf(from);
    for (let i = 1; i <= order.length; ++i) {
        const next = order[(start + i) % order.length];
        if (focusable(next)) {
            next.focus();
            return;
        }
    }
}

// ---- Menus

let menuReturn = null;  // where the focus goes back to when a menu closes

function menuTitles() {
    return [...document.querySelectorAll(".menutitle")];
}

function openMenu(title, focusFirst) {
    for (const other of menuTitles()) if (other !== title) closeMenu(other, false);
    const list = $(title.getAttribute("aria-controls"));
    if (!menuReturn && !title.closest(".menubar").contains(document.activeElement))
        menuReturn = document.activeElement;
    list.hidden = false;
    title.setAttribute("aria-expanded", "true");
    if (focusFirst) list.querySelector("button").focus();
}

function closeMenu(title, restoreFocus) {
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

function closeMenus(restoreFocus) {
    for (const title of menuTitles()) closeMenu(title, false);
    if (restoreFocus) {
        const back = menuReturn && menuReturn.isConnected && focusable(menuReturn) ? menuReturn : entry;
        back.focus();
    }
    if (restoreFocus) menuReturn = null;
}

function menuKey(event) {
    const titles = menuTitles();
    const active = document.activeElement;
    const list = active.closest("ul[role=menu]");
    const title = list ? $(list.id.replace(/-items$/, "")) : active.closest(".menutitle");
    if (!title) return false;
    const items = list ? [...list.querySelectorAll("button")] : [];
    const here = items.indexOf(active);
    const t = titles.indexOf(title);
    switch (event.key) {
        case "Escape":
            if (list) {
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
            if (list) items[(here - 1 + items.length) % items.length].focus();
            return true;
        case "ArrowLeft":
        case "ArrowRight": {
            const next = titles[(t + (event.key === "ArrowRight" ? 1 : titles.length - 1)) % titles.length];
            if (list) openMenu(next, true);
            else next.focus();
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
            if (list) closeMenus(false);
            return false;
        default:
            return false;
    }
}

// ---- Dialogs

// How much the page scales the window, from the style rules the build writes.
function pageZoom() {
    return parseFloat(getComputedStyle(root).getPropertyValue("--zoom")) || 1;
}

// Shows a modal dialog centred over its owner, as the window's dialogs open.
const modalOwners = new Map();
function showModalOver(dialog, owner) {
    dialog.showModal();
    modalOwners.set(dialog, owner);
    centreOver(dialog, owner);
}

function centreOver(dialog, owner) {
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
function messageBox({ title, text, icon = "none", buttons = ["ok"] }) {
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

const rateDialog = $("TolmarkExchangeRate");
const rateBox = $("TolmarkExchangeRate-Text1");
let rateReturn;  // while the dialog is open, where the focus goes back to
let rateBusy = false;

function openRateDialog(reply) {
    if (rateDialog.open) return;
    closeMenus(false);
    apply(reply);
    rateReturn = document.activeElement || null;
    rateBox.value = engine.rateBox();
    showModalOver(rateDialog, $("Tolmark"));
    rateBox.focus();
}

function closeRateDialog() {
    if (rateReturn === undefined) return;
    if (rateDialog.open) rateDialog.close();
    // Whether or not the rate changed, the dollar panel is valued again.
    apply(engine.rateClosed());
    const back = rateReturn && rateReturn.isConnected && focusable(rateReturn) ? rateReturn : entry;
    back.focus();
    rateReturn = undefined;
}

async function rateSet() {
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
        fail("The calculator stopped: " + errorText(error));
        engine = null;
    } finally {
        rateBusy = false;
    }
}

const applicationName = document.getElementById("frmAbout-lblTitle").textContent;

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

function placeModeless(dialog, left, top) {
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

function showAbout() {
    showModeless($("frmAbout"), $("frmAbout-cmdOK"), 2340, 1935);
}

function showRevisionHistory() {
    showModeless($("TolmarkRevision"), $("TolmarkRevision-Text1"), 600, 900);
}

// ---- The tape's context menu and Save Tape As

const tapeMenu = $("TapeContextMenu");

function openTapeMenu(x, y) {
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
    tapeMenu.querySelector("button:not([aria-disabled=true])").focus();
}

function closeTapeMenu(restoreFocus) {
    if (tapeMenu.hidden) return;
    tapeMenu.hidden = true;
    if (restoreFocus) tape.focus();
}

function tapeMenuKey(event) {
    const items = [...tapeMenu.querySelectorAll("button")];
    const here = items.indexOf(document.activeElement);
    if (event.key === "Escape" || event.key === "Tab") {
        closeTapeMenu(true);
        return true;
    }
    if (event.key === "ArrowDown" || event.key === "ArrowUp") {
        const step = event.key === "ArrowDown" ? 1 : items.length - 1;
        items[(here + step) % items.length].focus();
        return true;
    }
    return false;
}

const saveDialog = $("SaveTapeAs");
const saveName = $("SaveTapeAs-name");
const saveType = $("SaveTapeAs-type");

function openSaveDialog() {
    closeTapeMenu(false);
    saveName.value = saveType.value === "csv" ? "tape.csv" : "tape.txt";
    showModalOver(saveDialog, $("Tolmark"));
    saveName.focus();
    saveName.select();
}

function closeSaveDialog() {
    saveDialog.close();
    tape.focus();
}

// A name ending in .txt or .csv says the kind; any other name gets the chosen kind's ending.
function saveTape() {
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

// ---- Events

function onKeyDown(event) {
    if (event.isComposing) return;
    const active = document.activeElement;
    if (!tapeMenu.hidden && tapeMenu.contains(active)) {
        if (tapeMenuKey(event)) event.preventDefault();
        return;
    }
    if (active && active.closest(".menubar")) {
        if (menuKey(event)) {
            event.preventDefault();
            event.stopPropagation();
        }
        return;
    }
    const win = $("Tolmark");
    // Keys reach the calculator only while it has the focus; elsewhere they are the browser's.
    if (!active || !win.contains(active) || event.metaKey) return;
    const mask = modifierMask(event);
    if (event.key === "F10" && mask === 0) {
        event.preventDefault();
        openMenu(menuTitles()[0], true);
        return;
    }
    if (active === tape && ((event.key === "F10" && mask === 1) || event.key === "ContextMenu")) {
        event.preventDefault();
        const box = tape.getBoundingClientRect();
        openTapeMenu(box.left + 8, box.top + 8);
        return;
    }
    const code = virtualKey(event);
    if (!code) return;
    const reply = engine.key(code, mask);
    apply(reply);
    // A chord of the keyboard map is the calculator's, used or not: Ctrl+P with no parenthesis
    // open closes none and goes on to the entry line, as in the window, but does not print.
    if (reply.mapped) event.preventDefault();
    if (reply.ok) {
        event.preventDefault();
        event.stopPropagation();
        return;
    }
    // Alt with a button's underlined letter clicks it.
    if (mask === 4 && code >= 65 && code <= 90) {
        const letter = String.fromCharCode(code);
        const button = win.querySelector(`#client button[data-access-key="${letter}"]`);
        if (button) {
            event.preventDefault();
            if (!button.disabled) {
                button.focus();
                button.click();
            }
            return;
        }
    }
    if (active === entry) apply(engine.entryKey(mask));
}

function onDialogKeyDown(event) {
    const dialog = event.currentTarget;
    if (event.key === "Escape") {
        // The rate dialog and a question keep Escape to themselves; a lone OK takes it.
        event.preventDefault();
        if (dialog.id === "MessageBox" && dialog.dataset.escape) {
            $({ ok: "MessageBox-Ok", yes: "MessageBox-Yes", no: "MessageBox-No" }[dialog.dataset.escape]).click();
        } else if (dialog.id === "frmAbout") {
            dialog.close();
        } else if (dialog.id === "SaveTapeAs") {
            closeSaveDialog();
        }
        return;
    }
    if (event.key === "Enter" && dialog.id === "frmAbout" && event.target.tagName !== "BUTTON") {
        event.preventDefault();
        dialog.close();
        return;
    }
    if (event.altKey && !event.ctrlKey && !event.metaKey && /^Key[A-Z]$/.test(event.code)) {
        const letter = event.code.slice(3);
        const button = [...dialog.querySelectorAll("button")].find(
            (b) => !b.hidden && b.querySelector("u") && b.querySelector("u").textContent.toUpperCase() === letter);
        if (button) {
            event.preventDefault();
            button.click();
        }
    }
}

function bind() {
    document.addEventListener("keydown", guarded(onKeyDown), true);

    // Buttons of the window: a click with the control array's element index.
    for (const button of $("client").querySelectorAll("button")) {
        button.addEventListener("click", guarded(() => {
            const array = button.dataset.array;
            apply(engine.click(array || button.id, array ? Number(button.dataset.index) : -1));
        }));
    }

    // The entry line selects all on a press of the mouse.
    for (const type of ["mouseup", "dblclick"]) entry.addEventListener(type, () => entry.select());

    // Status panels: the dollar panel's double-click opens the exchange-rate dialog, the
    // memory panel's clears the memory; single clicks do nothing.
    for (let index = 1; index <= 4; ++index) {
        $(`StatusBar1_Panel${index}`).addEventListener("dblclick", guarded(() => {
            const reply = engine.panel(index);
            if (index === 1) openRateDialog(reply);
            else apply(reply);
        }));
    }

    // Menus
    for (const title of menuTitles()) {
        title.addEventListener("click", () => {
            if (title.getAttribute("aria-expanded") === "true") closeMenu(title, true);
            else openMenu(title, true);
        });
    }
    document.addEventListener("pointerdown", (event) => {
        if (!event.target.closest(".menu")) closeMenus(false);
        if (!tapeMenu.contains(event.target)) closeTapeMenu(false);
    });
    const commands = {
        mnuHelpHistory: showRevisionHistory,
        mnuHelpAbout: showAbout,
        mnuOptionsOnTop: null,  // a page cannot keep its window on top: the item says why
        mnuOptionsRate: () => openRateDialog(engine.panel(1)),
    };
    for (const [id, command] of Object.entries(commands)) {
        $(id).addEventListener("click", guarded(() => {
            if (!command) return;
            closeMenus(true);
            command();
        }));
    }

    // The exchange-rate dialog: modal; Enter and Escape neither set nor close it.
    $("TolmarkExchangeRate-Command1").addEventListener("click", () => { rateSet(); });
    $("TolmarkExchangeRate-close").addEventListener("click", guarded(closeRateDialog));
    // However the dialog closes, what follows its closing happens once.
    rateDialog.addEventListener("close", guarded(closeRateDialog));
    for (const id of ["TolmarkExchangeRate", "MessageBox", "frmAbout", "SaveTapeAs", "TolmarkRevision"]) {
        $(id).addEventListener("keydown", onDialogKeyDown);
        $(id).addEventListener("cancel", (event) => event.preventDefault());
    }

    // The About box and the revision history: modeless.
    $("frmAbout-cmdOK").addEventListener("click", () => $("frmAbout").close());
    $("frmAbout-close").addEventListener("click", () => $("frmAbout").close());
    $("frmAbout-cmdSysInfo").addEventListener("click", () => {
        // A page cannot start the system's information tool.
        messageBox({ title: applicationName, text: $("sysinfo-unavailable").content.textContent });
    });
    $("TolmarkRevision-close").addEventListener("click", () => $("TolmarkRevision").close());
    // A page made narrower keeps its open windows inside it.
    window.addEventListener("resize", () => {
        refitAll();
        for (const [dialog, owner] of modalOwners) if (dialog.open) centreOver(dialog, owner);
        for (const dialog of [$("frmAbout"), $("TolmarkRevision")]) {
            if (dialog.open) placeModeless(dialog, Number(dialog.dataset.left), Number(dialog.dataset.top));
        }
    });

    // The tape's context menu, on the right button, a long press and the Menu key.
    tape.addEventListener("contextmenu", (event) => {
        event.preventDefault();
        openTapeMenu(event.clientX, event.clientY);
    });
    $("mnuTapeCopy").addEventListener("click", () => {
        if ($("mnuTapeCopy").getAttribute("aria-disabled") === "true") return;
        const text = tape.value.slice(tape.selectionStart, tape.selectionEnd);
        closeTapeMenu(true);
        if (navigator.clipboard) navigator.clipboard.writeText(text).catch(() => {});
    });
    $("mnuTapeSelectAll").addEventListener("click", () => {
        closeTapeMenu(true);
        tape.select();
    });
    $("mnuTapeSaveAs").addEventListener("click", () => {
        if ($("mnuTapeSaveAs").getAttribute("aria-disabled") === "true") return;
        openSaveDialog();
    });
    $("SaveTapeAs-save").addEventListener("click", guarded(saveTape));
    $("SaveTapeAs-cancel").addEventListener("click", closeSaveDialog);
    $("SaveTapeAs-close").addEventListener("click", closeSaveDialog);
    saveType.addEventListener("change", () => {
        saveName.value = saveName.value.replace(/\.(txt|csv)$/i, "") + (saveType.value === "csv" ? ".csv" : ".txt");
    });
    saveName.addEventListener("keydown", guarded((event) => {
        if (event.key === "Enter") {
            event.preventDefault();
            saveTape();
        }
    }));
}

async function start() {
    try {
        const module = await createEngine({
            instantiateWasm: (imports, done) => {
                compiledEngine.then((compiled) => WebAssembly.instantiate(compiled, imports)
                    .then((instance) => done(instance, compiled)))
                    .catch((error) => fail("The calculator could not be loaded: " + errorText(error)));
                return {};
            },
            onAbort: (what) => {
                const why = String(what).replace(/\s*Build with .*$/s, "").replace(/\.$/, "");
                fail((engine ? "The calculator stopped" : "The calculator could not be loaded") +
                    ` (${why}). Reload the page to try again.`);
            },
        });
        engine = new Engine(module);
        apply(engine.everything());
        // Texts fitted before the fonts came are fitted again in them.
        if (document.fonts && document.fonts.status !== "loaded") document.fonts.ready.then(guarded(refitAll));
        bind();
        // The window fits the view, so the entry line is in it: no scroll to work out.
        if (document.activeElement === document.body || !document.activeElement) entry.focus({ preventScroll: true });
        root.dataset.ready = "true";
    } catch (error) {
        fail("The calculator could not be loaded: " + errorText(error));
        return;
    }
    // After one visit the page opens and calculates offline.
    if ("serviceWorker" in navigator && window.isSecureContext) {
        navigator.serviceWorker.register("sw.js").catch(() => {});
        navigator.serviceWorker.ready.then(() => { root.dataset.offline = "ready"; }).catch(() => {});
    }
}

start();
