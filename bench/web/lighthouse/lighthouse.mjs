// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// Lighthouse (this folder's package-lock.json) on Debian's chromium, on the page served from
// build/web on a local port, gzipped as a host serves it: for a phone (Lighthouse's mobile
// settings, the touch layout) and for a desktop, it prints the four scores and every audit
// that failed. Exits 1 when a goal is missed: performance at least 95 on a phone,
// accessibility and best practices 100.
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import desktopConfig from 'lighthouse/core/config/desktop-config.js';

import { serve } from '../../../tests/web/lib/server.mjs';

const HERE = dirname(fileURLToPath(import.meta.url));
const ROOT = resolve(HERE, '../../..');
const WEB = process.env.WEB_ROOT ?? join(ROOT, 'build/web');
const CATEGORIES = ['performance', 'accessibility', 'best-practices', 'seo'];
const GOALS = { mobile: { performance: 95, accessibility: 100, 'best-practices': 100 }, desktop: { accessibility: 100, 'best-practices': 100 } };

// The audits that count and did not pass, with what they say.
function failedAudits(lhr) {
    const counted = new Set(CATEGORIES.flatMap((c) => lhr.categories[c].auditRefs.filter((r) => r.weight > 0 || c === 'accessibility').map((r) => r.id)));
    return Object.values(lhr.audits)
        .filter((a) => counted.has(a.id) && a.score !== null && a.score < 1 &&
            !['notApplicable', 'informative', 'manual'].includes(a.scoreDisplayMode))
        .map((a) => `${a.id} (${Math.round(a.score * 100)}): ${a.title}${a.displayValue ? ` - ${a.displayValue}` : ''}`);
}

// Compressed as a host serves it: Lighthouse's phone has a slow network, where the bytes count.
const server = await serve(WEB, { compress: true });
const chrome = await chromeLauncher.launch({
    chromePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    chromeFlags: ['--headless=new', '--no-sandbox', '--disable-gpu'],
});
let missed = false;
try {
    for (const [form, config] of [['mobile', undefined], ['desktop', desktopConfig]]) {
        const { lhr } = await lighthouse(server.url, { port: chrome.port, output: 'json', logLevel: 'error', onlyCategories: CATEGORIES }, config);
        const scores = CATEGORIES.map((c) => [c, Math.round(lhr.categories[c].score * 100)]);
        console.log(`\n=== Lighthouse ${lhr.lighthouseVersion}, ${form}, ${lhr.environment.hostUserAgent.match(/Chrome\/[\d.]+/)?.[0] ?? ''}`);
        for (const [category, score] of scores) {
            const goal = GOALS[form][category];
            const verdict = goal === undefined ? '' : score >= goal ? `goal at least ${goal}: met` : `goal at least ${goal}: MISSED`;
            if (goal !== undefined && score < goal) missed = true;
            console.log(`  ${category.padEnd(16)} ${String(score).padStart(3)}  ${verdict}`);
        }
        const failed = failedAudits(lhr);
        console.log(failed.length ? `  failed audits:\n${failed.map((f) => `    ${f}`).join('\n')}` : '  no audit failed');
        for (const id of ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time', 'cumulative-layout-shift', 'speed-index'])
            console.log(`  ${id.padEnd(26)} ${lhr.audits[id]?.displayValue ?? '-'}`);
    }
} finally {
    await chrome.kill();
    await server.close();
}
process.exit(missed ? 1 : 0);
