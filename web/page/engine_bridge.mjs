// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The bridge to the calculator's engine (WebAssembly): one call per thing the user did,
// each answered with the engine's reply as an object.

import { $, root } from "./dom.mjs";

export class Engine {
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

export let engine = null;

export function fail(message) {
    const box = $("Tolmark-error");
    box.textContent = message;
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
