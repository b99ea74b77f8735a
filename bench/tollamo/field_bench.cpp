// Tollamo's field under load: 12 circles and all 10 balls bouncing, headless, one core.
// Prints the simulation time per frame, median and worst of 600 frames (target: median
// under 0.5 ms).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "games/tollamo/ball.hpp"
#include "games/tollamo/circles_manager.hpp"
#include "games/tollamo/hit_circle.hpp"
#include "games/tollamo/level_manager.hpp"
#include "games/tollamo/tollamo.hpp"
#include "tests/harness/harness.hpp"

int main() {
    using namespace sextet;
    using namespace sextet::tollamo;
    using Clock = std::chrono::steady_clock;
    constexpr int kFrames = 600;

    test::Harness h;
    register_tollamo_scenes();
    h.loadScene("Game_Tollamo");
    LevelManager::instance()->level = 2;
    CirclesManager& cm = *CirclesManager::instance();
    h.step();
    // Twelve circles in all, too strong to break during the run, so the field stays full.
    cm.SpawnCircles(12 - static_cast<int>(cm.circles.size()));
    h.stepSeconds(1.2);
    for (HitCircle* c : cm.circles) c->LoadCircle(false, Number(900, 8));
    for (int& level : LevelManager::instance()->ballLevels) level = 5;
    h.stepSeconds(0.5);

    std::vector<double> ms;
    ms.reserve(kFrames);
    for (int i = 0; i < kFrames; ++i) {
        const auto t0 = Clock::now();
        h.step();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    int active = 0;
    for (const Ball* b : BallsContainer::instance()->balls) active += b->active ? 1 : 0;
    std::sort(ms.begin(), ms.end());
    std::printf("Tollamo field: %zu circles, %d balls, %d frames\n", cm.circles.size(), active, kFrames);
    std::printf("  simulation per frame: median %.3f ms, worst %.3f ms (target: median under 0.5 ms)\n",
                ms[ms.size() / 2], ms.back());
    return 0;
}
