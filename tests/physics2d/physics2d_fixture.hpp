#pragma once
// The 2D suite's recorder of every 2D contact callback, and objects to build scenes from.
#include "engine/physics2d/physics2d.hpp"
#include "tests/physics_common/fixture.hpp"

namespace sextet::test {

// Lines read "<receiver> <event> <other>", e.g. "ball collision-enter wall".
class Recorder2D : public JournalRecorder<Collider2D, Collision2D> {
protected:
    void onTriggerEnter2D(Collider2D& o) override { note("trigger-enter", o); }
    void onTriggerExit2D(Collider2D& o) override { note("trigger-exit", o); }
    void onCollisionEnter2D(Collision2D& c) override { noteCollision("collision-enter", c); }
    void onCollisionStay2D(Collision2D& c) override { noteCollision("collision-stay", c); }
    void onCollisionExit2D(Collision2D& c) override { noteCollision("collision-exit", c); }
};

class Physics2DTest : public JournalTest {
protected:
    Physics2DTest() : JournalTest("Physics2DTest") {}

    GameObject& object(const std::string& name, Vec2 at) {
        GameObject& go = GameObject::create(name);
        go.transform().setPosition({at.x, at.y, 0});
        go.addComponent<Recorder2D>().journal = &journal;
        return go;
    }
    GameObject& wall(const std::string& name, Vec2 at, Vec2 size) {
        GameObject& go = object(name, at);
        go.addComponent<BoxCollider2D>().size = size;
        return go;
    }
    GameObject& disc(const std::string& name, Vec2 at, float radius) {
        GameObject& go = object(name, at);
        go.addComponent<CircleCollider2D>().radius = radius;
        return go;
    }
    // A dynamic disc with the bounce of Tollamo's balls: bounciness 1, no friction.
    Rigidbody2D& ball(const std::string& name, Vec2 at, float radius, Vec2 velocity, bool elastic = true) {
        GameObject& go = disc(name, at, radius);
        if (elastic) go.getComponent<CircleCollider2D>()->sharedMaterial = {.friction = 0.0f, .bounciness = 1.0f};
        auto& rb = go.addComponent<Rigidbody2D>();
        rb.setFreezeRotation(true);
        rb.setVelocity(velocity);
        return rb;
    }
};

}  // namespace sextet::test
