#pragma once
// Boots "Game_Dovrak" headless with a fixed clock and seed, and watches what the generator drops.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/storage/storage.hpp"
#include "games/dovrak/game_manager.hpp"
#include "games/dovrak/input_manager.hpp"
#include "games/dovrak/obstacle_generator.hpp"
#include "games/dovrak/player.hpp"
#include "games/dovrak/tutorial_controller.hpp"
#include "shell/user.hpp"
#include "tests/harness/harness.hpp"

void register_dovrak_scenes();

namespace sextet::dovrak::test {

struct Drop {
    double time;
    int id;
};

class DovrakTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A fresh harness and the scene; `tutorial` is the stored "tutorial" switch.
    void boot(bool tutorial = false);
    // The scene again, as a later visit in the same process.
    void revisit();
    sextet::test::Harness& h() { return *harness_; }

    ObstacleGenerator& generator();
    GameManager& manager();
    InputManager& input();
    PlayerController* player();   // null once it is gone

    // Steps until `count` more obstacles have dropped (or maxFrames pass); their times and ids.
    std::vector<Drop> watchDrops(int count, int maxFrames = 20000);
    // The player out of the way, so obstacles fall through forever.
    void removePlayer();
    // Stops the speed ramp and holds the shared speed.
    void holdSpeed(float speed);
    // A copy of an obstacle kind falling from `y` straight down the middle.
    GameObject& dropObstacle(int id, float y);
    // Removes the generator, so only obstacles the test drops fall.
    void removeGenerator();
    // A centre spike dropped just above the blocks: it ends the run unless they are split.
    void killPlayer();
    // Presses and releases the pointer on the middle of a widget, wherever it is in the scene.
    void tapWidget(const std::string& name);

    std::unique_ptr<sextet::test::Harness> harness_;

private:
    int lastGenerated_ = 0;
    int lastId_ = 0;
};

}  // namespace sextet::dovrak::test
