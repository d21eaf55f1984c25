// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// Marks the bare page ready as the calculator page marks itself, and changes its label at
// every key, as the calculator changes its entry line.
const label = document.getElementById('label');
let keys = 0;
document.addEventListener('keydown', (event) => {
    keys += 1;
    label.textContent = `${keys} Galleons, ${event.code}`;
    event.preventDefault();
});
document.documentElement.dataset.ready = 'true';
