/*
 * Checks how 3D bodies move and how their colliders follow. The parameterised test sets up one
 * body, runs ten steps and compares position and velocity with values worked out by hand. The
 * other tests turn bodies, move a parent and rescale a collider, then read the resulting angles,
 * bounds or contact events. The expected numbers rest on a step of 0.02 s.
 */
#include <cmath>

#include "tests/physics3d/physics_fixture.hpp"

namespace sextet::test {
namespace {

using Bodies = PhysicsTest;

struct MotionCase {
    const char* name;
    // Runs once, after the body is added and before the first step, so forces given here act from
    // step one.
    std::function<void(Rigidbody&)> setUp;
    // The body starts at (1, 2, 3), so each expected position is that point plus the motion of 0.2
    // s.
    Vec3 positionAfter10Steps;
    Vec3 velocityAfter10Steps;
};

class BodyMotion : public PhysicsTest, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(BodyMotion, MovesByItsVelocityEachStep) {
    const MotionCase& c = GetParam();
    GameObject& go = GameObject::create("body");
    go.transform().setPosition({1, 2, 3});
    auto& rb = go.addComponent<Rigidbody>();
    c.setUp(rb);
    h->step(10);   // 10 steps of 0.02 s
    const Vec3 p = go.transform().position(), v = rb.velocity();
    EXPECT_NEAR(p.x, c.positionAfter10Steps.x, 1e-4f);
    EXPECT_NEAR(p.y, c.positionAfter10Steps.y, 1e-4f);
    EXPECT_NEAR(p.z, c.positionAfter10Steps.z, 1e-4f);
    EXPECT_NEAR(v.x, c.velocityAfter10Steps.x, 1e-4f);
    EXPECT_NEAR(v.y, c.velocityAfter10Steps.y, 1e-4f);
    EXPECT_NEAR(v.z, c.velocityAfter10Steps.z, 1e-4f);
}

// Gravity integrates velocity first: after n steps y drops by g dt^2 n(n+1)/2 = 9.81*0.0004*55.
INSTANTIATE_TEST_SUITE_P(
    Cases, BodyMotion,
    ::testing::Values(
        MotionCase{"AtRest", [](Rigidbody&) {}, {1, 2, 3}, {0, 0, 0}},
        MotionCase{"Velocity", [](Rigidbody& rb) { rb.setVelocity({0, 0, -10}); }, {1, 2, 1}, {0, 0, -10}},
        MotionCase{"KinematicIgnoresVelocity",
                   [](Rigidbody& rb) {
                       rb.setVelocity({5, 0, 0});
                       // A kinematic body keeps the velocity it was given and still reports it,
                       // but is not moved by it: x stays 1 while the velocity reads 5.
                       rb.setKinematic(true);
                   },
                   {1, 2, 3}, {5, 0, 0}},
        MotionCase{"Gravity", [](Rigidbody& rb) { rb.setUseGravity(true); }, {1, 2 - 9.81f * 0.0004f * 55, 3},
                   {0, -9.81f * 0.2f, 0}},
        MotionCase{"Impulse", [](Rigidbody& rb) {
                       // The mass has to be set before the impulse, which is divided by it: 4 / 2
                       // = 2 units per second, and 0.2 s at that speed takes x from 1 to 1.4.
                       rb.setMass(2);
                       rb.addForce({4, 0, 0}, ForceMode::Impulse);
                   },
                   {1.4f, 2, 3}, {2, 0, 0}},
        // v = 50 * 0.02 from the first step on, which moves too: ten steps of 0.02.
        MotionCase{"ForceActsOneStep", [](Rigidbody& rb) { rb.addForce({0, 0, 50}); }, {1, 2, 3.2f}, {0, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bodies, AngularVelocityTurnsUnlessRotationIsFrozen) {
    GameObject& spinning = GameObject::create("spinning");
    GameObject& frozen = GameObject::create("frozen");
    auto& a = spinning.addComponent<Rigidbody>();
    auto& b = frozen.addComponent<Rigidbody>();
    a.setAngularVelocity({0, Mathf::PI, 0});   // half a turn per second
    b.setAngularVelocity({0, Mathf::PI, 0});
    // The freeze comes after the velocity is set, so it has to stop a turn that was already asked
    // for. The other body makes 180 degrees per second for 0.5 s, which is 90.
    b.setFreezeRotation(true);
    h->step(25);   // 0.5 s
    EXPECT_NEAR(spinning.transform().eulerAngles().y, 90.0f, 1e-2f);
    EXPECT_NEAR(frozen.transform().eulerAngles().y, 0.0f, 1e-4f);
}

TEST_F(Bodies, ChildCollidersFollowTheirMovingBody) {
    GameObject& car = GameObject::create("car");
    car.addComponent<Rigidbody>().setVelocity({0, 0, 5});
    car.addComponent<Recorder>().journal = &journal;
    GameObject& bumper = make({.name = "bumper", .position = {0, 0, 1}, .size = 0.5f});
    // The bumper has no body of its own; as a child it moves with the car's body and counts as
    // part of it.
    bumper.transform().setParent(&car.transform());
    make({.name = "post", .position = {0, 0, 2.5f}, .size = 0.2f});
    // The bumper spans 0.75 .. 1.25 plus 0.1 per step; the post spans 2.4 .. 2.6.
    h->step(11);   // front at 2.35
    EXPECT_EQ(count("post collision-enter bumper"), 0);
    h->step();     // front at 2.45
    EXPECT_EQ(count("post collision-enter bumper"), 1);
    // The contact is also reported on the object that carries the body, though the collider that
    // touched is on its child. The post's line names that child.
    EXPECT_EQ(count("car collision-enter post"), 1);
}

TEST_F(Bodies, ScaledAndRotatedCollidersTakeTheirTransformEachStep) {
    GameObject& plank = make({.name = "plank", .body = true});
    plank.transform().setLocalScale({4, 0.2f, 0.2f});   // reaches x = 2
    // The mark spans x from 1.75 to 1.85. The plank reaches it only while it lies along x; turned
    // upright, it reaches no further than 0.1.
    make({.name = "mark", .position = {1.8f, 0, 0}, .size = 0.1f});
    h->step();
    EXPECT_EQ(count("mark collision-enter plank"), 1);
    plank.transform().setEulerAngles({0, 0, 90});   // now along y
    h->step();
    EXPECT_EQ(count("mark collision-exit plank"), 1);
    // The bounds are aligned to the world's axes, so the quarter turn swaps the half sizes: 4 / 2
    // = 2 is now along y and 0.2 / 2 = 0.1 along x.
    Bounds b = plank.getComponent<Collider>()->bounds();
    EXPECT_NEAR(b.extents.x, 0.1f, 1e-4f);
    EXPECT_NEAR(b.extents.y, 2.0f, 1e-4f);
}

}  // namespace
}  // namespace sextet::test
