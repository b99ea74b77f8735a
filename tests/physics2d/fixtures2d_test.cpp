// Box2D's fixtures of a collider are rebuilt only when something they are built from changed:
// a rebuild every step would throw away Box2D's contacts and their warm start.
#include <functional>

#include "engine/physics2d/detail/world2d.hpp"
#include "tests/physics2d/physics2d_fixture.hpp"

namespace sextet::test {
namespace {

using Fixtures2D = Physics2DTest;

// The fixtures on the Box2D body at the object's position (the collider's host).
std::vector<b2Fixture*> fixturesAt(const GameObject& go) {
    std::vector<b2Fixture*> out;
    const Vec3 p = go.transform().position();
    for (b2Body* b = detail::World2D::get().box2d().GetBodyList(); b; b = b->GetNext())
        if (b2Distance(b->GetPosition(), {p.x, p.y}) < 1e-4f)
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) out.push_back(f);
    return out;
}

// Fixtures are built with density 1; a mark on one survives only as long as the fixture.
constexpr float kMark = 7.0f;

struct ChangeCase {
    const char* name;
    std::function<void(GameObject&)> change;   // null: nothing changes
    bool rebuilt;
};

class FixtureRebuild : public Physics2DTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(FixtureRebuild, OnlyAChangeOfShapeOrFieldsRebuilds) {
    // A moving, turning body: the world's own moves change nothing the fixtures depend on.
    Rigidbody2D& rb = ball("ball", {0, 0}, 0.25f, {1, 0.5f});
    rb.setFreezeRotation(false);
    rb.setAngularVelocity(90);
    h->step(3);
    auto before = fixturesAt(rb.gameObject());
    ASSERT_EQ(before.size(), 1u);
    before[0]->SetDensity(kMark);
    if (GetParam().change) GetParam().change(rb.gameObject());
    h->step(3);
    const auto after = fixturesAt(rb.gameObject());
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0]->GetDensity() != kMark, GetParam().rebuilt);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FixtureRebuild,
    ::testing::Values(ChangeCase{"NothingButItsOwnMotion", nullptr, false},
                      ChangeCase{"MovedByHand", [](GameObject& g) { g.transform().setPosition({2, 2, 0}); }, false},
                      ChangeCase{"Radius", [](GameObject& g) { g.getComponent<CircleCollider2D>()->radius = 0.5f; }, true},
                      ChangeCase{"Offset", [](GameObject& g) { g.getComponent<CircleCollider2D>()->offset = {0.1f, 0}; }, true},
                      ChangeCase{"Material", [](GameObject& g) { g.getComponent<CircleCollider2D>()->sharedMaterial.bounciness = 0.5f; },
                                 true},
                      ChangeCase{"Trigger", [](GameObject& g) { g.getComponent<CircleCollider2D>()->isTrigger = true; }, true},
                      ChangeCase{"Scale", [](GameObject& g) { g.transform().setLocalScale({2, 2, 1}); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Fixtures2D, AChangedFieldTakesEffectAtTheNextStep) {
    // The ball grows into the wall: the bigger fixture touches it from the next step on.
    wall("wall", {1, 0}, {1, 4});   // face at x = 0.5
    Rigidbody2D& rb = ball("ball", {0, 0}, 0.25f, {0, 0});
    h->step(2);
    EXPECT_EQ(count("ball collision-enter wall"), 0);
    rb.getComponent<CircleCollider2D>()->radius = 0.6f;
    h->step();
    EXPECT_EQ(count("ball collision-enter wall"), 1);
}

}  // namespace
}  // namespace sextet::test
