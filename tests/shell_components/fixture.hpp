#pragma once
// A headless engine whose scene the test builds, with the services back at their start state
// and a known configuration.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/audio/audio.hpp"
#include "engine/services/services.hpp"
#include "engine/ui/ui.hpp"
#include "tests/harness/harness.hpp"

namespace sextet::shell::test {

inline constexpr const char* kTestScene = "ShellComponentsTest";

inline ServiceConfig componentsConfig() {
    ServiceConfig c;
    c.leaderboard.ids = {{"Numora", "board.numora"}};
    c.leaderboard.titles = {{"board.numora", "Numora - Best Score"}};
    c.links.social = "https://social.example/studio";
    c.links.rateUs = "https://store.example/app?id=com.example.app";
    for (int i = 0; i < 7; ++i) c.links.privacy.push_back("https://policy.example/" + std::to_string(i));
    return c;
}

inline void resetServices() {
    Leaderboard::resetForTests();
    resetOpenedURLsForTests();
    Audio::resetForTests();
}

class ComponentsTest : public ::testing::Test {
protected:
    void SetUp() override { boot(); }
    void TearDown() override {
        h.reset();
        resetServices();
    }

    // A fresh engine (for tests that need another frame time); the scene is built by scene().
    void boot(sextet::test::HarnessOptions options = {}) {
        h.reset();
        resetServices();
        ServiceConfig::setForTests(componentsConfig());
        h = std::make_unique<sextet::test::Harness>(options);
    }
    void scene(std::function<void()> build) {
        SceneManager::registerScene(kTestScene, [build](Scene&) { build(); });
        ASSERT_TRUE(h->loadScene(kTestScene));
    }
    void tap(Component& widget) { h->tap(ui::rectOf(widget.gameObject()).screenCenter()); }

    std::unique_ptr<sextet::test::Harness> h;
};

}  // namespace sextet::shell::test
