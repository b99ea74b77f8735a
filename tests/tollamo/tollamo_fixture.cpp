/*
 * Brings the Tollamo scene up in a test harness, and down and up again as an app restart would.
 * Both boot and restart build a harness and hand over to start, which sets adverts, clock and
 * scenes before loading. settle then steps until no circle is spawning or still at zero.
 */
#include "tests/tollamo/tollamo_fixture.hpp"

#include <fstream>
#include <sstream>

#include "engine/services/services.hpp"
#include "engine/storage/storage.hpp"
#include "games/tollamo/save_manager.hpp"

namespace sextet::tollamo::test {
namespace {

// Adverts load at once and always fill; a video is watched in a second.
ServiceConfig quickAdverts() {
    ServiceConfig c;
    c.adverts.loadDelaySeconds = 0;
    c.adverts.fillRate = 1;
    c.adverts.watchSeconds = 1;
    c.adverts.endCardSeconds = 0.5;
    c.adverts.units = {{"Touch", "unit-touch"}, {"Power", "unit-power"}, {"Collectx2", "unit-x2"}};
    return c;
}

}  // namespace

void TollamoTest::boot(sextet::test::HarnessOptions options) {
    // Without this, make_unique would build the new harness while the old one still lived.
    harness_.reset();
    harness_ = std::make_unique<sextet::test::Harness>(options);
    start();
}

void TollamoTest::start() {
    AdvertsForTests::reset();
    ServiceConfig::setForTests(quickAdverts());
    h().engine().setWallClock([this] { return now; });
    register_tollamo_scenes();
    ASSERT_TRUE(h().loadScene("Game_Tollamo"));
    // Any count from zero up skips the wait for the restore, so a test can look at the game before
    // it.
    if (framesAfterStart >= 0) return h().step(framesAfterStart);
    h().step();
    ASSERT_TRUE(h().stepUntil([] { return SaveManager::instance()->restored; }, 10));
}

void TollamoTest::restart(std::chrono::seconds away, const std::function<void()>& edit) {
    h().engine().applicationQuit();
    // Read after the quit has saved and kept in memory, because the new harness gets a new data
    // folder.
    std::ostringstream saved;
    saved << std::ifstream(Prefs::filePath()).rdbuf();
    harness_.reset();
    harness_ = std::make_unique<sextet::test::Harness>();
    std::ofstream(Prefs::filePath()) << saved.str();
    Prefs::reloadForTests();
    now += away;
    if (edit) edit();
    start();
}

void TollamoTest::settle() {
    h().stepUntil([&] {
        for (const HitCircle* c : circles().circles)
            if (c->isSpawning || c->startingValue.isZero()) return false;
        return true;
    });
    h().step();
}

}  // namespace sextet::tollamo::test
