#pragma once
// Boots "Game_Tollamo" headless with a fixed clock and seed, with lookups of its managers.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "engine/camera/camera.hpp"
#include "games/tollamo/ball.hpp"
#include "games/tollamo/circles_manager.hpp"
#include "games/tollamo/gui_engine.hpp"
#include "games/tollamo/hit_circle.hpp"
#include "games/tollamo/level_manager.hpp"
#include "games/tollamo/menu_scroller.hpp"
#include "games/tollamo/points_manager.hpp"
#include "games/tollamo/tollamo.hpp"
#include "games/tollamo/touch_breaker_manager.hpp"
#include "games/tollamo/upgrade_menu.hpp"
#include "tests/harness/harness.hpp"

namespace sextet::tollamo::test {

class TollamoTest : public ::testing::Test {
protected:
    void SetUp() override { boot(); }
    void TearDown() override { harness_.reset(); }

    // A fresh harness (new data folder) and the scene, one frame in.
    void boot(sextet::test::HarnessOptions options = {});
    sextet::test::Harness& h() { return *harness_; }
    // Quits (the game saves), then starts a new process as far as the game can tell: a fresh
    // engine over the same preference file, the wall clock moved by `away`. `edit` may change
    // the stored keys before the scene starts.
    void restart(std::chrono::seconds away = std::chrono::seconds(0), const std::function<void()>& edit = {});
    // The device clock the game reads.
    std::chrono::system_clock::time_point now{std::chrono::hours(24 * 365 * 56)};
    // How far a start goes: until the saved game is restored, or this many frames only.
    int framesAfterStart = -1;

    CirclesManager& circles() { return *CirclesManager::instance(); }
    LevelManager& levels() { return *LevelManager::instance(); }
    PointsManager& points() { return *PointsManager::instance(); }
    TouchBreakerManager& touch() { return *TouchBreakerManager::instance(); }
    UpgradeMenu& menu() { return *UpgradeMenu::instance(); }
    BallsContainer& balls() { return *BallsContainer::instance(); }
    MenuButton& button(int index) { return *menu().buttons.at(static_cast<size_t>(index)); }

    // Until every circle has finished its spawn animation.
    void settle();
    // Where a world point shows on screen, in pixels.
    Vec2 screenOf(const Vec3& world) const { return Vec2(Camera::main()->worldToScreenPoint(world)); }
    Vec2 screenOf(const HitCircle& c) const { return screenOf(c.transform().position()); }
    // Moves a circle (and its collider) to a world point.
    void place(HitCircle& c, Vec3 world) { c.transform().setPosition(world); }

private:
    void start();
    std::unique_ptr<sextet::test::Harness> harness_;
};

}  // namespace sextet::tollamo::test
