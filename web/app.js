// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// @ts-check
// The page's thin mirror over the calculator's engine (WebAssembly, tolmark.mjs). It sends the
// engine what the user did (a key as a Windows virtual-key code with the modifier mask Shift 1,
// Ctrl 2, Alt 4; a click on a control with its id in the form model; a double-click on a panel; a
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

import createEngine from "./tolmark.mjs";
import { $, root } from "./page/dom.mjs";
import { Engine, engine, errorText, fail, guarded, setEngine } from "./page/engine_bridge.mjs";
import { openJournal } from "./page/journal.mjs";
import { tapeSelection } from "./page/tape_view.mjs";
import { modifierMask, virtualKey } from "./page/keys.mjs";
import { apply, entry, fitCaptions, focusable, refitAll, tape } from "./page/mirror.mjs";
import { closeMenu, closeMenus, leaveMenus, menuKey, menuTitles, openMenu } from "./page/menus.mjs";
import {
    applicationName, centreOver, closeModeless, closeRateDialog, messageBox, modalOwners, openRateDialog,
    placeModeless, rateDialog, rateSet, showAbout, showRevisionHistory,
} from "./page/dialogs.mjs";
import {
    closeSaveDialog, closeTapeMenu, openSaveDialog, openTapeMenu, saveName, saveTape, saveType, tapeMenu,
    tapeMenuKey,
} from "./page/tape_menu.mjs";
import { bindTouch, isPageCommand } from "./page/touch.mjs";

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
        const first = menuTitles()[0];
        openMenu(first, false);
        first.focus();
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
            closeModeless(dialog);
        } else if (dialog.id === "SaveTapeAs") {
            closeSaveDialog();
        }
        return;
    }
    if (event.key === "Enter" && dialog.id === "frmAbout" && event.target.tagName !== "BUTTON") {
        event.preventDefault();
        closeModeless(dialog);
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

    // Buttons of the window: a click with the control's id.
    for (const button of $("client").querySelectorAll("button")) {
        if (isPageCommand(button)) continue;
        const touchKey = button.dataset.touchKey;
        button.addEventListener("click", guarded(() => apply(touchKey === undefined
            ? engine.click(Number(button.dataset.control)) : engine.touchKey(Number(touchKey)))));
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
        if (!/** @type {Element} */ (event.target).closest(".menu")) closeMenus(false);
        if (!tapeMenu.contains(event.target)) closeTapeMenu(false);
    });

    // A press on the window where there is no control (a label, the title bar, a status
    // panel, the background) moves no focus, as in the desktop's window: the keys go on to
    // the calculator. Where the focus had left the window, it comes back to the control that
    // last had it.
    const win = $("Tolmark");
    let lastInWindow = entry;
    win.addEventListener("focusin", (event) => {
        if (event.target.closest("#client")) lastInWindow = event.target;
    });
    win.addEventListener("mousedown", (event) => {
        if (event.target.closest("input, textarea, select, button, a[href], [tabindex], .popup, #Tolmark-error")) return;
        event.preventDefault();
        if (!win.contains(document.activeElement) || document.activeElement === win) {
            const back = lastInWindow.isConnected && focusable(lastInWindow) ? lastInWindow : entry;
            back.focus({ preventScroll: true });
        }
    });
    const commands = {
        mnuHelpHistory: showRevisionHistory,
        mnuHelpAbout: showAbout,
        mnuOptionsOnTop: null,  // a page cannot keep its window on top: the item says why
        mnuOptionsRate: (from) => openRateDialog(engine.panel(1), from),
    };
    for (const [id, command] of Object.entries(commands)) {
        $(id).addEventListener("click", guarded(() => {
            if (!command) return;
            // The window the command opens takes the focus before the menu holding it is
            // hidden; a screen reader follows a focus that leaves a hidden menu nowhere.
            const from = leaveMenus();
            command(from);
            closeMenus(false);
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
    $("frmAbout-cmdOK").addEventListener("click", () => closeModeless($("frmAbout")));
    $("frmAbout-close").addEventListener("click", () => closeModeless($("frmAbout")));
    $("frmAbout-cmdSysInfo").addEventListener("click", () => {
        // A page cannot start the system's information tool.
        messageBox({ title: applicationName, text: $("sysinfo-unavailable").content.textContent });
    });
    $("TolmarkRevision-close").addEventListener("click", () => closeModeless($("TolmarkRevision")));
    // A page made narrower keeps its open windows inside it.
    window.addEventListener("resize", () => {
        refitAll();
        for (const [dialog, owner] of modalOwners) if (dialog.open) centreOver(dialog, owner);
        for (const dialog of [$("frmAbout"), $("TolmarkRevision")]) {
            if (dialog.open) placeModeless(dialog, Number(dialog.dataset.left), Number(dialog.dataset.top));
        }
    });

    // One menu at a time: while a menu of the page is open, the browser's own context menu
    // (which Firefox opens after a Shift+F10 or Menu key the page took) does not come.
    document.addEventListener("contextmenu", (event) => {
        const open = !tapeMenu.hidden || menuTitles().some((t) => t.getAttribute("aria-expanded") === "true");
        if (open) event.preventDefault();
    }, true);

    // The tape's context menu, on the right button, a long press and the Menu key.
    tape.addEventListener("contextmenu", (event) => {
        event.preventDefault();
        openTapeMenu(event.clientX, event.clientY);
    });
    $("mnuTapeCopy").addEventListener("click", () => {
        if ($("mnuTapeCopy").getAttribute("aria-disabled") === "true") return;
        const [start, end] = [tape.selectionStart, tape.selectionEnd];
        closeTapeMenu(true);
        if (navigator.clipboard && window.isSecureContext) {
            navigator.clipboard.writeText(tapeSelection()).catch(() => {});
            return;
        }
        // Without the clipboard of a secure context the text stays selected in the tape, to
        // be copied with Ctrl+C, and the browser's own copy of a selection is tried.
        tape.setSelectionRange(start, end);
        try {
            document.execCommand("copy");
        } catch {
            // the selection is there to copy
        }
    });
    $("mnuTapeSelectAll").addEventListener("click", () => {
        closeTapeMenu(true);
        tape.select();
    });
    $("mnuTapeSaveAs").addEventListener("click", () => {
        if ($("mnuTapeSaveAs").getAttribute("aria-disabled") === "true") return;
        openSaveDialog();
    });
    bindTouch();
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
                window.tolmarkEngineModule.then((compiled) => WebAssembly.instantiate(compiled, imports)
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
        const running = new Engine(module);
        const journal = openJournal();
        if (journal) {
            // The tab's session so far; a journal the engine does not understand, or one it
            // stops on, is dropped, so that a reload starts clean.
            const pieces = journal.pieces();
            let replayed = false;
            try {
                const replayStart = performance.now();
                replayed = pieces !== null && running.replay(pieces);
                performance.measure("tolmark-replay", { start: replayStart });
            } finally {
                if (!replayed) journal.clear();
            }
            if (!replayed) running.restart();
            running.onLog = (entries) => journal.append(entries);
            journal.onFull = () => {
                $("Tolmark-notice").textContent = "This tab's storage is full: a reload from here on comes back without what follows.";
                $("Tolmark-notice").hidden = false;
            };
        }
        setEngine(running);
        apply(engine.everything());
        fitCaptions();
        // Texts fitted before the fonts came are fitted again in them.
        if (document.fonts && document.fonts.status !== "loaded") document.fonts.ready.then(guarded(refitAll));
        bind();
        // The entry line takes the focus once the page is drawn and the browser is idle: a
        // first focus on a text box has Firefox load its form-filling helpers, a few
        // milliseconds the first frame need not wait for (the keys reach the calculator from
        // the document meanwhile). The window fits the view, so the entry line is in it: no
        // scroll to work out.
        const whenIdle = window.requestIdleCallback ?? ((callback) => setTimeout(callback, 50));
        whenIdle(() => {
            if (document.activeElement === document.body || !document.activeElement) entry.focus({ preventScroll: true });
        }, { timeout: 200 });
        root.dataset.ready = "true";
    } catch (error) {
        fail("The calculator could not be loaded: " + errorText(error));
        return;
    }
    // Over plain http from another computer the browser keeps offline use, installing and
    // the clipboard from the page: it says so once, under the window.
    if (!window.isSecureContext) {
        const notice = $("Tolmark-notice");
        notice.textContent = "Opened over plain http from another computer, this page cannot work offline, " +
            "be installed or copy to the clipboard: browsers allow these only over https or on localhost. " +
            "Copy on the tape's menu selects the text; press Ctrl+C to copy it.";
        notice.hidden = false;
    }
    // After one visit the page opens and calculates offline.
    if ("serviceWorker" in navigator && window.isSecureContext) {
        navigator.serviceWorker.register("sw.js").catch(() => {});
        navigator.serviceWorker.ready.then(() => { root.dataset.offline = "ready"; }).catch(() => {});
    }
}

start();
