// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The page as a user drives it: keys by their physical place (KeyboardEvent.code), clicks on
// the controls, the dialogs' buttons; and what it shows, read from the controls, which carry
// the window's object names as ids.
import { tokens } from './reference.mjs';

export const RATE_DIALOG = 'TolmarkExchangeRate';
// The controls of a dialog carry its name before theirs: ids stay unique in the page.
export const RATE_BOX = `#${RATE_DIALOG}-Text1`;

// A digit's button: cmdNumericKey_0 is "1", ..., cmdNumericKey_9 is "0".
const digitButton = (digit) => `cmdNumericKey_${(Number(digit) + 9) % 10}`;

// The buttons of the window for a key of the notation; keys without one are typed.
const BUTTONS = {
    g: 'CommandGalleons', s: 'CommandSickles', k: 'CommandKnuts', n: 'CommandKnuts',
    '=': 'cmdKeyOP_0', '-': 'cmdKeyOP_1', '+': 'cmdKeyOP_2', '*': 'cmdKeyOP_3', '/': 'cmdKeyOP_4',
    sign: 'cmdNumericKeySign_0', c: 'CommandClear', ce: 'CommandClearE',
    mr: 'cmdMemoryRecal', ms: 'cmdMemoryStore', 'm+': 'cmdMemoryAdd',
};

// The keys only the touch layout has, for what a phone has no keyboard for; tapped when
// they are shown.
const TOUCH_BUTTONS = { '(': 'cmdParenOpen', ')': 'cmdParenClose', mc: 'cmdMemoryClear' };

// The chords of the keyboard map for a key of the notation; typing takes them in turn, so
// that a table of sequences goes through the keypad and the other chords too.
export const CHORDS = {
    g: ['KeyG', 'Shift+KeyW'], s: ['KeyS', 'Shift+F4'],
    k: ['KeyK', 'Shift+NumpadAdd', 'Shift+NumpadDecimal'], n: ['KeyN'],
    '+': ['Shift+Equal', 'NumpadAdd'], '-': ['Minus', 'NumpadSubtract'],
    '*': ['Shift+Digit8', 'NumpadMultiply'], '/': ['Slash', 'NumpadDivide', 'Backslash'],
    '=': ['Equal'], '(': ['Shift+Digit9', 'KeyP'], ')': ['Shift+Digit0', 'Control+KeyP'],
    c: ['Shift+Backspace'], ce: ['Backspace'], ms: ['Control+KeyM'], 'm+': ['Alt+KeyM'],
    mr: ['Shift+KeyM'], mc: ['Control+Alt+KeyM'],
};

// Waits until `predicate` (a function of the page, given `arg`) returns something true, and
// gives that back. It polls inside the page: one round trip to the browser, not one a try.
export async function until(page, predicate, arg, { timeout = 10000, what = String(predicate) } = {}) {
    const found = await page.evaluate(`(async () => {
        const predicate = ${predicate};
        const arg = ${JSON.stringify(arg ?? null)};
        const deadline = performance.now() + ${timeout};
        for (;;) {
            const value = predicate(arg);
            if (value) return { value };
            if (performance.now() > deadline) return null;
            await new Promise((resolve) => setTimeout(resolve, 10));
        }
    })()`);
    if (!found) throw new Error(`timed out after ${timeout} ms waiting for ${what}`);
    return found.value;
}

// A fresh calculator: the tab's journal, which a reload replays, is emptied first.
export async function load(page, url) {
    await page.evaluate(() => {
        try {
            sessionStorage.clear();
        } catch {
            // a page of no origin, before the first load
        }
    }).catch(() => {});
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    await waitReady(page);
}

// Ready, and done loading: a reload while the title bar's icon is still on its way through
// the service worker cuts that request, and Firefox reports the cut as the worker's error.
export async function waitReady(page) {
    await until(page, () => document.documentElement.dataset.ready === 'true' && document.readyState === 'complete', null,
        { timeout: 20000, what: 'the page to be ready' });
}

// Two frames: whatever the last event changed has been painted.
export async function painted(page) {
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

export async function focus(page, selector) {
    await page.evaluate((s) => document.querySelector(s).focus(), selector);
}

// A chord such as 'Control+Alt+KeyM': the modifiers held around the key.
export async function press(page, chord) {
    const parts = chord.split('+');
    // 'NumpadAdd' ends in no '+'; 'Shift+NumpadAdd' splits into Shift and NumpadAdd.
    const key = parts.pop();
    for (const modifier of parts) await page.keyboard.down(modifier);
    await page.keyboard.press(key);
    for (const modifier of parts.reverse()) await page.keyboard.up(modifier);
}

// Where a control is on the screen, and whether it is enabled and shown.
async function place(page, selector) {
    return page.evaluate((s) => {
        const element = document.querySelector(s);
        if (!element) return null;
        const box = element.getBoundingClientRect();
        return {
            x: box.left + box.width / 2, y: box.top + box.height / 2,
            shown: box.width > 0 && box.height > 0 && getComputedStyle(element).visibility !== 'hidden',
            disabled: element.disabled === true,
        };
    }, selector);
}

// A real click (or touch) in the middle of the control: false, with nothing done, when the
// control is disabled. `count` 2 is a double-click.
export async function click(page, selector, { count = 1, button = 'left', touch = false } = {}) {
    // Its place, once it is shown: one round trip to the browser when it is.
    const at = await until(page, (s) => {
        const element = document.querySelector(s);
        if (!element) return null;
        // A zoomed window scrolls up and down: the control is brought into the view first.
        element.scrollIntoView({ block: 'nearest', inline: 'nearest' });
        const box = element.getBoundingClientRect();
        if (!(box.width > 0 && box.height > 0 && getComputedStyle(element).visibility !== 'hidden')) return null;
        return { x: box.left + box.width / 2, y: box.top + box.height / 2, disabled: element.disabled === true };
    }, selector, { timeout: 5000, what: `${selector} to be shown` });
    if (at.disabled) return false;
    if (touch) await page.touchscreen.tap(at.x, at.y);
    else await page.mouse.click(at.x, at.y, { count, button });
    return true;
}

// The visible state, in the fields of expectedState().
export async function readState(page) {
    return page.evaluate(() => {
        const box = (id) => {
            const element = document.getElementById(id);
            if (!element) throw new Error(`no element #${id}`);
            return element;
        };
        const enabled = (id) => !box(id).disabled;
        const panel = (n) => box(`StatusBar1_Panel${n}`).textContent;
        return {
            entry: box('TextResults').value,
            galleons: box('TextGalleons').value,
            sickles: box('TextSickles').value,
            knuts: box('TextKnuts').value,
            galleonsButton: enabled('CommandGalleons'),
            sicklesButton: enabled('CommandSickles'),
            knutsButton: enabled('CommandKnuts'),
            equalsButton: enabled('cmdKeyOP_0'),
            dollar: panel(1),
            operator: panel(2),
            memory: panel(3),
            message: panel(4),
            // A text area gives LF for the tape's CR LF.
            tape: box('TextOperands').value.replace(/\r\n/g, '\n'),
        };
    });
}

// Clicks the button of the topmost open dialog whose caption (access key aside) is `caption`.
export async function clickDialogButton(page, caption) {
    const id = await until(page, (wanted) => {
        const open = [...document.querySelectorAll('dialog[open]')];
        for (const dialog of open.reverse()) {
            const found = [...dialog.querySelectorAll('button')].find(
                (b) => b.textContent.trim() === wanted && b.getBoundingClientRect().width > 0);
            if (found) return found.id;
        }
        return null;
    }, caption, { timeout: 5000, what: `a button "${caption}" in an open dialog` });
    if (!(await click(page, `#${id}`))) throw new Error(`the button "${caption}" (#${id}) is disabled`);
}

// The open dialogs' ids, topmost last, and their texts.
export async function openDialogs(page) {
    return page.evaluate(() => [...document.querySelectorAll('dialog[open]')].map((d) => ({
        id: d.id,
        text: d.textContent.replace(/\s+/g, ' ').trim(),
    })));
}

// Waits until the open dialogs are these, topmost last.
export async function dialogsAre(page, ids) {
    await until(page, (wanted) => [...document.querySelectorAll('dialog[open]')].map((d) => d.id).join() === wanted.join(),
        ids, { timeout: 5000, what: `the open dialogs to be [${ids}]` });
}

export async function boxValue(page, selector) {
    return page.evaluate((s) => document.querySelector(s).value, selector);
}

// Opens the rate dialog by a double-click on the dollar panel, or from the Options menu.
export async function openRateDialog(page, { byMenu = false } = {}) {
    if (byMenu) {
        await click(page, '#mnuOptions');
        await click(page, '#mnuOptionsRate');
    } else {
        await click(page, '#StatusBar1_Panel1', { count: 2 });
    }
    await dialogsAre(page, [RATE_DIALOG]);
}

// Types a new text into the rate box (its old text selected first, as a user would).
export async function typeRate(page, text) {
    await page.evaluate((s) => {
        document.querySelector(s).focus();
        document.querySelector(s).select();
    }, RATE_BOX);
    if (text === '') await page.keyboard.press('Backspace');
    else await page.keyboard.type(text);
}

// rate=NUMBER as tolmark-calc runs it: the number in the rate box, "Set", and Yes to the
// question. A refused rate is acknowledged and the dialog, showing the old rate again, is
// closed by its unchanged "Set", which tolmark-calc would write as a second rate= key: it
// closes the dialog, and the window values its entry line again then. Returns the keys in
// tolmark-calc's notation of what was done.
export async function setRate(page, text) {
    let done = `rate=${text}`;
    await openRateDialog(page);
    await typeRate(page, text);
    await clickDialogButton(page, 'Set');
    const top = await until(page, (id) => {
        const open = [...document.querySelectorAll('dialog[open]')];
        if (!open.length) return 'closed';
        return open.at(-1).id !== id && open.at(-1).textContent.replace(/\s+/g, ' ');
    }, RATE_DIALOG, { timeout: 5000, what: 'the rate dialog to close or ask' });
    if (/Invalid Exchange Rate/.test(top)) {
        await clickDialogButton(page, 'OK');
        await dialogsAre(page, [RATE_DIALOG]);
        const restored = await boxValue(page, RATE_BOX);
        await clickDialogButton(page, 'Set');
        // A refused rate leaves the rate as it was, and the second Set closes the dialog,
        // which values the entry line: what tolmark-calc does for the rate put back.
        done = `rate=${restored}`;
    } else if (top !== 'closed') {
        await clickDialogButton(page, 'Yes');
    }
    await dialogsAre(page, []);
    return done;
}

// Runs a line of keys in tolmark-calc's notation on the page: by the keyboard (each key's
// chords taken in turn), or by clicking or touching the window's buttons (keys without a
// button typed).
//
// A disabled button cannot be clicked: its key is typed instead (the keys act whatever the
// buttons show). Returns the keys in tolmark-calc's notation of what was done.
export async function runKeys(page, line, how) {
    const touch = how === 'taps';
    const clicks = how === 'clicks' || touch;
    const hit = (id) => click(page, `#${id}`, { touch });
    const turn = {};
    const done = [];
    await focus(page, '#TextResults');
    for (const key of tokens(line)) {
        done.push(key);
        if (key.startsWith('rate=')) {
            done[done.length - 1] = await setRate(page, key.slice(5));
            await focus(page, '#TextResults');
        } else if (/^[0-9]$/.test(key)) {
            if (!(clicks && await hit(digitButton(key))))
                await press(page, (turn.digit = (turn.digit ?? 0) + 1) % 3 ? `Digit${key}` : `Numpad${key}`);
        } else if (clicks && BUTTONS[key] && await hit(BUTTONS[key])) {
            // clicked
        } else if (touch && TOUCH_BUTTONS[key] && (await place(page, `#${TOUCH_BUTTONS[key]}`)).shown) {
            if (!await hit(TOUCH_BUTTONS[key])) throw new Error(`#${TOUCH_BUTTONS[key]} is disabled`);
        } else if (key === 'sign') {
            // The sign has no key.
            if (!await hit(BUTTONS.sign)) throw new Error('the sign button is disabled');
        } else {
            const chords = CHORDS[key];
            const n = (turn[key] = (turn[key] ?? -1) + 1);
            await press(page, chords[n % chords.length]);
        }
    }
    await painted(page);
    return done.join(' ');
}
