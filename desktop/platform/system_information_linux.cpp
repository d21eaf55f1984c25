// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The system-information tool on Linux and other POSIX desktops: the desktop's own tool,
// looked up by name on PATH and started detached in its own session, without a shell.
#include "platform/system_information.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tolmark::platform {

namespace {

struct Tool {
    const char* name;
    std::vector<const char*> arguments;
};

// The desktops' own system-information tools, in the order they are tried: the panels
// of the big desktops first, then the smaller desktops' tools, then a stand-alone tool.
const std::array<Tool, 6>& tools() {
    static const std::array<Tool, 6> list{{
        {"kinfocenter", {}},
        {"gnome-control-center", {"info-overview"}},
        {"cinnamon-settings", {"info"}},
        {"xfce4-about", {}},
        {"mate-system-monitor", {"--show-system-tab"}},
        {"hardinfo", {}},
    }};
    return list;
}

bool isExecutableFile(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

// The first executable file of that name in the folders of PATH, as PATH reads now;
// empty when there is none. Empty entries of PATH are skipped rather than taken as the
// current folder.
std::string findOnPath(std::string_view name) {
    const char* pathVariable = std::getenv("PATH");
    const std::string_view folders = pathVariable != nullptr ? pathVariable : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string_view::npos) {
            end = folders.size();
        }
        const std::string_view folder = folders.substr(start, end - start);
        if (!folder.empty()) {
            std::string candidate(folder);
            if (candidate.back() != '/') {
                candidate += '/';
            }
            candidate += name;
            if (isExecutableFile(candidate)) {
                return candidate;
            }
        }
        start = end + 1;
    }
    return {};
}

// Writes all of the bytes or gives up; for the child, where only plain calls are safe.
void writeAll(int fd, const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

// Starts the program at path with the arguments, in a session of its own, and does not
// wait for it. The program is a grandchild: the child that forks it ends at once and is
// reaped here, so the tool never becomes our zombie. A pipe closed by the exec tells
// whether the program really started.
bool startDetached(const std::string& path, const std::vector<const char*>& arguments) {
    // Everything the children need is prepared before the fork: a forked child of a
    // program with threads may call only the simplest system calls.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const char* argument : arguments) {
        argv.push_back(const_cast<char*>(argument));
    }
    argv.push_back(nullptr);

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        return false;
    }
    const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);

    const pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        if (devNull >= 0) {
            close(devNull);
        }
        return false;
    }
    if (child == 0) {
        close(report[0]);
        setsid();
        const pid_t grandchild = fork();
        if (grandchild != 0) {
            if (grandchild < 0) {
                const int error = errno;
                writeAll(report[1], &error, sizeof(error));
            }
            _exit(0);
        }
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        signal(SIGPIPE, SIG_DFL);
        if (devNull >= 0) {
            dup2(devNull, STDIN_FILENO);
        }
        execv(path.c_str(), argv.data());
        const int error = errno;
        writeAll(report[1], &error, sizeof(error));
        _exit(127);
    }

    close(report[1]);
    if (devNull >= 0) {
        close(devNull);
    }
    int error = 0;
    ssize_t got = 0;
    do {
        got = read(report[0], &error, sizeof(error));
    } while (got < 0 && errno == EINTR);
    close(report[0]);

    int childStatus = 0;
    while (waitpid(child, &childStatus, 0) < 0 && errno == EINTR) {
    }
    // Nothing read: the exec closed the pipe, the tool is running.
    return got == 0;
}

}  // namespace

bool startSystemInformation() {
    try {
        for (const Tool& tool : tools()) {
            const std::string path = findOnPath(tool.name);
            if (!path.empty()) {
                return startDetached(path, tool.arguments);
            }
        }
        return false;
    } catch (...) {
        return false;
    }
}

}  // namespace tolmark::platform
