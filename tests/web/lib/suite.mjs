// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The page's tests in one browser: served from build/web on a local port, driven by real key
// events and clicks, compared with tolmark-calc. Any JavaScript error, unhandled rejection or
// console error of the page fails the test it happens in.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { mkdir, readFile, readdir, rm } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';

import { launch, openPage } from './browsers.mjs';
import { defineRobustness } from './robustness.mjs';
import {
    RATE_BOX, RATE_DIALOG, boxValue, click, clickDialogButton, dialogsAre, focus, load, openDialogs,
    openRateDialog, painted, press, readState, runKeys, typeRate, until, waitReady,
} from './calculator.mjs';
import {
    ROOT, announcementCases, calcJson, differences, expectedState, tableSequences, tapeExport,
} from './reference.mjs';
import { serve } from './server.mjs';

const WEB = process.env.WEB_ROOT ?? join(ROOT, 'build/web');
const WASM_BUILD = join(ROOT, process.env.WEB_WASM_BUILD ?? 'build/web-wasm');
export const ARTIFACTS = process.env.WEB_TEST_ARTIFACTS ?? join(ROOT, 'build/web-tests');

// Lines of random keys, the same every run.
function randomLines(count, length) {
    const keys = ['0', '1', '2', '3', '5', '7', '9', 'g', 's', 'k', 'n', '+', '-', '*', '/', '=',
        '(', ')', 'sign', 'c', 'ce', 'ms', 'm+', 'mr', 'mc'];
    let seed = 20261225;
    const next = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
    return Array.from({ length: count }, () =>
        Array.from({ length }, () => keys[Math.floor(next() * keys.length)]).join(' '));
}

// The one file a download put into the folder, once the browser has finished it: its name
// and bytes.
async function downloaded(folder) {
    const deadline = Date.now() + 10000;
    let last = '';
    while (Date.now() < deadline) {
        const files = await readdir(folder);
        const done = files.filter((f) => !/\.(part|crdownload)$/.test(f));
        if (done.length === 1 && files.length === 1) {
            const bytes = await readFile(join(folder, done[0]));
            const key = `${done[0]}:${bytes.length}`;
            if (key === last) return [done[0], bytes];
            last = key;
        }
        await new Promise((resolve) => setTimeout(resolve, 200));
    }
    throw new Error(`no download finished in ${folder}: ${(await readdir(folder)).join(', ') || 'nothing there'}`);
}

export function defineSuite(name) {
    describe(`the page in ${name}`, { concurrency: false }, () => {
        let server;
        let browser;
        let context;
        let page;

        before(async () => {
            await mkdir(ARTIFACTS, { recursive: true });
            // The engine's glue on its own too, for the robustness checks' second engine (the
            // page holds its own copy).
            server = await serve(WEB, { extra: { '/tolmark.mjs': join(WASM_BUILD, 'tolmark.mjs') } });
            browser = await launch(name);
            // Downloads land in a folder of the test's artifacts.
            context = await browser.createBrowserContext({
                downloadBehavior: { policy: 'allow', downloadPath: join(ARTIFACTS, `downloads-${name}`) },
            });
            page = await openPage(context);
        });
        after(async () => {
            await browser?.close();
            await server?.close();
        });

        // A test body, then no error of the page may be left; a failed body is told with the
        // page's errors beside it.
        const check = (title, body, options = {}) => it(title, options, async (t) => {
            let failure = null;
            try {
                await body(t);
            } catch (error) {
                failure = error;
            }
            const problems = await page.tolmark.takeProblems();
            if (failure) {
                if (problems.length) failure.message += `\nThe page also reported:\n${problems.join('\n')}`;
                throw failure;
            }
            assert.deepEqual(problems, [], `the page reported errors:\n${problems.join('\n')}`);
        });

        check('the command-line table gives what tolmark-calc gives, by keys and by clicks', async () => {
            const failures = [];
            const lines = [...tableSequences(), ...randomLines(4, 40).map((keys, i) => ({ name: `random line ${i + 1}`, keys }))];
            for (const { name: row, keys } of lines) {
                for (const how of ['keys', 'clicks']) {
                    await load(page, server.url);
                    const done = await runKeys(page, keys, how);
                    const found = differences(await readState(page), expectedState(calcJson(done)));
                    if (found.length) failures.push(`${row} (${keys}) by ${how}:\n    ${found.join('\n    ')}`);
                }
            }
            assert.equal(failures.length, 0, `${failures.length} of ${lines.length * 2} runs differ:\n${failures.join('\n')}`);
        });

        check('the keyboard map acts by physical key, and other keys do nothing', async () => {
            // chord, the keys before and after it, and the key of tolmark-calc it stands for
            // ('' for none).
            const rows = [
                ['Numpad1 Numpad2 Numpad3 Numpad4 Numpad5 Numpad6 Numpad7 Numpad8 Numpad9 Numpad0', '', '', '1234567890'],
                ['KeyG', '5', '', 'g'], ['Shift+KeyW', '5', '', 'g'],
                ['KeyS', '5', '', 's'], ['Shift+F4', '5', '', 's'],
                ['KeyK', '40', '', 'k'], ['KeyN', '40', '', 'k'],
                ['Shift+NumpadAdd', '40', '', 'k'], ['Shift+NumpadDecimal', '40', '', 'k'],
                ['Shift+Equal', '5g', '3s=', '+'], ['NumpadAdd', '5g', '3s=', '+'],
                ['Minus', '5g', '3s=', '-'], ['NumpadSubtract', '5g', '3s=', '-'],
                ['Shift+Digit8', '5g', '3=', '*'], ['NumpadMultiply', '5g', '3=', '*'],
                ['Slash', '10k', '3=', '/'], ['NumpadDivide', '10k', '3=', '/'], ['Backslash', '10k', '3=', '/'],
                ['Equal', '5g+3s', '', '='],
                ['KeyP', '5g+', '3s*2)=', '('], ['Shift+Digit9', '5g+', '3s*2)=', '('],
                ['Control+KeyP', '5g+(3s*2', '=', ')'], ['Shift+Digit0', '5g+(3s*2', '=', ')'],
                ['Backspace', '12', '3g', 'ce'], ['Shift+Backspace', '5g+3s=', '', 'c'],
                // The buttons' underlined letters.
                ['Alt+KeyG', '5', '', 'g'], ['Alt+KeyS', '5', '', 's'], ['Alt+KeyN', '40', '', 'k'],
                ['Control+KeyM', '5g', ' c mr', 'ms'], ['Shift+KeyM', '5g ms c', '', 'mr'],
                ['Alt+KeyM', '1g ms', ' c mr', 'm+'], ['Control+Alt+KeyM', '1g ms', ' mr', 'mc'],
                // Unmapped: the letters without their modifier, and chords not in the map.
                ['KeyW', '5', '', ''], ['KeyM', '5g', '', ''], ['F4', '5', '', ''],
                ['Shift+KeyG', '5', '', ''], ['Control+KeyG', '5', '', ''], ['Alt+KeyP', '5g+', '', ''],
                ['Shift+Digit5', '5', '', ''], ['NumpadDecimal', '5', '', ''], ['Period', '5', '', ''],
            ];
            const failures = [];
            for (const [chords, before, after, key] of rows) {
                const keys = `${before} ${key} ${after}`.trim();
                await load(page, server.url);
                await runKeys(page, before, 'keys');
                for (const chord of chords.split(' ')) await press(page, chord);
                await runKeys(page, after, 'keys');
                const found = differences(await readState(page), expectedState(calcJson(keys)));
                if (found.length) failures.push(`${chords} after "${before}" (as ${keys}):\n    ${found.join('\n    ')}`);
            }
            assert.equal(failures.length, 0, failures.join('\n'));
        });

        check("the browser's own use of the keys is prevented only while the calculator has the focus", async () => {
            await load(page, server.url);
            await page.evaluate(() => {
                window.__keys = [];
                // Read after the event went everywhere it goes.
                window.addEventListener('keydown', (event) => {
                    if (['Shift', 'Control', 'Alt'].includes(event.key)) return;  // held for the next key
                    const chord = `${event.ctrlKey ? 'Control+' : ''}${event.altKey ? 'Alt+' : ''}${event.shiftKey ? 'Shift+' : ''}${event.code}`;
                    setTimeout(() => window.__keys.push([chord, event.defaultPrevented]));
                }, true);
            });
            await focus(page, '#TextResults');
            for (const chord of ['Control+KeyM', 'Alt+KeyM', 'Backspace', 'Slash', 'Digit5', 'KeyP'])
                await press(page, chord);
            await painted(page);
            const inCalculator = await page.evaluate(() => window.__keys.splice(0));
            assert.deepEqual(inCalculator.filter(([, prevented]) => !prevented), [],
                'chords of the keyboard map typed while the calculator has the focus must not reach the browser (/ finds)');

            // Outside the window (a click on the page around it) the keys are the browser's.
            const before = await readState(page);
            await page.mouse.click(4, 796);
            assert.equal(await page.evaluate(() => document.activeElement === document.body), true, 'the focus left the window');
            for (const chord of ['Digit5', 'Slash', 'Backspace', 'Control+KeyM']) await press(page, chord);
            await painted(page);
            const outside = await page.evaluate(() => window.__keys.splice(0));
            assert.deepEqual(outside.filter(([, prevented]) => prevented), [], 'keys typed outside the window');
            assert.deepEqual(await readState(page), before, 'the calculator must not see keys typed outside it');

            // In the rate box the same keys edit the text and leave the calculator alone.
            await openRateDialog(page);
            await typeRate(page, '12');
            for (const chord of ['Backspace', 'Shift+Digit9', 'Slash', 'KeyP']) await press(page, chord);
            await painted(page);
            assert.equal(await boxValue(page, RATE_BOX), '1(/p');
            const inBox = await page.evaluate(() => window.__keys.splice(0));
            assert.deepEqual(inBox.filter(([, prevented]) => prevented), [], 'keys typed into the rate box');
            assert.deepEqual(await readState(page), before, 'the calculator must not see keys typed into the rate box');
        });

        // The page passes a chord on to the browser when the calculator does nothing with it,
        // as the window passes it on to the focused box; but the browser prints on Ctrl+P.
        check('Ctrl+P with no parenthesis open does not print', async () => {
            await load(page, server.url);
            await focus(page, '#TextResults');
            await page.evaluate(() => {
                window.__prevented = null;
                window.addEventListener('keydown', (event) => {
                    if (event.code === 'KeyP') setTimeout(() => (window.__prevented = event.defaultPrevented));
                }, true);
            });
            await press(page, 'Control+KeyP');
            await painted(page);
            assert.equal(await page.evaluate(() => window.__prevented), true, "Ctrl+P reached the browser's Print");
        });

        check('the tab order is the window\'s, and the menus open from the keyboard', async () => {
            // The window's table as the page's build wrote it out from the C++ table.
            const layout = JSON.parse(await readFile(join(WASM_BUILD, 'layout.json'), 'utf8'));
            const order = layout.controls.filter((c) => ['textbox', 'button'].includes(c.kind) && !c.hidden)
                .sort((a, b) => a.tabIndex - b.tabIndex).map((c) => c.name);
            await load(page, server.url);
            await focus(page, '#TextResults');
            const visited = [await page.evaluate(() => document.activeElement.id)];
            for (let i = 1; i < order.length; i++) {
                await press(page, 'Tab');
                visited.push(await page.evaluate(() => document.activeElement.id));
            }
            assert.deepEqual(visited, order);

            // F10 opens the first menu on its title, none of its items chosen, as the window's
            // F10 does; Right opens the next the same way, Up chooses its last item shown.
            // Escape closes the menu and stays on its title; a second leaves the menu bar.
            const where = () => page.evaluate(() => [document.activeElement.id,
                ...[...document.querySelectorAll('.menutitle')].filter((t) => t.getAttribute('aria-expanded') === 'true').map((t) => t.id)].join(' '));
            const walk = async (keys) => {
                const path = [];
                for (const key of keys) {
                    await press(page, key);
                    path.push(await where());
                }
                return path;
            };
            await focus(page, '#TextResults');
            assert.deepEqual(await walk(['F10', 'ArrowRight', 'ArrowUp', 'Escape', 'Escape']),
                ['mnuHelp mnuHelp', 'mnuOptions mnuOptions', 'mnuOptionsTouch mnuOptions', 'mnuOptions', 'TextResults']);
            // The tape's menu opens the same way, on itself; Down and Up choose an item.
            await focus(page, '#TextOperands');
            assert.deepEqual(await walk(['Shift+F10', 'ArrowDown', 'Escape', 'Shift+F10', 'ArrowUp', 'Escape']),
                ['TapeContextMenu', 'mnuTapeCopy', 'TextOperands', 'TapeContextMenu', 'mnuTapeSaveAs', 'TextOperands']);
            await focus(page, '#TextResults');
            // Down chooses the first item: along to Options, down to Exchange Rate..., Enter.
            assert.deepEqual(await walk(['F10', 'ArrowRight', 'ArrowDown', 'ArrowDown']),
                ['mnuHelp mnuHelp', 'mnuOptions mnuOptions', 'mnuOptionsOnTop mnuOptions', 'mnuOptionsRate mnuOptions']);
            await press(page, 'Enter');
            await dialogsAre(page, [RATE_DIALOG]);
        });

        check('the rate dialog refuses a rate of nothing, zero or beyond a double, and Escape, Enter and No change nothing', async () => {
            await load(page, server.url);
            await runKeys(page, '1g', 'keys');
            await openRateDialog(page, { byMenu: true });
            assert.equal(await boxValue(page, RATE_BOX), '7.33');
            assert.equal(await page.evaluate(() => document.activeElement?.id), RATE_BOX.slice(1), 'the rate box has the focus');
            for (const text of ['', 'abc', '0', '0.00', '-0', '0.001', '-0.004', '1e400']) {
                await typeRate(page, text);
                await clickDialogButton(page, 'Set');
                const dialogs = await openDialogs(page);
                assert.equal(dialogs.length, 2, `"${text}": a message over the rate dialog`);
                assert.match(dialogs[1].text, /Invalid Exchange Rate\. Please try again/, `"${text}"`);
                await clickDialogButton(page, 'OK');
                await painted(page);
                assert.deepEqual((await openDialogs(page)).map((d) => d.id), [RATE_DIALOG], `"${text}": the rate dialog stays`);
                assert.equal(await boxValue(page, RATE_BOX), '7.33', `"${text}": the rate box shows the rate again`);
            }
            // Neither Enter nor Escape is a button of this dialog.
            await typeRate(page, '8.5');
            await press(page, 'Enter');
            await press(page, 'Escape');
            await painted(page);
            assert.deepEqual((await openDialogs(page)).map((d) => d.id), [RATE_DIALOG], 'Enter and Escape leave the dialog open');
            // No puts the rate back into the box and keeps the dialog.
            await clickDialogButton(page, 'Set');
            assert.match((await openDialogs(page)).at(-1).text, /Set exhange rate to \$8\.50/);
            await clickDialogButton(page, 'No');
            await painted(page);
            assert.deepEqual((await openDialogs(page)).map((d) => d.id), [RATE_DIALOG]);
            assert.equal(await boxValue(page, RATE_BOX), '7.33');
            assert.equal((await readState(page)).dollar, '$7.33', 'the rate is unchanged');
            // The close box after a refused rate changes nothing.
            await typeRate(page, '0');
            await clickDialogButton(page, 'Set');
            await clickDialogButton(page, 'OK');
            await click(page, `#${RATE_DIALOG}-close`);
            await painted(page);
            assert.deepEqual(await openDialogs(page), []);
            assert.equal((await readState(page)).dollar, '$7.33', 'the rate is unchanged');
        });

        check('the rate dialog opens with the rate selected, so that a typed rate replaces it', async () => {
            await load(page, server.url);
            await runKeys(page, '1g', 'keys');
            for (const byMenu of [true, false]) {
                await openRateDialog(page, { byMenu });
                await page.keyboard.type('8.5');
                assert.equal(await boxValue(page, RATE_BOX), '8.5', `opened by ${byMenu ? 'the menu' : 'the panel'}`);
                await clickDialogButton(page, 'Set');
                assert.match((await openDialogs(page)).at(-1).text, /Set exhange rate to \$8\.50/);
                await clickDialogButton(page, 'No');
                await click(page, `#${RATE_DIALOG}-close`);
                await painted(page);
            }
            await openRateDialog(page);
            await page.keyboard.type('8.5');
            await clickDialogButton(page, 'Set');
            await clickDialogButton(page, 'Yes');
            await painted(page);
            assert.deepEqual(await openDialogs(page), []);
            assert.equal((await readState(page)).dollar, '$8.50', 'one Galleon at 8.50 dollars');
        });

        check("Save Tape As... downloads the bytes the desktop's Save Tape As... writes, as text and as CSV", async () => {
            const keys = '5g+(3s*2)=10k/0=';  // a parenthesis and a division by zero
            const downloads = join(ARTIFACTS, `downloads-${name}`);
            for (const [format, type, file] of [['text', 'text', 'tape.txt'], ['csv', 'csv', 'tape.csv']]) {
                await rm(downloads, { recursive: true, force: true });
                await mkdir(downloads, { recursive: true });
                await load(page, server.url);
                await runKeys(page, keys, 'keys');
                await click(page, '#TextOperands', { button: 'right' });
                await click(page, '#mnuTapeSaveAs');
                await dialogsAre(page, ['SaveTapeAs']);
                await page.select('#SaveTapeAs-type', type);
                await click(page, '#SaveTapeAs-save');
                const [saved, bytes] = await downloaded(downloads);
                assert.equal(saved, file, 'the name follows the type');
                assert.deepEqual(bytes, tapeExport(keys, format), `the ${format} file`);
            }
        });

        check('touch works on the buttons at 360 pixels wide', async () => {
            const phone = await openPage(context, { width: 360, height: 740, touch: true });
            try {
                const failures = [];
                for (const keys of ['5g+3s=', '12 sign ce 3 k * 2 = ms c mr', '1g m+ m+ c mr / 3 =']) {
                    await load(phone, server.url);
                    const done = await runKeys(phone, keys, 'taps');
                    const found = differences(await readState(phone), expectedState(calcJson(done)));
                    if (found.length) failures.push(`${keys}:\n    ${found.join('\n    ')}`);
                }
                assert.deepEqual(failures, []);
            } finally {
                const problems = await phone.tolmark.takeProblems();
                await phone.close();
                assert.deepEqual(problems, [], `the page reported errors:\n${problems.join('\n')}`);
            }
        });

        check('the page can be installed and works with the network off after one visit', async () => {
            await load(page, server.url);
            await page.evaluate(async () => {
                await navigator.serviceWorker.ready;
                if (!navigator.serviceWorker.controller)
                    await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
            });
            // Everything the visit loaded is kept by then.
            const unkept = await page.evaluate(async () => {
                const loaded = [location.href, ...performance.getEntriesByType('resource').map((r) => r.name)];
                const missing = [];
                for (const url of loaded) if (!(await caches.match(url, { ignoreSearch: true }))) missing.push(url);
                return missing;
            });
            assert.deepEqual(unkept, [], 'files the page loaded that the service worker does not keep');
            if (name === 'chromium') {
                // Chromium says what would stop it installing the page as an app; Firefox
                // installs no web apps.
                // The test's own context is a private one, where nothing installs.
                const visit = await openPage(browser);
                try {
                    await load(visit, server.url);
                    await visit.evaluate(() => navigator.serviceWorker.ready);
                    const session = await visit.createCDPSession();
                    const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
                    await session.detach();
                    assert.deepEqual(installabilityErrors, [], 'the page can be installed as an app');
                } finally {
                    const problems = await visit.tolmark.takeProblems();
                    await visit.close();
                    assert.deepEqual(problems, [], `the page reported errors:\n${problems.join('\n')}`);
                }
            }
            server.setOffline(true);
            try {
                await page.reload({ waitUntil: 'load' });
                await waitReady(page);
                await runKeys(page, '5g+3s=', 'keys');
                assert.deepEqual(differences(await readState(page), expectedState(calcJson('5g+3s='))), []);
            } finally {
                server.setOffline(false);
            }
        });

        check('axe-core finds no violation, in the window and in its dialogs', async () => {
            const require = createRequire(import.meta.url);
            const axeSource = await readFile(require.resolve('axe-core/axe.min.js'), 'utf8');
            await load(page, server.url);
            await runKeys(page, '10k/3=', 'keys');
            const audit = async (where) => {
                // Evaluated as the driver's script, which the page's Content-Security-Policy
                // does not govern.
                if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.evaluate(axeSource);
                const result = await page.evaluate(async () => {
                    const { violations } = await window.axe.run(document, { resultTypes: ['violations'] });
                    return violations.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`);
                });
                return result.map((v) => `${where}: ${v}`);
            };
            const violations = [...await audit('the window')];
            await openRateDialog(page);
            violations.push(...await audit('the rate dialog'));
            await typeRate(page, '0');
            await clickDialogButton(page, 'Set');
            await dialogsAre(page, [RATE_DIALOG, 'MessageBox']);
            violations.push(...await audit('a message over the rate dialog'));
            await clickDialogButton(page, 'OK');
            await click(page, `#${RATE_DIALOG}-close`);
            for (const [menu, item, dialog] of [['mnuHelp', 'mnuHelpAbout', 'frmAbout'],
                ['mnuHelp', 'mnuHelpHistory', 'TolmarkRevision']]) {
                await click(page, `#${menu}`);
                await click(page, `#${item}`);
                await until(page, (id) => document.getElementById(id).open, dialog, { what: `${dialog} to open` });
                violations.push(...await audit(dialog));
                await click(page, `#${dialog}-close`);
            }
            await click(page, '#TextOperands', { button: 'right' });
            violations.push(...await audit('the tape menu'));
            await click(page, '#mnuTapeSaveAs');
            await dialogsAre(page, ['SaveTapeAs']);
            violations.push(...await audit('the Save Tape As dialog'));
            // Each violation once, with the first state it was seen in.
            const seen = new Set();
            assert.deepEqual(violations.filter((v) => {
                const what = v.slice(v.indexOf(': ') + 2);
                return !seen.has(what) && seen.add(what);
            }), []);
        });

        check('the controls have their spoken names, and a new alert says each phrase the desktop speaks', async () => {
            const require = createRequire(import.meta.url);
            await load(page, server.url);
            await page.evaluate(await readFile(require.resolve('axe-core/axe.min.js'), 'utf8'));
            const names = await page.evaluate(() => {
                window.axe.setup();
                try {
                    const name = (id) => window.axe.commons.text.accessibleText(document.getElementById(id));
                    return Object.fromEntries(['TextResults', 'TextGalleons', 'TextSickles', 'TextKnuts',
                        'TextOperands', 'cmdKeyOP_4', 'cmdNumericKeySign_0', 'StatusBar1_Panel1',
                        'StatusBar1_Panel2', 'StatusBar1_Panel3', 'StatusBar1_Panel4'].map((id) => [id, name(id)]));
                } finally {
                    window.axe.teardown();
                }
            });
            assert.deepEqual(names, {
                TextResults: 'Entry line', TextGalleons: 'Galleons amount', TextSickles: 'Sickles amount',
                TextKnuts: 'Knuts amount', TextOperands: 'Tape', cmdKeyOP_4: 'Divide',
                cmdNumericKeySign_0: 'Change sign', StatusBar1_Panel1: 'Dollar value',
                StatusBar1_Panel2: 'Operator', StatusBar1_Panel3: 'Memory', StatusBar1_Panel4: 'Message',
            });
            // What is announced from here on: each phrase a new alert in the holder, which
            // no live region holds before; the tape is outside any.
            const listen = () => page.evaluate(() => {
                const live = [...document.querySelectorAll('[aria-live], [role=status], [role=log], [role=alert]')];
                window.__announced = [];
                new MutationObserver((changes) => {
                    for (const change of changes) {
                        for (const node of change.addedNodes) {
                            if (node.getAttribute?.('role') === 'alert') window.__announced.push(node.textContent);
                        }
                    }
                }).observe(document.getElementById('spoken'), { childList: true });
                const tape = document.getElementById('TextOperands');
                return {
                    live: live.filter((e) => e.id !== 'Tolmark-error').length,
                    tapeLive: live.some((e) => e.contains(tape)) || tape.hasAttribute('aria-live'),
                };
            });
            assert.deepEqual(await listen(), { live: 0, tapeLive: false }, 'no live region before a phrase, and the tape outside any');
            // The table the desktop's and the form model's tests run, each case on a fresh page.
            const failures = [];
            for (const { keys, said } of announcementCases()) {
                await load(page, server.url);
                await listen();
                await runKeys(page, keys, 'keys');
                const announced = await page.evaluate(() => window.__announced);
                if (announced.join(' | ') !== said.join(' | '))
                    failures.push(`${keys}: ${JSON.stringify(announced)}, not ${JSON.stringify(said)}`);
            }
            assert.deepEqual(failures, []);
        });

        check('every text fits its box at 360, 768 and 1280 pixels wide, with nothing to scroll sideways', async () => {
            const failures = [];
            // What does not fit now, and where the window or an open dialog leaves the view.
            const overflowing = () => page.evaluate(() => {
                const found = [];
                if (document.documentElement.scrollWidth > window.innerWidth)
                    found.push(`the page is ${document.documentElement.scrollWidth} wide in ${window.innerWidth}`);
                for (const frame of [document.getElementById('Tolmark'), ...document.querySelectorAll('dialog[open]')]) {
                    const box = frame.getBoundingClientRect();
                    if (box.left < 0 || box.right > window.innerWidth + 0.5)
                        found.push(`#${frame.id} spans ${box.left.toFixed(1)} to ${box.right.toFixed(1)}`);
                }
                for (const element of document.body.querySelectorAll('*')) {
                    if (!element.getClientRects().length || element.closest('dialog:not([open])')) continue;
                    // Text kept for screen readers only, in a box of one pixel.
                    if (element.clientWidth <= 1 || element.clientHeight <= 1) continue;
                    // The tape and the revision history scroll.
                    if (element.tagName === 'TEXTAREA' || element.tagName === 'SCRIPT') continue;
                    if (!element.childNodes.length && !('value' in element && element.value)) continue;
                    if (element.scrollWidth > element.clientWidth)
                        found.push(`#${element.id || element.tagName.toLowerCase()}: ${element.scrollWidth} > ${element.clientWidth}`);
                }
                return found;
            });
            const look = async (width, state) => {
                await painted(page);
                failures.push(...(await overflowing()).map((f) => `${width} px, ${state}: ${f}`));
                await page.screenshot({ path: join(ARTIFACTS, `${name}-${width}-${state.replace(/ /g, '-')}.png`) });
            };
            // The window is scaled by zoom rules the build wrote from its size.
            await load(page, server.url);
            const size = await page.evaluate(() => {
                const desk = document.getElementById('desk');
                const root = document.documentElement.style;
                const zoom = root.getPropertyValue('--zoom');
                root.setProperty('--zoom', '1');
                const measured = [desk.offsetWidth, desk.offsetHeight];
                root.setProperty('--zoom', zoom);
                return { written: [Number(desk.dataset.width), Number(desk.dataset.height)], measured };
            });
            assert.deepEqual(size.measured, size.written, 'the window\'s size at a scale of 1');
            for (const width of [360, 768, 1280]) {
                await page.setViewport({ width, height: width < 500 ? 740 : 900 });
                // The start, the widest amounts with the memory set, and the messages.
                for (const [state, keys] of [['start', ''], ['wide amounts', '1 sign 435599g 16s 28k ms'],
                    ['a remainder', '10k/3='], ['division by zero', '5g/0=']]) {
                    await load(page, server.url);
                    if (keys) await runKeys(page, keys, 'keys');
                    await look(width, state);
                }
                // The dialogs.
                await openRateDialog(page, { byMenu: true });
                await look(width, 'the rate dialog');
                await typeRate(page, '0');
                await clickDialogButton(page, 'Set');
                await dialogsAre(page, [RATE_DIALOG, 'MessageBox']);
                await look(width, 'a refused rate');
                await clickDialogButton(page, 'OK');
                await click(page, `#${RATE_DIALOG}-close`);
                await click(page, '#mnuHelp');
                await click(page, '#mnuHelpAbout');
                await until(page, () => document.getElementById('frmAbout').open, null, { what: 'the About box to open' });
                // The picture, loaded when the box first shows it.
                await until(page, () => {
                    const picture = document.getElementById('frmAbout-picIcon');
                    return picture.complete && picture.naturalWidth > 0;
                }, null, { what: 'the About box\'s picture' });
                await look(width, 'the About box');
            }
            await page.setViewport({ width: 1280, height: 800 });
            assert.deepEqual(failures, []);
        });

        defineRobustness({ name, check, env: () => ({ server, browser, context, page, root: WEB, artifacts: ARTIFACTS }) });

        check("nothing is asked of another origin, and the page's policy allows nothing else", async () => {
            const foreign = page.tolmark.requests.filter((url) =>
                !url.startsWith(server.origin + '/') && !/^(data|blob):/.test(url));
            assert.deepEqual(foreign, []);
            await load(page, server.url);
            const policy = await page.evaluate(() =>
                document.querySelector('meta[http-equiv="Content-Security-Policy"]')?.content ?? '');
            const sources = policy.split(';').flatMap((directive) => directive.trim().split(/\s+/).slice(1));
            assert.ok(/(^|;)\s*default-src\s/.test(policy), `a default-src in "${policy}"`);
            // Hashes only of the scripts and the style sheet the page holds itself.
            const html = await (await fetch(server.url)).text();
            const own = [...html.matchAll(/<(script|style)(?: type="module"| async)*>([^]*?)<\/\1>/g)].map(([, , text]) =>
                `'sha256-${createHash('sha256').update(text).digest('base64')}'`);
            assert.deepEqual(sources.filter((source) => source.startsWith("'sha256-")).sort(), own.sort(),
                `hashes of the page's own scripts and style in "${policy}"`);
            assert.deepEqual(sources.filter((source) => !["'self'", "'none'", "'wasm-unsafe-eval'"].includes(source) &&
                !own.includes(source)), [], `only the page's own files in "${policy}"`);
        });
    });
}
