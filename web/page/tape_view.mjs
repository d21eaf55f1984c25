// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The tape box holds a stretch of the tape, at most about SHOWN lines, so that a key costs the
// same with 10 lines as with 100,000: a browser lays out a text box's whole text on every
// change. The stretch follows the tape's end as lines come, and moves by STEP lines when the
// user scrolls to its top or bottom; a copy of all of it copies the whole tape.

import { $ } from "./dom.mjs";

const box = $("TextOperands");
const SHOWN = 150;
const STEP = 50;

// The whole tape as the page shows it (LF line ends), as its lines, each with its LF, so that
// a change costs what changed; a last line without its LF counts too.
const pieces = [];
const starts = [0];    // where each line begins, and after the last, the tape's length
let first = 0;         // the first line the box holds
let last = 0;          // and the line after the last it holds
let boxLength = 0;     // the length of the box's text, kept so as not to read it

const lines = () => pieces.length;
const offset = (line) => starts[Math.min(line, pieces.length)];
const holdsEnd = () => last >= lines();
const slice = (from, to) => pieces.slice(from, to).join("");

// The line a place of the tape lies in.
function lineOf(at) {
    let low = 0;
    let high = pieces.length;
    while (low < high) {
        const middle = (low + high + 1) >> 1;
        if (starts[middle] <= at) low = middle;
        else high = middle - 1;
    }
    return low;
}

// Fills the box with lines [from, to) of the tape.
// A selection stays on the same part of the tape, as far as the new stretch holds it, and all
// of the box stays all of it.
function hold(from, to) {
    const all = boxLength > 0 && box.selectionStart === 0 && box.selectionEnd === boxLength;
    const start = offset(first) + box.selectionStart;
    const end = offset(first) + box.selectionEnd;
    first = from;
    last = to;
    const shown = slice(from, to);
    box.value = shown;
    boxLength = shown.length;
    const place = (at) => Math.max(0, Math.min(at - offset(from), boxLength));
    // (A caret is left where the new text puts it: placing it would scroll the box to it.)
    if (all) box.setSelectionRange(0, boxLength);
    else if (end > start) box.setSelectionRange(place(start), place(end));
}

// The tape from `from` on is now `changed` (the engine's reply).
export function updateTape(from, changed) {
    const followed = holdsEnd();
    const begin = offset(first);
    // The change begins at a line's start: the lines before it stay as they are.
    const kept = lineOf(from);
    pieces.length = kept;
    starts.length = kept + 1;
    let at = 0;
    while (at < changed.length) {
        const end = changed.indexOf("\n", at);
        const next = end === -1 ? changed.length : end + 1;
        pieces.push(changed.slice(at, next));
        starts.push(starts[starts.length - 1] + next - at);
        at = next;
    }
    if (!followed || from < begin || lines() - first > SHOWN + STEP) {
        // A new stretch, ending at the tape's end.
        hold(Math.max(0, lines() - SHOWN), lines());
        return;
    }
    // Only what differs is written: a screen reader on the tape reads the lines a key added,
    // not every line from the changed one on.
    const old = box.value.slice(from - begin);
    const most = Math.min(old.length, changed.length);
    let same = 0;
    while (same < most && old.charCodeAt(same) === changed.charCodeAt(same)) ++same;
    if (same < old.length || same < changed.length)
        box.setRangeText(changed.slice(same), from - begin + same, boxLength, "end");
    boxLength = offset(lines()) - begin;
    last = lines();
}

// A place of the tape in the box's text, the stretch moved there first if need be.
export function boxPlace(at) {
    if (at < offset(first) || (!holdsEnd() && at > offset(last))) {
        const line = lineOf(at);
        const from = Math.max(0, Math.min(line - (SHOWN >> 1), lines() - SHOWN));
        hold(from, Math.min(lines(), from + SHOWN));
    }
    return Math.max(0, Math.min(at - offset(first), boxLength));
}

export function boxHoldsEnd() {
    return holdsEnd();
}

export function tapeText() {
    return slice(0, lines());
}

// The box's selection as a part of the whole tape; all of the box is all of the tape.
export function tapeSelection() {
    const [start, end] = [box.selectionStart, box.selectionEnd];
    const whole = slice(0, lines());
    if (start === 0 && end === boxLength && boxLength > 0) return whole;
    return whole.slice(offset(first) + start, offset(first) + end);
}

// Scrolled to its top or bottom, the box moves its stretch by STEP lines, keeping the lines
// in view where they were.
function followScroll() {
    const lineHeight = parseFloat(getComputedStyle(box).lineHeight) || 10;
    let from = first;
    if (box.scrollTop < lineHeight && first > 0) from = Math.max(0, first - STEP);
    else if (!holdsEnd() && box.scrollTop + box.clientHeight > box.scrollHeight - lineHeight)
        from = Math.min(first + STEP, Math.max(0, lines() - SHOWN));
    if (from === first) return;
    const shift = first - from;
    const top = box.scrollTop;
    hold(from, Math.min(lines(), from + SHOWN + STEP));
    box.scrollTop = top + shift * lineHeight;
}

// A browser may have kept the box's text of the last visit (Firefox restores it on a reload).
box.value = "";
box.addEventListener("scroll", followScroll, { passive: true });
// A copy takes the selected part of the whole tape.
box.addEventListener("copy", (event) => {
    if (!event.clipboardData || first === 0 && holdsEnd()) return;
    event.clipboardData.setData("text/plain", tapeSelection());
    event.preventDefault();
});
