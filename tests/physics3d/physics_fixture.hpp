#pragma once
// A headless engine stepping exactly one physics step per frame, objects with colliders, and
// a component that writes every contact callback it hears into a shared journal.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics3d/physics3d.hpp"
#include "tests/harness/harness.hpp"

namespace sextet::test {

using Journal = std::vector<std::string>;

// Lines read "<receiver> <event> <other>", e.g. "ball trigger-enter box".
class Recorder : public Component {
public:
    Journal* journal = nullptr;
    std::function<void(const std::string& event, Collider& other)> react;
    Collision last;   // the latest solid contact heard

protected:
    void onTriggerEnter(Collider& o) override { note("trigger-enter", o); }
    void onTriggerStay(Collider& o) override { note("trigger-stay", o); }
    void onTriggerExit(Collider& o) override { note("trigger-exit", o); }
    void onCollisionEnter(Collision& c) override { noteCollision("collision-enter", c); }
    void onCollisionStay(Collision& c) override { noteCollision("collision-stay", c); }
    void onCollisionExit(Collision& c) override { noteCollision("collision-exit", c); }

private:
    void noteCollision(const char* event, Collision& c) {
        last = c;
        note(event, c.collider());
    }
    void note(const std::string& event, Collider& other) {
        if (journal) journal->push_back(name() + " " + event + " " + other.name());
        if (react) react(event, other);
    }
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

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        HarnessOptions o;
        o.frameTime = 0.02;   // one physics step per frame
        h = std::make_unique<Harness>(o);
        SceneManager::registerScene("PhysicsTest", [](Scene&) {});
        ASSERT_TRUE(h->loadScene("PhysicsTest"));
    }
    void TearDown() override { h.reset(); }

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
            bc.size = Vec3(s.size);
            c = &bc;
        }
        c->isTrigger = s.trigger;
        if (s.body) go.addComponent<Rigidbody>().setVelocity(s.velocity);
        go.addComponent<Recorder>().journal = &journal;
        return go;
    }
    static Recorder& recorder(GameObject& go) { return *go.getComponent<Recorder>(); }

    // Journal lines of one receiver, in order.
    std::vector<std::string> linesOf(const std::string& receiver) const {
        std::vector<std::string> out;
        for (const auto& l : journal)
            if (l.rfind(receiver + " ", 0) == 0) out.push_back(l);
        return out;
    }
    int count(const std::string& line) const { return static_cast<int>(std::count(journal.begin(), journal.end(), line)); }

    std::unique_ptr<Harness> h;
    Journal journal;
};

}  // namespace sextet::test
