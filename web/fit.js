// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// Scales the window as one picture to the screen: smaller on a narrow phone, larger on a wide
// desktop, never wider than the page, so nothing scrolls sideways and every text keeps the
// room it has at the window's own size. Run before the first paint, at the end of the body.
"use strict";
(function () {
    const root = document.documentElement;
    const desk = document.getElementById("desk");
    // The window's own size, at a scale of 1, as the build wrote it: measuring it here would lay
    // the page out once at that scale before the zoom lays it out again.
    const width = Number(desk.dataset.width);
    const height = Number(desk.dataset.height);
    function fit() {
        // The view's width less a scroll bar's, if any, when known without a layout.
        const view = document.readyState === "loading" ? window.innerWidth : root.clientWidth;
        const room = Math.min(view / width, window.innerHeight / height);
        const zoom = Math.max(0.25, Math.min(2, Math.floor(room * 100) / 100));
        root.style.setProperty("--zoom", String(zoom));
    }
    fit();
    window.addEventListener("resize", fit);
})();
