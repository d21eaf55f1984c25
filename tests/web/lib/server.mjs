// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// A static HTTP server for build/web on 127.0.0.1, on a free port, as any static host would
// serve the folder; it can be switched off the network (every request is cut) without
// giving up its port, so that a reload shows what the service worker kept. The headers are
// those of the folder's `_headers` file, as the static hosts that read one send them.
import { createReadStream } from 'node:fs';
import { readFile, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, join, normalize, sep } from 'node:path';
import { createGzip } from 'node:zlib';

const TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.json': 'application/json',
    '.webmanifest': 'application/manifest+json',
    '.wasm': 'application/wasm',
    '.woff2': 'font/woff2',
    '.woff': 'font/woff',
    '.ttf': 'font/ttf',
    '.png': 'image/png',
    '.svg': 'image/svg+xml',
    '.ico': 'image/x-icon',
    '.txt': 'text/plain; charset=utf-8',
};

// The rules of a `_headers` file: a path (a trailing * stands for any rest) on a line of its
// own, then its headers indented, "Name: value"; lines starting with # are comments. Without
// the file every response says no-cache, as the page's own needs.
async function headerRules(root) {
    let text;
    try {
        text = await readFile(join(root, '_headers'), 'utf8');
    } catch {
        return [{ path: '/*', headers: { 'Cache-Control': 'no-cache' } }];
    }
    const rules = [];
    for (const line of text.split('\n')) {
        if (/^\s*(#|$)/.test(line)) continue;
        if (!/^\s/.test(line)) {
            rules.push({ path: line.trim(), headers: {} });
        } else if (rules.length > 0) {
            const colon = line.indexOf(':');
            rules.at(-1).headers[line.slice(0, colon).trim()] = line.slice(colon + 1).trim();
        }
    }
    return rules;
}

function headersFor(rules, path) {
    const headers = {};
    for (const rule of rules) {
        const matches = rule.path.endsWith('*') ? path.startsWith(rule.path.slice(0, -1)) : path === rule.path;
        if (matches) Object.assign(headers, rule.headers);
    }
    return headers;
}

// The types a host compresses (the fonts and pictures are compressed already).
const COMPRESSED = new Set(['.html', '.js', '.mjs', '.css', '.json', '.webmanifest', '.wasm', '.svg', '.txt']);

// `host` is the address to listen on (another computer's view of the page needs one that is
// not the loopback); `compress` gzips what a host would, for a client that takes it; `extra`
// serves more files at paths of their own ({ '/path': file }), as if they were in the folder.
export async function serve(root, { host = '127.0.0.1', compress = false, extra = {} } = {}) {
    const rules = await headerRules(root);
    const sockets = new Set();
    const requests = [];  // the paths of the files served
    const missing = [];  // and of those asked for that are not there
    let offline = false;
    const server = createServer(async (request, response) => {
        if (offline) {
            request.socket.destroy();
            return;
        }
        const path = decodeURIComponent(new URL(request.url, 'http://host').pathname);
        const added = Object.hasOwn(extra, path);
        let file = added ? extra[path] : normalize(join(root, path));
        if (!added && file !== root && !file.startsWith(root + sep)) {
            response.writeHead(403).end();
            return;
        }
        try {
            // A host that reads the headers' file keeps it to itself.
            if (path === '/_headers') throw new Error('not served');
            let info = await stat(file);
            if (info.isDirectory()) {
                file = join(file, 'index.html');
                info = await stat(file);
            }
            const gzip = compress && COMPRESSED.has(extname(file)) && /\bgzip\b/.test(request.headers['accept-encoding'] ?? '');
            response.writeHead(200, {
                ...headersFor(rules, path),
                'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream',
                ...(gzip ? { 'Content-Encoding': 'gzip', Vary: 'Accept-Encoding' } : { 'Content-Length': info.size }),
            });
            requests.push(path);
            if (request.method === 'HEAD') response.end();
            else if (gzip) createReadStream(file).pipe(createGzip({ level: 9 })).pipe(response);
            else createReadStream(file).pipe(response);
        } catch {
            missing.push(path);
            response.writeHead(404, { 'Content-Type': 'text/plain' }).end('Not found\n');
        }
    });
    server.on('connection', (socket) => {
        sockets.add(socket);
        socket.on('close', () => sockets.delete(socket));
    });
    await new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(0, host, resolve);
    });
    const origin = `http://${host}:${server.address().port}`;
    return {
        origin,
        url: origin + '/',
        requests,
        missing,
        // Off: open connections are cut and new ones closed at once, as with no network.
        setOffline(value) {
            offline = value;
            if (value) for (const socket of sockets) socket.destroy();
        },
        close() {
            for (const socket of sockets) socket.destroy();
            return new Promise((resolve) => server.close(resolve));
        },
    };
}
