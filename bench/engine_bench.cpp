// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// How fast the calculator stays as the tape grows and the parentheses nest.
//
// Operator press: a calculator is built with a tape of the given number of lines, then batches
// of "+" presses are timed, each adding one operand line. The calculator is built again before
// the tape has grown by more than a few percent, so every press sees a tape of about the
// given size. The reported time is per press.
//
// Digit entry: a number of the given length is typed into the entry line and batches of
// further digits are timed; the reported time is per digit.
//
// Nested parentheses: "1 K + (" is keyed the given number of times and every level is closed
// again. The reported time is per level (its four keys on the way in and its closing on the
// way out); the counters hold the memory that the open levels use, per level.
//
// Clear inside parentheses: rounds of "( 1 K + C 2 K ) +" on one calculator, so that every
// closing puts the outer lines back in front of the two written since the Clear; the reported
// time is per round, which must not grow with the tape.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "calculator.h"

namespace {

using tolmark::Calculator;
using tolmark::CoinBox;
using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// "1", Knuts, "+": with "+" pending, one more operand line on the tape.
void keyOnePlus(Calculator& c) {
    c.digit(tolmark::Digit::One);
    c.assign(CoinBox::Knuts);
    c.op(tolmark::Operator::Add);
}

std::unique_ptr<Calculator> calculatorWithTape(std::size_t lines) {
    auto c = std::make_unique<Calculator>();
    while (c->tapeLines() < lines) keyOnePlus(*c);
    return c;
}

// Memory in use: the resident pages of the process and the bytes handed out by malloc.
struct MemoryUse {
    std::int64_t resident = 0;
    std::int64_t heap = 0;
};

MemoryUse memoryUse() {
    MemoryUse use;
    long size = 0;
    long resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &size, &resident) == 2)
            use.resident = static_cast<std::int64_t>(resident) * sysconf(_SC_PAGESIZE);
        std::fclose(f);
    }
    struct mallinfo2 info = mallinfo2();
    use.heap = static_cast<std::int64_t>(info.uordblks + info.hblkhd);
    return use;
}

// ---- Operator press against the size of the tape

constexpr int kPressBatch = 10;

void BM_OperatorPress(benchmark::State& state) {
    const auto lines = static_cast<std::size_t>(state.range(0));
    // How far the tape may grow before the calculator is built again: 2 %, at least one batch.
    const std::size_t slack = std::max<std::size_t>(kPressBatch, lines / 50);
    std::unique_ptr<Calculator> c;
    std::int64_t builds = 0;
    std::size_t linesSeen = 0;
    std::int64_t presses = 0;
    for (auto _ : state) {
        if (!c || c->tapeLines() + kPressBatch > lines + slack) {
            c.reset();
            c = calculatorWithTape(lines);
            ++builds;
        }
        linesSeen += c->tapeLines();
        const auto start = Clock::now();
        for (int i = 0; i < kPressBatch; ++i) c->op(tolmark::Operator::Add);
        const auto stop = Clock::now();
        benchmark::DoNotOptimize(c->tapeLines());
        presses += kPressBatch;
        // One iteration stands for one press: the mean of its batch.
        state.SetIterationTime(seconds(stop - start) / kPressBatch);
    }
    if (c->tapeLines() <= lines || c->accumulator() <= 0)
        state.SkipWithError("the tape did not grow");
    state.counters["tape_lines"] =
        static_cast<double>(linesSeen) / static_cast<double>(state.iterations());
    state.counters["presses"] = static_cast<double>(presses);
    state.counters["builds"] = static_cast<double>(builds);
}
BENCHMARK(BM_OperatorPress)
    ->Arg(100)
    ->Arg(10'000)
    ->Arg(1'000'000)
    ->Iterations(5'000)
    ->UseManualTime()
    ->Unit(benchmark::kNanosecond);

// ---- Nested parentheses against the depth

void BM_NestedParentheses(benchmark::State& state) {
    const auto depth = static_cast<std::size_t>(state.range(0));
    double openTime = 0;
    double closeTime = 0;
    double residentPerLevel = 0;
    double heapPerLevel = 0;
    double tapePerLevel = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const MemoryUse before = memoryUse();
        auto c = std::make_unique<Calculator>();

        const auto openStart = Clock::now();
        for (std::size_t i = 0; i < depth; ++i) {
            keyOnePlus(*c);
            c->openParenthesis();
        }
        const auto openStop = Clock::now();

        const MemoryUse open = memoryUse();
        if (c->parenDepth() != depth) {
            state.SkipWithError("the parentheses did not open");
            break;
        }
        residentPerLevel = static_cast<double>(open.resident - before.resident) / depth;
        heapPerLevel = static_cast<double>(open.heap - before.heap) / depth;
        tapePerLevel = static_cast<double>(c->tape().size()) / depth;

        const auto closeStart = Clock::now();
        for (std::size_t i = 0; i < depth; ++i) c->closeParenthesis();
        const auto closeStop = Clock::now();
        if (c->parenDepth() != 0) {
            state.SkipWithError("the parentheses did not close");
            break;
        }

        openTime += seconds(openStop - openStart);
        closeTime += seconds(closeStop - closeStart);
        state.SetIterationTime((seconds(openStop - openStart) + seconds(closeStop - closeStart)) /
                               depth);
        c.reset();
    }
    const double levels = static_cast<double>(depth) * static_cast<double>(state.iterations());
    state.counters["open_ns_per_level"] = openTime / levels * 1e9;
    state.counters["close_ns_per_level"] = closeTime / levels * 1e9;
    // Of the latest run, at the full depth.
    state.counters["resident_bytes_per_level"] = residentPerLevel;
    state.counters["heap_bytes_per_level"] = heapPerLevel;
    state.counters["tape_bytes_per_level"] = tapePerLevel;
}
// An iteration is reported as one level, so the number of runs is fixed: about 200,000
// levels at every depth.
BENCHMARK(BM_NestedParentheses)
    ->Arg(10'000)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kNanosecond);
BENCHMARK(BM_NestedParentheses)
    ->Arg(100'000)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kNanosecond);
BENCHMARK(BM_NestedParentheses)
    ->Arg(1'000'000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kNanosecond);

// One more level opened and closed at the given depth: "1 K + (" and ")".
constexpr int kLevelBatch = 10;

std::unique_ptr<Calculator> calculatorAtDepth(std::size_t depth) {
    auto c = std::make_unique<Calculator>();
    for (std::size_t i = 0; i < depth; ++i) {
        keyOnePlus(*c);
        c->openParenthesis();
    }
    return c;
}

void BM_ParenthesisAtDepth(benchmark::State& state) {
    const auto depth = static_cast<std::size_t>(state.range(0));
    std::unique_ptr<Calculator> c;
    std::size_t tapeAtBuild = 0;
    for (auto _ : state) {
        // Built again before the tape has grown by 1 %.
        if (!c || c->tape().size() > tapeAtBuild + tapeAtBuild / 100) {
            c.reset();
            c = calculatorAtDepth(depth);
            tapeAtBuild = c->tape().size();
        }
        const auto start = Clock::now();
        for (int i = 0; i < kLevelBatch; ++i) {
            keyOnePlus(*c);
            c->openParenthesis();
            c->closeParenthesis();
        }
        const auto stop = Clock::now();
        benchmark::DoNotOptimize(c->tape().size());
        state.SetIterationTime(seconds(stop - start) / kLevelBatch);
    }
    if (c->parenDepth() != depth) state.SkipWithError("the depth changed");
}
BENCHMARK(BM_ParenthesisAtDepth)
    ->Arg(10'000)
    ->Arg(1'000'000)
    ->Iterations(20'000)
    ->UseManualTime()
    ->Unit(benchmark::kNanosecond);

// ---- A Clear inside parentheses against the length of the tape

void BM_ClearInParentheses(benchmark::State& state) {
    const auto rounds = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        auto c = std::make_unique<Calculator>();
        const auto start = Clock::now();
        for (std::size_t i = 0; i < rounds; ++i) {
            c->openParenthesis();
            keyOnePlus(*c);
            c->clear();
            c->digit(tolmark::Digit::Two);
            c->assign(CoinBox::Knuts);
            c->closeParenthesis();
            c->op(tolmark::Operator::Add);
        }
        const auto stop = Clock::now();
        // Every round leaves its eight lines: the outer lines were put back each time.
        if (c->tapeLines() != 8 * rounds) state.SkipWithError("the tape lost lines");
        state.SetIterationTime(seconds(stop - start) / static_cast<double>(rounds));
        c.reset();
    }
}
BENCHMARK(BM_ClearInParentheses)
    ->Arg(1'000)
    ->Iterations(100)
    ->UseManualTime()
    ->Unit(benchmark::kNanosecond);
BENCHMARK(BM_ClearInParentheses)
    ->Arg(100'000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kNanosecond);

// ---- Digit entry against the length of the number typed

// Digits typed into one entry line until it holds the given number of digits; then batches of
// further digits are timed. The calculator is built again before the line has grown by 1 %,
// so every digit sees a line of about the given length. The reported time is per digit.
constexpr int kDigitBatch = 100;

std::unique_ptr<Calculator> calculatorWithDigits(std::size_t digits) {
    auto c = std::make_unique<Calculator>();
    for (std::size_t i = 0; i < digits; ++i) c->digit(tolmark::Digit::Seven);
    return c;
}

void BM_DigitEntry(benchmark::State& state) {
    const auto digits = static_cast<std::size_t>(state.range(0));
    const std::size_t slack = std::max<std::size_t>(kDigitBatch, digits / 100);
    std::unique_ptr<Calculator> c;
    for (auto _ : state) {
        if (!c || c->entryLine().size() + kDigitBatch > digits + slack) {
            c.reset();
            c = calculatorWithDigits(digits);
        }
        const auto start = Clock::now();
        for (int i = 0; i < kDigitBatch; ++i) c->digit(tolmark::Digit::Seven);
        const auto stop = Clock::now();
        benchmark::DoNotOptimize(c->entryLine().size());
        state.SetIterationTime(seconds(stop - start) / kDigitBatch);
    }
    if (c->entryLine().size() < digits) state.SkipWithError("the entry line did not grow");
}
BENCHMARK(BM_DigitEntry)
    ->Arg(1'000)
    ->Arg(1'000'000)
    ->Iterations(5'000)
    ->UseManualTime()
    ->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
