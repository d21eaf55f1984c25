// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// scripts/check-served-page against the tests' server, which sends web/_headers as a static
// host that reads the file would, and against that server behind a proxy that serves the
// page the ways hosts get it wrong: each must fail the check, naming what is wrong.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { createServer, request as forward } from 'node:http';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';

import { ROOT } from './lib/reference.mjs';
import { serve } from './lib/server.mjs';

const WEB = process.env.WEB_ROOT ?? join(ROOT, 'build/web');
const CHECK = join(ROOT, 'scripts/check-served-page');

// A proxy in front of the server: the page under `prefix`, each answer passed through
// `change(path, answer)`, which may rewrite its status and headers.
async function proxy(upstream, prefix, change) {
    const server = createServer((incoming, outgoing) => {
        if (!incoming.url.startsWith(prefix)) {
            outgoing.writeHead(404).end();
            return;
        }
        const path = '/' + incoming.url.slice(prefix.length);
        const target = new URL(path, upstream.origin);
        forward(target, { method: incoming.method, headers: incoming.headers }, (answer) => {
            const changed = change(path, { status: answer.statusCode, headers: { ...answer.headers } });
            outgoing.writeHead(changed.status, changed.headers);
            answer.pipe(outgoing);
        }).end();
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    return { origin: `http://127.0.0.1:${server.address().port}`, close: () => server.close() };
}

function check(url, ...options) {
    return new Promise((resolve) => {
        execFile(CHECK, [...options, url], { timeout: 60_000 }, (error, stdout, stderr) =>
            resolve({ status: error ? error.code : 0, output: stdout + stderr }));
    });
}

const withoutHeaders = (names) => (path, answer) => {
    for (const name of names) delete answer.headers[name.toLowerCase()];
    return answer;
};
const typed = (file, type) => (path, answer) => {
    if (path === file) answer.headers['content-type'] = type;
    return answer;
};

// name, prefix, address below the proxy, change, options, exit status, what the output holds
const CASES = [
    ['under a sub-path', '/calc/', '/calc/', (path, answer) => answer, [], 0, / 0 failed/],
    ['under a sub-path without its last slash', '/calc', '/calc', (path, answer) => answer, [], 1,
        /FAIL  the page's address names its folder: .*should end with \//],
    ['the engine as bytes', '/', '/', typed('/tolmark.wasm', 'application/octet-stream'), [], 1,
        /FAIL  tolmark\.wasm .*not application\/wasm/],
    ['the manifest as JSON', '/', '/', typed('/manifest.webmanifest', 'application/json'), [], 1,
        /FAIL  manifest\.webmanifest .*not application\/manifest\+json/],
    ['a host that sends no headers of its own', '/', '/',
        withoutHeaders(['Content-Security-Policy', 'X-Content-Type-Options', 'Cache-Control']), [], 1,
        /FAIL  the page's Content-Security-Policy header(.|\n)*FAIL  tolmark\.wasm .*nosniff.*no-cache/],
    ['the same, checked without headers', '/', '/',
        withoutHeaders(['Content-Security-Policy', 'X-Content-Type-Options', 'Cache-Control']),
        ['--without-headers'], 0, /0 failed/],
    ['a policy that lets other sites frame the page', '/', '/', (path, answer) => {
        answer.headers['content-security-policy'] =
            answer.headers['content-security-policy'].replace(/; frame-ancestors 'none'/, '');
        return answer;
    }, [], 1, /FAIL  the page's Content-Security-Policy header: .*frame-ancestors 'none'/],
    ['the service worker redirected', '/', '/', (path, answer) => path === '/sw.js'
        ? { status: 302, headers: { location: '/elsewhere/sw.js', 'content-length': '0' } } : answer, [], 1,
    /FAIL  http:\/\/127\.0\.0\.1:\d+\/sw\.js is served without a redirect: status 302, to \/elsewhere\/sw\.js/],
    ['a font missing', '/', '/', (path, answer) => path === '/fonts/TolmarkMono-Bold.woff2'
        ? { status: 404, headers: { 'content-length': '0' } } : answer, [], 1,
    /FAIL  fonts\/TolmarkMono-Bold\.woff2: status 404/],
    ['the service worker kept for a day', '/', '/', (path, answer) => {
        if (path === '/sw.js') answer.headers['cache-control'] = 'max-age=86400';
        return answer;
    }, [], 1, /FAIL  sw\.js .*Cache-Control: 'max-age=86400'/],
];

describe('a served copy of the page', () => {
    let server;
    before(async () => {
        server = await serve(WEB);
    });
    after(() => server.close());

    it('passes the check as the tests serve it', async () => {
        const { status, output } = await check(server.url);
        assert.equal(status, 0, output);
        assert.match(output, /ok {4}tolmark\.wasm \(application\/wasm\)/);
        assert.match(output, /ok {4}the service worker's scope is \//);
    });

    for (const [name, prefix, address, change, options, wanted, pattern] of CASES) {
        it(name, async () => {
            const front = await proxy(server, prefix, change);
            try {
                const { status, output } = await check(front.origin + address, ...options);
                assert.equal(status, wanted, output);
                assert.match(output, pattern);
            } finally {
                front.close();
            }
        });
    }
});
