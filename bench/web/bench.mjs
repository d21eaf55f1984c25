// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The web page's speed and weight, in Debian's chromium and firefox-esr (see run.sh):
//   - from navigation to the first complete frame with the engine ready (the page's ready
//     mark, its fonts loaded, a frame painted after them), against the bare page with one
//     label, in fresh browser contexts (nothing cached), interleaved runs, medians;
//   - a key to its painted result, against the bare page that changes its label per key
//     (Firefox with its clocks at full resolution);
//   - every byte a first visit loads (the service worker's copies included), compressed as a
//     host serves it (gzip, except the fonts and pictures, which are compressed already);
//   - the WebAssembly module's size;
//   - a long tape: a key to its painted result with 10, 1,000, 10,000 and 100,000 tape lines,
//     the tape brought there by the tab's journal, whose replay at start is timed too, and
//     the count of DOM nodes.
// The start and the keys are measured in both layouts: the desktop window at 1280x800, the
// touch layout at 360x640.
// Exits 1 when a goal is missed.
import { readFile, readdir, stat } from 'node:fs/promises';
import { dirname, extname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

import { launch } from '../../tests/web/lib/browsers.mjs';
import { serve } from '../../tests/web/lib/server.mjs';

const HERE = dirname(fileURLToPath(import.meta.url));
const ROOT = resolve(HERE, '../..');
const WEB = process.env.WEB_ROOT ?? join(ROOT, 'build/web');
const RUNS = Number(process.env.BENCH_WEB_RUNS ?? 15);
const KEYS = Number(process.env.BENCH_WEB_KEYS ?? 240);
const START_GOAL = 1.5;
const KEY_GOAL = 1.2;
const BYTES_GOAL = 300 * 1024;
const REPLAY_GOAL = 100;  // ms for 100,000 actions
const TAPE_LINES = (process.env.BENCH_WEB_TAPE_LINES ?? '10,1000,10000,100000').split(',').map(Number);
// A key's time includes the wait for the next frame, anywhere in 16.7 ms: with 60 keys on each
// tape, the longest tape's median against the shortest's went from 0.93 to 1.58 between runs
// of one build.
const TAPE_KEYS = Number(process.env.BENCH_WEB_TAPE_KEYS ?? 160);
const browsers = (process.env.BENCH_WEB_BROWSERS ?? 'chromium,firefox').split(',');

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = sorted.length >> 1;
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;

// In the page before its scripts: the time of the first frame painted once the page is marked
// ready and its fonts have loaded (a task queued from the frame's animation callback runs
// after the frame's paint).
function probeStart() {
    const painted = () => requestAnimationFrame(() => setTimeout(() => {
        window.__startFrame = { frame: performance.now(), ready: window.__readyAt, fonts: window.__fontsAt };
    }, 0));
    const ready = () => document.documentElement?.dataset.ready === 'true';
    const observer = new MutationObserver(() => {
        if (!ready()) return;
        observer.disconnect();
        window.__readyAt = performance.now();
        document.fonts.ready.then(() => {
            window.__fontsAt = performance.now();
            painted();
        });
    });
    observer.observe(document, { subtree: true, childList: true, attributes: true, attributeFilter: ['data-ready'] });
}

// Time from a key's event to the paint of the frame that shows what it did.
function probeKeys() {
    window.__keyTimes = [];
    window.addEventListener('keydown', (event) => {
        if (['Shift', 'Control', 'Alt'].includes(event.key)) return;  // held for the next key
        const start = event.timeStamp;
        requestAnimationFrame(() => setTimeout(() => window.__keyTimes.push(performance.now() - start), 0));
    }, true);
}

// The two layouts: the desktop window on a desktop's view, and the touch layout on a phone's
// (Chromium emulates its touch screen; Firefox is given the layout as the user's choice).
const LAYOUTS = {
    desktop: { viewport: { width: 1280, height: 800 }, choice: null },
    touch: { viewport: { width: 360, height: 640, hasTouch: true }, choice: 'touch' },
};

// A page of the context at the layout's view, with the layout's choice stored before any
// script of the page runs.
async function layoutPage(context, layout) {
    const page = await context.newPage();
    await page.setViewport(LAYOUTS[layout].viewport);
    const choice = LAYOUTS[layout].choice;
    if (choice) {
        await page.evaluateOnNewDocument((value) => {
            try {
                localStorage.setItem('tolmark-layout', value);
            } catch {
                // a document without storage (about:blank)
            }
        }, choice);
    }
    return page;
}

async function startTime(browser, url, layout = 'desktop') {
    const context = await browser.createBrowserContext();
    try {
        const page = await layoutPage(context, layout);
        await page.evaluateOnNewDocument(probeStart);
        await page.goto(url, { waitUntil: 'load' });
        const handle = await page.waitForFunction(() => window.__startFrame, { timeout: 30000 });
        return await handle.jsonValue();
    } finally {
        await context.close();
    }
}

const CALCULATOR_KEYS = [['Digit5'], ['KeyG'], ['Shift', 'Equal'], ['Digit3'], ['KeyS'], ['Equal']];

async function keyTimes(browser, url, focus, count, layout = 'desktop') {
    const context = await browser.createBrowserContext();
    try {
        const page = await layoutPage(context, layout);
        await page.goto(url, { waitUntil: 'load' });
        await page.waitForFunction(() => document.documentElement.dataset.ready === 'true', { timeout: 30000 });
        await page.evaluate(probeKeys);
        if (focus) await page.focus(focus);
        for (let i = 0; i < count; i++) {
            const chord = CALCULATOR_KEYS[i % CALCULATOR_KEYS.length];
            for (const key of chord.slice(0, -1)) await page.keyboard.down(key);
            await page.keyboard.press(chord.at(-1));
            for (const key of chord.slice(0, -1)) await page.keyboard.up(key);
            await page.waitForFunction((n) => window.__keyTimes.length > n, { timeout: 10000 }, i);
            await sleep(Math.random() * 17);  // lands anywhere in the next frame
        }
        return await page.evaluate(() => window.__keyTimes);
    } finally {
        await context.close();
    }
}

// The page with a tape of `lines` lines (1 G and then + pressed as many times), brought by a
// journal in the tab's storage and a reload: the replay's time, the DOM's nodes, and keys
// that each add a line, from event to painted result.
async function longTape(browser, url, lines, count) {
    const context = await browser.createBrowserContext();
    try {
        const page = await context.newPage();
        await page.setViewport({ width: 1280, height: 800 });
        await page.goto(url, { waitUntil: 'load' });
        await page.waitForFunction(() => document.documentElement.dataset.ready === 'true', { timeout: 30000 });
        await page.evaluate((n) => {
            // The journal's entries: a key with no modifier is "a" and its code in hex.
            const journal = 'a31a47' + 'a6b'.repeat(n);
            sessionStorage.clear();
            let pieces = 0;
            for (let at = 0; at < journal.length; at += 3999) sessionStorage.setItem(`tolmark-journal-${pieces++}`, journal.slice(at, at + 3999));
            sessionStorage.setItem('tolmark-journal', String(pieces));
        }, lines);
        await page.reload({ waitUntil: 'load' });
        await page.waitForFunction(() => document.documentElement.dataset.ready === 'true', { timeout: 60000 });
        const found = await page.evaluate(() => ({
            replay: performance.getEntriesByName('tolmark-replay')[0]?.duration ?? NaN,
            shown: document.getElementById('TextOperands').value.split('\n').length - 1,
            nodes: (() => {
                let n = 0;
                const walker = document.createTreeWalker(document, NodeFilter.SHOW_ALL);
                while (walker.nextNode()) ++n;
                return n;
            })(),
        }));
        const counters = async () => {
            if (browser.protocol === 'webDriverBiDi' || !page.createCDPSession) return null;
            const session = await page.createCDPSession();
            await session.send('HeapProfiler.collectGarbage');
            const { nodes } = await session.send('Memory.getDOMCounters');
            await session.detach();
            return nodes;
        };
        found.rendererNodes = await counters();
        await page.evaluate(probeKeys);
        await page.focus('#TextResults');
        for (let i = 0; i < count; i++) {
            await page.keyboard.press(i % 2 ? 'NumpadAdd' : 'Digit1');
            await page.waitForFunction((k) => window.__keyTimes.length > k, { timeout: 10000 }, i);
            await sleep(Math.random() * 17);
        }
        found.keys = await page.evaluate(() => window.__keyTimes);
        found.rendererNodesAfter = await counters();
        return found;
    } finally {
        await context.close();
    }
}

// The files a first visit asks for, until the service worker is ready and a second passed
// with no request.
async function firstVisitFiles(browser, server) {
    const context = await browser.createBrowserContext();
    try {
        const page = await context.newPage();
        const from = server.requests.length;
        await page.goto(server.url, { waitUntil: 'load' });
        await page.waitForFunction(() => document.documentElement.dataset.ready === 'true', { timeout: 30000 });
        // A page with no service worker is given five seconds to register one.
        await page.evaluate(() => Promise.race([navigator.serviceWorker?.ready.then(() => true),
            new Promise((resolve) => setTimeout(resolve, 5000))]));
        let seen = -1;
        while (seen !== server.requests.length) {
            seen = server.requests.length;
            await sleep(1000);
        }
        return [...new Set(server.requests.slice(from).map((path) => (path.endsWith('/') ? path + 'index.html' : path)))];
    } finally {
        await context.close();
    }
}

const PRECOMPRESSED = new Set(['.woff2', '.woff', '.png', '.jpg', '.ico', '.gz', '.br']);

async function weigh(path) {
    const bytes = await readFile(join(WEB, path));
    if (PRECOMPRESSED.has(extname(path))) return { path, raw: bytes.length, gzip: bytes.length, brotli: bytes.length };
    return {
        path,
        raw: bytes.length,
        gzip: gzipSync(bytes, { level: 9 }).length,
        brotli: brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length,
    };
}

async function allFiles(folder, prefix = '') {
    const found = [];
    for (const entry of await readdir(join(folder, prefix), { withFileTypes: true })) {
        const path = join(prefix, entry.name);
        if (entry.isDirectory()) found.push(...await allFiles(folder, path));
        else found.push('/' + path);
    }
    return found;
}

let missed = false;
const verdict = (ratio, goal) => {
    if (ratio > goal) missed = true;
    return ratio <= goal ? `goal at most ${goal}: met` : `goal at most ${goal}: MISSED`;
};

const page = await serve(WEB);
const bare = await serve(join(HERE, 'bare'));
try {
    // The WebAssembly module.
    for (const path of (await allFiles(WEB)).filter((p) => p.endsWith('.wasm'))) {
        const w = await weigh(path);
        console.log(`WebAssembly module ${path}: ${kb(w.raw)}, ${kb(w.gzip)} gzip, ${kb(w.brotli)} brotli`);
    }
    for (const name of browsers) {
        // Firefox rounds its clocks to the millisecond unless told not to.
        const browser = await launch(name, { extraPrefsFirefox: { 'privacy.reduceTimerPrecision': false } });
        try {
            console.log(`\n=== ${name} ${await browser.version()}`);
            // Weight of a first visit.
            const files = await firstVisitFiles(browser, page);
            const weights = await Promise.all(files.map(weigh));
            let raw = 0, gzip = 0, brotli = 0;
            for (const w of weights.sort((a, b) => b.gzip - a.gzip)) {
                console.log(`  ${w.path.padEnd(40)} ${kb(w.raw).padStart(10)} ${kb(w.gzip).padStart(10)} gzip`);
                raw += w.raw; gzip += w.gzip; brotli += w.brotli;
            }
            console.log(`first visit: ${files.length} files, ${kb(raw)}, served gzip ${kb(gzip)} ` +
                `(brotli ${kb(brotli)}); ${verdict(gzip / BYTES_GOAL, 1).replace('goal at most 1', `goal at most ${kb(BYTES_GOAL)}`)}`);

            for (const layout of Object.keys(LAYOUTS)) {
                console.log(`-- the ${layout} layout`);
                // Start, interleaved: the order of the two changes every run.
                const starts = { page: [], bare: [] };
                await startTime(browser, page.url, layout);  // the browser's own first start is not counted
                for (let i = 0; i < RUNS; i++) {
                    const order = i % 2 ? ['bare', 'page'] : ['page', 'bare'];
                    for (const which of order) starts[which].push(await startTime(browser, which === 'page' ? page.url : bare.url, layout));
                }
                const at = (which, field) => median(starts[which].map((t) => t[field]));
                const startRatio = at('page', 'frame') / at('bare', 'frame');
                console.log(`start to the first complete frame: page ${at('page', 'frame').toFixed(1)} ms, ` +
                    `bare ${at('bare', 'frame').toFixed(1)} ms (medians of ${RUNS}); ratio ${startRatio.toFixed(2)}, ` +
                    verdict(startRatio, START_GOAL));
                console.log(`  the page marked ready at ${at('page', 'ready').toFixed(1)} ms, its fonts loaded at ` +
                    `${at('page', 'fonts').toFixed(1)} ms; the bare page ready at ${at('bare', 'ready').toFixed(1)} ms`);

                // Keys, interleaved in blocks.
                const keys = { page: [], bare: [] };
                const blocks = 8;
                for (let i = 0; i < blocks; i++) {
                    const order = i % 2 ? ['bare', 'page'] : ['page', 'bare'];
                    for (const which of order) {
                        keys[which].push(...await (which === 'page'
                            ? keyTimes(browser, page.url, '#TextResults', KEYS / blocks, layout)
                            : keyTimes(browser, bare.url, null, KEYS / blocks, layout)));
                    }
                }
                const keyRatio = median(keys.page) / median(keys.bare);
                console.log(`a key to its painted result: page ${median(keys.page).toFixed(2)} ms, ` +
                    `bare ${median(keys.bare).toFixed(2)} ms (medians of ${keys.page.length}); ratio ${keyRatio.toFixed(2)}, ` +
                    verdict(keyRatio, KEY_GOAL));
            }

            // A long tape.
            const tapes = [];
            for (const lines of TAPE_LINES) {
                const t = await longTape(browser, page.url, lines, TAPE_KEYS);
                tapes.push([lines, t]);
                const nodes = t.rendererNodes === null ? '' : `, the renderer's ${t.rendererNodes} before the keys and ${t.rendererNodesAfter} after`;
                console.log(`tape of ${String(lines + 2).padStart(6)} lines (${t.shown} in the box): replayed in ${t.replay.toFixed(1)} ms; a key ` +
                    `${median(t.keys).toFixed(2)} ms median, ${Math.max(...t.keys).toFixed(2)} ms worst (${t.keys.length}); ` +
                    `${t.nodes} DOM nodes${nodes}`);
            }
            const shortest = tapes[0][1];
            const longest = tapes.at(-1)[1];
            if (tapes.length > 1) {
                const tapeRatio = median(longest.keys) / median(shortest.keys);
                console.log(`a key at ${tapes.at(-1)[0]} lines against ${tapes[0][0]}: ratio ${tapeRatio.toFixed(2)}, ${verdict(tapeRatio, KEY_GOAL)}`);
            }
            const replay100k = tapes.find(([lines]) => lines === 100000);
            if (replay100k) {
                console.log(`replay of 100,002 actions: ${replay100k[1].replay.toFixed(1)} ms, ` +
                    verdict(replay100k[1].replay / REPLAY_GOAL, 1).replace('goal at most 1', `goal at most ${REPLAY_GOAL} ms`));
            }
        } finally {
            await browser.close();
        }
    }
} finally {
    await page.close();
    await bare.close();
}
process.exit(missed ? 1 : 0);
