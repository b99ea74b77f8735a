// Per-frame cost of the widgets: layout, hit-testing and drawing a busy menu screen.
#include <benchmark/benchmark.h>

#include "engine/core/core.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/ui.hpp"

using namespace sextet;

namespace {

constexpr int kPanels = 20;
constexpr int kButtonsPerPanel = 10;

// 20 stacked cards of 10 buttons each (200 buttons, 200 labels, 20 panels).
void buildMenu() {
    GameObject& canvas = ui::makeCanvas();
    for (int p = 0; p < kPanels; ++p) {
        const float y0 = static_cast<float>(p) / kPanels;
        GameObject& panel = ui::makePanel(canvas, "Panel", {{0.05f, y0}, {0.95f, y0 + 0.9f / kPanels}});
        for (int b = 0; b < kButtonsPerPanel; ++b) {
            ui::Button& button = ui::makeButton(panel, "Button", "Buy", [] {});
            ui::place(button.gameObject(), {(b + 0.5f) / kButtonsPerPanel, 0.5f}, {0, 0}, {90, 70});
        }
    }
}

// The 2D queue is dropped after each frame, as the null backend does.
struct Discard final : System {
    int order() const override { return SystemPhase::kPresent; }
    void render() override { Draw2D::take(); }
};

void BM_MenuFrame(benchmark::State& state) {
    Log::setQuiet(true);
    Engine engine;
    Screen::setSize(540, 960);
    installInput();
    engine.system<Discard>();
    buildMenu();
    engine.frame();
    int i = 0;
    for (auto _ : state) {
        // A pointer gliding over the screen keeps hover and hit-testing busy.
        InputEvents::touchMove(0, {static_cast<float>(i++ % 540), 480});
        engine.frame();
    }
    state.counters["widgets"] = kPanels * (1 + 2 * kButtonsPerPanel);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

void BM_TapButton(benchmark::State& state) {
    Log::setQuiet(true);
    Engine engine;
    Screen::setSize(540, 960);
    installInput();
    engine.system<Discard>();
    buildMenu();
    engine.frame();
    for (auto _ : state) {
        InputEvents::touchDown(0, {270, 480});
        engine.frame();
        InputEvents::touchUp(0, {270, 480});
        engine.frame();
    }
}
BENCHMARK(BM_TapButton)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
