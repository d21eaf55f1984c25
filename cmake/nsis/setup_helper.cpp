// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// What the installer and the uninstaller cannot do safely in their own script language: take
// an installation's files all at once or not at all, and edit a PATH of any length. Each
// command prints one line (the file in the way, or what was done) and exits 0 when it did
// its work, 2 when it changed nothing because something was in the way, 1 on a usage error.
//
//   setup-helper check FOLDER ITEM...           every file of the items can be removed
//   setup-helper remove FOLDER ITEM...          removes them all, or none
//   setup-helper swap FOLDER STAGING ITEM...    replaces FOLDER's items by STAGING's, or
//                                               leaves both as they were
//   setup-helper path-add user|system FOLDER    puts FOLDER on PATH (once)
//   setup-helper path-remove user|system FOLDER takes FOLDER off PATH again
//   setup-helper elevated                       exit 0 when the process is elevated
//   setup-helper run-elevated PROGRAM ARGS...   runs PROGRAM elevated (Windows asks the
//                                               user), waits for it and exits with its
//                                               status; 2 when it could not be started
//   setup-helper run-as-user PROGRAM            starts PROGRAM as the signed-in user, not
//                                               elevated even when this process is
//
// An item is a file or a folder inside FOLDER ("bin", "COPYING.txt"); items that do not exist
// are left out. The process's own program file is never in the way: an uninstaller run in
// place cannot remove itself.
#include <cstdio>
#include <string>
#include <vector>

#include <windows.h>

#include <exdisp.h>
#include <shellapi.h>
#include <shldisp.h>
#include <shlobj.h>
#include <shlwapi.h>

namespace {

enum Status { kDone = 0, kUsage = 1, kInTheWay = 2 };

void say(const std::wstring& text) {
    const std::wstring line = text + L"\r\n";
    const int size = WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), bytes.data(), size,
                        nullptr, nullptr);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()),
              &written, nullptr);
}

std::wstring join(const std::wstring& folder, const std::wstring& name) {
    if (folder.empty() || folder.back() == L'\\') return folder + name;
    return folder + L"\\" + name;
}

std::wstring ownProgram() {
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path;
}

bool samePath(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// The files under an item, deepest folders last, and the folders themselves (to be removed
// after their files, so listed in reverse).
struct Tree {
    std::vector<std::wstring> files;
    std::vector<std::wstring> folders;
};

void collect(const std::wstring& path, Tree& tree) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        tree.files.push_back(path);
        return;
    }
    tree.folders.push_back(path);
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(join(path, L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") collect(join(path, name), tree);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

Tree items(const std::wstring& folder, const std::vector<std::wstring>& names) {
    Tree tree;
    for (const std::wstring& name : names) collect(join(folder, name), tree);
    const std::wstring self = ownProgram();
    std::erase_if(tree.files, [&](const std::wstring& file) { return samePath(file, self); });
    return tree;
}

// Every file opened for writing and deletion with no sharing at all: a file some program has
// open (a running program, a loaded DLL, a file held by a scanner or a backup) refuses. The
// handles keep the files to this process while they are open.
class Held {
  public:
    ~Held() { release(); }
    // The first file that refused, or empty when all are held.
    std::wstring hold(const std::vector<std::wstring>& files) {
        for (const std::wstring& file : files) {
            const HANDLE handle =
                CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
            if (handle == INVALID_HANDLE_VALUE) {
                release();
                return file;
            }
            handles_.push_back(handle);
        }
        return {};
    }
    // Marks every file to be deleted when its handle closes; when one refuses, the marks are
    // taken off again and that file is returned.
    std::wstring markDeleted(const std::vector<std::wstring>& files) {
        for (std::size_t i = 0; i < handles_.size(); ++i) {
            FILE_DISPOSITION_INFO disposition{TRUE};
            if (!SetFileInformationByHandle(handles_[i], FileDispositionInfo, &disposition,
                                            sizeof disposition)) {
                for (std::size_t j = 0; j < i; ++j) {
                    FILE_DISPOSITION_INFO keep{FALSE};
                    SetFileInformationByHandle(handles_[j], FileDispositionInfo, &keep,
                                               sizeof keep);
                }
                return files[i];
            }
        }
        return {};
    }
    void release() {
        for (const HANDLE handle : handles_) CloseHandle(handle);
        handles_.clear();
    }

  private:
    std::vector<HANDLE> handles_;
};

int inTheWay(const std::wstring& file) {
    say(file);
    return kInTheWay;
}

int check(const std::wstring& folder, const std::vector<std::wstring>& names) {
    const Tree tree = items(folder, names);
    Held held;
    if (const std::wstring refused = held.hold(tree.files); !refused.empty())
        return inTheWay(refused);
    say(L"free");
    return kDone;
}

int remove(const std::wstring& folder, const std::vector<std::wstring>& names) {
    const Tree tree = items(folder, names);
    {
        Held held;
        if (const std::wstring refused = held.hold(tree.files); !refused.empty())
            return inTheWay(refused);
        if (const std::wstring refused = held.markDeleted(tree.files); !refused.empty())
            return inTheWay(refused);
    }
    // The files are gone; their folders follow, deepest first. A folder that something else
    // was put into stays.
    for (auto folderPath = tree.folders.rbegin(); folderPath != tree.folders.rend(); ++folderPath)
        RemoveDirectoryW(folderPath->c_str());
    say(L"removed");
    return kDone;
}

// Moves a file or folder; false when it could not be moved. A file just written may be held
// for a moment by a virus scanner or the search indexer, so a refusal is tried again for a
// second before it counts.
bool move(const std::wstring& from, const std::wstring& to) {
    for (int attempt = 0;; ++attempt) {
        if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return true;
        const DWORD error = GetLastError();
        if (attempt >= 10 || (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED &&
                              error != ERROR_LOCK_VIOLATION))
            return false;
        Sleep(100);
    }
}

// Deletes a tree that is no longer part of any installation; what cannot go now goes at the
// next start of Windows.
void discard(const std::wstring& path) {
    Tree tree;
    collect(path, tree);
    for (const std::wstring& file : tree.files) {
        SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (!DeleteFileW(file.c_str()))
            MoveFileExW(file.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    }
    for (auto folder = tree.folders.rbegin(); folder != tree.folders.rend(); ++folder)
        if (!RemoveDirectoryW(folder->c_str()))
            MoveFileExW(folder->c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}

// The staged items take the place of the installed ones. The installed ones move aside into
// a folder beside them first; if any move fails, every move so far is undone.
int swap(const std::wstring& folder, const std::wstring& staging,
         const std::vector<std::wstring>& names) {
    {
        const Tree installed = items(folder, names);
        Held held;
        if (const std::wstring refused = held.hold(installed.files); !refused.empty())
            return inTheWay(refused);
    }
    const std::wstring aside = join(folder, L"~previous");
    if (GetFileAttributesW(aside.c_str()) != INVALID_FILE_ATTRIBUTES) discard(aside);
    if (!CreateDirectoryW(aside.c_str(), nullptr)) return inTheWay(aside);

    // Each step: from, to. Undone in reverse order.
    std::vector<std::pair<std::wstring, std::wstring>> done;
    const auto undo = [&] {
        for (auto step = done.rbegin(); step != done.rend(); ++step)
            move(step->second, step->first);
        RemoveDirectoryW(aside.c_str());
    };
    for (const std::wstring& name : names) {
        const std::wstring installed = join(folder, name);
        if (GetFileAttributesW(installed.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
        if (!move(installed, join(aside, name))) {
            undo();
            return inTheWay(installed);
        }
        done.emplace_back(installed, join(aside, name));
    }
    for (const std::wstring& name : names) {
        const std::wstring staged = join(staging, name);
        if (GetFileAttributesW(staged.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
        if (!move(staged, join(folder, name))) {
            undo();
            return inTheWay(staged);
        }
        done.emplace_back(staged, join(folder, name));
    }
    discard(aside);
    RemoveDirectoryW(staging.c_str());
    say(L"replaced");
    return kDone;
}

// --- PATH -------------------------------------------------------------------------------

struct Environment {
    HKEY root;
    const wchar_t* key;
};

bool environment(const std::wstring& which, Environment& out) {
    if (which == L"user") {
        out = {HKEY_CURRENT_USER, L"Environment"};
    } else if (which == L"system") {
        out = {HKEY_LOCAL_MACHINE,
               L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment"};
    } else {
        return false;
    }
    return true;
}

// An entry of PATH names the folder whatever its case and a trailing backslash.
bool namesFolder(std::wstring entry, std::wstring folder) {
    while (entry.size() > 1 && entry.back() == L'\\') entry.pop_back();
    while (folder.size() > 1 && folder.back() == L'\\') folder.pop_back();
    return samePath(entry, folder);
}

// Tells running programs (Explorer above all) that the environment changed.
void announce() {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0,
                        reinterpret_cast<LPARAM>(L"Environment"), SMTO_ABORTIFHUNG, 2000, &result);
}

// Reads PATH whole, however long; false when the key cannot be opened.
bool readPath(HKEY key, std::wstring& value, DWORD& type, bool& exists) {
    DWORD size = 0;
    type = REG_EXPAND_SZ;
    LSTATUS status = RegQueryValueExW(key, L"Path", nullptr, &type, nullptr, &size);
    exists = status == ERROR_SUCCESS;
    value.clear();
    if (status == ERROR_FILE_NOT_FOUND) {
        type = REG_EXPAND_SZ;
        return true;
    }
    if (status != ERROR_SUCCESS) return false;
    for (;;) {
        value.assign(size / sizeof(wchar_t) + 1, L'\0');
        DWORD bytes = static_cast<DWORD>(value.size() * sizeof(wchar_t));
        status = RegQueryValueExW(key, L"Path", nullptr, &type,
                                  reinterpret_cast<BYTE*>(value.data()), &bytes);
        if (status == ERROR_MORE_DATA) {
            size = bytes;
            continue;
        }
        if (status != ERROR_SUCCESS) return false;
        value.resize(bytes / sizeof(wchar_t));
        while (!value.empty() && value.back() == L'\0') value.pop_back();
        return true;
    }
}

bool writePath(HKEY key, const std::wstring& value, DWORD type) {
    if (type != REG_SZ) type = REG_EXPAND_SZ;
    return RegSetValueExW(key, L"Path", 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) ==
           ERROR_SUCCESS;
}

int changePath(bool add, const std::wstring& which, const std::wstring& folder) {
    Environment where{};
    if (!environment(which, where)) return kUsage;
    HKEY key = nullptr;
    if (RegCreateKeyExW(where.root, where.key, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS) {
        say(L"cannot open the " + which + L" environment");
        return kInTheWay;
    }
    std::wstring value;
    DWORD type = REG_EXPAND_SZ;
    bool exists = false;
    int status = kDone;
    if (!readPath(key, value, type, exists)) {
        say(L"cannot read the " + which + L" PATH");
        status = kInTheWay;
    } else if (add) {
        // Split on ";" and look for the folder among the entries.
        bool present = false;
        for (std::size_t start = 0; start <= value.size();) {
            const std::size_t end = std::min(value.find(L';', start), value.size());
            if (namesFolder(value.substr(start, end - start), folder)) present = true;
            start = end + 1;
        }
        if (present) {
            say(L"present");
        } else {
            // A PATH that ends in ";" keeps its last ";" after the folder, so that taking
            // the folder off again gives back exactly what was there.
            std::wstring changed = value;
            if (changed.empty()) {
                changed = folder;
            } else if (changed.back() == L';') {
                changed += folder + L";";
            } else {
                changed += L";" + folder;
            }
            if (writePath(key, changed, type)) {
                say(L"added");
                announce();
            } else {
                say(L"cannot write the " + which + L" PATH");
                status = kInTheWay;
            }
        }
    } else {
        // Each entry naming the folder goes with the ";" before it (after it, for the first).
        std::wstring changed;
        bool removed = false, first = true;
        for (std::size_t start = 0; start <= value.size();) {
            const std::size_t end = std::min(value.find(L';', start), value.size());
            const std::wstring entry = value.substr(start, end - start);
            if (exists && namesFolder(entry, folder)) {
                removed = true;
            } else {
                if (!first) changed += L';';
                changed += entry;
                first = false;
            }
            start = end + 1;
        }
        if (!removed) {
            say(L"absent");
        } else if (changed.empty() ? RegDeleteValueW(key, L"Path") == ERROR_SUCCESS
                                   : writePath(key, changed, type)) {
            say(L"removed");
            announce();
        } else {
            say(L"cannot write the " + which + L" PATH");
            status = kInTheWay;
        }
    }
    RegCloseKey(key);
    return status;
}

// --- elevation --------------------------------------------------------------------------

bool isElevated() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    const bool elevated =
        GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size) &&
        elevation.TokenIsElevated;
    CloseHandle(token);
    return elevated;
}

// Starts the program through the desktop's own shell, which runs as the signed-in user
// without elevation: the shell window's view gives its IShellDispatch2.
bool runThroughShell(const std::wstring& program) {
    bool started = false;
    IShellWindows* windows = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER,
                                IID_PPV_ARGS(&windows))))
        return false;
    VARIANT desktop{};
    desktop.vt = VT_I4;
    desktop.lVal = CSIDL_DESKTOP;
    VARIANT empty{};
    long hwnd = 0;
    IDispatch* dispatch = nullptr;
    if (SUCCEEDED(windows->FindWindowSW(&desktop, &empty, SWC_DESKTOP, &hwnd, SWFO_NEEDDISPATCH,
                                        &dispatch)) &&
        dispatch) {
        IServiceProvider* services = nullptr;
        if (SUCCEEDED(dispatch->QueryInterface(IID_PPV_ARGS(&services)))) {
            IShellBrowser* browser = nullptr;
            if (SUCCEEDED(services->QueryService(SID_STopLevelBrowser, IID_PPV_ARGS(&browser)))) {
                IShellView* view = nullptr;
                if (SUCCEEDED(browser->QueryActiveShellView(&view))) {
                    IDispatch* background = nullptr;
                    if (SUCCEEDED(
                            view->GetItemObject(SVGIO_BACKGROUND, IID_PPV_ARGS(&background)))) {
                        IShellFolderViewDual* folderView = nullptr;
                        if (SUCCEEDED(background->QueryInterface(IID_PPV_ARGS(&folderView)))) {
                            IDispatch* application = nullptr;
                            if (SUCCEEDED(folderView->get_Application(&application))) {
                                IShellDispatch2* shell = nullptr;
                                if (SUCCEEDED(application->QueryInterface(IID_PPV_ARGS(&shell)))) {
                                    BSTR file = SysAllocString(program.c_str());
                                    VARIANT none{};
                                    started = SUCCEEDED(
                                        shell->ShellExecute(file, none, none, none, none));
                                    SysFreeString(file);
                                    shell->Release();
                                }
                                application->Release();
                            }
                            folderView->Release();
                        }
                        background->Release();
                    }
                    view->Release();
                }
                browser->Release();
            }
            services->Release();
        }
        dispatch->Release();
    }
    windows->Release();
    return started;
}

// The arguments are passed on as they were written, unquoted: the installer's /D= and the
// uninstaller's _?= take the rest of the command line, blanks and all.
int runElevated(const std::wstring& program, const std::vector<std::wstring>& args) {
    std::wstring parameters;
    for (const std::wstring& arg : args) parameters += (parameters.empty() ? L"" : L" ") + arg;
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC;
    info.lpVerb = L"runas";
    info.lpFile = program.c_str();
    info.lpParameters = parameters.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&info) || !info.hProcess) {
        say(L"not elevated");
        return kInTheWay;
    }
    WaitForSingleObject(info.hProcess, INFINITE);
    DWORD status = kInTheWay;
    GetExitCodeProcess(info.hProcess, &status);
    CloseHandle(info.hProcess);
    say(L"ended");
    return static_cast<int>(status);
}

int runAsUser(const std::wstring& program) {
    if (!isElevated()) {
        const auto result = reinterpret_cast<INT_PTR>(
            ShellExecuteW(nullptr, L"open", program.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
        say(result > 32 ? L"started" : L"not started");
        return result > 32 ? kDone : kInTheWay;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    bool started = runThroughShell(program);
    CoUninitialize();
    // Without a shell to ask, Explorer starts it: it hands the program to the running
    // desktop, which is the user's.
    if (!started) {
        std::wstring commandLine = L"explorer.exe \"" + program + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                 nullptr, &startup, &process);
        if (started) {
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
    }
    say(started ? L"started" : L"not started");
    return started ? kDone : kInTheWay;
}

}  // namespace

int main() {
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!argv || count < 2) return kUsage;
    const std::wstring command = argv[1];
    std::vector<std::wstring> args(argv + 2, argv + count);
    LocalFree(argv);

    if (command == L"check" && args.size() >= 2)
        return check(args[0], {args.begin() + 1, args.end()});
    if (command == L"remove" && args.size() >= 2)
        return remove(args[0], {args.begin() + 1, args.end()});
    if (command == L"swap" && args.size() >= 3)
        return swap(args[0], args[1], {args.begin() + 2, args.end()});
    if ((command == L"path-add" || command == L"path-remove") && args.size() == 2)
        return changePath(command == L"path-add", args[0], args[1]);
    if (command == L"elevated" && args.empty()) return isElevated() ? kDone : kInTheWay;
    if (command == L"run-elevated" && !args.empty())
        return runElevated(args[0], {args.begin() + 1, args.end()});
    if (command == L"run-as-user" && args.size() == 1) return runAsUser(args[0]);
    say(L"usage: setup-helper "
        L"check|remove|swap|path-add|path-remove|elevated|run-elevated|run-as-user ...");
    return kUsage;
}
