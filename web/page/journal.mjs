// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// @ts-check
// The journal of what the user did, kept in the tab's sessionStorage, so that a reload, a
// crash of the tab or a restored tab comes back as it was: the engine writes each entry (a
// few characters an action) and replays them at start. A new tab has a storage of its own
// and starts clean.
//
// It is kept in pieces of about 4,000 characters, so that a key rewrites one small piece
// whatever the length of the day's work; 100,000 actions take about 300,000 characters of
// the 5 million or so that sessionStorage holds for a site. Should the storage ever refuse
// a piece, the journal stops there and says so once; the calculator goes on.

const COUNT = "tolmark-journal";  // how many pieces there are
const PIECE = 4000;
const piece = (n) => `${COUNT}-${n}`;

export class Journal {
    constructor(storage) {
        this.storage = storage;
        this.count = Number(storage.getItem(COUNT)) || 0;
        this.last = this.count ? storage.getItem(piece(this.count - 1)) ?? "" : "";
        this.full = false;
        this.onFull = null;
    }

    // The pieces, oldest first; null when one is missing.
    pieces() {
        const found = [];
        for (let n = 0; n < this.count; ++n) {
            const text = this.storage.getItem(piece(n));
            if (text === null) return null;
            found.push(text);
        }
        return found;
    }

    append(entries) {
        if (this.full) return;
        try {
            if (!this.count || this.last.length >= PIECE) {
                this.storage.setItem(piece(this.count), entries);
                this.storage.setItem(COUNT, String(this.count + 1));
                this.count += 1;
                this.last = entries;
            } else {
                this.last += entries;
                this.storage.setItem(piece(this.count - 1), this.last);
            }
        } catch {
            // The storage is full: what was kept stays as it was up to the last whole entry.
            this.full = true;
            if (this.onFull) this.onFull();
        }
    }

    clear() {
        for (let n = 0; n < this.count; ++n) this.storage.removeItem(piece(n));
        this.storage.removeItem(COUNT);
        this.count = 0;
        this.last = "";
        this.full = false;
    }
}

// The tab's journal, or null where the browser keeps no sessionStorage for the page.
export function openJournal() {
    try {
        return new Journal(window.sessionStorage);
    } catch {
        return null;
    }
}
