// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// Starting the operating system's system-information tool from the About box.
#pragma once

namespace tolmark::platform {

// Starts the system-information tool and returns at once, without waiting for it.
// True when the tool was started; false when it cannot be started, in which case the
// About box tells the user "System Information Is Unavailable At This Time".
// Never throws: every failure on the way ends in false.
//
// Windows: the tool's path comes from the two registry values under HKEY_LOCAL_MACHINE
// (see registry_win32.h). Elsewhere: the desktop's own system-information tool, looked up
// by name on PATH (system_information_linux.cpp).
bool startSystemInformation();

}  // namespace tolmark::platform
