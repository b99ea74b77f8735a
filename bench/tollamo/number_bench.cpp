// Tollamo's big-number arithmetic at level 200, nanoseconds per call. Target: Sum under 50 ns.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "games/tollamo/rules/number.hpp"

namespace {
using sextet::tollamo::Number;

constexpr float kLevel = 200;

Number atLevel(float base, float multiplier) {
    Number n;
    n.AssignValue(base, 0, kLevel, multiplier, sextet::tollamo::kCircleGrowth);
    return n;
}

// A pool collecting a hit worth a level-200 circle's hit points, then paying it back out.
void BM_NumberSum(benchmark::State& state) {
    Number pool = atLevel(5, 1.5f);
    const Number hit = atLevel(5, 1.49f);
    bool decrease = false;
    for (auto _ : state) {
        pool.Sum(hit, decrease);
        decrease = !decrease;
        benchmark::DoNotOptimize(pool);
    }
}
BENCHMARK(BM_NumberSum);

void BM_NumberMultiply(benchmark::State& state) {
    const Number damage = atLevel(1, 1.25f);
    const Number booster(2, 0);
    for (auto _ : state) benchmark::DoNotOptimize(damage.Multiply(booster));
}
BENCHMARK(BM_NumberMultiply);

void BM_NumberAssignValue(benchmark::State& state) {
    Number n;
    for (auto _ : state) {
        n.AssignValue(5, 0, kLevel, 1.5f, sextet::tollamo::kCircleGrowth);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_NumberAssignValue);

// Formatting is paid only when a number is shown; this is the cost of showing one.
void BM_NumberText(benchmark::State& state) {
    Number n = atLevel(5, 1.5f);
    for (auto _ : state) {
        n.SetTypeString();
        benchmark::DoNotOptimize(n.numberString().data());
    }
}
BENCHMARK(BM_NumberText);

}  // namespace

int main(int argc, char** argv) {
    std::printf("Tollamo big numbers at level %.0f; target: Sum under 50 ns per call\n", kLevel);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
