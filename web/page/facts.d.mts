// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The facts the build writes from the form model into facts.mjs (web/make_facts.py), for the
// type check of the page's script.

export const kKeyCodes: Map<string, number>;
export const kTwipsPerPixel: number;
export const kAboutPlace: { left: number; top: number };
