// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// tolmark-calc at a console of its own: a new console is made, lines are typed into its input
// buffer as key events (keys, "é", Enter, Ctrl+C, Ctrl+Z), tolmark-calc runs in it, and what
// the console then shows is read back from its screen buffer: the prompts with the typed keys,
// the answers, the message about "é" in that letter, and the line that Ctrl+C abandoned.
//
//     console_wine_test.exe PATH\tolmark-calc.exe
//
// Prints the screen and "PASS", or what failed; exits 0 only when everything passed.
#include <cstdio>
#include <string>
#include <vector>

#include <windows.h>

#include <shellapi.h>

namespace {

HANDLE report = INVALID_HANDLE_VALUE;

void say(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
    bytes += '\n';
    DWORD written = 0;
    WriteFile(report, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

// One key typed: down and up, with the character it gives.
void addKey(std::vector<INPUT_RECORD>& records, wchar_t character, WORD virtualKey, DWORD control) {
    for (const BOOL down : {TRUE, FALSE}) {
        INPUT_RECORD record{};
        record.EventType = KEY_EVENT;
        record.Event.KeyEvent.bKeyDown = down;
        record.Event.KeyEvent.wRepeatCount = 1;
        record.Event.KeyEvent.wVirtualKeyCode = virtualKey;
        record.Event.KeyEvent.wVirtualScanCode =
            static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
        record.Event.KeyEvent.uChar.UnicodeChar = character;
        record.Event.KeyEvent.dwControlKeyState = control;
        records.push_back(record);
    }
}

void typeLine(std::vector<INPUT_RECORD>& records, const std::wstring& text) {
    for (const wchar_t c : text) {
        const SHORT scan = VkKeyScanW(c);
        addKey(records, c, scan == -1 ? 0 : static_cast<WORD>(scan & 0xFF), 0);
    }
    addKey(records, L'\r', VK_RETURN, 0);
}

// The screen buffer's text, one string per row, trailing blanks taken off.
std::vector<std::wstring> screenRows(HANDLE screen) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    std::vector<std::wstring> rows;
    if (!GetConsoleScreenBufferInfo(screen, &info)) return rows;
    for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
        std::wstring row(static_cast<std::size_t>(info.dwSize.X), L' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterW(screen, row.data(), static_cast<DWORD>(row.size()), COORD{0, y},
                                    &read);
        row.resize(read);
        while (!row.empty() && row.back() == L' ') row.pop_back();
        rows.push_back(row);
    }
    return rows;
}

// What the screen shows, as one text.
std::wstring screenText(HANDLE screen) {
    std::wstring all;
    for (const std::wstring& row : screenRows(screen)) all += row + L"\n";
    return all;
}

// Waits until the screen shows the text; false after 20 s.
bool waitForScreen(HANDLE screen, const std::wstring& text) {
    for (int i = 0; i < 400; ++i) {
        if (screenText(screen).find(text) != std::wstring::npos) return true;
        Sleep(50);
    }
    return false;
}

bool type(HANDLE input, const std::vector<INPUT_RECORD>& records) {
    DWORD written = 0;
    return WriteConsoleInputW(input, records.data(), static_cast<DWORD>(records.size()),
                              &written) &&
           written == records.size();
}

// Ctrl+C reaches every program at the console; this one lives on.
BOOL WINAPI ignoreInterrupt(DWORD event) {
    return event == CTRL_C_EVENT;
}

}  // namespace

int main() {
    report = GetStdHandle(STD_OUTPUT_HANDLE);
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!args || count != 2) {
        say(L"usage: console_wine_test.exe PATH\\tolmark-calc.exe");
        return 2;
    }
    const std::wstring program = args[1];

    FreeConsole();
    if (!AllocConsole()) {
        say(L"FAIL: no console could be made");
        return 1;
    }
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const HANDLE input =
        CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &inherit, OPEN_EXISTING, 0, nullptr);
    const HANDLE screen =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &inherit, OPEN_EXISTING, 0, nullptr);
    if (input == INVALID_HANDLE_VALUE || screen == INVALID_HANDLE_VALUE) {
        say(L"FAIL: the console's buffers cannot be opened");
        return 1;
    }

    // Ctrl+C is not ignored here (a program started outside a console may have been told to
    // ignore it, and tolmark-calc would inherit that); this one survives it all the same.
    SetConsoleCtrlHandler(nullptr, FALSE);
    SetConsoleCtrlHandler(ignoreInterrupt, TRUE);

    // Typed ahead: the console keeps the keys until tolmark-calc reads them. The last line
    // typed so far has no Enter yet: Ctrl+C comes once it shows.
    std::vector<INPUT_RECORD> records;
    typeLine(records, L"5g+3s=");
    typeLine(records, L"5\u00e9");
    for (const wchar_t c : std::wstring(L"9g"))
        addKey(records, c, static_cast<WORD>(VkKeyScanW(c) & 0xFF), 0);
    if (!type(input, records)) {
        say(L"FAIL: the keys could not be typed into the console");
        return 1;
    }

    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = screen;
    startup.hStdError = screen;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        nullptr, &startup, &process)) {
        say(L"FAIL: tolmark-calc could not be started: error " + std::to_wstring(GetLastError()));
        return 1;
    }
    // Ctrl+C abandons "9g"; then "2k", and Ctrl+Z, Enter end the session: a line after it
    // must not be read.
    const bool typedNine = waitForScreen(screen, L"> 9g");
    // The console's Ctrl+C event, as Windows' console sends it for the key (wine's console
    // does not make the event of a Ctrl+C key typed into its buffer).
    GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    const bool abandoned = waitForScreen(screen, L"the line was abandoned");
    const bool aliveAfterInterrupt = WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT;
    records.clear();
    typeLine(records, L"2k");
    addKey(records, L'\x1a', 'Z', LEFT_CTRL_PRESSED);
    addKey(records, L'\r', VK_RETURN, 0);
    typeLine(records, L"7g");
    type(input, records);
    const bool ended = WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0;
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    if (!ended) TerminateProcess(process.hProcess, 99);

    const std::vector<std::wstring> rows = screenRows(screen);
    std::wstring all;
    say(L"--- the console shows:");
    for (const std::wstring& row : rows) {
        say(row);
        all += row + L"\n";
    }
    say(L"---");

    int failed = 0;
    const auto expect = [&](bool ok, const std::wstring& what) {
        if (!ok) {
            say(L"FAIL: " + what);
            ++failed;
        }
    };
    expect(typedNine, L"the typed keys did not show");
    // Windows' console ends the line at "^C"; wine's goes on to the next line first.
    expect(abandoned && all.find(L"> 9g") != std::wstring::npos &&
               all.find(L"^C\ntolmark-calc: the line was abandoned; Ctrl+Z then Enter ends the "
                        L"session\n> 2k\n0 Galleons, 0 Sickles, 2 Knuts\n") != std::wstring::npos,
           L"Ctrl+C did not abandon the line being typed");
    expect(aliveAfterInterrupt, L"Ctrl+C ended tolmark-calc");
    expect(all.find(L"9 Galleons") == std::wstring::npos, L"the abandoned line ran");
    expect(ended, L"tolmark-calc did not end at Ctrl+Z");
    // The line with "é" is skipped, which makes the status 2.
    expect(status == 2, L"exit status " + std::to_wstring(status) + L", not 2");
    expect(all.find(L"> 5g+3s=\n") != std::wstring::npos, L"no prompt before the typed keys");
    expect(all.find(L"5 Galleons, 3 Sickles, 0 Knuts\n$37.94\n") != std::wstring::npos,
           L"no answer to 5g+3s=");
    expect(all.find(L"unknown key \"\u00e9\"") != std::wstring::npos,
           L"the message does not name \"\u00e9\" in that letter");
    expect(all.find(L"> 2k\n0 Galleons, 0 Sickles, 2 Knuts\n$0.03\n") != std::wstring::npos,
           L"no answer to 2k after the skipped line");
    expect(all.find(L"7 Galleons") == std::wstring::npos, L"a line after Ctrl+Z was read");
    say(failed == 0 ? L"PASS" : L"FAILED");
    return failed == 0 ? 0 : 1;
}
