// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "console_win32.h"

#include <algorithm>
#include <iterator>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace tolmark::cli {

namespace {

// Carries text between UTF-8 strings and the console's wide-character calls. Input pieces are
// joined into a line, trimmed, converted by utf8 and handed to the callback; output is converted
// by wide and sent in pieces by writeConsole, which the prompt and writeText share. The handle
// decides the path for output: a stream that is no console gets its bytes unchanged through
// fwrite. The console's input mode is shared with other programs on it, so readConsole puts back
// what it changed.
constexpr wchar_t kCtrlZ = L'\x1a';

// GetConsoleMode fails for handles that are not consoles, so its success is the test; the mode it
// reads is not used.
bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

std::wstring wide(std::string_view text) {
    // MultiByteToWideChar treats a length of 0 as an error, so empty text is answered before the
    // call.
    if (text.empty()) return {};
    // The first call only measures and the second fills. The length is passed in, so no
    // terminating null is counted.
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(size > 0 ? static_cast<std::size_t>(size) : 0, L'\0');
    if (size > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(),
                            size);
    return result;
}

std::string utf8(std::wstring_view text) {
    if (text.empty()) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string result(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(),
                            size, nullptr, nullptr);
    return result;
}

bool writeConsole(HANDLE console, std::wstring_view text) {
    while (!text.empty()) {
        // The console takes at most some thousands of characters a call.
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(text.size(), 8192));
        DWORD written = 0;
        // A call may take less than the piece, so the loop moves on by what was written. A success
        // that wrote nothing counts as a failure, or the loop would never end.
        if (!WriteConsoleW(console, text.data(), piece, &written, nullptr) || written == 0)
            return false;
        text.remove_prefix(written);
    }
    return true;
}

// The console's screen, for the prompt: it stays out of the answers and messages, wherever
// they are redirected.
class ConsoleScreen {
  public:
    // CONOUT$ names the screen even when standard output is redirected. If it cannot be opened,
    // write does nothing and the lines are still read.
    ConsoleScreen()
        : handle_(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                              nullptr)) {}
    ~ConsoleScreen() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    // The destructor closes the handle, so a copy would close it twice.
    ConsoleScreen(const ConsoleScreen&) = delete;
    ConsoleScreen& operator=(const ConsoleScreen&) = delete;

    void write(std::wstring_view text) {
        if (handle_ != INVALID_HANDLE_VALUE) writeConsole(handle_, text);
    }

  private:
    HANDLE handle_;
};

}  // namespace

bool inputIsConsole() {
    return isConsole(GetStdHandle(STD_INPUT_HANDLE));
}

void readConsole(std::string_view prompt, const std::function<bool(std::string_view)>& runLine) {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    // The console edits the line and keeps its history only in its line mode with echo.
    DWORD mode = 0;
    GetConsoleMode(input, &mode);
    const DWORD lineMode = ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT;
    if ((mode & lineMode) != lineMode) SetConsoleMode(input, mode | lineMode);

    ConsoleScreen screen;
    const std::wstring widePrompt = wide(prompt);
    std::wstring line;
    bool more = true;
    while (more) {
        screen.write(widePrompt);
        line.clear();
        // A line longer than the buffer comes in several reads; the last ends in CR LF.
        bool complete = false;
        while (!complete) {
            wchar_t buffer[4096];
            DWORD read = 0;
            if (!ReadConsoleW(input, buffer, static_cast<DWORD>(std::size(buffer)), &read,
                              nullptr) ||
                read == 0) {
                more = false;
                break;
            }
            line.append(buffer, read);
            complete = line.back() == L'\n';
        }
        // Text gathered before a failed read still runs as a last line. An empty line that was
        // entered goes on to runLine, since more is still true.
        if (!more && line.empty()) break;
        while (!line.empty() && (line.back() == L'\n' || line.back() == L'\r')) line.pop_back();
        // Whatever follows the Ctrl+Z on its line is dropped: "1g", Ctrl+Z, "2" runs "1g" and ends
        // the loop.
        if (const std::size_t end = line.find(kCtrlZ); end != std::wstring::npos) {
            line.erase(end);
            more = false;
            if (line.empty()) break;
        }
        // Leaves by break, not return, so that the mode is put back below.
        if (!runLine(utf8(line))) break;
    }
    if ((mode & lineMode) != lineMode) SetConsoleMode(input, mode);
}

bool takeEndOfText(std::string& line) {
    std::size_t end = line.size();
    if (end > 0 && line[end - 1] == '\r') --end;
    if (end == 0 || line[end - 1] != '\x1a') return false;
    // Erasing to the end takes a CR after the Ctrl+Z along with it. A line without Ctrl+Z has
    // returned above with its CR still there.
    line.erase(end - 1);
    return true;
}

std::size_t writeText(std::string_view text, std::FILE* stream) {
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    if (!isConsole(handle)) return std::fwrite(text.data(), 1, text.size(), stream);
    if (std::fflush(stream) != 0) return 0;
    // Counts bytes of the UTF-8 text, not wide characters, so callers can compare with
    // text.size(). A failure gives 0 even if some pieces were written.
    return writeConsole(handle, wide(text)) ? text.size() : 0;
}

}  // namespace tolmark::cli
