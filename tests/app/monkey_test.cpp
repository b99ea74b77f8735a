#include <gtest/gtest.h>

#include "app/boot.hpp"
#include "app/monkey.hpp"
#include "engine/ui/ui.hpp"
#include "tests/harness/harness.hpp"

using namespace sextet;
using namespace sextet::test;

namespace {

constexpr double kGameMinute = 60.0;

HarnessOptions portrait() { return HarnessOptions{.seed = 11, .screenWidth = 540, .screenHeight = 960}; }

// A minute of random play per scene: no error line, and Escape brings every game back to the
// menu. The sanitizer build turns any memory fault or undefined behaviour into a failure.
TEST(Monkey, EveryRegisteredSceneSurvivesAMinuteOfRandomPlay) {
    app::registerBuiltinScenes();
    const auto scenes = SceneManager::registeredScenes();
    ASSERT_FALSE(scenes.empty());
    for (const auto& name : scenes) {
        SCOPED_TRACE(name);
        Harness h(portrait());
        ASSERT_TRUE(h.loadScene(name));
        const app::MonkeyReport r = app::runMonkey(h.engine(), name, kGameMinute, 1234);
        std::printf("%s", app::describe(r, name).c_str());
        EXPECT_GE(r.frames, 3600);
        EXPECT_EQ(r.errorLines, 0) << app::describe(r, name);
        EXPECT_EQ(r.escapeFailures, 0) << app::describe(r, name);
        if (name.rfind("Game_", 0) == 0) {
            EXPECT_GT(r.escapeChecks, 0);
        }
    }
}

// The monkey itself must see the faults it is there for: an error line under a tap and a game
// that ignores Escape.
TEST(Monkey, ReportsErrorLinesAndAGameEscapeCannotLeave) {
    SceneManager::registerScene("MainMenu", [](Scene&) {});
    SceneManager::registerScene("Game_Trap", [](Scene&) {
        GameObject& canvas = ui::makeCanvas("Canvas");
        ui::makeButton(canvas, "Broken", "Broken", [] { Log::error("the broken button was pressed"); });
    });
    Harness h(portrait());
    ASSERT_TRUE(h.loadScene("Game_Trap"));
    const app::MonkeyReport r = app::runMonkey(h.engine(), "Game_Trap", 20, 5);
    EXPECT_GT(r.errorLines, 0);
    EXPECT_GT(r.escapeChecks, 0);
    EXPECT_EQ(r.escapeFailures, r.escapeChecks);
    EXPECT_FALSE(r.clean());
    EXPECT_NE(app::describe(r, "Game_Trap").find("the broken button was pressed"), std::string::npos);
}

}  // namespace
