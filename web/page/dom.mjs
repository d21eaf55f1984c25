// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The page's two handles on its document.

export const $ = (id) => document.getElementById(id);
export const root = document.documentElement;
