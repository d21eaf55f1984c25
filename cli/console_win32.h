// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// tolmark-calc at a Windows console. Standard input that is a console is read as the console
// gives it: wide characters, with the console's own line editing and history, after a
// prompt, until Ctrl+Z; Ctrl+C abandons the line being typed or the rest of one that runs.
// Standard input from a file or a pipe that begins with a UTF-16 byte-order mark (as
// PowerShell's ">" writes) is read as UTF-16. Text for standard output or error goes to a
// console as Unicode and to files and pipes as the UTF-8 bytes it is.
#pragma once

#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace tolmark::cli {

// Whether standard input is a console (not a file, a pipe or a device).
bool inputIsConsole();

// Reads the console line by line until Ctrl+Z (the keys before it on its line still run) or
// a failed read, writing the prompt to the console before each line. Each line, as UTF-8 and
// without its line end, goes to runLine with a flag that Ctrl+C sets while the line runs;
// reading stops when runLine returns false. Ctrl+C while a line is typed abandons it (and the
// keys typed or pasted after it), says so on standard error and prompts again.
void readConsole(std::string_view prompt,
                 const std::function<bool(std::string_view, const std::atomic<bool>*)>& runLine);

// Standard input that is a file or a pipe, read as _read reads it; when it begins with a
// UTF-16 byte-order mark (either byte order), the text comes out as UTF-8 (the mark as
// UTF-8's), and a code unit without its pair as bytes that are no UTF-8.
class StandardInput {
  public:
    // Bytes read into the buffer; 0 at the end, -1 on an error (errno says which).
    long read(char* into, std::size_t size);

  private:
    enum class Kind { Unknown, Bytes, Utf16Little, Utf16Big };
    Kind kind_ = Kind::Unknown;
    std::string ready_;  // decoded, not handed out yet
    std::string raw_;    // read, not decoded yet (an odd byte, a first surrogate)
    bool atEnd_ = false;
    void decode(bool last);
};

// A line of bytes from a file or a pipe: a Ctrl+Z (byte 26) at its end, before the line end
// if any, is the end of the text, as in a file that a Windows editor or "copy con" wrote. The
// Ctrl+Z is taken off; true when it was there, so that nothing more is read.
bool takeEndOfText(std::string& line);

// Writes UTF-8 text to stdout or stderr, as fwrite does (the number of bytes written); a
// console gets the characters through WriteConsoleW, after what the stream buffered so far.
std::size_t writeText(std::string_view text, std::FILE* stream);

}  // namespace tolmark::cli
