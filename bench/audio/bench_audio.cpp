// Costs of the audio module: synthesising the clips a scene asks for on load, and the frame
// work of the voice table with many sounds playing.
#include <benchmark/benchmark.h>

#include "engine/audio/audio.hpp"
#include "engine/audio/detail/synth.hpp"
#include "tests/harness/harness.hpp"

using namespace sextet;

static void BM_SynthMusicLoop(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(detail::synthMusicLoop(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_SynthMusicLoop)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

static void BM_SynthEffects(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(detail::synthClick());
        benchmark::DoNotOptimize(detail::synthBlip(880, 0.12f));
        benchmark::DoNotOptimize(detail::synthExplosion(1.2f));
        benchmark::DoNotOptimize(detail::synthSawHum(110, 1.0f));
    }
}
BENCHMARK(BM_SynthEffects)->Unit(benchmark::kMillisecond);

// One engine frame with N sources looping and N one-shots (silent backend).
static void BM_FrameWithVoices(benchmark::State& state) {
    Audio::resetForTests();
    test::Harness h;
    SceneManager::registerScene("AudioBench", [](Scene&) {});
    h.loadScene("AudioBench");
    const auto n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto& s = GameObject::create("Source").addComponent<AudioSource>();
        s.clip = AudioClip::sawHum();
        s.loop = true;
        s.play();
        s.playOneShot(AudioClip::musicLoop(0));
    }
    for (auto _ : state) h.step();
    state.counters["voices"] = static_cast<double>(Audio::voices().size());
    Audio::resetForTests();
}
BENCHMARK(BM_FrameWithVoices)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
