// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The engine's module as emscripten writes it (tolmark.mjs), for the type check of the page's
// script: what the page uses of it.

export interface EngineModule {
    ccall(name: string, returns: "string", types: string[], args: unknown[]): string;
    ccall(name: string, returns: "number", types: string[], args: unknown[]): number;
    ccall(name: string, returns: null, types: string[], args: unknown[]): void;
    HEAPU8: Uint8Array;
}

export default function createEngine(options?: Record<string, unknown>): Promise<EngineModule>;
