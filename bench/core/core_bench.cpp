// Per-frame cost of the runtime's dispatch: empty update() calls and resumed routines.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/core.hpp"

using namespace sextet;

namespace {

class Empty : public Component {
protected:
    void update() override {}
};

// Overrides no frame hook at all: the frame should not touch it.
class Inert : public Component {};

class Waiter : public Component {
public:
    Routine loop() {
        for (;;) co_await WaitNextFrame{};
    }
};

constexpr int kCount = 10000;

void BM_UpdateDispatch(benchmark::State& state) {
    Log::setQuiet(true);
    Engine engine;
    for (int i = 0; i < kCount; ++i) GameObject::create("o").addComponent<Empty>();
    engine.frame();
    for (auto _ : state) engine.frame();
    state.counters["per_component"] =
        benchmark::Counter(static_cast<double>(kCount) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateDispatch)->Unit(benchmark::kMicrosecond);

// Target: under 2 ns per component per frame for components that override no hook.
void BM_NoHookDispatch(benchmark::State& state) {
    Log::setQuiet(true);
    Engine engine;
    for (int i = 0; i < kCount; ++i) GameObject::create("o").addComponent<Inert>();
    engine.frame();
    engine.frame();
    for (auto _ : state) engine.frame();
    state.counters["per_component"] =
        benchmark::Counter(static_cast<double>(kCount) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel("target < 2 ns per component");
}
BENCHMARK(BM_NoHookDispatch)->Unit(benchmark::kMicrosecond);

void BM_RoutineResume(benchmark::State& state) {
    Log::setQuiet(true);
    Engine engine;
    auto& go = GameObject::create("host");
    // Components without an update() override cost little; the routines dominate.
    for (int i = 0; i < kCount; ++i) {
        auto& w = go.addComponent<Waiter>();
        w.startRoutine(w.loop());
    }
    engine.frame();
    for (auto _ : state) engine.frame();
    state.counters["per_routine"] =
        benchmark::Counter(static_cast<double>(kCount) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->Unit(benchmark::kMicrosecond);

// Ten objects go and ten come every frame beside `range(0)` objects that stay: the frame's
// cost should not grow with the objects that stay.
class Busy : public Component {
protected:
    void update() override {}
};

void BM_ChurnBesideStillObjects(benchmark::State& state) {
    Log::setQuiet(true);
    Engine engine;
    for (int i = 0; i < state.range(0); ++i) GameObject::create("still").addComponent<Inert>();
    std::vector<GameObject*> live;
    for (int i = 0; i < 100; ++i) {
        live.push_back(&GameObject::create("churn"));
        live.back()->addComponent<Busy>();
    }
    engine.frame();
    std::size_t next = 0;
    for (auto _ : state) {
        for (int k = 0; k < 10; ++k) {
            GameObject*& slot = live[next++ % live.size()];
            Object::destroy(slot);
            slot = &GameObject::create("churn");
            slot->addComponent<Busy>();
        }
        engine.frame();
    }
    state.SetLabel("flat in the number of still objects");
}
BENCHMARK(BM_ChurnBesideStillObjects)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
