// The pool's own cost: handing out and taking back copies among many, beside a frame without
// any (the physics bench measures the same toggles with bodies and colliders).
#include <benchmark/benchmark.h>

#include "engine/core/core.hpp"
#include "engine/render/renderer.hpp"
#include "games/common/pool.hpp"

using namespace sextet;

namespace {

constexpr int kCopies = 2400;
constexpr int kToggles = 40;   // shown and as many released, every frame

// A pool of kCopies drawn copies, half of them out; each frame releases the oldest kToggles
// and shows as many again (or does nothing, for the quiet frame).
void poolFrames(benchmark::State& state, bool toggle) {
    Log::setQuiet(true);
    Engine engine;
    Template ball{"Ball", [](GameObject& go) { go.addComponent<MeshRenderer>(Mesh::sphere()); }};
    Pool pool(ball, kCopies);
    std::vector<GameObject*> out;
    out.reserve(kCopies);
    for (int i = 0; i < kCopies / 2; ++i) out.push_back(pool.show({0, 0, 0}, Quat{1, 0, 0, 0}));
    std::size_t oldest = 0;
    engine.frame();
    for (auto _ : state) {
        if (toggle) {
            for (int k = 0; k < kToggles; ++k) {
                pool.release(*out[oldest]);
                out[oldest] = pool.show({0, 0, 0}, Quat{1, 0, 0, 0});
                oldest = (oldest + 1) % out.size();
            }
        }
        engine.frame();
    }
    state.SetLabel(toggle ? "target: under 0.3 ms above the quiet frame" : "the quiet frame");
}

void BM_PoolQuietFrame(benchmark::State& state) { poolFrames(state, false); }
void BM_PoolTogglesPerFrame(benchmark::State& state) { poolFrames(state, true); }
BENCHMARK(BM_PoolQuietFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PoolTogglesPerFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
