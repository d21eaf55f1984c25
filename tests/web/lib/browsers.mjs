// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// Debian's browsers, headless through puppeteer-core (Chromium over the DevTools protocol,
// Firefox over WebDriver BiDi), and pages that keep every JavaScript error, unhandled
// rejection and console error they meet, so that a test can fail on any of them.
import { existsSync } from 'node:fs';
import puppeteer from 'puppeteer-core';

export const BROWSERS = {
    chromium: {
        browser: 'chrome',
        executablePath: '/usr/bin/chromium',
        // Root needs --no-sandbox; the rest keeps a shared machine's load from throttling
        // timers of a page that is not in front.
        args: ['--no-sandbox', '--disable-background-timer-throttling',
            '--disable-renderer-backgrounding', '--disable-backgrounding-occluded-windows'],
    },
    firefox: {
        browser: 'firefox',
        executablePath: '/usr/bin/firefox-esr',
        extraPrefsFirefox: {
            // Downloads go to the folder asked for, without a question.
            'browser.download.useDownloadDir': true,
            'browser.download.always_ask_before_handling_new_types': false,
        },
    },
};

// `extra` adds to the browser's options (extraPrefsFirefox are merged).
export async function launch(name, extra = {}) {
    const options = BROWSERS[name];
    if (!options) throw new Error(`unknown browser ${name}`);
    if (!existsSync(options.executablePath))
        throw new Error(`${options.executablePath} is missing: install the Debian package`);
    const prefs = { ...options.extraPrefsFirefox, ...extra.extraPrefsFirefox };
    return puppeteer.launch({
        headless: true, ...options, ...extra, protocolTimeout: 60000,
        ...(options.browser === 'firefox' ? { extraPrefsFirefox: prefs } : {}),
    });
}

// In the page before any of its scripts: what was thrown or rejected and never handled.
function watchErrors() {
    window.__tolmarkErrors = [];
    window.addEventListener('error', (event) => {
        window.__tolmarkErrors.push(`error: ${event.message} (${event.filename}:${event.lineno})`);
    });
    window.addEventListener('unhandledrejection', (event) => {
        const reason = event.reason;
        window.__tolmarkErrors.push(`unhandled rejection: ${reason?.stack ?? reason}`);
    });
}

// A new page of the browser (or of one of its contexts) that records the problems of everything it loads, and every
// request it makes.
export async function openPage(browser, { width = 1280, height = 800, touch = false } = {}) {
    const page = await browser.newPage();
    const problems = [];
    const requests = [];
    page.on('pageerror', (error) => {
        const text = `${error?.message ?? error}`;
        // Firefox loads the page's icon for its tab after the page has loaded, through the
        // service worker; a test that reloads the page at once cuts that load, and Firefox
        // reports the cut as the worker's error. Nothing of the page is missing then.
        if (/icons\/16\.png.*A ServiceWorker intercepted the request and encountered an unexpected error/.test(text)) return;
        problems.push(`page error: ${text}`);
    });
    page.on('console', (message) => {
        if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
    });
    page.on('request', (request) => requests.push(request.url()));
    await page.evaluateOnNewDocument(watchErrors);
    await page.setViewport({ width, height, hasTouch: touch });
    page.tolmark = {
        problems,
        requests,
        // The problems so far, those the page's own listeners caught included; empties them.
        async takeProblems() {
            let caught = [];
            try {
                caught = await page.evaluate(() => window.__tolmarkErrors?.splice(0) ?? []);
            } catch (error) {
                caught = [`the page could not be asked for its errors: ${error.message}`];
            }
            return [...problems.splice(0), ...caught];
        },
    };
    return page;
}
