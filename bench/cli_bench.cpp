// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// tolmark-calc's work in the process, without its reads and writes.
//
// Reading the keys: a line of about a hundred keys is read (and looked through for an unknown
// one, as every line is checked first), against running the same line on a calculator. Both
// report keys per second.
//
// Linear rows: a whole run of a session of the given number of keys, timed from a fresh
// session to the last answer, reported per key:
//   - DigitLine: one line of digits, answered with the panels (the entry line holds them all);
//   - TapeLines, JsonLines: lines of "1k+", answered with --tape's and --json's per-line text
//     (each line adds one operand to a tape that keeps every line);
//   - ClearInParentheses: lines of "( 1k + c 2k ) +", answered with --tape's text: each
//     closing puts the outer lines back in front of those written since the Clear, and the
//     tape's answer is still only the lines the line added; ClearAcrossLines: the same with
//     the Clear on the line after the opening, so that the closing writes over lines told;
//   - RefusedLine: one line of "1g*" and nines, of which every nine after the ninth takes the
//     multiplier out of range and is refused, against AcceptedLine, the same line with "+"
//     (the nines are a typed number): a refused key costs about what a key carried out does,
//     its report included.
// bench/cli/run.sh checks that a key costs at most 1.5 times as much at 10^6 keys as at 10^3.
// NewSession is what building the session adds to each run: too little to flatter 10^3.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "calculator.h"
#include "notation.h"
#include "session.h"

namespace {

using tolmark::cli::Format;
using tolmark::cli::Session;

const std::string kLine = [] {
    std::string line;
    for (int i = 0; i < 4; ++i) line += "12g3s4k+(5g6s*2)=ms mr m+ ";
    return line + "c";
}();
constexpr std::int64_t kKeysPerLine = 4 * 20 + 1;

void BM_ReadKeys(benchmark::State& state) {
    for (auto _ : state) {
        std::int64_t keys = 0;
        benchmark::DoNotOptimize(tolmark::cli::firstUnknownKey(kLine));
        for (auto key = tolmark::cli::nextKey(kLine, 0);
             key.kind != tolmark::cli::NotationKey::Kind::End;
             key = tolmark::cli::nextKey(kLine, key.position + key.length))
            ++keys;
        benchmark::DoNotOptimize(keys);
    }
    state.SetItemsProcessed(state.iterations() * kKeysPerLine);
}
BENCHMARK(BM_ReadKeys);

void BM_RunKeys(benchmark::State& state) {
    tolmark::Calculator calculator;
    for (auto _ : state) benchmark::DoNotOptimize(tolmark::cli::runLine(calculator, kLine));
    state.SetItemsProcessed(state.iterations() * kKeysPerLine);
}
BENCHMARK(BM_RunKeys);

// Runs the lines through a fresh session; the answers are dropped as a write would. Messages
// are an error unless the input is made of refused keys.
void runSession(benchmark::State& state, Format format, const std::vector<std::string>& lines,
                std::int64_t keys, bool refusals = false) {
    std::string out, messages;
    for (auto _ : state) {
        Session session(format, true);
        for (const std::string& line : lines) {
            session.runLine(line, out, messages);
            benchmark::DoNotOptimize(out.data());
            out.clear();
        }
        if (messages.empty() == refusals) state.SkipWithError(("messages: " + messages).c_str());
        messages.clear();
    }
    state.counters["ns_per_key"] =
        benchmark::Counter(static_cast<double>(keys) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * keys);
}

void BM_DigitLine(benchmark::State& state) {
    const std::vector<std::string> lines{
        std::string(static_cast<std::size_t>(state.range(0)), '7')};
    runSession(state, Format::Panels, lines, state.range(0));
}

// Lines of "1k+", three keys each, for about the given number of keys.
std::vector<std::string> operandLines(std::int64_t keys) {
    return std::vector<std::string>(static_cast<std::size_t>(keys / 3), "1k+");
}

void BM_TapeLines(benchmark::State& state) {
    runSession(state, Format::Tape, operandLines(state.range(0)), state.range(0) / 3 * 3);
}

void BM_JsonLines(benchmark::State& state) {
    runSession(state, Format::Json, operandLines(state.range(0)), state.range(0) / 3 * 3);
}

// Lines of "( 1k + c 2k ) +", nine keys each, for about the given number of keys.
constexpr std::int64_t kClearInParenthesesKeys = 9;

void BM_ClearInParentheses(benchmark::State& state) {
    const std::int64_t lines = state.range(0) / kClearInParenthesesKeys;
    runSession(state, Format::Tape,
               std::vector<std::string>(static_cast<std::size_t>(lines), "( 1k + c 2k ) +"),
               lines * kClearInParenthesesKeys);
}

// Pairs of lines "( 1k + 2k" and "c 3k ) +", eleven keys a pair: the Clear comes on a line
// after the opening, as when a program sends a key a line, so the closing writes over lines
// --tape told before.
constexpr std::int64_t kClearAcrossLinesKeys = 11;

void BM_ClearAcrossLines(benchmark::State& state) {
    const std::int64_t pairs = state.range(0) / kClearAcrossLinesKeys;
    std::vector<std::string> lines;
    for (std::int64_t i = 0; i < pairs; ++i) {
        lines.emplace_back("( 1k + 2k");
        lines.emplace_back("c 3k ) +");
    }
    runSession(state, Format::Tape, lines, pairs * kClearAcrossLinesKeys);
}

// "1g" and an operator, then nines, for the given number of keys.
std::vector<std::string> ninesAfter(char op, std::int64_t keys) {
    return {"1g" + std::string(1, op) + std::string(static_cast<std::size_t>(keys - 3), '9')};
}

void BM_RefusedLine(benchmark::State& state) {
    runSession(state, Format::Panels, ninesAfter('*', state.range(0)), state.range(0), true);
}

void BM_AcceptedLine(benchmark::State& state) {
    runSession(state, Format::Panels, ninesAfter('+', state.range(0)), state.range(0));
}

void BM_NewSession(benchmark::State& state) {
    for (auto _ : state) {
        Session session(Format::Panels, true);
        benchmark::DoNotOptimize(&session);
    }
}
BENCHMARK(BM_NewSession);

BENCHMARK(BM_DigitLine)->Arg(1'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TapeLines)->Arg(1'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JsonLines)->Arg(1'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClearInParentheses)->Arg(1'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClearAcrossLines)->Arg(1'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefusedLine)->Arg(1'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AcceptedLine)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
