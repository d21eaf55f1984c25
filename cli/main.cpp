// tolmark-calc: the calculator's keys from the command line or standard input, and what the
// window would show afterwards.
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "calculator.h"
#include "display.h"
#include "exchange_rate.h"
#include "notation.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: tolmark-calc [--tape | --json] [KEYS...]\n"
    "Runs the keys of Tolmark Calculator and prints what its window would show:\n"
    "the entry line, the dollar value, and the message when there is one.\n"
    "With no KEYS, each line of standard input is keys for the same calculator,\n"
    "and the window is printed after each line.\n"
    "\n"
    "Keys: 0-9 type a digit; g, s, k or n assign to Galleons, Sickles or Knuts;\n"
    "+ - * / = operate; ( ) open and close a parenthesis; sign is the +/- button;\n"
    "c clears, ce clears the entry; ms, m+, mr, mc store, add to, recall and clear\n"
    "the memory; rate=8.5 sets the exchange rate in dollars per Galleon.\n"
    "Blanks are needed only between keys that would run together.\n"
    "\n"
    "  --tape     print the tape instead\n"
    "  --json     print the whole visible state as one JSON object\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "Example: tolmark-calc 5g+3s=\n";

enum class Output { Panels, Tape, Json };

void write(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

// A text for a message on one line: control characters as \xNN.
std::string printable(std::string_view text) {
    std::string out;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", u);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

// The place of a byte in the line as a user counts it: in characters of UTF-8, from 1.
std::size_t characterPosition(std::string_view line, std::size_t byte) {
    std::size_t position = 1;
    for (std::size_t i = 0; i < byte; ++i)
        if ((static_cast<unsigned char>(line[i]) & 0xc0) != 0x80) ++position;
    return position;
}

class Session {
  public:
    explicit Session(Output output) : output_(output) {}

    // Runs one line of keys; false, with none of them run, when it holds an unknown key.
    bool runLine(std::string_view line) {
        if (auto unknown = tolmark::cli::firstUnknownKey(line)) {
            std::fprintf(stderr, "tolmark-calc: unknown key \"%s\" at position %zu\n",
                         printable(unknown->text).c_str(),
                         characterPosition(line, unknown->position));
            return false;
        }
        const tolmark::cli::LineResult result = tolmark::cli::runLine(calculator_, line);
        for (std::size_t i = 0; i < result.refusedRates; ++i)
            std::fprintf(stderr, "tolmark-calc: %s\n", tolmark::kInvalidRateMessage);
        refusedRates_ += result.refusedRates;
        switch (output_) {
            case Output::Panels:
                write(tolmark::cli::panelsText(calculator_));
                break;
            case Output::Tape:
                write(tolmark::cli::tapeText(calculator_));
                break;
            case Output::Json:
                write(tolmark::cli::jsonText(calculator_));
                break;
        }
        return true;
    }

    bool refusedRate() const { return refusedRates_ > 0; }

  private:
    tolmark::Calculator calculator_;
    Output output_;
    std::size_t refusedRates_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    Output output = Output::Panels;
    std::string keys;
    bool haveKeys = false;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // "--" and a letter is an option; "--3s" is two subtractions and keys.
        if (options && arg.size() > 2 && arg.starts_with("--") &&
            ((arg[2] >= 'a' && arg[2] <= 'z') || (arg[2] >= 'A' && arg[2] <= 'Z'))) {
            if (arg == "--help") {
                write(kUsage);
                return 0;
            }
            if (arg == "--version") {
                write("tolmark-calc (Tolmark Calculator) " TOLMARK_VERSION "\n");
                return 0;
            }
            if (arg == "--tape") {
                output = Output::Tape;
            } else if (arg == "--json") {
                output = Output::Json;
            } else {
                std::fprintf(stderr,
                             "tolmark-calc: unknown option \"%s\"\n"
                             "Try 'tolmark-calc --help' for more information.\n",
                             printable(arg).c_str());
                return 2;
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

    Session session(output);
    if (haveKeys) {
        if (!session.runLine(keys)) return 2;
    } else {
        std::ios::sync_with_stdio(false);
        std::string line;
        while (std::getline(std::cin, line)) {
            if (!session.runLine(line)) return 2;
            // A terminal or a pipe reader sees each line's answer at once.
            std::fflush(stdout);
        }
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::perror("tolmark-calc: standard output");
        return 1;
    }
    return session.refusedRate() ? 1 : 0;
}
