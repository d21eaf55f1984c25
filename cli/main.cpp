// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// tolmark-calc: the calculator's keys from the command line, standard input or a terminal,
// and what the window would show afterwards.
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
#else
#include <unistd.h>
#endif

#ifdef TOLMARK_LINE_EDITING
#include <editline/readline.h>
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

constexpr std::string_view kUsage =
    "Usage: tolmark-calc [--tape | --json] [KEYS...]\n"
    "Runs the keys of Tolmark Calculator and prints what its window would show:\n"
    "the entry line, the dollar value and the message, three lines each time\n"
    "(the message line is empty when there is no message).\n"
    "With no KEYS, each line of standard input is keys for the same calculator,\n"
    "answered after each line; from a terminal it prompts, with line editing.\n"
    "\n"
    "Keys: 0-9 type a digit; g, s, k or n assign to Galleons, Sickles or Knuts;\n"
    "+ - * / = operate; ( ) open and close a parenthesis; sign is the +/- button;\n"
    "c clears, ce clears the entry; ms, m+, mr, mc store, add to, recall and clear\n"
    "the memory; rate=8.5 sets the exchange rate in dollars per Galleon.\n"
    "Blanks are needed between keys that would run together (c e is not ce) and\n"
    "after the number of a rate: rate=8.5 10k, not rate=8.5+10k.\n"
    "\n"
    "  --tape         print the tape instead (from standard input, the lines each\n"
    "                 line of keys added)\n"
    "  --json         print the visible state as one JSON object for each line\n"
    "  -h, --help     print this help and exit\n"
    "  -V, --version  print the version and exit\n"
    "\n"
    "An unknown key runs none of its line: from arguments, nothing runs (exit 2);\n"
    "from standard input, that line is skipped and reading goes on (exit 2 at the\n"
    "end). A key the calculator refuses (Overflow, a refused rate, Division by\n"
    "zero) is reported with its position and makes the exit status 1.\n"
    "\n"
    "Example: tolmark-calc 5g+3s=\n";

// Standard output. The first write that fails is reported and ends the run.
class Output {
  public:
    bool write(std::string_view text) {
        if (failed_) return false;
        if (!text.empty() && std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
            fail();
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

// Runs a line of the session and writes its messages and its answer; false once a write
// failed.
bool runLine(Session& session, Output& output, std::string_view line) {
    std::string answer, messages;
    session.runLine(line, answer, messages);
    if (!messages.empty()) {
        // The answers before go out first, for a reader of both outputs in one.
        if (!output.flush()) return false;
        std::fputs(messages.c_str(), stderr);
    }
    return output.write(answer);
}

void refuseLine(Session& session, std::string_view why) {
    std::string messages;
    session.refuseLine(why, messages);
    std::fputs(messages.c_str(), stderr);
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
                return Status::Line;
            }
            start_ = end_ = 0;
            if (atEnd_) return line.empty() ? Status::End : Status::Line;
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
    static long readSome(char* into, std::size_t size) {
        for (;;) {
#ifdef _WIN32
            const long n = _read(0, into, static_cast<unsigned>(size));
#else
            const long n = static_cast<long>(read(0, into, size));
#endif
            if (n >= 0 || errno != EINTR) return n;
        }
    }

    Output& output_;
    char buffer_[1 << 16];
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;
    int error_ = 0;
};

// Standard input, line by line, until its end, a failed write, a failed read or a line
// beyond the limit; the last two end the run with their own exit status.
enum class InputEnd { End, ReadError, TooLong };

InputEnd readInput(Session& session, Output& output) {
    LineReader reader(output);
    std::string line;
    for (;;) {
        switch (reader.next(line)) {
            case LineReader::Status::Line:
                if (!runLine(session, output, line)) return InputEnd::End;
                break;
            case LineReader::Status::End:
                return InputEnd::End;
            case LineReader::Status::TooLong:
                refuseLine(session, "longer than " + std::string(kLineLimitText) +
                                        "; nothing of it runs and no more is read");
                return InputEnd::TooLong;
            case LineReader::Status::ReadError:
                std::fprintf(stderr, "tolmark-calc: standard input: %s\n",
                             std::strerror(reader.error()));
                return InputEnd::ReadError;
        }
    }
}

#ifdef TOLMARK_LINE_EDITING
// A terminal: a prompt, line editing and the session's history. Ctrl+D on an empty line
// ends it; an unknown key is reported and the calculation goes on.
void readTerminal(Session& session, Output& output) {
    // The prompt and the editing go where the answers go when that is a terminal too, and
    // otherwise to the terminal's error output, so that the answers stay clean.
    if (!isatty(1)) rl_outstream = stderr;
    const std::string prompt(kPrompt);
    for (;;) {
        if (!output.flush()) return;
        char* typed = readline(prompt.c_str());
        if (!typed) break;
        const std::string_view line(typed);
        if (line.size() > kLineLimit) {
            refuseLine(session,
                       "longer than " + std::string(kLineLimitText) + "; nothing of it runs");
        } else {
            if (line.find_first_not_of(" \t") != std::string_view::npos) add_history(typed);
            if (!runLine(session, output, line)) {
                std::free(typed);
                return;
            }
        }
        std::free(typed);
    }
    // The answers start on a line of their own after the Ctrl+D.
    if (isatty(1)) output.write("\n");
}
#endif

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
        // "--" and a letter is an option; "--3s" is two subtractions and keys. "-h" and
        // "-V" are no keys either.
        const bool longOption =
            arg.size() > 2 && arg.starts_with("--") &&
            ((arg[2] >= 'a' && arg[2] <= 'z') || (arg[2] >= 'A' && arg[2] <= 'Z'));
        if (options && (longOption || arg == "-h" || arg == "-V")) {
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
        runLine(session, output, keys);
        if (!output.flush()) return 1;
        return session.skippedLine() ? 2 : session.refusedKey() ? 1 : 0;
    }

    Session session(format, true);
    if (std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16) != 0) return 1;
    InputEnd end = InputEnd::End;
#ifdef TOLMARK_LINE_EDITING
    if (isatty(0)) {
        readTerminal(session, output);
    } else {
        end = readInput(session, output);
    }
#else
    end = readInput(session, output);
#endif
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
