// Tollamo's saved state: a visit to "Game_Tollamo" over a preference file as a damaged or
// crafted one would hold it, on any reading of the device's clock. The input's first 8 bytes
// are the clock's count (little-endian), the rest is the preference file. The visit restores,
// pays the idle income of the absence and quits (saving); the moment it saved must read back.
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/core.hpp"
#include "engine/input/input.hpp"
#include "engine/services/config.hpp"
#include "engine/storage/prefs.hpp"
#include "engine/storage/writer.hpp"
#include "fuzz/fuzz_target.hpp"
#include "games/tollamo/points_manager.hpp"
#include "games/tollamo/power_ups.hpp"
#include "games/tollamo/save_manager.hpp"
#include "games/tollamo/rules/save.hpp"
#include "games/tollamo/tollamo.hpp"

using namespace sextet;

namespace {

constexpr std::size_t kClockBytes = 8;
constexpr int kMaxRestoreFrames = 10;
// Long frames past the half second before the idle income is paid.
constexpr int kIdleFrames = 6;
constexpr double kIdleFrameSeconds = 0.1;

std::chrono::system_clock::time_point clockOf(const std::uint8_t* data, std::size_t size) {
    std::uint64_t raw = 0;
    for (std::size_t i = 0; i < kClockBytes && i < size; ++i) raw |= std::uint64_t{data[i]} << (8 * i);
    std::int64_t count = 0;
    std::memcpy(&count, &raw, sizeof count);
    return std::chrono::system_clock::time_point(std::chrono::system_clock::duration(count));
}

bool finite(const tollamo::Number& n) { return std::isfinite(n.value); }

// What the visit left must be sound: finite amounts, boosters not below 0, and a saved moment
// the next start takes.
void check() {
    using namespace tollamo;
    if (const PointsManager* pm = PointsManager::instance())
        if (!finite(pm->points) || !finite(pm->collectPointsPool) || !finite(pm->idlePointsPool)) std::abort();
    if (const PowerUpsManager* pu = PowerUpsManager::instance())
        for (const PowerUp* p : pu->powerUps)
            if (p && p->secondsLeft < 0) std::abort();
}

void visit(std::chrono::system_clock::time_point clock) {
    Engine engine;
    engine.setWallClock([clock] { return clock; });
    installInput();
    installStorage();
    if (!engine.boot("Game_Tollamo")) std::abort();
    for (int i = 0; i < kMaxRestoreFrames; ++i) {
        const tollamo::SaveManager* save = tollamo::SaveManager::instance();
        if (save && save->restored) break;
        engine.frame();
    }
    for (int i = 0; i < kIdleFrames; ++i) engine.frame(kIdleFrameSeconds);
    check();
    engine.applicationQuit();
    if (tollamo::SaveManager::instance() && tollamo::SaveManager::instance()->restored &&
        !tollamo::readDecimal(Prefs::getString("TIME_ONQUIT", "")))
        std::abort();
}

}  // namespace

SEXTET_FUZZ_TARGET(tollamo_state) {
    fuzz::scratchFolder();
    static const bool ready = [] {
        ServiceConfig::setForTests(ServiceConfig{});
        register_tollamo_scenes();
        return true;
    }();
    fuzz::keep(ready);
    const std::size_t skip = size < kClockBytes ? size : kClockBytes;
    fuzz::replaceFile(Prefs::filePath(), data + skip, size - skip);
    Prefs::reloadForTests();
    visit(clockOf(data, size));
    InputEvents::reset();
    waitForSaves();
    return 0;
}
