// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The touch layout in one browser: every control inside the view with keys a thumb can hit at
// the sizes of phones and a tablet, in both orientations and colour schemes; the command-line
// table by taps; the choice of layout remembered; axe in both layouts and schemes with every
// dialog open; the app's manifest and icons. Chromium emulates touch and the colour scheme;
// Firefox gets the touch layout by the user's choice and its dark scheme from a preference.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';

import { launch, openPage } from './browsers.mjs';
import {
    RATE_DIALOG, click, clickDialogButton, dialogsAre, load, openRateDialog, painted, readState, runKeys,
    typeRate, until,
} from './calculator.mjs';
import { ROOT, calcJson, differences, expectedState, tableSequences } from './reference.mjs';
import { serve } from './server.mjs';

const WEB = process.env.WEB_ROOT ?? join(ROOT, 'build/web');
const ARTIFACTS = process.env.WEB_TEST_ARTIFACTS ?? join(ROOT, 'build/web-tests');

// The views, and the smallest key each must give: 48 px on a phone held upright (and on
// the tablet), 40 on its side and on the smallest phone.
const VIEWS = [
    { width: 320, height: 568, key: 40 }, { width: 360, height: 640, key: 48 },
    { width: 390, height: 844, key: 48 }, { width: 640, height: 360, key: 40 },
    { width: 844, height: 390, key: 40 }, { width: 768, height: 1024, key: 48 },
];
const KEY_GAP = 8;

// The state of the page's layout: whether the touch grid is shown, the view and what
// scrolls, and the boxes of the window's bars and controls.
function layoutState() {
    const client = document.getElementById('client');
    const boxes = [];
    for (const element of [...client.children, ...document.querySelectorAll('.window > .titlebar, .menutitle')]) {
        const r = element.getBoundingClientRect();
        if (!r.width || !r.height || getComputedStyle(element).visibility === 'hidden') continue;
        boxes.push({
            id: element.id || element.className, key: element.tagName === 'BUTTON' && element.parentElement === client,
            left: r.left, top: r.top, right: r.right, bottom: r.bottom,
        });
    }
    const page = document.scrollingElement;
    return {
        touch: getComputedStyle(client).display === 'grid',
        view: [window.innerWidth, window.innerHeight],
        scroll: [page.scrollWidth, page.scrollHeight],
        boxes,
    };
}

// What breaks the rules of the view: a scroll, a box outside it, a key too small, two keys
// closer than the gap.
function faults({ view: [width, height], scroll, boxes }, smallest) {
    const found = [];
    if (scroll[0] > width || scroll[1] > height) found.push(`the page scrolls: ${scroll.join('x')} in ${width}x${height}`);
    const px = (v) => v.toFixed(1);
    for (const b of boxes) {
        if (b.left < -0.5 || b.top < -0.5 || b.right > width + 0.5 || b.bottom > height + 0.5)
            found.push(`#${b.id} at ${px(b.left)},${px(b.top)} to ${px(b.right)},${px(b.bottom)} leaves the view`);
    }
    const keys = boxes.filter((b) => b.key);
    for (const k of keys) {
        const w = k.right - k.left;
        const h = k.bottom - k.top;
        if (Math.min(w, h) < smallest - 0.01) found.push(`#${k.id} is ${px(w)}x${px(h)}, under ${smallest}`);
    }
    for (let i = 0; i < keys.length; i++) {
        for (let j = i + 1; j < keys.length; j++) {
            const [a, b] = [keys[i], keys[j]];
            const apart = Math.max(b.left - a.right, a.left - b.right, b.top - a.bottom, a.top - b.bottom);
            if (apart < KEY_GAP - 0.5) found.push(`#${a.id} and #${b.id} are ${px(apart)} apart`);
        }
    }
    return found;
}

const smallestKey = ({ boxes }) =>
    Math.min(...boxes.filter((b) => b.key).map((b) => Math.min(b.right - b.left, b.bottom - b.top)));

// The width and height of a PNG, from its header.
function pngSize(bytes) {
    assert.equal(bytes.subarray(1, 4).toString('latin1'), 'PNG', 'a PNG file');
    return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

export function defineTouchSuite(name) {
    describe(`the touch layout in ${name}`, { concurrency: false }, () => {
        let server;
        const browsers = {};
        const emulatesTouch = name === 'chromium';
        const require = createRequire(import.meta.url);
        let axeSource;

        // The browser for a colour scheme: Chromium emulates either; Firefox takes its
        // scheme from a preference, so its dark one is a browser of its own.
        async function browserFor(scheme) {
            const which = emulatesTouch ? 'light' : scheme;
            browsers[which] ??= await launch(name, which === 'dark'
                ? { extraPrefsFirefox: { 'layout.css.prefers-color-scheme.content-override': 0 } } : {});
            return browsers[which];
        }

        // A page of a fresh context (no layout remembered) at a size, with touch where the
        // browser emulates it; `layout` "touch" chooses the touch layout as a user does,
        // from the Options menu, where the browser cannot be a phone.
        async function phone({ width, height, scheme = 'light', layout = null }) {
            const context = await (await browserFor(scheme)).createBrowserContext();
            const page = await openPage(context, { width, height, touch: emulatesTouch });
            if (emulatesTouch) await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
            await load(page, server.url);
            if (layout && (await page.evaluate(layoutState)).touch !== (layout === 'touch')) {
                await click(page, '#mnuOptions');
                await click(page, layout === 'touch' ? '#mnuOptionsTouch' : '#mnuOptionsDesktop');
                await painted(page);
            }
            page.tolmark.context = context;
            return page;
        }

        async function done(page) {
            const problems = await page.tolmark.takeProblems();
            await page.tolmark.context.close();
            assert.deepEqual(problems, [], `the page reported errors:\n${problems.join('\n')}`);
        }

        before(async () => {
            server = await serve(WEB);
            axeSource = await readFile(require.resolve('axe-core/axe.min.js'), 'utf8');
        });
        after(async () => {
            for (const browser of Object.values(browsers)) await browser.close();
            await server?.close();
        });

        it('fills phones and the tablet with keys a thumb can hit, inside the view, in both schemes', async (t) => {
            const failures = [];
            const smallest = [];
            for (const view of VIEWS) {
                for (const scheme of emulatesTouch ? ['light', 'dark'] : ['light']) {
                    const page = await phone({ ...view, scheme, layout: emulatesTouch ? null : 'touch' });
                    try {
                        const where = `${view.width}x${view.height} ${scheme}`;
                        await runKeys(page, '1 sign 435599g 16s 28k ms ( 5', 'keys');
                        const state = await page.evaluate(layoutState);
                        if (!state.touch) failures.push(`${where}: the desktop layout is shown`);
                        failures.push(...faults(state, view.key).map((f) => `${where}: ${f}`));
                        if (scheme === 'light') smallest.push(`${view.width}x${view.height} ${smallestKey(state).toFixed(1)} px`);
                        await page.screenshot({ path: join(ARTIFACTS, `touch-${name}-${view.width}x${view.height}-${scheme}.png`) });
                    } finally {
                        await done(page);
                    }
                }
            }
            t.diagnostic(`smallest key: ${smallest.join(', ')}`);
            assert.deepEqual(failures, []);
        });

        if (!emulatesTouch) {
            // Firefox's dark scheme, upright and on its side.
            it('draws the dark palette in both orientations', async () => {
                for (const view of [VIEWS[1], VIEWS[4]]) {
                    const page = await phone({ ...view, scheme: 'dark', layout: 'touch' });
                    try {
                        await runKeys(page, '5g+3s=', 'keys');
                        assert.equal(await page.evaluate(() => matchMedia('(prefers-color-scheme: dark)').matches), true);
                        await page.screenshot({ path: join(ARTIFACTS, `touch-${name}-${view.width}x${view.height}-dark.png`) });
                    } finally {
                        await done(page);
                    }
                }
            });
        }

        it('gives by taps, parentheses and memory clear by their own keys, what tolmark-calc gives', async () => {
            const page = await phone({ width: 360, height: 640, layout: 'touch' });
            try {
                assert.equal((await page.evaluate(layoutState)).touch, true, 'the touch layout is shown');
                const failures = [];
                const lines = tableSequences();
                assert.ok(lines.some(({ keys }) => /[()]|mc/.test(keys)), 'the table has parentheses and memory clear');
                for (const { name: row, keys } of lines) {
                    await load(page, server.url);
                    const taken = await runKeys(page, keys, 'taps');
                    const found = differences(await readState(page), expectedState(calcJson(taken)));
                    if (found.length) failures.push(`${row} (${keys}):\n    ${found.join('\n    ')}`);
                }
                assert.equal(failures.length, 0, `${failures.length} of ${lines.length} lines differ:\n${failures.join('\n')}`);
            } finally {
                await done(page);
            }
        });

        it('opens the whole tape and its menu by taps, and remembers the layout chosen', async () => {
            const page = await phone({ width: 360, height: 640, layout: 'touch' });
            try {
                await runKeys(page, '5g+3s=', 'taps');
                const tapeHeight = () => page.evaluate(() => document.getElementById('TextOperands').getBoundingClientRect().height);
                const strip = await tapeHeight();
                await click(page, '#TextOperands', { touch: emulatesTouch });
                await until(page, () => document.getElementById('cmdTapeWhole').getAttribute('aria-expanded') === 'true', null,
                    { what: 'the whole tape' });
                assert.ok(await tapeHeight() > 400, `the whole tape is ${await tapeHeight()} px high`);
                await page.screenshot({ path: join(ARTIFACTS, `touch-${name}-360x640-whole-tape.png`) });
                await click(page, '#cmdTapeWhole', { touch: emulatesTouch });
                await painted(page);
                assert.equal(await tapeHeight(), strip, 'the tape is a strip again');

                await click(page, '#cmdTapeMenu', { touch: emulatesTouch });
                await until(page, () => !document.getElementById('TapeContextMenu').hidden, null, { what: 'the tape menu' });
                await click(page, '#mnuTapeSaveAs', { touch: emulatesTouch });
                await dialogsAre(page, ['SaveTapeAs']);
                await click(page, '#SaveTapeAs-cancel');

                // The choice stays over a reload, and the other choice takes it back.
                await page.reload({ waitUntil: 'domcontentloaded' });
                await load(page, server.url);
                if (!emulatesTouch) assert.equal((await page.evaluate(layoutState)).touch, true, 'the touch layout after a reload');
                await click(page, '#mnuOptions');
                await click(page, '#mnuOptionsDesktop');
                await painted(page);
                assert.equal((await page.evaluate(layoutState)).touch, false, 'the desktop layout when chosen');
                await load(page, server.url);
                assert.equal((await page.evaluate(layoutState)).touch, false, 'the desktop layout after a reload');
                const offered = await page.evaluate(() => ['mnuOptionsTouch', 'mnuOptionsDesktop']
                    .filter((id) => getComputedStyle(document.getElementById(id).parentElement).display !== 'none'));
                assert.deepEqual(offered, ['mnuOptionsTouch'], 'the desktop layout offers the touch layout alone');
            } finally {
                await done(page);
            }
        });

        it('axe-core finds no violation in either layout or scheme, with every dialog open', async () => {
            const violations = [];
            const layouts = [['touch', { width: 360, height: 640, layout: 'touch' }], ['desktop', { width: 1280, height: 800, layout: 'desktop' }]];
            for (const [layout, view] of layouts) {
                for (const scheme of ['light', 'dark']) {
                    const page = await phone({ ...view, scheme });
                    try {
                        assert.equal((await page.evaluate(layoutState)).touch, layout === 'touch', `the ${layout} layout`);
                        await page.evaluate(axeSource);
                        const audit = async (state) => {
                            const found = await page.evaluate(async () => {
                                const { violations: v } = await window.axe.run(document, {
                                    resultTypes: ['violations'], rules: { 'target-size': { enabled: true } },
                                });
                                return v.map((x) => `${x.id}: ${x.help} (${x.nodes.map((n) => n.target.join(' ')).join(', ')})`);
                            });
                            violations.push(...found.map((v) => `${layout}, ${scheme}, ${state}: ${v}`));
                        };
                        await runKeys(page, '10k/3= ms (', 'keys');
                        await audit('the window');
                        await page.screenshot({ path: join(ARTIFACTS, `layout-${name}-${layout}-${scheme}.png`) });
                        await click(page, '#mnuOptions');
                        await audit('the Options menu');
                        await click(page, '#mnuOptionsRate');
                        await dialogsAre(page, [RATE_DIALOG]);
                        await audit('the rate dialog');
                        await typeRate(page, '0');
                        await clickDialogButton(page, 'Set');
                        await dialogsAre(page, [RATE_DIALOG, 'MessageBox']);
                        await audit('a message over the rate dialog');
                        await clickDialogButton(page, 'OK');
                        await click(page, `#${RATE_DIALOG}-close`);
                        for (const [item, dialog] of [['mnuHelpAbout', 'frmAbout'], ['mnuHelpHistory', 'TolmarkRevision']]) {
                            await click(page, '#mnuHelp');
                            await click(page, `#${item}`);
                            await until(page, (id) => document.getElementById(id).open, dialog, { what: `${dialog} to open` });
                            await audit(dialog);
                            await click(page, `#${dialog}-close`);
                        }
                        await click(page, '#TextOperands', { button: 'right' });
                        await audit('the tape menu');
                        await click(page, '#mnuTapeSaveAs');
                        await dialogsAre(page, ['SaveTapeAs']);
                        await audit('the Save Tape As dialog');
                        await click(page, '#SaveTapeAs-cancel');
                        if (layout === 'touch') {
                            await click(page, '#cmdTapeWhole');
                            await audit('the whole tape');
                        }
                    } finally {
                        await done(page);
                    }
                }
            }
            assert.deepEqual(violations, []);
        });

        if (emulatesTouch) {
            it('can be installed with icons for a home screen, and draws no title bar of its own there', async () => {
                const manifest = JSON.parse(await (await fetch(new URL('manifest.webmanifest', server.url))).text());
                assert.equal(manifest.orientation, 'any');
                for (const field of ['short_name', 'theme_color', 'background_color']) assert.ok(manifest[field], field);
                const icons = {};
                for (const icon of manifest.icons.filter((i) => i.type === 'image/png')) {
                    const bytes = Buffer.from(await (await fetch(new URL(icon.src, server.url))).arrayBuffer());
                    assert.equal(pngSize(bytes).join('x'), icon.sizes, `${icon.src} is the size it says`);
                    for (const purpose of (icon.purpose ?? 'any').split(' ')) icons[`${icon.sizes} ${purpose}`] = icon.src;
                }
                for (const wanted of ['192x192 any', '512x512 any', '512x512 maskable']) assert.ok(icons[wanted], `an icon ${wanted}`);

                const page = await phone({ width: 360, height: 640 });
                try {
                    // The title bar's icon has a picture for a screen of three pixels a point.
                    const sharp = await page.evaluate(() => {
                        const icon = document.querySelector('.window > .titlebar img');
                        return icon.srcset.split(',').some((s) => / 3x$/.test(s.trim()));
                    });
                    assert.equal(sharp, true, 'the title bar icon has a 3x source');
                    assert.equal(await page.evaluate(() => document.querySelector('.window > .titlebar').getClientRects().length > 0),
                        true, 'the title bar in a browser tab');
                    // The browser cannot be made an installed app here: the rule that hides the
                    // title bar there is looked for instead.
                    const standalone = await page.evaluate(() => [...document.styleSheets].flatMap((sheet) => [...sheet.cssRules])
                        .filter((rule) => rule.conditionText === '(display-mode: standalone)')
                        .flatMap((rule) => [...rule.cssRules])
                        .some((rule) => rule.selectorText === '.window > .titlebar' && rule.style.display === 'none'));
                    assert.equal(standalone, true, 'no title bar of its own as an installed app');
                } finally {
                    await done(page);
                }
            });
        }
    });
}
