// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The native side: tolmark-calc --json for a line of keys, the tape the desktop saves for it,
// the key sequences of tolmark-calc's own table of cases, and the table of what is said after
// each key that the form model's and the desktop's tests run.
import { execFileSync, spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');
const BUILD = process.env.WEB_REFERENCE_BUILD ?? join(ROOT, 'build/web-reference');
const CALC = join(BUILD, 'cli/tolmark-calc');
const TAPE_EXPORT = join(BUILD, 'tape_export_reference');

// What tolmark-calc --json answers for the keys, as one line; a refused key (exit 1) is
// part of the answer.
export function calcJson(keys) {
    const run = spawnSync(CALC, ['--json', keys], { encoding: 'utf8' });
    if (run.error) throw run.error;
    if (run.status !== 0 && run.status !== 1)
        throw new Error(`tolmark-calc --json ${JSON.stringify(keys)}: exit ${run.status}: ${run.stderr}`);
    return JSON.parse(run.stdout);
}

// The bytes the desktop writes for the tape after the keys: 'text' or 'csv'.
export function tapeExport(keys, format) {
    return execFileSync(TAPE_EXPORT, [format, keys]);
}

// The state the page must show, from tolmark-calc's answer: the texts of the boxes, the
// enabled coin buttons and "=", the four panels and the whole tape (one line of keys from a
// fresh calculator: the tape's change is all of it).
export function expectedState(json) {
    const tape = json.tape.lines.map((line) => line + '\n').join('');
    return {
        entry: json.entry,
        galleons: json.coins.galleons.text,
        sickles: json.coins.sickles.text,
        knuts: json.coins.knuts.text,
        galleonsButton: json.coins.galleons.button,
        sicklesButton: json.coins.sickles.button,
        knutsButton: json.coins.knuts.button,
        equalsButton: json.equalsButton,
        dollar: json.panels.dollar,
        operator: json.panels.operator,
        memory: json.panels.memory,
        message: json.panels.message,
        tape,
    };
}

// The rows of tests/cli/cli_test.py that are one run of keys from a fresh calculator (from
// the arguments or standard input, whose lines go on with the same calculator) and whose
// keys are all known: name and keys, the lines joined by a blank.
export function cliTableSequences() {
    const script = `
import json, sys
sys.path.insert(0, sys.argv[1])
import cli_test
rows = []
for case in cli_test.CASES:
    name, args, stdin, out, err, status = case[:6]
    if len(case) > 6 or status == 2 or isinstance(stdin, bytes):
        continue
    args = [a for a in args if a not in ("--json", "--tape")]
    if any(a.startswith("-") and len(a) > 1 for a in args):
        continue
    keys = args + (stdin.splitlines() if stdin else [])
    if keys:
        rows.append({"name": name, "keys": " ".join(k.strip() for k in keys)})
print(json.dumps(rows))
`;
    const python = process.env.PYTHON ?? 'python3';
    return JSON.parse(execFileSync(python, ['-c', script, join(ROOT, 'tests/cli')], { encoding: 'utf8' }));
}

// The keys of a line in tolmark-calc's notation, one token each: a digit, a letter or sign of
// an operation, a word (sign, ce, c, ms, m+, mr, mc) or rate=NUMBER. Only for lines the
// calculator knows every key of.
export function tokens(line) {
    const pattern = /\s*(rate=\S*|sign|ce|ms|m\+|mr|mc|[0-9gsknc+\-*/=()])/iy;
    const found = [];
    let match;
    pattern.lastIndex = 0;
    while (pattern.lastIndex < line.length && (match = pattern.exec(line))) found.push(match[1].toLowerCase());
    if (line.slice(pattern.lastIndex).trim() !== '') throw new Error(`a key not understood in ${JSON.stringify(line)}`);
    return found;
}

// The cases of tests/form/announcements.txt: the keys, and the phrases said after them in order.
export function announcementCases() {
    return readFileSync(join(ROOT, 'tests/form/announcements.txt'), 'utf8').split('\n')
        .filter((line) => line !== '' && !line.startsWith('#'))
        .map((line) => {
            const [keys, said = ''] = line.split('\t');
            return { keys, said: said === '' ? [] : said.split(' | ') };
        });
}

// Every key sequence of tolmark-calc's table once.
export function tableSequences() {
    const seen = new Set();
    return cliTableSequences().filter(({ keys }) => !seen.has(keys) && seen.add(keys));
}

// The differences of the page's state from tolmark-calc's, field by field.
export function differences(actual, expected) {
    return Object.keys(expected)
        .filter((field) => actual[field] !== expected[field])
        .map((field) => `${field}: page ${JSON.stringify(actual[field])}, tolmark-calc ${JSON.stringify(expected[field])}`);
}
