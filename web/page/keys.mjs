// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// @ts-check

import { kKeyCodes } from "./facts.mjs";

// Keys: KeyboardEvent.code, the physical key, to its code in the engine's numbering (Windows
// virtual-key codes), from the form model's table. Letters follow the keyboard's layout, as
// Windows letters do; everything else goes by position.
export function virtualKey(event) {
    const code = event.code || "";
    const key = event.key || "";
    if (/^Key[A-Z]$/.test(code) && key.length === 1 && /[a-z]/i.test(key))
        return kKeyCodes.get("Key" + key.toUpperCase());
    return kKeyCodes.get(code) || 0;
}

export function modifierMask(event) {
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0);
}
