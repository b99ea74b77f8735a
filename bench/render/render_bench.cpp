// Frame cost of the GL backend at 540x960: 1,000 lit cubes that turn every frame and 200 3D
// labels whose numbers change, plus a screen layer of rounded panels and text. Run it under
// `xvfb-run -a` for the X11 path; without a display it uses SDL's offscreen driver.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <sys/resource.h>

#include <cstdio>
#include <string>

#include "engine/camera/camera.hpp"
#include "engine/core/core.hpp"
#include "engine/input/input.hpp"
#include "engine/render/render.hpp"
#include "engine/window/window.hpp"

using namespace sextet;

namespace {

// CPU seconds of every thread of the process: software GL renders on worker threads, and this
// total barely moves when other work shares the machine, unlike the wall time.
double processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto secs = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return secs(u.ru_utime) + secs(u.ru_stime);
}

constexpr int kCubes = 1000;
constexpr int kLabels = 200;

class Spinner : public Component {
protected:
    void update() override {
        for (Transform* t : cubes) t->rotate({0, 40 * Time::deltaTime(), 25 * Time::deltaTime()});
        int n = Time::frameCount();
        for (std::size_t i = 0; i < labels.size(); ++i) labels[i]->text = "Lv " + std::to_string((n + i * 7) % 1000);
    }

public:
    std::vector<Transform*> cubes;
    std::vector<TextMesh*> labels;
};

struct Hud : System {
    int order() const override { return SystemPhase::kWidgets; }
    void render() override {
        for (int i = 0; i < 6; ++i) {
            Rect r{20.0f + (i % 3) * 170.0f, 880.0f - (i / 3) * 70.0f, 160, 60};
            Draw2D::roundedRect(r, 18, Color(1, 1, 1, 0.85f));
            Draw2D::text("Score " + std::to_string(Time::frameCount() * (i + 1)), r, 22, Color(0.1f, 0.1f, 0.15f));
        }
    }
};

void buildScene(Scene&) {
    auto& camObj = GameObject::create("Main Camera");
    camObj.setTag("MainCamera");
    camObj.transform().setPosition({0, 0, -24});
    camObj.addComponent<Camera>().backgroundColor = Color(0.12f, 0.14f, 0.2f);
    GameObject::create("Sun").addComponent<Light>().transform().setRotation(euler(50, -30, 0));

    auto& spinner = GameObject::create("Spinner").addComponent<Spinner>();
    auto shared = Material::create(Color::white());
    for (int i = 0; i < kCubes; ++i) {
        int x = i % 10, y = (i / 10) % 25, z = i / 250;
        auto& cube = GameObject::create("Cube");
        cube.transform().setPosition({(x - 4.5f) * 1.2f, (y - 12) * 1.2f, z * 1.5f});
        cube.transform().setLocalScale(Vec3(0.7f));
        auto& r = cube.addComponent<MeshRenderer>(Mesh::cube(), shared);
        r.material().setColor(Color(0.3f + 0.07f * x, 0.2f + 0.03f * y, 0.9f - 0.2f * z));   // own colour per cube
        spinner.cubes.push_back(&cube.transform());
    }
    for (int i = 0; i < kLabels; ++i) {
        auto& label = GameObject::create("Label");
        label.transform().setPosition({(i % 10 - 4.5f) * 1.2f, (i / 10 - 9.5f) * 1.4f, -1.5f});
        auto& t = label.addComponent<TextMesh>();
        t.characterSize = 0.35f;
        spinner.labels.push_back(&t);
    }
    Engine::get().system<Hud>();
}

void runFrames(benchmark::State& state, int antiAliasing, bool bloom, bool empty = false, bool multisample = false) {
    Log::setQuiet(true);
    Engine engine(EngineOptions{.headless = false});
    installInput();
    SceneManager::registerScene("RenderBench", empty ? SceneBuilder([](Scene&) {
        GameObject::create("Main Camera").addComponent<Camera>();
    }) : SceneBuilder(buildScene));
    std::string error;
    auto window = Window::open(engine, WindowConfig{}, Window::Options{.vsync = false, .offscreenWithoutDisplay = true}, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    QualitySettings::antiAliasing = antiAliasing;
    QualitySettings::antiAliasingMethod = multisample ? AntiAliasingMethod::Multisample : AntiAliasingMethod::Auto;
    engine.boot("RenderBench");
    if (bloom) Camera::main()->gameObject().addComponent<Bloom>().intensity = 0.8f;
    for (int i = 0; i < 10; ++i) {   // shaders, atlases and buffers warm up
        engine.frame(1.0 / 60);
        window->present();
    }
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        window->pumpEvents();
        engine.frame(1.0 / 60);
        window->present();
        glFinish();
    }
    const double cpuPerFrame = (processCpuSeconds() - cpuBefore) / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["all_threads_cpu_ms"] = cpuPerFrame * 1000.0;
    const RenderStats& s = RenderStats::last();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["quads"] = s.quads;
    std::string aa = s.msaaSamples > 0 ? "msaa x" + std::to_string(s.msaaSamples) : s.smoothedEdges ? "edge smoothing" : "no aa";
    state.SetLabel(window->driver() + " " + std::to_string(window->drawableWidth()) + "x" +
                   std::to_string(window->drawableHeight()) + " " + aa);
    QualitySettings::antiAliasing = 4;
    QualitySettings::antiAliasingMethod = AntiAliasingMethod::Auto;
}

// The fixed cost of a frame: clearing, resolving and showing the picture.
void BM_EmptyFrame(benchmark::State& state) { runFrames(state, static_cast<int>(state.range(0)), false, true); }
BENCHMARK(BM_EmptyFrame)->ArgName("aa")->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// Arguments: anti-aliasing setting, bloom on (1) or off (0), multisampling forced (1) rather
// than the automatic choice (edge smoothing on software rasterisers).
void BM_LitCubesAndLabels(benchmark::State& state) {
    runFrames(state, static_cast<int>(state.range(0)), state.range(1) != 0, false, state.range(2) != 0);
}
BENCHMARK(BM_LitCubesAndLabels)->ArgNames({"aa", "bloom", "msaa"})
    ->Args({4, 0, 0})->Args({0, 0, 0})->Args({4, 1, 0})->Args({4, 0, 1})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
