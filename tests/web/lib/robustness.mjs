// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The page loses nothing and keeps the keyboard: a reload brings the session back, no input
// stops the engine, and a failure of the engine is said with a way back.
import assert from 'node:assert/strict';
import { networkInterfaces } from 'node:os';
import { after } from 'node:test';

import { launch, openPage } from './browsers.mjs';
import {
    RATE_BOX, boxValue, click, clickDialogButton, dialogsAre, focus, load, openRateDialog, painted, press, readState,
    runKeys, until, waitReady,
} from './calculator.mjs';
import { calcJson, differences, expectedState, tokens } from './reference.mjs';
import { serve } from './server.mjs';

// Sessions that leave something behind that a reload must keep: a pending operator, open
// parentheses, the memory, a rate, a refusal, Ctrl held on the entry line.
const SESSIONS = [
    '5g+3s=',
    '5g+(3s*2)=',
    '5g+ (3s',
    '5g*(3g',
    '5g+(1k+ c 2k)',
    '1g ms mc mr',
    '1g m+ m+ c mr',
    'rate=8.5 5g+3s+10k/5=',
    'rate=-2 1g',
    '5g rate=8.5',
    '10k/0=2=',
    '1g*999999999999999999999999999999',
    '5g+ 3s= c',
];

export function defineRobustness({ name, check, env }) {
    // One more Firefox, launched once when first asked for, with the settings that no page
    // can ask for: forced colours and a text size of 200% (which change no width and no
    // focus ring of each other's).
    let settingsFirefox = null;
    const firefoxWithSettings = () => (settingsFirefox ??= launch('firefox', {
        extraPrefsFirefox: {
            'browser.display.document_color_use': 2,
            'ui.textScaleFactor': 200, 'browser.display.os-zoom-behavior': 2,
        },
    }));
    after(async () => { if (settingsFirefox) await (await settingsFirefox).close(); });

    check('a reload in the middle of a session gives what the whole session gives, and a new tab starts clean', async () => {
        const { page, server } = env();
        const failures = [];
        for (const keys of SESSIONS) {
            const all = tokens(keys);
            const half = Math.ceil(all.length / 2);
            await load(page, server.url);
            const first = await runKeys(page, all.slice(0, half).join(' '), 'keys');
            const before = await readState(page);
            await page.reload({ waitUntil: 'domcontentloaded' });
            await waitReady(page);
            const found = differences(await readState(page), before);
            if (found.length) failures.push(`${keys}, reloaded after ${first}:\n    ${found.join('\n    ')}`);
            const rest = await runKeys(page, all.slice(half).join(' '), 'keys');
            const whole = differences(await readState(page), expectedState(calcJson(`${first} ${rest}`)));
            if (whole.length) failures.push(`${keys}, then ${rest}:\n    ${whole.join('\n    ')}`);
        }
        assert.deepEqual(failures, []);

        // The session stays with its tab.
        const other = await openPage(env().context);
        try {
            await other.goto(server.url, { waitUntil: 'domcontentloaded' });
            await waitReady(other);
            assert.deepEqual(differences(await readState(other), expectedState(calcJson(''))), [], 'a new tab');
        } finally {
            const problems = await other.tolmark.takeProblems();
            await other.close();
            assert.deepEqual(problems, []);
        }
    });

    if (name === 'chromium') {
        check('a crash of the tab comes back as it was', async () => {
            const { page, server } = env();
            await load(page, server.url);
            await runKeys(page, '5g+(3s ms', 'keys');
            const before = await readState(page);
            const crashed = new Promise((resolve) => page.once('error', resolve));
            const session = await page.createCDPSession();
            session.send('Page.crash').catch(() => {});  // answered by the crash itself
            await crashed;
            await page.goto(server.url, { waitUntil: 'domcontentloaded' });
            await waitReady(page);
            assert.deepEqual(await readState(page), before);
            await page.tolmark.takeProblems();  // the crash's own
        });
    }

    check('no text stops the engine: every entry point takes texts of any length and bytes, and the page goes on', async () => {
        const { page, server } = env();
        await load(page, server.url);
        // The entry points themselves, on an engine of their own in the page: the texts are
        // written into the room the engine gives for them, and handed on with any length,
        // 16 MB too (the engine reads no further than its room).
        const results = await page.evaluate(async () => {
            const { default: createEngine } = await import('./tolmark.mjs');
            const module = await createEngine({});
            const call = (fn, ret, types, args) => module.ccall(fn, ret, types, args);
            const pageObject = call('tolmark_create', 'number', [], []);
            const room = call('tolmark_text_buffer', 'number', ['number'], [pageObject]);
            const capacity = call('tolmark_text_capacity', 'number', [], []);
            const fill = (bytes) => {
                module.HEAPU8.fill(0, room, room + capacity);
                module.HEAPU8.set(bytes.subarray(0, capacity), room);
            };
            const repeat = (unit, length) => Uint8Array.from({ length }, (_, i) => unit[i % unit.length]);
            const encode = (text) => new TextEncoder().encode(text);
            const texts = [
                ['0 B', new Uint8Array(0), 0],
                ['32 KB of digits', repeat(encode('7'), 32768), 32768],
                ['16 MB: a rate and spaces', repeat(encode('7.33    '), capacity), 16 << 20],
                ['16 MB of invalid UTF-8', repeat([0xff, 0xfe, 0xc0], capacity), 16 << 20],
                ['NULs', encode('8\0.5\0\0CommandClear'), 20],
            ];
            const replies = [];
            for (const [what, bytes, length] of texts) {
                fill(bytes);
                for (const [fn, types, args] of [
                    ['tolmark_rate_set', ['number', 'number', 'number'], [pageObject, room, length]],
                ]) replies.push([what, fn, JSON.parse(call(fn, 'string', types, args)) !== null]);
                call('tolmark_rate_answer', null, ['number', 'number'], [pageObject, 0]);
                replies.push([what, 'tolmark_replay', call('tolmark_replay', 'number', ['number', 'number', 'number'], [pageObject, room, length])]);
            }
            for (const code of [53, 71, 107, 51, 83, 187]) call('tolmark_key', 'string', ['number', 'number', 'number'], [pageObject, code, 0]);
            const state = JSON.parse(call('tolmark_everything', 'string', ['number'], [pageObject]));
            return { replies, entry: state.entry, rate: call('tolmark_rate_box', 'string', ['number'], [pageObject]) };
        });
        assert.deepEqual(results.replies.filter(([, fn, ok]) => fn !== 'tolmark_replay' && ok !== true), []);
        assert.deepEqual(results.replies.filter(([what, fn, ok]) => fn === 'tolmark_replay' && ok !== (what === '0 B' ? 1 : 0)), []);
        assert.deepEqual([results.entry, results.rate], ['5 Galleons, 3 Sickles, 0 Knuts', '7.33']);

        // The page's own rate box: it holds the desktop's 32,767 characters; a longer text put
        // there by a script is read as far as that.
        await runKeys(page, '1g', 'keys');
        await openRateDialog(page);
        assert.equal(await page.$eval(RATE_BOX, (box) => box.maxLength), 32767);
        await page.$eval(RATE_BOX, (box) => { box.value = '8.5' + ' '.repeat(16 << 20); });
        await clickDialogButton(page, 'Set');
        await clickDialogButton(page, 'Yes');
        await dialogsAre(page, []);
        await runKeys(page, '+3s=', 'keys');
        assert.deepEqual(differences(await readState(page), expectedState(calcJson('rate=8.5 1g+3s='))), []);
        // Pasted, as a user would: what the box takes.
        await openRateDialog(page);
        await page.$eval(RATE_BOX, (box) => {
            box.select();
            document.execCommand('insertText', false, '7.33' + ' '.repeat(1310000));
        });
        assert.ok((await boxValue(page, RATE_BOX)).length <= 32767, 'the rate box holds at most 32,767 characters');
        assert.match(await boxValue(page, RATE_BOX), /^7\.33 /, 'the pasted text, as far as the box holds it');
        await page.$eval(RATE_BOX, (box) => box.closest('dialog').querySelector('.close').click());
        await dialogsAre(page, []);
    });

    check('a failure of the engine is said, takes no more keys, and a reload brings back what was finished', async () => {
        const { page, server } = env();
        await load(page, server.url);
        // The engine traps once asked to, as a fault inside the module would (its exports'
        // names are made short by the build: every function traps).
        const { identifier } = await page.evaluateOnNewDocument(() => {
            const instantiate = WebAssembly.instantiate;
            WebAssembly.instantiate = async (...args) => {
                const made = await instantiate.apply(WebAssembly, args);
                const instance = made instanceof WebAssembly.Instance ? made : made.instance;
                const exports = { ...instance.exports };
                for (const [export_, value] of Object.entries(exports)) {
                    if (typeof value !== 'function') continue;
                    exports[export_] = (...a) => {
                        if (window.__trap) throw new WebAssembly.RuntimeError('unreachable');
                        return value(...a);
                    };
                }
                const faulty = { exports };
                return made instanceof WebAssembly.Instance ? faulty : { ...made, instance: faulty };
            };
        });
        try {
            await load(page, server.url);
            await runKeys(page, '5g+', 'keys');
            await page.evaluate(() => { window.__trap = true; });
            await page.keyboard.press('Digit3');
            const said = await until(page, () => {
                const box = document.getElementById('Tolmark-error');
                return !box.hidden && document.documentElement.dataset.ready === 'error' && box.textContent;
            }, null, { what: 'the failure to be said' });
            assert.match(said, /stopped/);
            await page.evaluate(() => { window.__trap = false; });
            await page.keyboard.press('Digit7');
            await painted(page);
            assert.equal((await readState(page)).entry, '5 Galleons, 0 Sickles, 0 Knuts', 'no key after the failure');
            await Promise.all([page.waitForNavigation({ waitUntil: 'domcontentloaded' }), page.click('#Tolmark-reload')]);
            await waitReady(page);
            await runKeys(page, '3s=', 'keys');
            assert.deepEqual(differences(await readState(page), expectedState(calcJson('5g+3s='))), []);
        } finally {
            await page.removeScriptToEvaluateOnNewDocument(identifier);
        }
    });

    check('the keys go on to the calculator after a press anywhere in the window that is no control', async () => {
        const { page, server } = env();
        // A point of the element where no other element lies over it.
        const bare = (selector) => page.evaluate((s) => {
            const element = document.querySelector(s);
            const box = element.getBoundingClientRect();
            for (let y = box.top + 2; y < box.bottom - 1; y += 3) {
                for (let x = box.left + 2; x < box.right - 1; x += 3)
                    if (document.elementFromPoint(x, y) === element) return { x, y };
            }
            return null;
        }, selector);
        // The place, how it is pressed, and what it does (in tolmark-calc's keys).
        const places = [
            ['#Label1', 1, ''], ['#Tolmark-title', 1, ''], ['#Tolmark > .titlebar', 1, ''], ['.menubar', 1, ''],
            ['#StatusBar1_Panel1', 1, ''], ['#StatusBar1_Panel2', 1, ''], ['#StatusBar1_Panel3', 1, ''],
            ['#StatusBar1_Panel4', 1, ''], ['#client', 1, ''], ['#StatusBar1_Panel3', 2, 'mc'],
        ];
        const failures = [];
        for (const [where, count, does] of places) {
            // From the entry line, then from a button, in one session.
            await load(page, server.url);
            let keys = '1g ms';
            await runKeys(page, keys, 'keys');
            for (const from of ['#TextResults', '#CommandGalleons']) {
                await focus(page, from);
                await press(page, 'Digit5');
                const at = await bare(where);
                if (!at) {
                    failures.push(`${where}: no bare point to press`);
                    break;
                }
                await page.mouse.click(at.x, at.y, { count });
                await press(page, 'Digit7');
                await painted(page);
                keys += ` 5 ${does} 7`;
                const focused = await page.evaluate(() => document.activeElement?.id);
                const found = differences(await readState(page), expectedState(calcJson(keys)));
                if (focused !== from.slice(1)) found.push(`the focus went to ${focused || 'the page'}`);
                if (found.length) failures.push(`${count === 2 ? 'a double-click' : 'a click'} on ${where} from ${from}:\n    ${found.join('\n    ')}`);
            }
        }
        // Where the focus had left the window, a press on the window brings it back to the
        // control that had it.
        await load(page, server.url);
        await focus(page, '#CommandSickles');
        await page.evaluate(() => document.activeElement.blur());
        const label = await bare('#Label1');
        await page.mouse.click(label.x, label.y);
        assert.equal(await page.evaluate(() => document.activeElement?.id), 'CommandSickles');
        assert.deepEqual(failures, []);
    });

    check("a menu opened from the keyboard keeps the browser's own context menu away", async () => {
        const { page, server } = env();
        await load(page, server.url);
        await runKeys(page, '5g+3s=', 'keys');
        // The context menu event the browser sends after the key, to what has the focus then.
        const browserMenuPrevented = () => page.evaluate(() => {
            const event = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
            (document.activeElement ?? document.body).dispatchEvent(event);
            return event.defaultPrevented;
        });
        const chords = name === 'firefox' ? ['Shift+F10'] : ['Shift+F10', 'ContextMenu'];
        for (const chord of chords) {
            await focus(page, '#TextOperands');
            await press(page, chord);
            await until(page, () => !document.getElementById('TapeContextMenu').hidden, null, { what: `${chord} to open the tape menu` });
            assert.equal(await browserMenuPrevented(), true, `after ${chord} on the tape`);
            await press(page, 'Escape');
            await painted(page);
        }
        await focus(page, '#TextResults');
        await press(page, 'F10');
        assert.equal(await browserMenuPrevented(), true, 'with the menu bar open');
        await press(page, 'Escape');
        await press(page, 'Escape');
        // With no menu of the page open, outside the tape, the browser's menu is the browser's.
        await page.evaluate(() => document.activeElement.blur());
        assert.equal(await browserMenuPrevented(), false, 'with no menu open');
    });

    // A phone on the local network: the page over plain http from an address that is not
    // this computer's loopback, which browsers do not count as secure.
    const lanAddress = Object.values(networkInterfaces()).flat()
        .find((a) => a && a.family === 'IPv4' && !a.internal)?.address;
    check('over plain http from another computer the page says once what does not work, and Copy selects the text', async () => {
        const { page } = env();
        const remote = await serve(env().root, { host: lanAddress });
        try {
            await load(page, remote.url);
            assert.equal(await page.evaluate(() => window.isSecureContext), false);
            await runKeys(page, '5g+3s=', 'keys');
            const notices = () => page.evaluate(() => [...document.querySelectorAll('#Tolmark .notice:not([hidden])')]
                .map((n) => n.textContent));
            const told = await notices();
            assert.equal(told.length, 1, 'one notice');
            assert.match(told[0], /offline/);
            assert.match(told[0], /install/);
            assert.match(told[0], /copy/i);
            assert.match(told[0], /https/);
            // Copy on the tape's menu leaves the last line selected in the tape, to be copied.
            await page.evaluate(() => {
                const tape = document.getElementById('TextOperands');
                tape.focus();
                const end = tape.value.length;
                tape.setSelectionRange(tape.value.lastIndexOf('\n', end - 2) + 1, end);
            });
            const wanted = await page.evaluate(() => {
                const tape = document.getElementById('TextOperands');
                return tape.value.slice(tape.selectionStart, tape.selectionEnd);
            });
            await focus(page, '#TextOperands');
            await press(page, 'Shift+F10');
            await click(page, '#mnuTapeCopy');
            await painted(page);
            const after = await page.evaluate(() => {
                const tape = document.getElementById('TextOperands');
                return { focused: document.activeElement === tape, selected: tape.value.slice(tape.selectionStart, tape.selectionEnd) };
            });
            assert.deepEqual(after, { focused: true, selected: wanted });
            assert.deepEqual(await notices(), told, 'the notice once, as it was');
        } finally {
            await remote.close();
            // The page's own files from its other address are no other site's.
            const asked = page.tolmark.requests;
            asked.splice(0, asked.length, ...asked.filter((url) => !url.startsWith(remote.origin + '/')));
        }
        // On this computer the page is a secure context and says nothing of it.
        await load(page, env().server.url);
        assert.equal(await page.evaluate(() => document.getElementById('Tolmark-notice').hidden), true);
    }, { skip: lanAddress ? false : 'this computer has no network address but its loopback' });

    // In the page: the controls of the open parts (a selector) whose focus is not shown under
    // forced colours, that is whose outline, border or background stays as it is without the
    // focus, or whose ring is not of a system colour.
    function unseenFocus(selector) {
        const system = ['Highlight', 'HighlightText', 'CanvasText', 'ButtonText', 'LinkText'].map((name) => {
            const probe = document.createElement('span');
            probe.style.color = name;
            document.body.append(probe);
            const color = getComputedStyle(probe).color;
            probe.remove();
            return color;
        });
        const look = (element) => {
            const style = getComputedStyle(element);
            return {
                ring: `${style.outlineStyle} ${style.outlineWidth} ${style.outlineColor}`,
                outline: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) > 0 ? style.outlineColor : null,
                box: `${style.borderTopColor} ${style.borderTopWidth} ${style.backgroundColor}`,
            };
        };
        const unseen = [];
        const elements = [...document.querySelectorAll(selector)].filter((e) => e.getClientRects().length);
        for (const element of elements) {
            document.activeElement?.blur();
            const before = look(element);
            element.focus({ preventScroll: true });
            if (document.activeElement !== element) continue;  // a disabled control
            const after = look(element);
            const shown = after.ring !== before.ring || after.box !== before.box;
            if (!shown || !after.outline || !system.includes(after.outline))
                unseen.push(`${element.id || element.tagName}: ${after.ring} (without the focus ${before.ring})`);
        }
        return [elements.length, unseen];
    }

    check('under forced colours the focus is shown on every control, menu item and dialog control in a system colour', async () => {
        const { page: ownPage, server } = env();
        // Chromium emulates forced colours; Firefox forces them by its colour preference (with
        // a text size of 200%).
        const firefox = name === 'firefox' ? await firefoxWithSettings() : null;
        const page = firefox ? await openPage(firefox) : ownPage;
        const session = firefox ? null : await page.createCDPSession();
        try {
            await session?.send('Emulation.setEmulatedMedia', { features: [{ name: 'forced-colors', value: 'active' }] });
            await load(page, server.url);
            assert.equal(await page.evaluate(() => matchMedia('(forced-colors: active)').matches), true);
            await runKeys(page, '5g+3s=', 'keys');
            const problems = [];
            const audit = async (where, selector) => {
                const [count, unseen] = await page.evaluate(`(${unseenFocus})(${JSON.stringify(selector)})`);
                if (!count) problems.push(`${where}: nothing to focus`);
                problems.push(...unseen.map((u) => `${where}: ${u}`));
            };
            // The window, with its menus and the tape's menu shown.
            await page.evaluate(() => {
                for (const list of document.querySelectorAll('.menu ul, #TapeContextMenu')) list.hidden = false;
            });
            await audit('the window', '#client input, #client textarea, #client button, .menubar button, #TapeContextMenu button');
            await page.evaluate(() => {
                for (const list of document.querySelectorAll('.menu ul, #TapeContextMenu')) list.hidden = true;
            });
            await openRateDialog(page);
            await audit('the rate dialog', '#TolmarkExchangeRate input, #TolmarkExchangeRate button');
            await page.$eval(RATE_BOX, (box) => { box.value = '0'; });
            await clickDialogButton(page, 'Set');
            await dialogsAre(page, ['TolmarkExchangeRate', 'MessageBox']);
            await audit('a message', '#MessageBox button');
            await clickDialogButton(page, 'OK');
            await click(page, '#TolmarkExchangeRate-close');
            await dialogsAre(page, []);
            await page.evaluate(() => document.getElementById('SaveTapeAs').showModal());
            await audit('Save Tape As', '#SaveTapeAs input, #SaveTapeAs select, #SaveTapeAs button');
            await page.evaluate(() => document.getElementById('SaveTapeAs').close());
            for (const dialog of ['frmAbout', 'TolmarkRevision']) {
                await page.evaluate((id) => document.getElementById(id).show(), dialog);
                await audit(dialog, `#${dialog} button, #${dialog} textarea`);
                await page.evaluate((id) => document.getElementById(id).close(), dialog);
            }
            assert.deepEqual(problems, []);
        } finally {
            if (firefox) {
                const problems = await page.tolmark.takeProblems();
                await page.close();
                assert.deepEqual(problems, []);
            } else {
                await session.send('Emulation.setEmulatedMedia', { features: [] });
                await session.detach();
            }
        }
    });

    // In the page: the texts wider than their boxes, where nothing scrolls them.
    function clipped() {
        const found = [];
        for (const element of document.querySelectorAll('#Tolmark *')) {
            if (!element.getClientRects().length || element.closest('[hidden]')) continue;
            if (element.clientWidth <= 1 || element.clientHeight <= 1) continue;  // for screen readers
            if (element.tagName === 'TEXTAREA' || element.id === 'spoken') continue;  // it scrolls
            if (!element.childNodes.length && !('value' in element && element.value)) continue;
            if (element.scrollWidth > element.clientWidth)
                found.push(`#${element.id || element.className || element.tagName}: ${element.scrollWidth} > ${element.clientWidth}`);
        }
        return found;
    }

    check("a browser's zoom enlarges the window: at 200% and 400% its text is drawn at least 1.9 times as large as at 100%, which fits common screens without scrolling", async () => {
        const { page, server } = env();
        const problems = [];
        // The result's font as drawn, in device pixels, and whether the page scrolls.
        const drawn = () => page.evaluate(() => {
            const root = document.documentElement;
            const entry = document.getElementById('TextResults');
            const zoom = parseFloat(getComputedStyle(root).getPropertyValue('--zoom')) || 1;
            return {
                text: parseFloat(getComputedStyle(entry).fontSize) * zoom * devicePixelRatio,
                scrolls: root.scrollWidth > root.clientWidth || root.scrollHeight > root.clientHeight
                    || document.body.scrollHeight > document.body.clientHeight + 1,
            };
        });
        for (const [width, height] of [[1280, 800], [1366, 768], [1920, 1080]]) {
            let unzoomed = 0;
            for (const zoom of [1, 2, 4]) {
                await page.setViewport({ width: Math.round(width / zoom), height: Math.round(height / zoom), deviceScaleFactor: zoom });
                await load(page, server.url);
                await painted(page);
                const { text, scrolls } = await drawn();
                if (zoom === 1) {
                    unzoomed = text;
                    if (scrolls) problems.push(`${width}x${height} at 100% scrolls`);
                } else if (text < 1.9 * unzoomed) {
                    problems.push(`${width}x${height} at ${zoom * 100}%: ${text.toFixed(1)} device px, ${unzoomed.toFixed(1)} at 100%`);
                }
            }
        }
        await page.setViewport({ width: 1280, height: 800 });
        assert.deepEqual(problems, []);
    });

    check('every text fits its box at zoom 200% and 400% and at a text size of 200%', async () => {
        const { page: ownPage, server } = env();
        const states = [['start', ''], ['a coin string', '5g3k'], ['wide amounts', '1 sign 435599g 16s 28k ms'],
            ['a remainder', '10k/3='], ['division by zero', '5g/0=']];
        const failures = [];
        const look = async (page, how) => {
            for (const [state, keys] of states) {
                await load(page, server.url);
                if (keys) await runKeys(page, keys, 'keys');
                await painted(page);
                failures.push(...(await page.evaluate(clipped)).map((f) => `${how}, ${state}: ${f}`));
            }
        };
        // A browser's zoom: a view as many times narrower, drawn on as many device pixels.
        for (const zoom of [2, 4]) {
            await ownPage.setViewport({ width: 1280 / zoom, height: 800 / zoom, deviceScaleFactor: zoom });
            await look(ownPage, `zoom ${zoom * 100}%`);
        }
        await ownPage.setViewport({ width: 1280, height: 800 });
        if (name === 'firefox') {
            // Firefox's text size, as its settings make it (with forced colours).
            const page = await openPage(await firefoxWithSettings());
            try {
                await look(page, 'text size 200%');
                await page.screenshot({ path: `${env().artifacts}/firefox-text-size-200.png` });
            } finally {
                const problems = await page.tolmark.takeProblems();
                await page.close();
                assert.deepEqual(problems, []);
            }
        }
        assert.deepEqual(failures, []);
    });

    check('a long tape keeps the box to a stretch of it: the DOM stays small, scrolling up shows the earlier lines, a copy of all copies all', async () => {
        const { page, server } = env();
        await load(page, server.url);
        // 1 G and + a thousand times, from the tab's journal: 1,003 lines.
        await page.evaluate(() => {
            sessionStorage.setItem('tolmark-journal-0', `a31a47${'a6b'.repeat(1000)}`);
            sessionStorage.setItem('tolmark-journal', '1');
        });
        await page.reload({ waitUntil: 'domcontentloaded' });
        await waitReady(page);
        const lineCount = () => page.evaluate(() => document.getElementById('TextOperands').value.split('\n').length - 1);
        const held = await lineCount();
        assert.ok(held >= 20 && held <= 300, `the box holds ${held} of the 1,003 lines`);
        await runKeys(page, '1+1+1+1+', 'keys');
        assert.ok(await lineCount() <= 300, 'and a stretch still after more lines');
        const tail = await page.evaluate(() => document.getElementById('TextOperands').value.split('\n').slice(-3, -1));
        assert.deepEqual(tail, ['+ 0\t0\t0', '+ 0\t0\t0']);
        // Scrolled to its top again and again, the box comes to the tape's first line.
        const top = await page.evaluate(async () => {
            const box = document.getElementById('TextOperands');
            for (let i = 0; i < 100 && !box.value.startsWith('Galleon'); i++) {
                box.scrollTop = 0;
                await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
            }
            return box.value.split('\n').slice(0, 3);
        });
        assert.deepEqual(top, ['Galleon\tSickle\tKnut', '--------------------', '  1\t0\t0']);
        // All of the box selected and copied (the tape's menu) is the whole tape.
        await page.evaluate(() => {
            navigator.clipboard.writeText = async (text) => { window.__copied = text; };
        });
        await focus(page, '#TextOperands');
        await press(page, 'Shift+F10');
        await click(page, '#mnuTapeSelectAll');
        await press(page, 'Shift+F10');
        await click(page, '#mnuTapeCopy');
        const copied = await until(page, () => window.__copied, null, { what: 'the copy' });
        assert.equal(copied, expectedState(calcJson(`1g${' +'.repeat(1000)} 1+1+1+1+`)).tape);
        // A key brings the box back to the tape's end.
        await runKeys(page, '+', 'keys');
        assert.deepEqual(await page.evaluate(() => document.getElementById('TextOperands').value.split('\n').slice(-2, -1)), ['+ 0\t0\t0']);
    });

    check("with the tab's storage full the calculator goes on and says once that a reload would lose what follows", async () => {
        const { page, server } = env();
        await load(page, server.url);
        await runKeys(page, '5g+', 'keys');
        // Another script of the site fills the storage up.
        await page.evaluate(() => {
            let size = 1 << 20;
            let n = 0;
            while (size >= 16) {
                try {
                    sessionStorage.setItem(`filler-${n}`, 'x'.repeat(size));
                    n += 1;
                } catch {
                    size >>= 1;
                }
            }
        });
        await runKeys(page, '3s=', 'keys');
        await runKeys(page, '2g', 'keys');
        assert.deepEqual(differences(await readState(page), expectedState(calcJson('5g+3s= 2g'))), []);
        const notices = await page.evaluate(() => [...document.querySelectorAll('#Tolmark .notice:not([hidden])')].map((n) => n.textContent));
        assert.equal(notices.length, 1);
        assert.match(notices[0], /reload/);
        await page.evaluate(() => {
            for (const key of Object.keys(sessionStorage)) if (key.startsWith('filler-')) sessionStorage.removeItem(key);
        });
    });
}
