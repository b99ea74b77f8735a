/*
 * Runs each registered scene in a fresh harness for 120 frames, two taps and 120 more frames, to
 * catch scenes that need a backend, log a failure or let screen commands pile up.
 */
#include <gtest/gtest.h>

#include "app/boot.hpp"
#include "engine/render/render.hpp"
#include "tests/harness/harness.hpp"

using namespace sextet;
using namespace sextet::test;

namespace {

TEST(EveryScene, RunsHeadlessWithoutAnyBackend) {
    app::registerBuiltinScenes();
    auto scenes = SceneManager::registeredScenes();
    ASSERT_FALSE(scenes.empty());
    RecordProperty("scenes", static_cast<int>(scenes.size()));
    for (const auto& name : scenes) {
        SCOPED_TRACE(name);
        Harness h(HarnessOptions{.screenWidth = 540, .screenHeight = 960});
        ASSERT_TRUE(h.loadScene(name));
        h.step(120);
        h.tap({270, 480});
        h.tap({270, 100});
        h.step(120);
        EXPECT_EQ(detail::activeBackend(), nullptr);
        EXPECT_LT(Draw2D::pending().size(), 20000u) << "the screen layer is dropped every frame, not kept";
        for (const auto& line : h.log().lines())
            EXPECT_EQ(line.text.find("' failed"), std::string::npos) << line.text;
        // Leftover commands would otherwise count towards the next scene's limit.
        Draw2D::discard();
    }
}

}  // namespace
