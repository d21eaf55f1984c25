// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>

// Keys: KeyboardEvent.code, the physical key, to its Windows virtual-key code. Letters
// follow the keyboard's layout, as Windows letters do; everything else goes by position.
const kVirtualKeys = new Map([
    ["Backspace", 8], ["Tab", 9], ["Enter", 13], ["NumpadEnter", 13], ["ShiftLeft", 16],
    ["ShiftRight", 16], ["ControlLeft", 17], ["ControlRight", 17], ["AltLeft", 18],
    ["AltRight", 18], ["Pause", 19], ["CapsLock", 20], ["Escape", 27], ["Space", 32],
    ["PageUp", 33], ["PageDown", 34], ["End", 35], ["Home", 36], ["ArrowLeft", 37],
    ["ArrowUp", 38], ["ArrowRight", 39], ["ArrowDown", 40], ["Insert", 45], ["Delete", 46],
    ["NumpadMultiply", 106], ["NumpadAdd", 107], ["NumpadComma", 108], ["NumpadSubtract", 109],
    ["NumpadDecimal", 110], ["NumpadDivide", 111], ["NumLock", 144], ["ScrollLock", 145],
    ["Semicolon", 186], ["Equal", 187], ["Comma", 188], ["Minus", 189], ["Period", 190],
    ["Slash", 191], ["Backquote", 192], ["BracketLeft", 219], ["Backslash", 220],
    ["BracketRight", 221], ["Quote", 222], ["IntlBackslash", 226], ["ContextMenu", 93],
]);

export function virtualKey(event) {
    const code = event.code || "";
    let m = /^Digit([0-9])$/.exec(code);
    if (m) return 48 + Number(m[1]);
    m = /^Numpad([0-9])$/.exec(code);
    if (m) return 96 + Number(m[1]);
    m = /^F([0-9]{1,2})$/.exec(code);
    if (m && Number(m[1]) >= 1 && Number(m[1]) <= 24) return 111 + Number(m[1]);
    if (/^Key[A-Z]$/.test(code)) {
        const key = event.key || "";
        if (key.length === 1 && /[a-z]/i.test(key)) return key.toUpperCase().charCodeAt(0);
        return code.charCodeAt(3);
    }
    return kVirtualKeys.get(code) || 0;
}

export function modifierMask(event) {
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0);
}
