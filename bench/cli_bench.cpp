// The text front end's own share of tolmark-calc's time: reading the keys of a line of about
// a hundred keys (and looking for an unknown one, as every line is checked first), against
// running the same line on a calculator. Both report keys per second.
#include <benchmark/benchmark.h>

#include <string>

#include "calculator.h"
#include "notation.h"

namespace {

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
        for (auto key = tolmark::cli::nextKey(kLine, 0); key.kind != tolmark::cli::Key::Kind::End;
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

}  // namespace

BENCHMARK_MAIN();
