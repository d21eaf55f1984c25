// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// tolmark-calc: the calculator's keys from the command line, standard input or a terminal,
// and what the window would show afterwards.
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
// shellapi.h needs the types of windows.h.
#include <windows.h>

#include <shellapi.h>

#include "console_win32.h"
#else
#include <signal.h>
#include <unistd.h>
#endif

#ifdef TOLMARK_LINE_EDITING
#include <editline/readline.h>

#include "terminal.h"
#endif

#include "session.h"
#include "text.h"
#include "tolmark_identity.h"

namespace {

using tolmark::cli::Format;
using tolmark::cli::quoted;
using tolmark::cli::Session;

// Far above any line of keys a person or a script writes; a longer line is refused, so that
// an input without line feeds (a device, a binary file) cannot take the memory.
constexpr std::size_t kLineLimit = std::size_t{16} << 20;
constexpr std::string_view kLineLimitText = "16 MiB";

constexpr std::string_view kPrompt = "> ";

// How a session at a terminal goes; a Windows console has keys of its own.
#ifdef _WIN32
#define TOLMARK_TERMINAL_KEYS                                                         \
    "With no KEYS, each line of standard input is keys for the same calculator,\n"    \
    "and every line gets its answer; from a console it prompts, with the console's\n" \
    "line editing: Ctrl+C abandons the line (or the rest of one that runs), Ctrl+Z\n" \
    "then Enter ends.\n"
#else
#define TOLMARK_TERMINAL_KEYS                                                      \
    "With no KEYS, each line of standard input is keys for the same calculator,\n" \
    "and every line gets its answer; from a terminal it prompts, with line\n"      \
    "editing: Ctrl+C abandons the line (or the rest of one that runs), Ctrl+D ends.\n"
#endif

constexpr std::string_view kUsage =
    "Usage: tolmark-calc [--tape | --json] [KEYS...]\n"
    "Runs the keys of Tolmark Calculator and prints what its window would show:\n"
    "the entry line, the dollar value and the message, three lines each time\n"
    "(the message line is empty when there is no message).\n" TOLMARK_TERMINAL_KEYS
    "\n"
    "Keys: 0-9 type a digit; g, s, k or n assign to Galleons, Sickles or Knuts;\n"
    "+ - * / = operate; ( ) open and close a parenthesis; sign is the +/- button;\n"
    "c clears, ce clears the entry; ms, m+, mr, mc store, add to, recall and clear\n"
    "the memory; rate=8.5 sets the exchange rate in dollars per Galleon.\n"
    "Blanks are needed between keys that would run together (c e is not ce) and\n"
    "after the number of a rate: rate=8.5 10k, not rate=8.5+10k. Keys that begin\n"
    "with - and a letter come after -- (see the examples).\n"
    "\n"
    "  --tape         print the tape instead; from standard input, the lines each\n"
    "                 line of keys added, then [line N] (alone when the tape stayed\n"
    "                 as it was); [tape rewritten] when it emptied the tape and\n"
    "                 [tape rewritten after line N] when it replaced the lines after\n"
    "                 line N, each followed by the lines now there; [line N skipped]\n"
    "  --json         print the visible state as one JSON object for each line\n"
    "                 (for a skipped line: its \"line\", \"skipped\": true and \"error\")\n"
#ifdef _WIN32
    "  -h, --help, /? print this help and exit\n"
#else
    "  -h, --help     print this help and exit\n"
#endif
    "  -V, --version  print the version and exit\n"
    "\n"
    "An unknown key runs none of its line, which is answered with the calculator as\n"
    "it was and the error in place of the message: from arguments, nothing runs\n"
    "(exit 2); from standard input, reading goes on (exit 2 at the end).\n"
    "A key the calculator does not carry out (Overflow, a refused rate, Division by\n"
    "zero, a coin key after * or /, ) with nothing open, a dollar value too large)\n"
    "is reported with its position and makes the exit status 1; the first 8 of a\n"
    "line are reported one by one, then how many more.\n"
    "Messages go to standard error: a program that drives tolmark-calc reads it too.\n"
    "\n"
    "Examples, each with the first line of its answer:\n"
    "  tolmark-calc 5g+3s=              5 Galleons, 3 Sickles, 0 Knuts\n"
    "  tolmark-calc rate=8.5 10k        0 Galleons, 0 Sickles, 10 Knuts\n"
    "  tolmark-calc 1g ms 5g -- -mr=    4 Galleons, 0 Sickles, 0 Knuts\n";

// Text to standard output or error; a Windows console gets it as Unicode.
std::size_t writeText(std::string_view text, std::FILE* stream) {
#ifdef _WIN32
    return tolmark::cli::writeText(text, stream);
#else
    return std::fwrite(text.data(), 1, text.size(), stream);
#endif
}

// Standard output. The first write that fails is reported and ends the run.
class Output {
  public:
    bool write(std::string_view text) {
        if (failed_) return false;
        if (!text.empty() && writeText(text, stdout) != text.size()) fail();
        return !failed_;
    }
    bool flush() {
        if (failed_) return false;
        if (std::fflush(stdout) != 0) fail();
        return !failed_;
    }
    bool failed() const { return failed_; }

  private:
    void fail() {
        const int error = errno;
        failed_ = true;
        std::fprintf(stderr, "tolmark-calc: standard output: %s\n",
                     error ? std::strerror(error) : "write error");
    }
    bool failed_ = false;
};

// Writes the messages of a line, after the answers before it, for a reader of both outputs
// in one; false once a write failed.
bool writeMessages(Output& output, const std::string& messages) {
    if (messages.empty()) return true;
    if (!output.flush()) return false;
    writeText(messages, stderr);
    return true;
}

// Runs a line of the session and writes its messages and its answer; false once a write
// failed.
bool runLine(Session& session, Output& output, std::string_view line,
             const std::atomic<bool>* interrupted = nullptr) {
    std::string answer, messages;
    session.runLine(line, answer, messages, interrupted);
    return writeMessages(output, messages) && output.write(answer);
}

// A line refused before it was read as keys: reported and answered as skipped.
bool refuseLine(Session& session, Output& output, std::string_view why) {
    std::string answer, messages;
    session.refuseLine(why, answer, messages);
    return writeMessages(output, messages) && output.write(answer);
}

// Standard input in pieces, split into lines. Output is flushed before every read that may
// wait, so that whoever feeds the lines sees the answers so far.
class LineReader {
  public:
    enum class Status { Line, End, TooLong, ReadError };

    explicit LineReader(Output& output) : output_(output) {
#ifdef _WIN32
        _setmode(_fileno(stdin), _O_BINARY);
#endif
    }

    // The next line, without its line feed; a last line without one counts.
    Status next(std::string& line) {
        line.clear();
        for (;;) {
            const char* begin = buffer_ + start_;
            const char* newline = static_cast<const char*>(std::memchr(begin, '\n', end_ - start_));
            const std::size_t piece = newline ? newline - begin : end_ - start_;
            if (line.size() + piece > kLineLimit) return Status::TooLong;
            line.append(begin, piece);
            if (newline) {
                start_ += piece + 1;
                skipByteOrderMark(line);
                return Status::Line;
            }
            start_ = end_ = 0;
            if (atEnd_) {
                skipByteOrderMark(line);
                return line.empty() ? Status::End : Status::Line;
            }
            if (!output_.flush()) return Status::End;
            const long n = readSome(buffer_, sizeof buffer_);
            if (n < 0) {
                error_ = errno;
                return Status::ReadError;
            }
            if (n == 0) atEnd_ = true;
            end_ = static_cast<std::size_t>(n);
        }
    }

    int error() const {
        return error_;
    }

  private:
    // A byte-order mark, which editors on Windows write at the start of a file, is no key.
    void skipByteOrderMark(std::string& line) {
        if (!firstLine_) return;
        firstLine_ = false;
        if (line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    }

    long readSome(char* into, std::size_t size) {
        for (;;) {
#ifdef _WIN32
            const long n = input_.read(into, size);
#else
            const long n = static_cast<long>(read(0, into, size));
#endif
            if (n >= 0 || errno != EINTR) return n;
        }
    }

    Output& output_;
#ifdef _WIN32
    tolmark::cli::StandardInput input_;
#endif
    char buffer_[1 << 16];
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;
    bool firstLine_ = true;
    int error_ = 0;
};

// How reading standard input ended: at its end (or at a failed write, which is reported
// already), at a failed read, or at a line beyond the limit; the last two end the run with
// their own exit status.
enum class InputEnd { End, ReadError, TooLong };

std::string tooLong(std::string_view rest) {
    return "longer than " + std::string(kLineLimitText) + "; nothing of it runs" +
           std::string(rest);
}

InputEnd readError(int error) {
    std::fprintf(stderr, "tolmark-calc: standard input: %s\n",
                 error ? std::strerror(error) : "read error");
    return InputEnd::ReadError;
}

// Standard input that is no terminal (a file, a pipe), line by line.
InputEnd readLines(Session& session, Output& output) {
    LineReader reader(output);
    std::string line;
    for (;;) {
        switch (reader.next(line)) {
            case LineReader::Status::Line: {
                bool endOfText = false;
#ifdef _WIN32
                endOfText = tolmark::cli::takeEndOfText(line);
                if (endOfText && line.empty()) return InputEnd::End;
#endif
                if (!runLine(session, output, line) || endOfText) return InputEnd::End;
                break;
            }
            case LineReader::Status::End:
                return InputEnd::End;
            case LineReader::Status::TooLong:
                refuseLine(session, output, tooLong(" and no more is read"));
                return InputEnd::TooLong;
            case LineReader::Status::ReadError:
                return readError(reader.error());
        }
    }
}

#ifdef TOLMARK_LINE_EDITING
// Set by Ctrl+C (SIGINT) while a terminal session runs.
std::atomic<bool> interruptRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// A terminal: a prompt, line editing and the session's history. An unknown key is reported
// and the calculation goes on; Ctrl+C abandons the line being typed (a paste's rest with
// it), or the rest of a line that is running, and the calculation goes on; Ctrl+D on an
// empty line ends the session.
InputEnd readTerminal(Session& session, Output& output) {
    // The prompt and the editing go where the answers go when that is a terminal too, and
    // otherwise to the terminal's error output, so that the answers stay clean.
    FILE* const editing = isatty(1) ? stdout : stderr;
    rl_outstream = editing;
    // Ctrl+C is the session's, unless whoever started it ignores it; then libedit must not
    // take it either, or it would end the session.
    struct sigaction previous {};
    sigaction(SIGINT, nullptr, &previous);
    const bool catchInterrupt = previous.sa_handler != SIG_IGN;
    if (!catchInterrupt) rl_catch_signals = 0;
    tolmark::cli::readTerminalKeys(interruptRequested, catchInterrupt);
    const std::string prompt(kPrompt);
    for (;;) {
        if (!output.flush()) return InputEnd::End;
        char* edited = readline(prompt.c_str());
        if (interruptRequested.exchange(false)) {
            // Ctrl+C while the line was typed: whatever the editor kept of it is dropped.
            std::free(edited);
            tolmark::cli::discardTypedAhead();
            std::fputs("^C\n", editing);
            std::fflush(editing);
            std::fputs("tolmark-calc: the line was abandoned; Ctrl+D ends the session\n", stderr);
            continue;
        }
        if (!edited) {
            // The end of the input (Ctrl+D), or a failed read (a terminal that hung up).
            if (const int error = tolmark::cli::terminalReadError()) return readError(error);
            break;
        }
        const std::string line = tolmark::cli::bytesTyped(edited);
        bool written = true;
        if (line.size() > kLineLimit) {
            written = refuseLine(session, output, tooLong(""));
        } else {
            if (line.find_first_not_of(" \t") != std::string::npos) add_history(edited);
            std::string answer, messages;
            session.runLine(line, answer, messages, &interruptRequested);
            if (interruptRequested.exchange(false)) {
                // Ctrl+C while the line ran: the terminal showed "^C" where the answer goes,
                // and what was typed ahead goes with the rest of the line.
                tolmark::cli::discardTypedAhead();
                std::fputs("\n", editing);
                std::fflush(editing);
            }
            written = writeMessages(output, messages) && output.write(answer);
        }
        std::free(edited);
        if (!written) return InputEnd::End;
    }
    // The shell's prompt starts on a line of its own after the Ctrl+D.
    std::fputs("\n", editing);
    std::fflush(editing);
    return InputEnd::End;
}
#endif

// Standard input, line by line, until its end, a failed write, a failed read or a line
// beyond the limit. This is the one place that chooses how input is read.
InputEnd readInput(Session& session, Output& output) {
#ifdef TOLMARK_LINE_EDITING
    // Without a UTF-8 locale the editor would drop what it cannot encode: the terminal is
    // then read as lines, as the kernel edits them.
    if (isatty(0) && tolmark::cli::useUtf8Locale()) return readTerminal(session, output);
#elif defined(_WIN32)
    if (tolmark::cli::inputIsConsole()) {
        tolmark::cli::readConsole(
            kPrompt, [&](std::string_view line, const std::atomic<bool>* interrupted) {
                return runLine(session, output, line, interrupted) && output.flush();
            });
        return InputEnd::End;
    }
#endif
    return readLines(session, output);
}

int usageError(const std::string& message) {
    std::fprintf(stderr,
                 "tolmark-calc: %s\n"
                 "Try 'tolmark-calc --help' for more information.\n",
                 message.c_str());
    return 2;
}

// Prints a text and exits: 0, or 1 when it could not be written.
int printAndExit(Output& output, std::string_view text) {
    return output.write(text) && output.flush() ? 0 : 1;
}

// The arguments after the program's name, as UTF-8 text. Windows hands main the arguments in
// its ANSI code page, which loses every character the code page lacks; its wide command
// line keeps them.
std::vector<std::string> arguments(int argc, char** argv) {
#ifdef _WIN32
    (void)argc;
    (void)argv;
    std::vector<std::string> args;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) throw std::bad_alloc();
    for (int i = 1; i < count; ++i) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string arg(size > 0 ? static_cast<std::size_t>(size) : 1, '\0');
        if (size > 0)
            WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, arg.data(), size, nullptr, nullptr);
        arg.pop_back();  // the terminating NUL
        args.push_back(std::move(arg));
    }
    LocalFree(wide);
    return args;
#else
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
#endif
}

int run(const std::vector<std::string>& args) {
    Output output;
    bool tape = false, json = false;
    std::string keys;
    bool haveKeys = false;
    bool options = true;
    for (const std::string& text : args) {
        const std::string_view arg = text;
        // "-" or "--" and a letter is an option; "--3s" and "-3s" are subtractions and keys,
        // and keys that begin with "-" and a letter are written after "--".
        const std::size_t dashes = arg.starts_with("--") ? 2 : arg.starts_with("-") ? 1 : 0;
        const bool option = dashes > 0 && arg.size() > dashes &&
                            ((arg[dashes] >= 'a' && arg[dashes] <= 'z') ||
                             (arg[dashes] >= 'A' && arg[dashes] <= 'Z'));
#ifdef _WIN32
        if (options && arg == "/?") return printAndExit(output, kUsage);
#endif
        if (options && option) {
            if (arg == "--help" || arg == "-h") return printAndExit(output, kUsage);
            if (arg == "--version" || arg == "-V")
                return printAndExit(output,
                                    "tolmark-calc (Tolmark Calculator) " TOLMARK_VERSION "\n");
            if (arg == "--tape") {
                tape = true;
            } else if (arg == "--json") {
                json = true;
            } else {
                return usageError("unknown option " + quoted(arg));
            }
            continue;
        }
        if (options && arg == "--") {
            options = false;
            continue;
        }
        if (haveKeys) keys += ' ';
        keys += arg;
        haveKeys = true;
    }
    if (tape && json) return usageError("--tape and --json cannot be used together");
    const Format format = tape ? Format::Tape : json ? Format::Json : Format::Panels;

    if (haveKeys) {
        Session session(format, false);
        if (!runLine(session, output, keys) || !output.flush()) return 1;
        return session.skippedLine() ? 2 : session.refusedKey() ? 1 : 0;
    }

    Session session(format, true);
    if (std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16) != 0) return 1;
    const InputEnd end = readInput(session, output);
    if (!output.flush() || end == InputEnd::ReadError) return 1;
    if (end == InputEnd::TooLong || session.skippedLine()) return 2;
    return session.refusedKey() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(arguments(argc, argv));
    } catch (const std::bad_alloc&) {
        std::fputs("tolmark-calc: out of memory\n", stderr);
        return 1;
    }
}
