// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// @ts-check
// The bridge to the calculator's engine (WebAssembly): one call per thing the user did,
// each answered with the engine's reply as an object.

import { $, root } from "./dom.mjs";

const encoder = new TextEncoder();

/**
 * The engine's reply to what the user did (web/binding.cpp's report).
 * @typedef {object} Reply
 * @property {boolean} ok  it had an effect (a key, a click), or opens the rate dialog (a panel)
 * @property {boolean} [mapped]  a key the keyboard map knows, kept from the browser
 * @property {number} changed  the engine's change set of the controls
 * @property {string} [entry]  the entry line, when it changed
 * @property {Record<string, string>} texts  new texts of the coin boxes and panels, by element id
 * @property {Record<string, string>} [names]  the spoken names of the panels whose texts are new
 * @property {Record<string, boolean>} enabled  enabled flags, by element id
 * @property {{from: number, text: string}} [tape]  the tape from its first changed line on
 * @property {[number, number]} [selection]  the tape's selection
 * @property {string} [log]  the journal's new entries
 * @property {string} [say]  the phrase to announce
 */
/**
 * The rate dialog's "Set".
 * @typedef {object} RateReply
 * @property {"invalid" | "unchanged" | "ask"} decision
 * @property {string} [message]  invalid: what to tell the user
 * @property {string} [title]  ask: the question's title
 * @property {string} [question]  ask: the question
 * @property {string} box  the rate box's text afterwards
 */

export class Engine {
    constructor(module) {
        this.module = module;
        this.capacity = module.ccall("tolmark_text_capacity", "number", [], []);
        this.onLog = null;  // given each journal entry of a reply
        this.open();
    }
    // A calculator of its own: the page keeps one for its life, or starts afresh.
    open() {
        this.page = this.module.ccall("tolmark_create", "number", [], []);
        this.buffer = this.module.ccall("tolmark_text_buffer", "number", ["number"], [this.page]);
    }
    restart() {
        this.module.ccall("tolmark_destroy", null, ["number"], [this.page]);
        this.open();
    }
    call(name, types = [], args = []) {
        return this.module.ccall(name, "string", ["number", ...types], [this.page, ...args]);
    }
    /** @returns {Reply} */
    reply(name, types = [], args = []) {
        const reply = JSON.parse(this.call(name, types, args));
        if (reply.log && this.onLog) this.onLog(reply.log);
        return reply;
    }
    // A text crosses into the page object's room in the module's heap, as far as it fits,
    // and goes as that room and its length in bytes: never whole onto the module's stack.
    text(text) {
        const room = this.module.HEAPU8.subarray(this.buffer, this.buffer + this.capacity);
        return [this.buffer, encoder.encodeInto(String(text), room).written];
    }
    everything() { return this.reply("tolmark_everything"); }
    key(code, mask) { return this.reply("tolmark_key", ["number", "number"], [code, mask]); }
    entryKey(mask) { return this.reply("tolmark_entry_key", ["number"], [mask]); }
    click(id) { return this.reply("tolmark_click", ["number"], [id]); }
    touchKey(index) { return this.reply("tolmark_touch_key", ["number"], [index]); }
    panel(index) { return this.reply("tolmark_panel", ["number"], [index]); }
    rateBox() { return this.call("tolmark_rate_box"); }
    /** @returns {RateReply} */
    rateSet(text) { return /** @type {any} */ (this.reply("tolmark_rate_set", ["number", "number"], this.text(text))); }
    rateAnswer(yes) {
        this.module.ccall("tolmark_rate_answer", null, ["number", "number"], [this.page, yes ? 1 : 0]);
    }
    rateClosed() { return this.reply("tolmark_rate_closed"); }
    tapeFile(csv) { return this.call("tolmark_tape_file", ["number"], [csv ? 1 : 0]); }
    // Runs a journal's pieces again, in turn; false at the first it does not understand.
    replay(pieces) {
        for (const piece of pieces) {
            const [at, length] = this.text(piece);
            if (length < piece.length) return false;
            if (!this.module.ccall("tolmark_replay", "number", ["number", "number", "number"], [this.page, at, length]))
                return false;
        }
        return true;
    }
}

export let engine = null;

// Says what failed, with a reload: the page comes back from the journal, which holds only
// what the engine finished.
export function fail(message) {
    const box = $("Tolmark-error");
    $("Tolmark-error-text").textContent = message;
    $("Tolmark-reload").onclick = () => location.reload();
    box.hidden = false;
    root.dataset.ready = "error";
}

// What went wrong, in words.
export function errorText(error) {
    return error && error.message ? error.message : String(error);
}

// Runs a handler; a failure of the engine is shown on the page, never thrown.
export function guarded(handler) {
    return (event) => {
        if (!engine) return;
        try {
            handler(event);
        } catch (error) {
            stopEngine(error);
        }
    };
}

// The engine is running from here on.
export function setEngine(running) {
    engine = running;
}

// After a failure nothing more is handed to the engine, and the page says why.
export function stopEngine(error) {
    fail("The calculator stopped: " + errorText(error));
    engine = null;
}
