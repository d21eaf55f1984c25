// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "console_win32.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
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

// Ctrl+C at the console while a session reads it. The console calls the handler on a thread
// of its own, so the flag is atomic and the event lets a read that Ctrl+C ended wait for it.
std::atomic<bool> interruptRequested{false};
HANDLE interruptEvent = nullptr;
// Whether the console is being read, and the end of each read.
std::atomic<bool> reading{false};
HANDLE readEnded = nullptr;

BOOL WINAPI onConsoleControl(DWORD event) {
    if (event != CTRL_C_EVENT) return FALSE;  // Ctrl+Break, closing: what Windows does
    interruptRequested.store(true, std::memory_order_relaxed);
    if (interruptEvent) SetEvent(interruptEvent);
    // Windows' console ends the read at Ctrl+C; one that does not (wine's, for one) gets an
    // Enter after the keys typed so far, which ends it, and the line is dropped all the same.
    if (reading.load() && WaitForSingleObject(readEnded, 200) == WAIT_TIMEOUT) {
        INPUT_RECORD enter[2]{};
        for (int i = 0; i < 2; ++i) {
            enter[i].EventType = KEY_EVENT;
            enter[i].Event.KeyEvent.bKeyDown = i == 0;
            enter[i].Event.KeyEvent.wRepeatCount = 1;
            enter[i].Event.KeyEvent.wVirtualKeyCode = VK_RETURN;
            enter[i].Event.KeyEvent.uChar.UnicodeChar = L'\r';
        }
        DWORD written = 0;
        WriteConsoleInputW(GetStdHandle(STD_INPUT_HANDLE), enter, 2, &written);
    }
    return TRUE;
}

// Whether Ctrl+C came: the console ends the read at once and calls the handler a moment
// later.
bool interruptCame(DWORD waitMs) {
    return interruptRequested.load(std::memory_order_relaxed) ||
           (interruptEvent && WaitForSingleObject(interruptEvent, waitMs) == WAIT_OBJECT_0);
}

void clearInterrupt() {
    interruptRequested.store(false, std::memory_order_relaxed);
    if (interruptEvent) ResetEvent(interruptEvent);
}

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

void readConsole(std::string_view prompt,
                 const std::function<bool(std::string_view, const std::atomic<bool>*)>& runLine) {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    interruptEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    readEnded = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(onConsoleControl, TRUE);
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
        clearInterrupt();
        screen.write(widePrompt);
        line.clear();
        // A line longer than the buffer comes in several reads; the last ends in CR LF.
        bool complete = false, abandoned = false;
        while (!complete) {
            wchar_t buffer[4096];
            DWORD read = 0;
            ResetEvent(readEnded);
            reading.store(true);
            const bool ok =
                ReadConsoleW(input, buffer, static_cast<DWORD>(std::size(buffer)), &read, nullptr);
            reading.store(false);
            SetEvent(readEnded);
            if (!ok || read == 0) {
                abandoned = interruptCame(250);
                if (!abandoned) more = false;
                break;
            }
            // Ended by Ctrl+C (with the Enter put in for it, where the console needed one).
            if (interruptCame(0)) {
                abandoned = true;
                break;
            }
            line.append(buffer, read);
            complete = line.back() == L'\n';
        }
        if (abandoned) {
            // The line typed so far is dropped, and with it what was typed or pasted after
            // it and not read yet; the calculator stays as it was.
            FlushConsoleInputBuffer(input);
            screen.write(L"^C\r\n");
            writeText("tolmark-calc: the line was abandoned; Ctrl+Z then Enter ends the session\n",
                      stderr);
            continue;
        }
        if (!more && line.empty()) break;
        while (!line.empty() && (line.back() == L'\n' || line.back() == L'\r')) line.pop_back();
        if (const std::size_t end = line.find(kCtrlZ); end != std::wstring::npos) {
            line.erase(end);
            more = false;
            if (line.empty()) break;
        }
        clearInterrupt();
        if (!runLine(utf8(line), &interruptRequested)) break;
    }
    if ((mode & lineMode) != lineMode) SetConsoleMode(input, mode);
    SetConsoleCtrlHandler(onConsoleControl, FALSE);
    CloseHandle(interruptEvent);
    CloseHandle(readEnded);
    interruptEvent = readEnded = nullptr;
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

void StandardInput::decode(bool last) {
    const bool little = kind_ == Kind::Utf16Little;
    std::wstring wide;
    std::size_t used = 0;
    while (used + 2 <= raw_.size()) {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(raw_[i]); };
        const wchar_t unit = static_cast<wchar_t>(little ? byte(used) | byte(used + 1) << 8
                                                         : byte(used) << 8 | byte(used + 1));
        // A first surrogate waits for its pair, unless the text ends here.
        if (unit >= 0xD800 && unit <= 0xDBFF && used + 4 > raw_.size() && !last) break;
        wide += unit;
        used += 2;
    }
    raw_.erase(0, used);
    // Surrogates without their pair become the bytes a UTF-8 encoder would write for them,
    // which no UTF-8 reader takes, so that such a key is refused rather than changed.
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const wchar_t unit = wide[i];
        const bool first = unit >= 0xD800 && unit <= 0xDBFF;
        const bool second = unit >= 0xDC00 && unit <= 0xDFFF;
        if (first && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) {
            ready_ += utf8(std::wstring_view(wide).substr(i, 2));
            ++i;
        } else if (first || second) {
            ready_ += static_cast<char>(0xE0 | (unit >> 12));
            ready_ += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
            ready_ += static_cast<char>(0x80 | (unit & 0x3F));
        } else {
            ready_ += utf8(std::wstring_view(&wide[i], 1));
        }
    }
    // An odd last byte is no character.
    if (last && !raw_.empty()) {
        ready_ += '\xFF';
        raw_.clear();
    }
}

long StandardInput::read(char* into, std::size_t size) {
    for (;;) {
        if (!ready_.empty()) {
            const std::size_t n = std::min(size, ready_.size());
            std::memcpy(into, ready_.data(), n);
            ready_.erase(0, n);
            return static_cast<long>(n);
        }
        if (kind_ == Kind::Bytes && raw_.empty())
            return _read(0, into, static_cast<unsigned>(size));
        if (kind_ == Kind::Bytes) {
            // The bytes read to find out which kind of text this is.
            ready_.swap(raw_);
            continue;
        }
        if (atEnd_) return 0;
        char buffer[1 << 16];
        const int n = _read(0, buffer, sizeof buffer);
        if (n < 0) return -1;
        if (n == 0) atEnd_ = true;
        raw_.append(buffer, static_cast<std::size_t>(n));
        if (kind_ == Kind::Unknown && (raw_.size() >= 2 || atEnd_)) {
            if (raw_.starts_with("\xFF\xFE")) {
                kind_ = Kind::Utf16Little;
            } else if (raw_.starts_with("\xFE\xFF")) {
                kind_ = Kind::Utf16Big;
            } else {
                kind_ = Kind::Bytes;
                continue;
            }
        }
        if (kind_ != Kind::Unknown) decode(atEnd_);
    }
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
