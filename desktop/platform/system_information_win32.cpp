// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The system-information tool on Windows: its path is read from the registry and the
// program is started directly, without a shell, in a normal window that gets the focus.
#include "platform/registry_win32.h"
#include "platform/system_information.h"

#include <string>
#include <vector>

namespace tolmark::platform {

namespace {

// Closes an opened key when the read is over, whichever way it ends.
class OpenKey {
  public:
    OpenKey() = default;
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    ~OpenKey() {
        if (handle_ != nullptr) {
            RegCloseKey(handle_);
        }
    }
    HKEY* receiver() { return &handle_; }
    HKEY get() const { return handle_; }

  private:
    HKEY handle_ = nullptr;
};

// Upper-case hexadecimal digits of one character's code, without leading zeros.
std::string hexDigits(unsigned char code) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string digits;
    if (code >= 0x10) {
        digits += kDigits[code >> 4];
    }
    digits += kDigits[code & 0x0F];
    return digits;
}

// A file (not a folder) of that name exists.
bool fileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Starts the program at path in a normal, focused window and does not wait for it.
bool launch(const std::string& path) {
    // Started by its command line, which is the path alone, quoted so that spaces in the
    // folder names do no harm; a path without an extension gets ".exe", as on any
    // command line.
    std::string commandLine = "\"" + path + "\"";
    std::vector<char> commandBuffer(commandLine.begin(), commandLine.end());
    commandBuffer.push_back('\0');

    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, commandBuffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

}  // namespace

bool readRegistryValue(HKEY KeyRoot, const std::string& KeyName, const std::string& SubKeyRef,
                       std::string& KeyVal) {
    OpenKey key;
    if (RegOpenKeyExA(KeyRoot, KeyName.c_str(), 0, kKeyAccess, key.receiver()) != ERROR_SUCCESS) {
        KeyVal.clear();
        return false;
    }

    std::vector<char> buffer(kValueBufferSize, '\0');
    DWORD size = kValueBufferSize;
    DWORD type = 0;
    if (RegQueryValueExA(key.get(), SubKeyRef.c_str(), nullptr, &type,
                         reinterpret_cast<BYTE*>(buffer.data()), &size) != ERROR_SUCCESS) {
        KeyVal.clear();
        return false;
    }
    if (size == 0) {
        throw RegistryValueEmpty();
    }

    // A text value normally ends with one code 0; it is not part of the text.
    const std::string value(buffer.data(), buffer[size - 1] == '\0' ? size - 1 : size);

    switch (type) {
        case REG_SZ:
            KeyVal = value;
            break;
        case REG_DWORD:
            // Last byte first, so the number reads in its usual order. The "&h" text is kept
            // as it is; nothing reads it as a number.
            for (auto at = value.rbegin(); at != value.rend(); ++at) {
                KeyVal += hexDigits(static_cast<unsigned char>(*at));
            }
            KeyVal = "&h" + KeyVal;
            break;
        default:
            break;
    }
    return true;
}

bool startSystemInformation() {
    try {
        std::string path;
        std::string keyVal;
        if (readRegistryValue(HKEY_LOCAL_MACHINE, kMsinfoKey, kMsinfoPathValue, keyVal)) {
            // Launched as read, without an existence test: a wrong path fails at the launch.
            path = keyVal;
        } else if (readRegistryValue(HKEY_LOCAL_MACHINE, kToolsLocationKey, kToolsLocationValue,
                                     keyVal) &&
                   fileExists(keyVal + kMsinfoFileName)) {
            path = keyVal + kMsinfoFileName;
        } else {
            return false;
        }
        return launch(path);
    } catch (...) {
        return false;
    }
}

}  // namespace tolmark::platform
