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

export async function load(page, url) {
    await page.goto(url, { waitUntil: 'load' });
    await waitReady(page);
}

export async function waitReady(page) {
    await page.waitForFunction(() => document.documentElement.dataset.ready === 'true', { timeout: 20000 });
}

// Two frames: whatever the last event changed has been painted.
export async function painted(page) {
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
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

export async function click(page, id, options) {
    await page.click(`#${id}`, options);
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
    const button = await page.waitForFunction((wanted) => {
        const open = [...document.querySelectorAll('dialog[open]')];
        for (const dialog of open.reverse()) {
            const found = [...dialog.querySelectorAll('button')].find(
                (b) => b.textContent.replace(/&/g, '').trim() === wanted);
            if (found) return found;
        }
        return null;
    }, { timeout: 5000 }, caption);
    await button.click();
    await button.dispose();
}

// The open dialogs' ids, topmost last, and the text of a message box.
export async function openDialogs(page) {
    return page.evaluate(() => [...document.querySelectorAll('dialog[open]')].map((d) => ({
        id: d.id,
        text: d.textContent.replace(/\s+/g, ' ').trim(),
    })));
}

// Opens the rate dialog by a double-click on the dollar panel, or from the Options menu.
export async function openRateDialog(page, { byMenu = false } = {}) {
    if (byMenu) {
        await page.click('#mnuOptions');
        await page.waitForSelector('#mnuOptionsRate', { visible: true, timeout: 5000 });
        await page.click('#mnuOptionsRate');
    } else {
        await page.click('#StatusBar1_Panel1', { count: 2 });
    }
    await page.waitForSelector(`#${RATE_DIALOG}[open]`, { timeout: 5000 });
}

// Types a new text into the rate box (its old text selected first, as a user would).
export async function typeRate(page, text) {
    await page.focus(RATE_BOX);
    await page.$eval(RATE_BOX, (element) => element.select());
    if (text === '') await page.keyboard.press('Backspace');
    else await page.keyboard.type(text);
}

// rate=NUMBER as tolmark-calc runs it: the number in the rate box, "Set", and Yes to the
// question; a refused rate is acknowledged and the dialog, showing the old rate again,
// closed by its unchanged "Set".
export async function setRate(page, text) {
    await openRateDialog(page);
    await typeRate(page, text);
    await clickDialogButton(page, 'Set');
    await page.waitForFunction((id) => {
        const open = [...document.querySelectorAll('dialog[open]')];
        return open.length > 0 && open.at(-1).id !== id || !document.getElementById(id).open;
    }, { timeout: 5000 }, RATE_DIALOG);
    const dialogs = await openDialogs(page);
    const top = dialogs.at(-1);
    if (top && top.id !== RATE_DIALOG) {
        if (/Invalid Exchange Rate/.test(top.text)) {
            await clickDialogButton(page, 'OK');
            await clickDialogButton(page, 'Set');
        } else {
            await clickDialogButton(page, 'Yes');
        }
    }
    await page.waitForFunction(() => document.querySelectorAll('dialog[open]').length === 0, { timeout: 5000 });
}

// Runs a line of keys in tolmark-calc's notation on the page: by the keyboard (each key's
// chords taken in turn), or by clicking or touching the window's buttons (keys without a
// button typed).
export async function runKeys(page, line, how) {
    const hit = how === 'taps' ? (selector) => page.tap(selector) : (selector) => page.click(selector);
    if (how === 'taps') how = 'clicks';
    const turn = {};
    await page.focus('#TextResults');
    for (const key of tokens(line)) {
        if (key.startsWith('rate=')) {
            await setRate(page, key.slice(5));
            await page.focus('#TextResults');
        } else if (/^[0-9]$/.test(key)) {
            if (how === 'clicks') await hit(`#${digitButton(key)}`);
            else await press(page, (turn.digit = (turn.digit ?? 0) + 1) % 3 ? `Digit${key}` : `Numpad${key}`);
        } else if (how === 'clicks' && BUTTONS[key]) {
            await hit(`#${BUTTONS[key]}`);
        } else if (key === 'sign') {
            await hit(`#${BUTTONS.sign}`);
        } else {
            const chords = CHORDS[key];
            const n = (turn[key] = (turn[key] ?? -1) + 1);
            await press(page, chords[n % chords.length]);
        }
    }
    await painted(page);
}
