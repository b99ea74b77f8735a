#include <gtest/gtest.h>

#include "engine/render/draw2d.hpp"
#include "tests/harness/harness.hpp"

using namespace sextet;
using namespace sextet::test;

namespace {

// Draws one text a frame, as a screen widget does.
class Label final : public Component {
protected:
    void update() override { Draw2D::text("a label of some length", {0, 0, 100, 20}, 12, Color::white()); }
};

// An engine that stops with commands still queued must not leave the next engine without the
// system that empties the queue each frame (its commands would pile up for ever).
TEST(Draw2DQueue, EachEngineInTurnEmptiesItEveryFrame) {
    SceneManager::registerScene("Labelled", [](Scene&) { GameObject::create("Label").addComponent<Label>(); });
    for (int engine = 0; engine < 3; ++engine) {
        SCOPED_TRACE(engine);
        Harness h;
        ASSERT_TRUE(h.loadScene("Labelled"));
        h.step(5);
        EXPECT_EQ(Draw2D::pending().size(), 1u);
    }
}

}  // namespace
