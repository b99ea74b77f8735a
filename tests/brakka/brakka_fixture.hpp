#pragma once
// Boots "Game_Brakka" headless with a fixed clock and seed, with handles on its managers and
// helpers that place boxes, hold the spawner and drive the controls.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "games/brakka/ball_script.hpp"
#include "games/brakka/bonus_manager.hpp"
#include "games/brakka/box_script.hpp"
#include "games/brakka/game_manager.hpp"
#include "games/brakka/player.hpp"
#include "games/brakka/spawn_box.hpp"
#include "games/brakka/tags.hpp"
#include "games/brakka/saved_progress.hpp"
#include "shell/user.hpp"
#include "tests/harness/harness.hpp"

void register_brakka_scenes();

namespace sextet::brakka::test {

class BrakkaTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The game scene, as a player opening it from the menu.
    void boot();
    // A fresh start whose frames last 1/fps s (60 unless a test asks).
    void atFrameRate(double fps) {
        frameTime_ = 1.0 / fps;
        SetUp();
    }
    sextet::test::Harness& h() { return *harness_; }
    GameManager& manager();
    SpawnBox& spawner();
    Player* player();   // null while no turret stands

    // Presses PLAY and lets the new run set itself up.
    void play();
    // Objects with that tag in the scene now.
    int count(std::string_view tag) const;
    int ballCount() const;
    // A box of the spawner's template at a place, with a value, once its start has run.
    BoxScript& placeBox(Vec3 position, std::int64_t value, std::string_view tag = tags::Box);
    // Every box and pick-up gone, as if shot; the travelling marker stays.
    void clearLane();
    // No more rows: the spawner's volume is switched off.
    void holdRows();
    // A run with nothing on the lane and no new rows.
    void quietRun() {
        holdRows();
        clearLane();
    }
    // A pick-up of the spawner's template, launched as the spawner launches it.
    GameObject& placeBonus(Vec3 at);
    // Presses and releases the pointer on the middle of a widget.
    void tapWidget(const std::string& name);
    // A wall clock that moves on 37 ms a frame, so the spawner's reseeding varies.
    void runningClock();

    std::unique_ptr<sextet::test::Harness> harness_;
    double frameTime_ = 1.0 / 60.0;
};

}  // namespace sextet::brakka::test
