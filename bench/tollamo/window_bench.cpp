// Tollamo's screen in a window with a full field: frames per second, CPU milliseconds a frame
// (every thread, the software rasteriser's too) and heap allocations a frame of the main
// thread, for a number of circles that the balls keep hitting without breaking them.
//
//   bench_tollamo_window [--circles N] [--balls N] [--frames N] [--size WxH] [--hide A,B]
//
// --hide deactivates the named objects (canvases, "Field", "Balls"...) to see what each costs.
//
// Run it pinned to two cores, under a display: taskset -c 2,3 xvfb-run -a -s "-screen 0
// 1280x1024x24" build/bench/tollamo/bench_tollamo_window --circles 48
// (target: 60 frames per second or more, no allocation outside save frames).
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/window/alloc_counter.hpp"
#include "bench/window/process_clock.hpp"
#include "engine/core/core.hpp"
#include "engine/input/input.hpp"
#include "engine/storage/storage.hpp"
#include "engine/window/window.hpp"
#include "games/tollamo/ball.hpp"
#include "games/tollamo/circles_manager.hpp"
#include "games/tollamo/hit_circle.hpp"
#include "games/tollamo/level_manager.hpp"
#include "games/tollamo/tollamo.hpp"

using namespace sextet;

int main(int argc, char** argv) {
    int circles = 48, balls = 10, frames = 600, width = 540, height = 960;
    std::string hide;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string k = argv[i], v = argv[i + 1];
        if (k == "--circles") circles = std::max(0, std::atoi(v.c_str()));
        else if (k == "--balls") balls = std::clamp(std::atoi(v.c_str()), 0, 10);
        else if (k == "--frames") frames = std::max(1, std::atoi(v.c_str()));
        else if (k == "--size") std::sscanf(v.c_str(), "%dx%d", &width, &height);
        else if (k == "--hide") hide = v;
    }
    namespace fs = std::filesystem;
    const fs::path data = fs::temp_directory_path() / ("sextet-bench-tollamo-" + std::to_string(::getpid()));
    Log::setQuiet(true);
    setDataFolderOverride(data.string());
    register_tollamo_scenes();
    EngineOptions eo;
    eo.headless = false;
    eo.seed = 7;
    Engine engine(eo);
    installInput();
    installStorage();
    WindowConfig wc;
    wc.width = width;
    wc.height = height;
    std::string error;
    auto window = Window::open(engine, wc, Window::Options{.vsync = false, .offscreenWithoutDisplay = true}, error);
    if (!window || !engine.boot("Game_Tollamo")) {
        std::fprintf(stderr, "bench_tollamo_window: %s\n", error.c_str());
        return 1;
    }
    auto step = [&] {
        window->pumpEvents();
        engine.frame(1.0 / 60);
        window->present();
        glFinish();
    };
    for (int i = 0; i < 10; ++i) step();
    // Circles too strong to break in the run, and the balls bouncing among them.
    tollamo::CirclesManager& cm = *tollamo::CirclesManager::instance();
    cm.SpawnCircles(circles - static_cast<int>(cm.circles.size()));
    for (int i = 0; i < 90; ++i) step();
    for (tollamo::HitCircle* c : cm.circles) c->LoadCircle(false, tollamo::Number(900, 12));
    auto& levels = tollamo::LevelManager::instance()->ballLevels;
    for (int b = 0; b < balls && b < static_cast<int>(levels.size()); ++b) levels[static_cast<size_t>(b)] = 30;
    for (std::size_t at = 0; at < hide.size();) {
        const std::size_t comma = std::min(hide.find(',', at), hide.size());
        if (GameObject* go = GameObject::find(hide.substr(at, comma - at))) go->setActive(false);
        at = comma + 1;
    }
    for (int i = 0; i < 120; ++i) step();

    const double t0 = bench::monotonicNs(), c0 = bench::cpuSeconds();
    for (int i = 0; i < frames; ++i) step();
    const double fps = frames / ((bench::monotonicNs() - t0) / 1e9);
    const double cpuMs = (bench::cpuSeconds() - c0) * 1000.0 / frames;
    // Ours apart from the shared libraries' (the GL driver, the windowing system), as bench_window.
    const auto ours = [] { return bench::AllocCounter::count() - bench::AllocCounter::countInLibraries(); };
    std::uint64_t worst = 0;
    int allocating = 0;
    const std::uint64_t start = ours(), startLibs = bench::AllocCounter::countInLibraries();
    for (int i = 0; i < 180; ++i) {
        const std::uint64_t before = ours();
        bench::AllocCounter::countThisThread(true);
        step();
        bench::AllocCounter::countThisThread(false);
        worst = std::max(worst, ours() - before);
        allocating += ours() != before;
    }
    const double allocs = static_cast<double>(ours() - start) / 180;
    const double libs = static_cast<double>(bench::AllocCounter::countInLibraries() - startLibs) / 180;
    std::printf("Tollamo %dx%d, %zu circles, %d balls: %.1f fps, %.2f ms CPU a frame, %.2f allocations a frame "
                "in our code (in %d frames, the worst %llu; one frame in 180 saves), %.2f in the libraries\n",
                width, height, cm.circles.size(), balls, fps, cpuMs, allocs, allocating, static_cast<unsigned long long>(worst), libs);
    std::error_code ec;
    fs::remove_all(data, ec);
    std::fflush(stdout);
    std::_Exit(0);
}
