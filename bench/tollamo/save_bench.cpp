// Tollamo's save and restore of a full state (12 circles, 10 balls, every power-up), in
// microseconds on the main thread. Target: a save under 1 ms (the disk write is the writer
// thread's, off the frame).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/storage/writer.hpp"
#include "games/tollamo/ball.hpp"
#include "games/tollamo/circles_manager.hpp"
#include "games/tollamo/hit_circle.hpp"
#include "games/tollamo/level_manager.hpp"
#include "games/tollamo/power_ups.hpp"
#include "games/tollamo/save_manager.hpp"
#include "games/tollamo/tollamo.hpp"
#include "tests/harness/harness.hpp"

namespace {

// Times each call of f on its own and returns the microseconds in ascending order, so a caller
// reads the median at size() / 2 and the worst at back(). With runs at zero the vector is empty
// and neither may be read.
template <class F> std::vector<double> timeEach(int runs, F&& f) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> us;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        f();
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    std::sort(us.begin(), us.end());
    return us;
}

}  // namespace

int main() {
    using namespace sextet;
    using namespace sextet::tollamo;
    constexpr int kRuns = 300;

    test::Harness h;
    register_tollamo_scenes();
    h.loadScene("Game_Tollamo");
    LevelManager::instance()->level = 2;
    h.step();
    CirclesManager& cm = *CirclesManager::instance();
    // Only the shortfall is spawned: with 2 circles already on the field, 12 - 2 asks for 10.
    cm.SpawnCircles(12 - static_cast<int>(cm.circles.size()));
    for (int& level : LevelManager::instance()->ballLevels) level = 3;
    PowerUpsManager& pu = *PowerUpsManager::instance();
    // Even the shortest time, 60, far outlasts the 1.2 seconds stepped below.
    pu.touchBooster.secondsLeft = 120;
    pu.powerBooster.secondsLeft = 240;
    pu.cashBooster.secondsLeft = 60;
    h.stepSeconds(1.2);
    SaveManager& save = *SaveManager::instance();

    const std::vector<double> saves = timeEach(kRuns, [&] { save.LevelSave(); });
    // Kept outside both timings: writes still pending from the 300 saves would otherwise compete
    // with the restores and blur their figures.
    waitForSaves();
    const std::vector<double> restores = timeEach(kRuns, [&] { save.restore(); });
    // The counts are read after the last restore, whereas the 3 is fixed text.
    std::printf("Tollamo save state: %zu circles, %zu balls, 3 power-ups\n", cm.circles.size(),
                BallsContainer::instance()->balls.size());
    // With 300 sorted runs the median is element 150, the upper of the two middle values.
    std::printf("  save    median %.1f us, worst %.1f us (target: under 1000 us on the main thread)\n",
                saves[saves.size() / 2], saves.back());
    std::printf("  restore median %.1f us, worst %.1f us\n", restores[restores.size() / 2], restores.back());
    return 0;
}
