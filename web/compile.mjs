// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// @ts-check
// The engine's module, fetched (the page preloads it) and compiled from the moment the page's
// head names this script, while the page is still read, laid out and painted; app.js, which
// runs after that, instantiates it. One module for the page: app.js imports this same one.
export const compiledEngine = WebAssembly.compileStreaming(fetch("tolmark.wasm", { credentials: "same-origin" }))
    // A host that serves the module with another type: compiled from its bytes.
    .catch(() => fetch("tolmark.wasm", { credentials: "same-origin" })
        .then((response) => response.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)));
compiledEngine.catch(() => {});  // its failure is reported where it is awaited

// The layout the user chose on an earlier visit ("touch" or "desktop"; page/touch.mjs stores
// it), given to the style sheet from the head, before the page is first drawn, mostly.
try {
    const layout = localStorage.getItem("tolmark-layout");
    if (layout === "touch" || layout === "desktop") document.documentElement.dataset.layout = layout;
} catch {
    // No storage (a private window): the view chooses.
}
