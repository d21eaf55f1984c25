// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The Windows side of the About box under wine: reading the registry values that locate
// the system-information tool, starting the tool, and the program file's version block and
// manifest. The registry values are written here, under HKEY_LOCAL_MACHINE, and put back
// as they were at the end.
#include "platform/registry_win32.h"
#include "platform/system_information.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

using tolmark::platform::readRegistryValue;
using tolmark::platform::RegistryValueEmpty;
using tolmark::platform::startSystemInformation;

// Shared tallies for the whole run. They change only in expect, and main turns them into the
// summary line and the exit status.
int passed = 0;
int failed = 0;

// Records a check and carries on whatever the result, so one run reports every failure it reaches.
// A caller whose next steps depend on the check has to return by itself, as testVersionBlock does
// when the size is 0.
void expect(bool ok, const std::string& what) {
    if (ok) {
        ++passed;
    } else {
        ++failed;
        std::printf("FAIL: %s\n", what.c_str());
    }
}

void expectText(const std::string& actual, const std::string& expected, const std::string& what) {
    expect(actual == expected, what + ": got \"" + actual + "\", expected \"" + expected + "\"");
}

// One registry value as raw data: its type and bytes.
struct RawValue {
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

// Builds a REG_SZ value byte by byte so that a test decides whether the closing zero is stored:
// text("abc") holds 4 bytes, text("abc", false) only 3.
RawValue text(const std::string& characters, bool closingZero = true) {
    RawValue value{REG_SZ, {characters.begin(), characters.end()}};
    if (closingZero) {
        value.data.push_back(0);
    }
    return value;
}

// Takes the data as it stands, with no check against the type. This is how a value with no data at
// all is made: bytes(REG_SZ, {}).
RawValue bytes(DWORD type, std::vector<BYTE> data) {
    return RawValue{type, std::move(data)};
}

// Only tries to open the key and closes it again, so asking never creates it.
bool keyExists(const std::string& key) {
    HKEY handle = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(handle);
    return true;
}

// Writes the value (creating its key), or removes it when there is none.
bool putValue(const std::string& key, const std::string& name,
              const std::optional<RawValue>& value) {
    HKEY handle = nullptr;
    // With no value to store the key is opened, not created, so a removal leaves no new key
    // behind. A key that cannot be opened counts as having nothing to remove.
    if (!value) {
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_SET_VALUE, &handle) !=
            ERROR_SUCCESS) {
            return true;
        }
        const LONG result = RegDeleteValueA(handle, name.c_str());
        RegCloseKey(handle);
        // A value that was already absent is a success too: the state asked for is reached either
        // way.
        return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
    }
    // RegCreateKeyExA opens the key when it exists and creates it otherwise, so callers need not
    // prepare it.
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &handle, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    // Empty data is passed as a null pointer with size 0, which stores a value that exists but
    // holds nothing. That is a different state from a missing value.
    const LONG result = RegSetValueExA(handle, name.c_str(), 0, value->type,
                                       value->data.empty() ? nullptr : value->data.data(),
                                       static_cast<DWORD>(value->data.size()));
    RegCloseKey(handle);
    return result == ERROR_SUCCESS;
}

// Gives nullopt when the key or the value is missing, but a RawValue with empty data for a value
// that exists without any. SavedValue and putValue rely on that difference to write or to remove.
std::optional<RawValue> readRaw(const std::string& key, const std::string& name) {
    HKEY handle = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_QUERY_VALUE, &handle) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    RawValue value;
    DWORD size = 0;
    std::optional<RawValue> found;
    // The first query passes no buffer and only learns the size; the second one fetches the bytes.
    if (RegQueryValueExA(handle, name.c_str(), nullptr, &value.type, nullptr, &size) ==
        ERROR_SUCCESS) {
        value.data.resize(size);
        if (RegQueryValueExA(handle, name.c_str(), nullptr, &value.type,
                             size == 0 ? nullptr : value.data.data(), &size) == ERROR_SUCCESS) {
            // The second call sets size to the bytes it really delivered, so the data is cut to
            // that length.
            value.data.resize(size);
            found = value;
        }
    }
    RegCloseKey(handle);
    return found;
}

// Keeps a registry value (and whether its key existed) and puts it back when done.
class SavedValue {
  public:
    // The members are set in the order they are declared below, not in the order of this list.
    // key_ and name_ must stay declared first, because keyExists and readRaw use them, and the
    // parameters have already been moved from by then.
    SavedValue(std::string key, std::string name)
        : key_(std::move(key)),
          name_(std::move(name)),
          keyExisted_(keyExists(key_)),
          value_(readRaw(key_, name_)) {}
    // Not copyable, since each copy would write the registry again when destroyed.
    SavedValue(const SavedValue&) = delete;
    SavedValue& operator=(const SavedValue&) = delete;
    // putValue writes the saved value, creating its key again if the test removed it, or deletes
    // the value if there was none. Only afterwards is a key deleted that was not there at the
    // start.
    ~SavedValue() {
        putValue(key_, name_, value_);
        if (!keyExisted_) {
            RegDeleteKeyA(HKEY_LOCAL_MACHINE, key_.c_str());
        }
    }

  private:
    std::string key_;
    std::string name_;
    bool keyExisted_;
    std::optional<RawValue> value_;
};

// Cuts before the last backslash: "C:\T\a.exe" gives "C:\T". A path without one comes back whole,
// since find_last_of then gives npos.
std::string folderOf(const std::string& path) {
    return path.substr(0, path.find_last_of('\\'));
}

std::string ownFile() {
    // One byte longer than the size passed on and filled with zeros, so the text is terminated in
    // any case; if the call fails, the result is an empty string.
    char path[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

// True for a folder as well as for a file, since only the attributes being readable counts.
bool fileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Waits a bounded time for a started stand-in to leave its mark.
bool waitForFile(const std::string& path) {
    // At most 400 looks 50 ms apart, about 20 seconds. The tool runs as a process of its own, so
    // its mark may appear only after the call that started it has returned.
    for (int tries = 0; tries < 400; ++tries) {
        if (fileExists(path)) {
            return true;
        }
        Sleep(50);
    }
    return false;
}

// A fresh folder under the temporary folder; the name has a space in it on purpose.
std::string makeFolder(const std::string& name) {
    char temp[MAX_PATH + 1] = {};
    GetTempPathA(MAX_PATH, temp);
    // GetTempPathA ends its path with a backslash, so the name follows without another one.
    const std::string folder = std::string(temp) + "Tolmark sysinfo " + name;
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

// Deletes the files directly in the folder, then the folder. It does not go into subfolders, and
// RemoveDirectoryA refuses a folder that is not empty, so tests should put only files there.
void removeFolder(const std::string& folder) {
    WIN32_FIND_DATAA entry;
    const HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            // Also passes over the "." and ".." entries, which are folders.
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                DeleteFileA((folder + "\\" + entry.cFileName).c_str());
            }
        } while (FindNextFileA(search, &entry));
        // The search handle holds the folder open, so it has to be closed before the folder is
        // removed.
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}

// A key of the test's own, so that the reading cases never touch a real setting.
// testReadRegistryValue deletes it at its end.
const std::string kScratchKey = "SOFTWARE\\TolmarkCalculator Test";

void testReadRegistryValue() {
    struct Case {
        const char* what;
        std::optional<RawValue> stored;
        std::string keyValIn;
        bool read;
        std::string keyValOut;
    };
    // Sits on the size limit: 1023 characters and a zero make 1024 bytes, which are read. One
    // character more makes 1025, which must fail.
    const std::string longest(1023, 'x');
    // keyValIn is the caller's string before the call, keyValOut what it must hold afterwards.
    // "junk" shows that a failed read empties it, "kept" that a type not handled leaves it alone.
    // Numbers are stored low byte first, and each byte is written from the top without leading
    // zeros: 0D 0C 0B 0A gives "&hABCD", and 01 00 00 00 loses its top byte and gives "0", "0",
    // "1".
    const std::vector<Case> cases = {
        {"text", text("C:\\Tools\\msinfo32.exe"), "", true, "C:\\Tools\\msinfo32.exe"},
        {"text without its closing zero", text("abc", false), "", true, "abc"},
        {"text of 1024 bytes with its zero", text(longest), "", true, longest},
        {"text of 1025 bytes with its zero", text(longest + "y"), "junk", false, ""},
        {"number", bytes(REG_DWORD, {0x78, 0x56, 0x34, 0x12}), "", true, "&h12345678"},
        {"number, digits without leading zeros", bytes(REG_DWORD, {0x0D, 0x0C, 0x0B, 0x0A}), "",
         true, "&hABCD"},
        // The top byte 0 is taken for a closing zero and dropped.
        {"number with a top byte 0", bytes(REG_DWORD, {0x01, 0x00, 0x00, 0x00}), "", true, "&h001"},
        {"other type leaves KeyVal", bytes(REG_BINARY, {1, 2, 3}), "kept", true, "kept"},
        {"missing value", std::nullopt, "junk", false, ""},
    };
    for (const Case& c : cases) {
        // The cases share one value name. The last case has nothing stored, so putValue removes
        // what the case before it left: the key exists, the value does not.
        expect(putValue(kScratchKey, "Value", c.stored), std::string(c.what) + ": value written");
        std::string keyVal = c.keyValIn;
        // Starts as the opposite of the expected result, so the check below also fails when the
        // call throws before assigning.
        bool read = !c.read;
        try {
            read = readRegistryValue(HKEY_LOCAL_MACHINE, kScratchKey, "Value", keyVal);
        } catch (...) {
            expect(false, std::string(c.what) + ": raised an error");
        }
        expect(read == c.read, std::string(c.what) + ": result");
        expectText(keyVal, c.keyValOut, c.what);
    }

    {
        // Unlike the "missing value" case, the key itself is absent here; the result and the
        // emptied string must be the same.
        std::string keyVal = "junk";
        expect(!readRegistryValue(HKEY_LOCAL_MACHINE, kScratchKey + "\\Missing", "Value", keyVal),
               "missing key: result");
        expectText(keyVal, "", "missing key");
    }

    // A value with no data at all is an error for the caller, whatever its type.
    for (DWORD type : {DWORD{REG_SZ}, DWORD{REG_BINARY}}) {
        const std::string what = "no data, type " + std::to_string(type);
        expect(putValue(kScratchKey, "Value", bytes(type, {})), what + ": value written");
        std::string keyVal;
        bool raised = false;
        try {
            // Only the exception matters here, so the result is dropped.
            readRegistryValue(HKEY_LOCAL_MACHINE, kScratchKey, "Value", keyVal);
        } catch (const RegistryValueEmpty&) {
            raised = true;
        }
        expect(raised, what + ": raises RegistryValueEmpty");
    }

    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kScratchKey.c_str());
}

void testStartSystemInformation() {
    using tolmark::platform::kMsinfoKey;
    using tolmark::platform::kMsinfoPathValue;
    using tolmark::platform::kToolsLocationKey;
    using tolmark::platform::kToolsLocationValue;

    // Both must be made before the first putValue below, or they would save the test's own values.
    // They write the old ones back when the function ends.
    const SavedValue savedPath(kMsinfoKey, kMsinfoPathValue);
    const SavedValue savedLocation(kToolsLocationKey, kToolsLocationValue);

    const std::string standIn = folderOf(ownFile()) + "\\sysinfo_standin.exe";
    expect(fileExists(standIn), "stand-in tool built beside the test: " + standIn);

    // A: a tool named by full path. B: a folder holding MSINFO32.EXE. C: an empty folder.
    const std::string folderA = makeFolder("A");
    const std::string folderB = makeFolder("B");
    const std::string folderC = makeFolder("C");
    const std::string toolA = folderA + "\\standin.exe";
    const std::string toolB = folderB + "\\MSINFO32.EXE";
    // FALSE lets the copy replace a file left by an earlier run.
    expect(CopyFileA(standIn.c_str(), toolA.c_str(), FALSE) != 0, "stand-in copied to A");
    expect(CopyFileA(standIn.c_str(), toolB.c_str(), FALSE) != 0, "stand-in copied to B");

    enum class Started { None, A, B };
    struct Case {
        const char* what;
        std::optional<RawValue> path;
        std::optional<RawValue> location;
        bool result;
        Started started;
    };
    // The path value wins whenever it exists, even if it is wrong: "missing.exe" with a good
    // folder B still gives false and not B. The folder value counts only when the path value is
    // absent, and then the tool must be in that folder.
    const std::vector<Case> cases = {
        {"full path first, the folder value not looked at", text(toolA), text(folderB), true,
         Started::A},
        {"full path alone", text(toolA), std::nullopt, true, Started::A},
        // Launched as a command line, without a test whether the file exists.
        {"full path without its \".exe\"", text(folderA + "\\standin"), std::nullopt, true,
         Started::A},
        {"folder holding the tool", std::nullopt, text(folderB), true, Started::B},
        {"folder without the tool", std::nullopt, text(folderC), false, Started::None},
        // The full path is launched without a test, so a wrong one is not passed over.
        {"full path naming no program", text(folderA + "\\missing.exe"), text(folderB), false,
         Started::None},
        {"full path with no data", bytes(REG_SZ, {}), text(folderB), false, Started::None},
        {"folder value missing", std::nullopt, std::nullopt, false, Started::None},
    };
    for (const Case& c : cases) {
        // The marks of the case before must go first, or waitForFile would find an old one at once
        // and pass without a start.
        DeleteFileA((toolA + ".ran").c_str());
        DeleteFileA((toolB + ".ran").c_str());
        expect(putValue(kMsinfoKey, kMsinfoPathValue, c.path), std::string(c.what) + ": PATH");
        expect(putValue(kToolsLocationKey, kToolsLocationValue, c.location),
               std::string(c.what) + ": MSINFO");

        expect(startSystemInformation() == c.result, std::string(c.what) + ": result");
        if (c.started == Started::A) {
            // The expected mark is waited for first and the other one looked for afterwards, which
            // gives a wrongly started copy time to show itself.
            expect(waitForFile(toolA + ".ran"), std::string(c.what) + ": A started");
            expect(!fileExists(toolB + ".ran"), std::string(c.what) + ": B not started");
        } else if (c.started == Started::B) {
            expect(waitForFile(toolB + ".ran"), std::string(c.what) + ": B started");
            expect(!fileExists(toolA + ".ran"), std::string(c.what) + ": A not started");
        }
    }

    // Neither key at all.
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kToolsLocationKey);
    putValue(kMsinfoKey, kMsinfoPathValue, std::nullopt);
    expect(!startSystemInformation(), "no keys: result");

    removeFolder(folderA);
    removeFolder(folderB);
    removeFolder(folderC);
}

// Examines this test program's own file, so the version resource has to be linked into the test as
// well.
void testVersionBlock() {
    const std::string self = ownFile();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(self.c_str(), &ignored);
    expect(size > 0, "version block present");
    if (size == 0) {
        return;
    }
    // VerQueryValueA hands out pointers into this buffer and copies nothing, so it must outlive
    // fixed, translation and each value below.
    std::vector<BYTE> block(size);
    expect(GetFileVersionInfoA(self.c_str(), 0, size, block.data()) != 0, "version block read");

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length) != 0 &&
        fixed != nullptr) {
        // Each DWORD packs two 16-bit parts, the higher one first: 0x00010000 is 1 and 0,
        // 0x00000004 is 0 and 4, together 1.0.0.4.
        expect(fixed->dwFileVersionMS == 0x00010000 && fixed->dwFileVersionLS == 0x00000004,
               "file version 1.0.0.4");
        expect(fixed->dwProductVersionMS == 0x00010000 && fixed->dwProductVersionLS == 0x00000004,
               "product version 1.0.0.4");
    } else {
        expect(false, "fixed version present");
    }

    WORD* translation = nullptr;
    if (VerQueryValueA(block.data(), "\\VarFileInfo\\Translation",
                       reinterpret_cast<void**>(&translation), &length) != 0 &&
        length >= 4) {
        // The length is in bytes, so 4 covers the two words read here. In hexadecimal they are
        // 0409 and 04B0 (1200), which joined make the "040904B0" of the string queries below; a
        // change to one needs the other.
        expect(translation[0] == 0x0409 && translation[1] == 1200,
               "translation US English, Unicode");
    } else {
        expect(false, "translation present");
    }

    const std::vector<std::pair<std::string, std::string>> strings = {
        {"FileVersion", "1.00.0004"},          {"ProductVersion", "1.00.0004"},
        {"Comments", "Beta Software"},         {"ProductName", "Tolmark Calculator"},
        {"InternalName", "TolmarkCalculator"}, {"OriginalFilename", "TolmarkCalculator.exe"},
    };
    for (const auto& [name, expected] : strings) {
        char* value = nullptr;
        const std::string query = "\\StringFileInfo\\040904B0\\" + name;
        if (VerQueryValueA(block.data(), query.c_str(), reinterpret_cast<void**>(&value),
                           &length) != 0 &&
            value != nullptr) {
            expectText(value, expected, name);
        } else {
            expect(false, name + " present");
        }
    }
    // For these only a text that is not empty is asked for, so their wording can change without
    // touching the test.
    for (const char* name : {"CompanyName", "FileDescription", "LegalCopyright"}) {
        char* value = nullptr;
        const std::string query = std::string("\\StringFileInfo\\040904B0\\") + name;
        expect(VerQueryValueA(block.data(), query.c_str(), reinterpret_cast<void**>(&value),
                              &length) != 0 &&
                   value != nullptr && value[0] != '\0',
               std::string(name) + " present");
    }
}

void testManifest() {
    // A null module means the running program itself. Type 24 is RT_MANIFEST, and 1 is the number
    // under which a program carries its manifest.
    const HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    expect(found != nullptr, "manifest present");
    if (found == nullptr) {
        return;
    }
    const HGLOBAL loaded = LoadResource(nullptr, found);
    const char* data = static_cast<const char*>(LockResource(loaded));
    // The resource is not zero-terminated, so its length must come from SizeofResource.
    const std::string manifest(data, SizeofResource(nullptr, found));
    // A plain text search, so quotes and spacing in the manifest must match exactly; the order of
    // the parts does not matter.
    for (const char* part :
         {"name=\"Microsoft.Windows.Common-Controls\"", "version=\"6.0.0.0\"",
          "publicKeyToken=\"6595b64144ccf1df\"", "language=\"*\"", "Tolmark Calculator"}) {
        expect(manifest.find(part) != std::string::npos, std::string("manifest holds ") + part);
    }
}

}  // namespace

int main() {
    testReadRegistryValue();
    testStartSystemInformation();
    testVersionBlock();
    testManifest();
    std::printf("%d passed, %d failed\n", passed, failed);
    // Failed checks reach the caller only as status 1, whatever their number.
    return failed == 0 ? 0 : 1;
}
