// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// A terminal's keys for the line editor (libedit), read and decoded here rather than by the
// editor, so that a line reaches the notation as the bytes typed in any locale, and Ctrl+C
// ends the editing at once, also in the middle of a paste.
#pragma once

#include <atomic>
#include <string>
#include <string_view>

namespace tolmark::cli {

// Gives the editor a UTF-8 locale: the environment's when it is one, otherwise C.UTF-8.
// False when the system has none; the editor would then drop every byte beyond ASCII.
bool useUtf8Locale();

// Makes the editor read the terminal (standard input) through this reader, and, unless
// `catchInterrupt` is false, makes Ctrl+C set `interrupted`. The terminal's bytes are decoded
// as UTF-8 here; a NUL and each byte that is not part of a well-formed character go through
// the editor as private code points, which bytesTyped turns back into the bytes.
void readTerminalKeys(std::atomic<bool>& interrupted, bool catchInterrupt);

// The bytes typed for a line the editor returned.
std::string bytesTyped(std::string_view edited);

// Drops what was typed ahead and not yet read as keys: after Ctrl+C, whose abandon takes
// the rest of a paste with it.
void discardTypedAhead();

// The error of the read that failed, 0 when none failed (the editor's end was Ctrl+D, or an
// interrupt).
int terminalReadError();

}  // namespace tolmark::cli
