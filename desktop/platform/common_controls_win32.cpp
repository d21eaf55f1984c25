// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The common-controls initialisation for the system's visual styles, on Windows.
#include <windows.h>

namespace tolmark::platform {

// InitCommonControlsEx with the extended combo-box classes. comctl32 is looked up at run time,
// so that a missing library or entry point is an error of this call alone: the result is
// false then, and true whenever the call itself could be made, whatever it answered.
bool initCommonControls() {
    struct Init {
        DWORD size;
        DWORD classes;
    };
    constexpr DWORD kUserExClasses = 0x200;  // ICC_USEREX_CLASSES
    HMODULE comctl32 = LoadLibraryW(L"comctl32.dll");
    if (!comctl32) return false;
    using InitFunction = BOOL(WINAPI*)(const Init*);
    auto init = reinterpret_cast<InitFunction>(
        reinterpret_cast<void*>(GetProcAddress(comctl32, "InitCommonControlsEx")));
    if (!init) return false;
    const Init settings{sizeof(Init), kUserExClasses};
    init(&settings);
    return true;
}

}  // namespace tolmark::platform
