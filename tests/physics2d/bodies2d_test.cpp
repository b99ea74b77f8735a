/*
 * Checks how 2D bodies and their transforms drive each other. A step carries a body's motion into
 * x, y and the turn about z, while a position set by hand is taken over by the body. The tests
 * build objects, set a velocity, force or gravity, step, and compare with numbers worked out for
 * steps of 0.02 s. Contacts are counted from lines that name both objects and the event.
 */
#include <cmath>

#include "tests/physics2d/physics2d_fixture.hpp"

namespace sextet::test {
namespace {

using Bodies2D = Physics2DTest;

TEST_F(Bodies2D, BoxMovesTheTransformInXYAndLeavesZ) {
    GameObject& go = GameObject::create("body");
    go.transform().setPosition({1, 2, 7});
    auto& rb = go.addComponent<Rigidbody2D>();
    go.addComponent<CircleCollider2D>();
    rb.setVelocity({2, -1});
    // Ten steps make 0.2 s, so the velocity (2, -1) moves the body by (0.4, -0.2).
    h->step(10);
    const Vec3 p = go.transform().position();
    EXPECT_NEAR(p.x, 1.4f, 1e-4f);
    EXPECT_NEAR(p.y, 1.8f, 1e-4f);
    EXPECT_EQ(p.z, 7.0f);
    EXPECT_NEAR(rb.position().x, 1.4f, 1e-4f);
}

TEST_F(Bodies2D, GravityOnlyWhenSetAndScaledPerBody) {
    GameObject& a = GameObject::create("a");
    GameObject& b = GameObject::create("b");
    auto& ra = a.addComponent<Rigidbody2D>();
    auto& rbb = b.addComponent<Rigidbody2D>();
    // Without a gravity set, five steps must leave the body at rest.
    h->step(5);
    EXPECT_EQ(ra.velocity(), Vec2(0, 0));
    Physics2D::setGravity({0, -10});
    rbb.setGravityScale(0.5f);
    // Gravity adds -10 * 0.2 s = -2 to the first body, and half of that to the one scaled by 0.5.
    h->step(10);
    EXPECT_NEAR(ra.velocity().y, -2.0f, 1e-4f);
    EXPECT_NEAR(rbb.velocity().y, -1.0f, 1e-4f);
}

TEST_F(Bodies2D, MovingTheTransformByHandTeleportsTheBody) {
    Rigidbody2D& rb = ball("ball", {0, 0}, 0.25f, {1, 0});
    h->step();
    rb.transform().setPosition({-3, 4, 0});
    // The body starts this step from the new place, so x ends at -3 plus one step of motion, 1 *
    // 0.02.
    h->step();
    EXPECT_NEAR(rb.transform().position().x, -3 + 0.02f, 1e-4f);
    EXPECT_NEAR(rb.transform().position().y, 4.0f, 1e-4f);
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-6f);   // the velocity is kept
}

TEST_F(Bodies2D, FrozenRotationNeverTouchesTheTransformsRotation) {
    // Tollamo's balls look along their velocity in 3D while Box2D moves them.
    Rigidbody2D& rb = ball("ball", {0, 0}, 0.25f, {3, 4});
    wall("wall", {0, 3}, {10, 1});
    for (int i = 0; i < 60; ++i) {
        const Vec2 v = rb.velocity();
        rb.transform().setRotation(lookRotation({v.x, v.y, 0}));
        const Quat set = rb.transform().rotation();
        h->step();
        EXPECT_LT(angleBetween(rb.transform().rotation(), set), 1e-3f) << "step " << i;
    }
    // The wall's lower face is at y = 2.5, so the ball touches it after about 0.56 s of the 1.2 s
    // run. The loop has thus covered the bounce too, where a contact could have turned the body.
    EXPECT_GT(count("ball collision-enter wall"), 0);
}

TEST_F(Bodies2D, TurnsAreAddedAboutZ) {
    GameObject& go = GameObject::create("spinner");
    go.transform().setEulerAngles({30, 0, 0});   // a tilt that must survive
    auto& rb = go.addComponent<Rigidbody2D>();
    go.addComponent<BoxCollider2D>();
    // With drag the spin would slow down and fall short of 45 degrees.
    rb.setAngularDrag(0);
    rb.setAngularVelocity(90);
    h->step(25);   // half a second at 90 degrees per second
    EXPECT_NEAR(rb.rotation(), 45.0f, 0.5f);
    // The turn stands to the left of the tilt, so it is applied after it, about the world's z
    // axis. The other order would turn the object about its own tilted axis.
    const Quat expected = angleAxis(45, kForward) * euler(30, 0, 0);
    EXPECT_LT(angleBetween(go.transform().rotation(), expected), 0.5f);
}

TEST_F(Bodies2D, ChildCollidersRideTheirParentsBody) {
    GameObject& cart = object("cart", {0, 0});
    auto& rb = cart.addComponent<Rigidbody2D>();
    rb.setFreezeRotation(true);
    GameObject& bumper = disc("bumper", {1, 0}, 0.25f);
    bumper.transform().setParent(&cart.transform());
    wall("wall", {3, 0}, {1, 4});   // face at x = 2.5
    rb.setVelocity({2, 0});
    h->step(50);   // the bumper's front reaches the wall after 1.25 units, 0.625 s
    EXPECT_EQ(bumper.getComponent<Collider2D>()->attachedRigidbody(), &rb);
    EXPECT_EQ(count("bumper collision-enter wall"), 1);
    EXPECT_EQ(count("cart collision-enter wall"), 1);   // the body's object hears it too
    // Fifty steps are a full second, in which a free cart would reach x = 2. The child's contact
    // has to hold it back near 1.25.
    EXPECT_LT(cart.transform().position().x, 1.3f);   // the wall stopped the cart
}

TEST_F(Bodies2D, SimulationOffFreezesTheBodyAndKeepsItsVelocity) {
    Rigidbody2D& rb = ball("ball", {0, 0}, 0.25f, {2, 0});
    rb.setSimulated(false);
    h->step(10);
    EXPECT_EQ(rb.transform().position().x, 0.0f);
    rb.setSimulated(true);
    // No velocity is set again after the pause, so moving 2 * 0.2 = 0.4 shows that the old one was
    // kept.
    h->step(10);
    EXPECT_NEAR(rb.transform().position().x, 0.4f, 1e-4f);
}

TEST_F(Bodies2D, MassSetsTheResponseToImpulses) {
    GameObject& light = disc("light", {0, 0}, 0.5f);
    GameObject& heavy = disc("heavy", {0, 5}, 0.5f);
    auto& a = light.addComponent<Rigidbody2D>();
    auto& b = heavy.addComponent<Rigidbody2D>();
    b.setMass(4);
    a.addForce({2, 0}, ForceMode2D::Impulse);
    b.addForce({2, 0}, ForceMode2D::Impulse);
    // An impulse changes the velocity at once, without a step: 2 / 1 = 2 for the default mass and
    // 2 / 4 = 0.5 for the heavy body.
    EXPECT_NEAR(a.velocity().x, 2.0f, 1e-4f);
    EXPECT_NEAR(b.velocity().x, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace sextet::test
