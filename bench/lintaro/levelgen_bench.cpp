// Generating the whole level list (199 levels, repeats rejected) with a fresh generator.
#include <benchmark/benchmark.h>

#include "games/lintaro/rules/generator.hpp"

namespace {
void BM_GeneratePuzzles(benchmark::State& state) {
    std::uint64_t seed = 1;
    for (auto _ : state) {
        sextet::lintaro::LevelGenerator gen(seed++);
        std::vector<sextet::lintaro::Level> levels;
        gen.generatePuzzles(levels);
        benchmark::DoNotOptimize(levels.data());
    }
    state.counters["levels"] = 199;
}
BENCHMARK(BM_GeneratePuzzles)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
