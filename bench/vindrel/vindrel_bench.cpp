// The heaviest tunnel: the fastest level, every pooled holder live and showing a moving
// variant, the box sliding and flipping. Headless, the simulation's milliseconds per frame
// (median and worst of 600 frames, one core; targets under 1 ms and 2 ms) and heap
// allocations per frame; then the same tunnel in a 540x960 window, frames per second (target
// 60 or more). Run it under `xvfb-run -a -s "-screen 0 1280x1024x24"` for the window figure.
//
//   bench_vindrel [--frames N] [--headless-only] [--shots DIR]   (--shots writes pictures instead)
#include <epoxy/gl.h>
#include <sched.h>
#include <unistd.h>

#include <cstdlib>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/window/alloc_counter.hpp"
#include "engine/core/core.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "engine/render/capture.hpp"
#include "engine/render/effects.hpp"
#include "engine/render/light.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/storage/prefs.hpp"
#include "engine/window/window.hpp"
#include "games/vindrel/changer_manager.hpp"
#include "games/vindrel/game_manager.hpp"
#include "games/vindrel/menu_manager.hpp"
#include "games/vindrel/obstacle_root.hpp"
#include "games/vindrel/obstacles_manager.hpp"
#include "games/vindrel/player_controller.hpp"
#include "games/vindrel/shaker.hpp"
#include "games/vindrel/shockwave.hpp"
#include "games/vindrel/slow_motion.hpp"
#include "games/vindrel/stored_keys.hpp"

void register_vindrel_scenes();

using namespace sextet;
using namespace sextet::vindrel;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double kTargetMedianMs = 1.0;
constexpr double kTargetWorstMs = 2.0;
constexpr double kTargetFps = 60.0;
constexpr int kWarmUp = 120;
constexpr float kSpawnEvery = 0.2f;  // seconds: the ten holders are all in the tunnel

template <class T>
T* find() {
    for (auto& o : SceneManager::activeScene().objects())
        if (auto* c = o->getComponent<T>()) return c;
    return nullptr;
}

// Drives the tunnel: a holder every kSpawnEvery seconds, each showing a moving variant, the
// box sliding left and right and flipping now and then. The box cannot die.
class Driver {
public:
    void start() {
        gm_ = find<GameManager>();
        om_ = find<ObstaclesManager>();
        om_->StartObstacles = false;
        gm_->StartGame();
        // The fastest level: the item count past every threshold, without the level-ups.
        gm_->isGameOver = true;
        gm_->setPoint(1000);
        gm_->isGameOver = false;
        gm_->lastLevel = static_cast<int>(gm_->Levels.size()) - 1;
        if (auto* box = find<PlayerController>()) {
            if (auto* c = box->getComponent<BoxCollider>()) c->setEnabled(false);
            box->CanControl = true;
        }
        for (int i = 0; i < 10; ++i) spawn(static_cast<float>(i) * 15.0f);
    }
    void frame(int n) {
        if (Time::time() >= next_) {
            spawn(0);
            next_ = Time::time() + kSpawnEvery;
        }
        // Alternating slides with a flip every second, as a busy player would.
        const int phase = n % 120;
        if (phase == 0) InputEvents::keyDown(Key::Left);
        if (phase == 50) InputEvents::keyUp(Key::Left);
        if (phase == 60) InputEvents::keyDown(Key::Right);
        if (phase == 110) InputEvents::keyUp(Key::Right);
        if (phase == 115) InputEvents::keyDown(Key::Up);
        if (phase == 117) InputEvents::keyUp(Key::Up);
        // The effects of a busy run: a shake and a screen wave every second, a slow motion
        // with its zoom every five.
        if (n % 60 == 30) {
            if (auto* shaker = Shaker::instance()) shaker->Do(4);
            if (auto* wave = Shockwave::instance()) wave->Play("middle", Color::black(), Shockwave::Type::Vignette);
        }
        if (n % 300 == 150)
            if (auto* slow = SlowMotion::instance()) slow->DoSlow(1.0f, 0.3f, true);
    }

private:
    void spawn(float back) {
        ObstacleRoot* root = om_->SpawnOne();
        if (!root) return;
        root->transform().setPosition(root->transform().position() - Vec3(0, 0, back));
        // Force a moving variant, alternating the sweeper and the spinner.
        const int want = (moving_++ % 2) ? 6 : 7;
        for (auto& v : root->AllObstacles)
            if (v) v->gameObject().setActive(v->ID == want);
    }
    GameManager* gm_ = nullptr;
    ObstaclesManager* om_ = nullptr;
    float next_ = 0;
    int moving_ = 0;
};

void prepare(const std::string& dir) {
    Log::setQuiet(true);
    setDataFolderOverride(dir);
    Prefs::reloadForTests();
    stored::GameMode.set(static_cast<int>(GameMode::PickUp));
    stored::Quality.set(1);  // the stored default: low quality
    register_vindrel_scenes();
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

// The engine set up as the app does (input, storage), headless or for a window.
template <class Run>
int withEngine(const std::string& dir, bool headless, Run run) {
    prepare(dir);
    EngineOptions eo;
    eo.headless = headless;
    eo.seed = 7;
    Engine engine(eo);
    installInput();
    installStorage();
    return run(engine);
}

int headless(int frames, const std::string& dir) {
    return withEngine(dir, true, [&](Engine& engine) {
        if (!engine.boot("Game_Vindrel")) return 1;
        engine.frame();
        Driver driver;
        driver.start();
        for (int i = 0; i < kWarmUp; ++i) {
            driver.frame(i);
            engine.frame();
        }
        std::vector<double> ms;
        ms.reserve(static_cast<std::size_t>(frames));
        const std::uint64_t allocs0 = bench::AllocCounter::count();
        bench::AllocCounter::countThisThread(true);
        for (int i = 0; i < frames; ++i) {
            driver.frame(i);
            const auto t0 = Clock::now();
            engine.frame();
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        bench::AllocCounter::countThisThread(false);
        const double allocs = static_cast<double>(bench::AllocCounter::count() - allocs0) / frames;
        int live = 0;
        for (auto& r : find<ObstaclesManager>()->PoolArray) live += r->gameObject().activeSelf() ? 1 : 0;
        double load[3] = {0, 0, 0};
        getloadavg(load, 3);
        std::printf("load average %.1f on %ld cores\n", load[0], sysconf(_SC_NPROCESSORS_ONLN));
        const auto worst = std::max_element(ms.begin(), ms.end()) - ms.begin();
        std::printf(
            "headless sim: median %.3f ms (target < %.1f), worst %.3f ms at frame %d (target < %.1f), p99 %.3f ms, "
            "allocations %.2f per frame, %d holders live, speed %d, %d frames\n",
            percentile(ms, 0.5), kTargetMedianMs, percentile(ms, 1.0), static_cast<int>(worst), kTargetWorstMs,
            percentile(ms, 0.99), allocs, live, find<GameManager>()->GetLevelSpeed(), frames);
        return 0;
    });
}

// Diagnosis: parts of the picture switched off by name ("bloom", "walls", "canvas", "fog").
void switchOff(const std::string& what) {
    if (what.find("bloom") != std::string::npos)
        if (auto* b = find<Bloom>()) b->setEnabled(false);
    if (what.find("fog") != std::string::npos) RenderSettings::fog = false;
    for (auto& o : SceneManager::activeScene().objects()) {
        if (what.find("walls") != std::string::npos && o->name().rfind("Wall", 0) == 0) o->setActive(false);
        if (what.find("canvas") != std::string::npos && o->name() == "Canvas") o->setActive(false);
    }
}

// Boots the scene in a 540x960 window (offscreen without a display) and hands both to `run`.
template <class Run>
int inWindow(const std::string& dir, Run run) {
    return withEngine(dir, false, [&](Engine& engine) {
        std::string error;
        WindowConfig wc;  // 540 x 960
        auto window = Window::open(engine, wc, Window::Options{.vsync = false, .offscreenWithoutDisplay = true}, error);
        if (!window || !engine.boot("Game_Vindrel")) {
            std::fprintf(stderr, "no window: %s\n", error.c_str());
            return 1;
        }
        return run(engine, *window);
    });
}

struct Look {
    const char* name;
    bool low;    // the quality setting
    bool bloom;  // bloom on whatever the setting
};

int windowed(int frames, const std::string& dir, const std::string& off, const Look& look) {
    return inWindow(dir, [&](Engine& engine, Window& win) {
        Window* window = &win;
        auto step = [&] {
            window->pumpEvents();
            engine.frame(1.0 / 60);
            window->present();
            glFinish();
        };
        step();
        Driver driver;
        driver.start();
        find<GameManager>()->ChangeQualityGame(look.low);
        if (auto* b = find<Bloom>()) b->setEnabled(look.bloom);
        switchOff(off);
        for (int i = 0; i < kWarmUp; ++i) {
            driver.frame(i);
            step();
        }
        std::vector<double> ms;
        const auto t0 = Clock::now();
        for (int i = 0; i < frames; ++i) {
            driver.frame(i);
            const auto f0 = Clock::now();
            step();
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - f0).count());
        }
        const double fps = frames / std::chrono::duration<double>(Clock::now() - t0).count();
        std::printf(
            "window %s %dx%d, %s: %.1f fps (target >= %.0f), frame median %.2f ms, p99 %.2f ms, worst %.2f ms\n",
            window->driver().c_str(), window->drawableWidth(), window->drawableHeight(), look.name, fps, kTargetFps,
            percentile(ms, 0.5), percentile(ms, 0.99), percentile(ms, 1.0));
        return 0;
    });
}

// Pictures of the moments a player sees, for looking at: a level-up in slow motion, the box
// on the ceiling, the results screen.
int shots(const std::string& out, const std::string& dir) {
    return inWindow(dir, [&](Engine& engine, Window& win) {
        Window* window = &win;
        auto step = [&](int n) {
            for (int i = 0; i < n; ++i) {
                window->pumpEvents();
                engine.frame(1.0 / 60);
                window->present();
            }
        };
        auto shoot = [&](const char* name) {
            const std::string path = out + "/" + name;
            if (ScreenCapture::captureToFile(path)) std::printf("wrote %s\n", path.c_str());
            std::fflush(stdout);
        };
        step(5);
        GameObject* options = nullptr;
        for (auto& o : SceneManager::activeScene().objects())
            if (o->name() == "OptionsMenu") options = o.get();
        if (options) {
            options->setActive(true);
            step(30);
            shoot("vindrel_options.png");
            MenuManager::instance()->LoadOption();
            step(30);
            shoot("vindrel_modes.png");
            options->setActive(false);
        }
        auto* gm = find<GameManager>();
        gm->ChangeQualityGame(false);
        gm->StartGame();
        step(150);
        for (int i = 0; i <= gm->Levels[0].PointsNeeded; ++i) gm->setPoint(gm->point() + 1);
        step(40);
        shoot("vindrel_levelup.png");
        step(200);
        find<ChangerManager>()->Flip();
        step(90);
        shoot("vindrel_ceiling.png");
        gm->GameOver();
        step(150);
        shoot("vindrel_results.png");
        return 0;
    });
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 600;
    bool headlessOnly = false;
    std::string off, shotsDir;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
            frames = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--headless-only"))
            headlessOnly = true;
        else if (!std::strcmp(argv[i], "--off") && i + 1 < argc)
            off = argv[++i];
        else if (!std::strcmp(argv[i], "--shots") && i + 1 < argc)
            shotsDir = argv[++i];
    }
    // One core, as the target says.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(std::max(0L, sysconf(_SC_NPROCESSORS_ONLN) - 1), &one);  // away from core 0's interrupts
    sched_setaffinity(0, sizeof(one), &one);
    const auto dir = std::filesystem::temp_directory_path() / ("sextet-bench-vindrel-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    if (!shotsDir.empty()) std::_Exit(shots(shotsDir, dir.string()));
    int rc = headless(frames, dir.string());
    if (rc == 0 && !headlessOnly) {
        // The window part uses every core again: the software rasteriser draws on its own threads.
        cpu_set_t all;
        CPU_ZERO(&all);
        for (int c = 0; c < CPU_SETSIZE; ++c) CPU_SET(c, &all);
        sched_setaffinity(0, sizeof(all), &all);
        const Look looks[] = {{"low quality (the default; no bloom, no fog)", true, false},
                              {"low quality with the camera effects and bloom", true, true},
                              {"good quality (bloom, fog, 16x anisotropic filtering)", false, true}};
        for (const Look& look : looks)
            if (rc == 0) rc = windowed(frames, dir.string(), off, look);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::fflush(stdout);
    std::_Exit(rc);
}
