/*
 * Builds the scene objects for the 3D tests and turns each contact they hear into a journal line.
 * A test fills in a Blueprint, make() creates the object from it with one collider and a Recorder,
 * and the Recorder writes to the journal of the running test, which is read back after stepping.
 */
#pragma once
// The 3D suite's recorder of every contact callback, and blueprints of objects with colliders.
#include "engine/physics3d/physics3d.hpp"
#include "tests/physics_common/fixture.hpp"

namespace sextet::test {

// Lines read "<receiver> <event> <other>", e.g. "ball trigger-enter box".
class Recorder : public JournalRecorder<Collider, Collision> {
protected:
    void onTriggerEnter(Collider& o) override { note("trigger-enter", o); }
    void onTriggerStay(Collider& o) override { note("trigger-stay", o); }
    void onTriggerExit(Collider& o) override { note("trigger-exit", o); }
    void onCollisionEnter(Collision& c) override { noteCollision("collision-enter", c); }
    void onCollisionStay(Collision& c) override { noteCollision("collision-stay", c); }
    void onCollisionExit(Collision& c) override { noteCollision("collision-exit", c); }
};

struct Blueprint {
    std::string name;
    Vec3 position{0, 0, 0};
    bool sphere = false;
    float size = 1.0f;        // box edge or sphere radius
    bool trigger = false;
    bool body = false;
    Vec3 velocity{0, 0, 0};
};

class PhysicsTest : public JournalTest {
protected:
    PhysicsTest() : JournalTest("PhysicsTest") {}

    GameObject& make(const Blueprint& s) {
        GameObject& go = GameObject::create(s.name);
        go.transform().setPosition(s.position);
        Collider* c;
        if (s.sphere) {
            auto& sc = go.addComponent<SphereCollider>();
            sc.radius = s.size;
            c = &sc;
        } else {
            auto& bc = go.addComponent<BoxCollider>();
            // Size 1 gives a box 1 wide but a ball 2 wide, since it is an edge here and a radius
            // above.
            bc.size = Vec3(s.size);
            c = &bc;
        }
        c->isTrigger = s.trigger;
        // Velocity has no effect unless body is set.
        if (s.body) go.addComponent<Rigidbody>().setVelocity(s.velocity);
        go.addComponent<Recorder>().journal = &journal;
        return go;
    }
    // Dereferences without a check, so pass only objects that carry a Recorder, as those from
    // make() do.
    static Recorder& recorder(GameObject& go) { return *go.getComponent<Recorder>(); }
};

}  // namespace sextet::test
