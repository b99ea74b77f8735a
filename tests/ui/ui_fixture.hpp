#pragma once
// A headless engine with one scene built by the test, and pointer helpers in screen pixels.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/ui/ui.hpp"
#include "tests/harness/harness.hpp"

namespace sextet::ui::test {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override { h = std::make_unique<sextet::test::Harness>(); }
    void TearDown() override { h.reset(); }

    // Loads a scene whose builder is `build`; widgets get awake()/onEnable() once it is done.
    void scene(std::function<void()> build) {
        SceneManager::registerScene("UiTest", [build](Scene&) { build(); });
        ASSERT_TRUE(h->loadScene("UiTest"));
    }

    static Vec2 centerOf(GameObject& go) { return rectOf(go).screenCenter(); }
    static Vec2 centerOf(Component& c) { return centerOf(c.gameObject()); }
    // A point at fraction (fx, fy) of the object's screen rectangle.
    static Vec2 pointIn(Component& c, float fx, float fy) {
        Rect r = rectOf(c.gameObject()).screenRect();
        return {r.x + r.width * fx, r.y + r.height * fy};
    }

    void press(Vec2 p) { h->press(p); h->step(); }
    void move(Vec2 p) { h->move(p); h->step(); }
    void release(Vec2 p) { h->release(p); h->step(); }
    void tap(Vec2 p) { h->tap(p); }

    std::unique_ptr<sextet::test::Harness> h;
};

// Counts calls of an Event<> listener.
struct Counter {
    int n = 0;
    std::function<void()> fn() {
        return [this] { ++n; };
    }
};

}  // namespace sextet::ui::test
