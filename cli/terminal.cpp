// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>

#include <editline/readline.h>

namespace tolmark::cli {
namespace {

// A byte that is no character of its own goes through the editor as U+10FF00 plus the byte.
// A character typed from that range goes through as its four bytes, so nothing typed can be
// taken for one.
constexpr char32_t kByteBase = 0x10FF00;

// Set by Ctrl+C (SIGINT). A signal handler can reach nothing but statics; the pipe wakes a
// reader that waits for the terminal, whenever the interrupt comes.
std::atomic<bool>* interruptFlag = nullptr;
int wakeRead = -1;
int wakeWrite = -1;

extern "C" void onInterrupt(int) {
    const int saved = errno;
    interruptFlag->store(true, std::memory_order_relaxed);
    if (write(wakeWrite, "", 1) < 0) {
        // The pipe is full: a wake-up waits in it already.
    }
    errno = saved;
}

// The terminal's bytes, and the keys decoded from them for the editor.
struct Reader {
    unsigned char bytes[4096];
    std::size_t start = 0;
    std::size_t end = 0;
    // The first bytes of a character not yet complete.
    unsigned char partial[4];
    std::size_t partialSize = 0;
    // Keys decoded and not yet given to the editor.
    char32_t keys[8];
    std::size_t keysStart = 0;
    std::size_t keysEnd = 0;
    int error = 0;

    void discard() { start = end = partialSize = keysStart = keysEnd = 0; }
    void key(char32_t code) { keys[keysEnd++] = code; }
    void byteAlone(unsigned char byte) { key(kByteBase + byte); }

    // The length of the well-formed character that `lead` begins, 0 for none.
    static std::size_t lengthAfter(unsigned char lead) {
        if (lead < 0x80) return 1;
        if (lead >= 0xC2 && lead <= 0xDF) return 2;
        if (lead >= 0xE0 && lead <= 0xEF) return 3;
        if (lead >= 0xF0 && lead <= 0xF4) return 4;
        return 0;
    }
    // Whether `byte` can stand at `index` of a character that `lead` begins: no overlong
    // form, no surrogate, nothing past U+10FFFF.
    static bool continues(unsigned char lead, std::size_t index, unsigned char byte) {
        if (byte < 0x80 || byte > 0xBF) return false;
        if (index != 1) return true;
        switch (lead) {
            case 0xE0:
                return byte >= 0xA0;
            case 0xED:
                return byte <= 0x9F;
            case 0xF0:
                return byte >= 0x90;
            case 0xF4:
                return byte <= 0x8F;
            default:
                return true;
        }
    }

    void feed(unsigned char byte) {
        if (partialSize > 0) {
            if (continues(partial[0], partialSize, byte)) {
                partial[partialSize++] = byte;
                if (partialSize == lengthAfter(partial[0])) complete();
                return;
            }
            // No character: each of its bytes goes alone, and this one begins afresh.
            for (std::size_t i = 0; i < partialSize; ++i) byteAlone(partial[i]);
            partialSize = 0;
        }
        const std::size_t length = lengthAfter(byte);
        if (byte == 0 || length == 0) {
            byteAlone(byte);
        } else if (length == 1) {
            key(byte);
        } else {
            partial[0] = byte;
            partialSize = 1;
        }
    }

    void complete() {
        char32_t code = partial[0] & (0x7F >> partialSize);
        for (std::size_t i = 1; i < partialSize; ++i) code = (code << 6) | (partial[i] & 0x3F);
        if (code >= kByteBase) {
            for (std::size_t i = 0; i < partialSize; ++i) byteAlone(partial[i]);
        } else {
            key(code);
        }
        partialSize = 0;
    }

    // The next key for the editor; EOF after Ctrl+C (the editor then ends the line, which is
    // abandoned), at the terminal's end or at a failed read.
    int next() {
        for (;;) {
            if (interruptFlag && interruptFlag->load(std::memory_order_relaxed)) {
                discard();
                return EOF;
            }
            if (keysStart < keysEnd) {
                const char32_t code = keys[keysStart++];
                if (keysStart == keysEnd) keysStart = keysEnd = 0;
                return static_cast<int>(code);
            }
            if (start < end) {
                feed(bytes[start++]);
                continue;
            }
            pollfd waiting[2] = {{0, POLLIN, 0}, {wakeRead, POLLIN, 0}};
            if (poll(waiting, wakeRead >= 0 ? 2 : 1, -1) < 0) {
                if (errno == EINTR) continue;
                error = errno;
                return EOF;
            }
            if (wakeRead >= 0 && (waiting[1].revents & POLLIN)) {
                char drained[64];
                while (read(wakeRead, drained, sizeof drained) > 0) {
                }
                continue;
            }
            const ssize_t n = read(0, bytes, sizeof bytes);
            if (n < 0) {
                if (errno == EINTR || errno == EAGAIN) continue;
                error = errno;
                return EOF;
            }
            if (n == 0) {
                // The editor's terminal returns no key but one: a terminal that hung up
                // reads as nothing, and is a failed read.
                error = EIO;
                return EOF;
            }
            start = 0;
            end = static_cast<std::size_t>(n);
        }
    }
};

Reader reader;

extern "C" int nextKey(FILE*) {
    return reader.next();
}

}  // namespace

bool useUtf8Locale() {
    auto utf8 = [] {
        const char* codeset = nl_langinfo(CODESET);
        return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
    };
    if (std::setlocale(LC_CTYPE, "") && utf8()) return true;
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
        if (std::setlocale(LC_CTYPE, name) && utf8()) return true;
    std::setlocale(LC_CTYPE, "C");
    return false;
}

void readTerminalKeys(std::atomic<bool>& interrupted, bool catchInterrupt) {
    interruptFlag = &interrupted;
    rl_getc_function = nextKey;
    if (!catchInterrupt) return;
    int ends[2];
    if (pipe(ends) == 0) {
        for (int end : ends) {
            fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
            fcntl(end, F_SETFD, FD_CLOEXEC);
        }
        wakeRead = ends[0];
        wakeWrite = ends[1];
    }
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a wait for the terminal is interrupted
    sigaction(SIGINT, &action, nullptr);
}

std::string bytesTyped(std::string_view edited) {
    std::string bytes;
    bytes.reserve(edited.size());
    for (std::size_t i = 0; i < edited.size(); ++i) {
        const auto at = [&](std::size_t k) { return static_cast<unsigned char>(edited[i + k]); };
        // U+10FF00 to U+10FFFF: F4 8F, then BC to BF, then a continuation byte.
        if (i + 3 < edited.size() && at(0) == 0xF4 && at(1) == 0x8F && at(2) >= 0xBC &&
            at(2) <= 0xBF && at(3) >= 0x80 && at(3) <= 0xBF) {
            bytes += static_cast<char>(((at(2) & 0x03) << 6) | (at(3) & 0x3F));
            i += 3;
        } else {
            bytes += edited[i];
        }
    }
    return bytes;
}

void discardTypedAhead() {
    reader.discard();
}

int terminalReadError() {
    return reader.error;
}

}  // namespace tolmark::cli
