// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// @ts-check
// Mirrors the engine's replies into the page: texts fitted to their boxes, panels, the tape
// and its selection, the phrase to announce.

import { $ } from "./dom.mjs";
import { boxPlace, updateTape } from "./tape_view.mjs";

export const entry = $("TextResults");
export const tape = $("TextOperands");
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
            design: parseFloat(style.fontSize) / textScale(),
            // The smallest size the layout lets the text step down to.
            minimum: parseFloat(style.getPropertyValue("--fit-minimum")) || 6,
            font: (size) => `${weight} ${size * textScale()}px ${family}`,
            room: element.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight),
            // Under a larger text size the line must fit the box's height too.
            height: textScale() === 1 ? Infinity
                : element.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom),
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

// A size the page writes is drawn larger under a text size of the browser's (Firefox's
// text-only zoom), and the computed style says what is drawn: texts are measured at the size
// in effect, and sizes are written as the page's own.
let scaleOfText = 0;
function textScale() {
    if (!scaleOfText) {
        const probe = document.createElement("span");
        probe.style.fontSize = "100px";
        document.body.append(probe);
        scaleOfText = parseFloat(getComputedStyle(probe).fontSize) / 100 || 1;
        probe.remove();
    }
    return scaleOfText;
}

// The captions of the window's buttons and its label are fitted too where a text size of the
// browser's makes them larger than drawn.
export function fitCaptions() {
    if (textScale() === 1) return;
    for (const element of document.querySelectorAll("#client button, #client > p, #Tolmark-title, .menutitle"))
        if (element.getClientRects().length) fitText(element, element.textContent);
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
    // A text's width grows with its size: the steps start just above the size that would
    // fit, not at the designed one (28 px on a phone is many steps from 20).
    if (width > box.room) {
        size = Math.max(box.minimum, Math.min(size, Math.floor((size * box.room * 2) / width) / 2 + 0.5));
        width = textWidth(box, text, size);
    }
    const scale = textScale();
    while (size > box.minimum && (width > box.room || size * scale * 1.15 > box.height)) {
        size -= 0.5;
        width = textWidth(box, text, size);
    }
    setFontSize(element, size !== box.design ? `${size}px` : "");
    const fits = width <= box.room && size * scale * 1.15 <= box.height;
    fitted.set(element, { text, fits });
    return fits;
}

// Fits every box again, after the page changed its size or its fonts came.
export function refitAll() {
    const elements = [...fitted.keys()];
    boxes.clear();
    fitted.clear();
    scaleOfText = 0;
    for (const element of elements) {
        if (element === entry) showEntry(entry.value);
        else if (element.classList.contains("panel")) showPanel(element, element.textContent);
        else if (element.tagName === "INPUT") fitText(element, element.value);
        else fitText(element, element.textContent);
    }
    fitCaptions();
    scrollLater();
}

// Scrolls wait for the next frame, when its layout is made anyway: each one reads the layout.
let entryScroll = null;  // "start" or "end": where the entry line shows its text
let tapeScroll = null;   // the end of the tape's selection, to keep in view
let scrollFrame = 0;

export function scrollLater() {
    if (!scrollFrame && (entryScroll || tapeScroll !== null)) scrollFrame = requestAnimationFrame(flushScrolls);
}

export function showEntry(text) {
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

/**
 * `name` is the panel's spoken name, as the engine gives it with a new text.
 * @param {HTMLElement} panel
 * @param {string} text
 * @param {string} [name]
 */
function showPanel(panel, text, name) {
    if (panel.textContent !== text) panel.textContent = text;
    if (name !== undefined && panel.getAttribute("aria-label") !== name) panel.setAttribute("aria-label", name);
    if (fitText(panel, text)) panel.removeAttribute("title");
    else if (panel.title !== text) panel.title = text;
}

// Each phrase is an alert of its own, added to the holder: a screen reader says a new alert as
// soon as it comes to it, so at a typist's pace every result is said. (A live region's new text
// Orca 43 holds back a moment and drops at the next key press: all but the last result were
// lost.) An alert stays a while, for a reader that is behind, and the holder keeps the latest
// few.
const kPhraseKept = 10000;
const kPhrasesHeld = 20;

export function announce(phrase) {
    const alert = document.createElement("div");
    alert.setAttribute("role", "alert");
    alert.textContent = phrase;
    spoken.append(alert);
    while (spoken.childElementCount > kPhrasesHeld) spoken.firstElementChild.remove();
    setTimeout(() => alert.remove(), kPhraseKept);
}

// The engine's selection, in the tape's stretch the box holds.
function showTapeSelection(start, end) {
    const from = boxPlace(start);
    const to = Math.min(from + (end - start), tape.value.length);
    tape.setSelectionRange(from, to);
    tapeScroll = to;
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

// Mirrors a reply of the engine into the page.
/** @param {import("./engine_bridge.mjs").Reply} reply */
export function apply(reply) {
    const focused = /** @type {HTMLButtonElement | null} */ (document.activeElement);
    if ("entry" in reply) showEntry(reply.entry);
    for (const [id, text] of Object.entries(reply.texts || {})) {
        const element = $(id);
        if (!element) continue;
        if (element.classList.contains("panel")) showPanel(element, text, reply.names?.[id]);
        else {
            if (element.value !== text) element.value = text;
            fitText(element, text);
        }
    }
    for (const [id, enabled] of Object.entries(reply.enabled || {})) {
        const element = $(id);
        if (element && element.disabled === enabled) element.disabled = !enabled;
    }
    if (reply.tape) updateTape(reply.tape.from, reply.tape.text);
    if (reply.selection) showTapeSelection(reply.selection[0], reply.selection[1]);
    if (reply.say) announce(reply.say);
    scrollLater();
    // A control that was disabled under the focus hands it on to the next one.
    if (focused && focused.disabled && $("Tolmark").contains(focused)) focusNext(focused);
}

export function focusable(element) {
    return !element.disabled && !element.hidden && element.tabIndex >= 0 &&
        element.offsetParent !== null;
}

export function focusNext(from) {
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
