// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// @ts-check
// The page's two handles on its document.

// An element of the page by its id: the window's controls carry their object names, and the
// script knows each one's kind (an input, a dialog, a button), which the type check does not.
/** @type {(id: string) => any} */
export const $ = (id) => document.getElementById(id);
export const root = document.documentElement;
