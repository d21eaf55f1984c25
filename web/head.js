// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// @ts-check
// The page's first script, written into its head by the build (web/inline_page.py) and run
// while the rest of the page is still read, before it is first drawn.
"use strict";

// The layout the user chose on an earlier visit ("touch" or "desktop"; page/touch.mjs stores
// it), given to the style sheet before the page is first drawn.
try {
    const layout = localStorage.getItem("tolmark-layout");
    if (layout === "touch" || layout === "desktop") document.documentElement.dataset.layout = layout;
} catch {
    // No storage (a private window): the view chooses.
}

// The engine's module, fetched and compiled from here on, while the page is read, laid out and
// drawn; app.js, which runs once the page is read, instantiates it.
window.tolmarkEngineModule = (async () => {
    try {
        return await WebAssembly.compileStreaming(fetch("tolmark.wasm", { credentials: "same-origin" }));
    } catch {
        // A host that serves the module with another type: compiled from its bytes.
        const response = await fetch("tolmark.wasm", { credentials: "same-origin" });
        return WebAssembly.compile(await response.arrayBuffer());
    }
})();
window.tolmarkEngineModule.catch(() => {});  // its failure is reported where it is awaited
