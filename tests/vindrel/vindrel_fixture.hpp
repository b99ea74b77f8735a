#pragma once
// Boots "Game_Vindrel" headless with a fixed clock and seed, in either mode, and reaches its
// managers, the box and the holders.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/storage/storage.hpp"
#include "games/vindrel/auto_rotate.hpp"
#include "games/vindrel/changer_manager.hpp"
#include "games/vindrel/event_bus.hpp"
#include "games/vindrel/game_manager.hpp"
#include "games/vindrel/item_pick_up.hpp"
#include "games/vindrel/obstacle.hpp"
#include "games/vindrel/obstacle_collision.hpp"
#include "games/vindrel/obstacle_dynamic.hpp"
#include "games/vindrel/obstacle_root.hpp"
#include "games/vindrel/obstacles_manager.hpp"
#include "games/vindrel/player_controller.hpp"
#include "games/vindrel/stored_keys.hpp"
#include "games/vindrel/ui_manager.hpp"
#include "shell/user.hpp"
#include "tests/harness/harness.hpp"

void register_vindrel_scenes();

namespace sextet::vindrel::test {

// Counts the messages of a type on the global bus while it lives.
template <class T> struct Heard {
    std::vector<T> messages;
    std::string id = "test listener " + std::to_string(reinterpret_cast<std::uintptr_t>(this));
    Heard() { EventBus::Global().AddListener<T>(id, [this](const T& m) { messages.push_back(m); }); }
    ~Heard() { EventBus::Global().RemoveListener<T>(id); }
    int count() const { return static_cast<int>(messages.size()); }
};

class VindrelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A fresh harness and the scene in a mode; `prepare` runs on the fresh data folder first
    // (stored keys, the profile).
    void boot(GameMode mode = GameMode::PickUp, const std::function<void()>& prepare = {});
    // The same with frames of 1/fps s (60 otherwise).
    void bootAt(double fps, GameMode mode = GameMode::PickUp) {
        frameTime_ = 1.0 / fps;
        boot(mode);
    }
    sextet::test::Harness& h() { return *harness_; }

    GameManager& gm() { return *GameManager::instance(); }
    ObstaclesManager& om() { return *h().findComponent<ObstaclesManager>(); }
    PlayerController& player() { return *h().findComponent<PlayerController>(); }
    ChangerManager& changer() { return *h().findComponent<ChangerManager>(); }
    UIManager& screen() { return *h().findComponent<UIManager>(); }
    Transform& box() { return player().transform(); }

    // Starts a run with the spawner off (the tunnel stays empty) and waits out the intro.
    void startQuiet();
    // Starts a run with the spawner on.
    void startRun();
    void waitForControl();
    // Takes an item as a pick-up does.
    void takeItem() { gm().setPoint(gm().point() + 1); }
    // A holder variant's deadly part put right on the box.
    void killBox();
    // Steps until the results screen shows (or the limit passes).
    bool waitForResults(int maxFrames = 600);
    // Presses and releases the pointer on the middle of a widget.
    void tapWidget(const std::string& name);
    // Pixels of a screen point given in 1080 x 1920 terms.
    Vec2 at(float x, float y) const;

    std::unique_ptr<sextet::test::Harness> harness_;
    double frameTime_ = 1.0 / 60.0;
};

}  // namespace sextet::vindrel::test
