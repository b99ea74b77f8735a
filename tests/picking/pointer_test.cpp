#include "engine/camera/camera.hpp"
#include "tests/physics3d/physics_fixture.hpp"

namespace sextet::test {
namespace {

class TapCounter : public Component {
public:
    int taps = 0;

protected:
    void onPointerDown() override { ++taps; }
};

// Stands in for a screen widget that took the press (widgets flag it in their frameStart).
class WidgetTakesPress : public System {
public:
    int order() const override { return SystemPhase::kWidgets; }
    void frameStart() override {
        if (active && Input::getMouseButtonDown(0)) Input::setPointerOverWidget(true);
    }
    bool active = false;
};

class PointerTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        GameObject& cam = GameObject::create("Main Camera");
        cam.addComponent<Camera>();
        cam.transform().setPosition({0, 0, -10});
        near = &make({.name = "near", .position = {0, 0, 0}});
        far = &make({.name = "far", .position = {0, 0, 5}, .size = 4});
        near->addComponent<TapCounter>();
        far->addComponent<TapCounter>();
    }
    int taps(GameObject* go) { return go->getComponent<TapCounter>()->taps; }

    GameObject* near = nullptr;
    GameObject* far = nullptr;
};

TEST_F(PointerTest, APressReachesOnlyTheFirstColliderUnderIt) {
    h->tap({540, 960});   // the screen centre looks at the near box
    EXPECT_EQ(taps(near), 1);
    EXPECT_EQ(taps(far), 0);
    h->tap({540 + 150, 960});   // beside the near box, still on the far one
    EXPECT_EQ(taps(near), 1);
    EXPECT_EQ(taps(far), 1);
    h->tap({5, 5});   // a corner: nothing there
    EXPECT_EQ(taps(near) + taps(far), 2);
}

TEST_F(PointerTest, HoldingOrReleasingIsNoNewPress) {
    h->press({540, 960});
    h->step(5);
    h->release({540, 960});
    h->step(2);
    EXPECT_EQ(taps(near), 1);
}

TEST_F(PointerTest, DisabledComponentsAndWidgetPressesGetNoTap) {
    near->getComponent<TapCounter>()->setEnabled(false);
    h->tap({540, 960});
    EXPECT_EQ(taps(near), 0);
    EXPECT_EQ(taps(far), 0);   // the near box still blocks the ray
    near->getComponent<TapCounter>()->setEnabled(true);
    h->engine().system<WidgetTakesPress>().active = true;
    h->tap({540, 960});
    EXPECT_EQ(taps(near), 0);
}

}  // namespace
}  // namespace sextet::test
