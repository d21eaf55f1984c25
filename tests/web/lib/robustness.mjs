// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The page loses nothing and keeps the keyboard: a reload brings the session back, no input
// stops the engine, and a failure of the engine is said with a way back.
import assert from 'node:assert/strict';

import { openPage } from './browsers.mjs';
import {
    RATE_BOX, boxValue, clickDialogButton, dialogsAre, load, openRateDialog, painted, readState, runKeys,
    until, waitReady,
} from './calculator.mjs';
import { calcJson, expectedState, tokens } from './reference.mjs';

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

// The differences of the page's state from tolmark-calc's, field by field.
function differences(actual, expected) {
    return Object.keys(expected)
        .filter((field) => actual[field] !== expected[field])
        .map((field) => `${field}: page ${JSON.stringify(actual[field])}, expected ${JSON.stringify(expected[field])}`);
}

export function defineRobustness({ name, check, env }) {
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
}
