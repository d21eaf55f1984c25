// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// Reading one value from the Windows registry, as the About box does to find the
// system-information tool. Windows only; no Qt.
//
// Texts here are in the system's ANSI code page: the registry is read with the ANSI
// calls and the path found is launched with the ANSI call, so no text is converted on the way.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <stdexcept>
#include <string>

namespace tolmark::platform {

// Raised by readRegistryValue when the value exists but holds no data at all.
class RegistryValueEmpty : public std::runtime_error {
  public:
    RegistryValueEmpty() : std::runtime_error("registry value holds no data") {}
};

// Where the system-information tool may be found, both under HKEY_LOCAL_MACHINE.
inline constexpr const char* kMsinfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
inline constexpr const char* kMsinfoPathValue = "PATH";
inline constexpr const char* kToolsLocationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
inline constexpr const char* kToolsLocationValue = "MSINFO";
inline constexpr const char* kMsinfoFileName = "\\MSINFO32.EXE";

// Access asked for when the key is opened: read only (query value, enumerate sub-keys,
// notify, read control). Asking for write rights as well would fail under
// HKEY_LOCAL_MACHINE for every user who is not an administrator, and the tool would never
// start for them.
inline constexpr REGSAM kKeyAccess = KEY_READ;
// The buffer size for the value's data, in bytes; longer data is not read.
inline constexpr DWORD kValueBufferSize = 1024;

// Reads the value SubKeyRef of the key KeyName under KeyRoot into KeyVal.
// True when it was read: a text value (REG_SZ) gives its text without the closing code 0;
// a 32-bit number (REG_DWORD) gives "&h" followed by the hexadecimal digits of its bytes,
// last byte first, each without leading zeros (bytes 78 56 34 12 give "&h12345678");
// any other type leaves KeyVal as it came in.
// False, with KeyVal emptied, when the key or the value is missing, cannot be opened or
// read, or holds more than 1024 bytes.
// Throws RegistryValueEmpty when the value exists with no data.
// The key is closed before it returns or throws.
bool readRegistryValue(HKEY KeyRoot, const std::string& KeyName, const std::string& SubKeyRef,
                       std::string& KeyVal);

}  // namespace tolmark::platform
