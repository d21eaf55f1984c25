// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// What head.js leaves for app.js.
export {};

declare global {
    interface Window {
        /** The engine's WebAssembly module, compiling since the page's head. */
        tolmarkEngineModule: Promise<WebAssembly.Module>;
    }
}
