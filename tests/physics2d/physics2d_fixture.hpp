#pragma once
// A headless engine stepping exactly one physics step per frame, 2D objects, and a component
// that writes every 2D contact callback it hears into a shared journal.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics2d/physics2d.hpp"
#include "tests/harness/harness.hpp"

namespace sextet::test {

using Journal = std::vector<std::string>;

// Lines read "<receiver> <event> <other>", e.g. "ball collision-enter wall".
class Recorder2D : public Component {
public:
    Journal* journal = nullptr;
    std::function<void(const std::string& event, Collider2D& other)> react;
    Collision2D last;   // the latest solid contact heard

protected:
    void onTriggerEnter2D(Collider2D& o) override { note("trigger-enter", o); }
    void onTriggerExit2D(Collider2D& o) override { note("trigger-exit", o); }
    void onCollisionEnter2D(Collision2D& c) override { noteCollision("collision-enter", c); }
    void onCollisionStay2D(Collision2D& c) override { noteCollision("collision-stay", c); }
    void onCollisionExit2D(Collision2D& c) override { noteCollision("collision-exit", c); }

private:
    void noteCollision(const char* event, Collision2D& c) {
        last = c;
        note(event, c.collider());
    }
    void note(const std::string& event, Collider2D& other) {
        if (journal) journal->push_back(name() + " " + event + " " + other.name());
        if (react) react(event, other);
    }
};

class Physics2DTest : public ::testing::Test {
protected:
    void SetUp() override {
        HarnessOptions o;
        o.frameTime = 0.02;   // one physics step per frame
        h = std::make_unique<Harness>(o);
        SceneManager::registerScene("Physics2DTest", [](Scene&) {});
        ASSERT_TRUE(h->loadScene("Physics2DTest"));
    }
    void TearDown() override { h.reset(); }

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
    int count(const std::string& line) const { return static_cast<int>(std::count(journal.begin(), journal.end(), line)); }
    std::vector<std::string> linesOf(const std::string& receiver) const {
        std::vector<std::string> out;
        for (const auto& l : journal)
            if (l.rfind(receiver + " ", 0) == 0) out.push_back(l);
        return out;
    }

    std::unique_ptr<Harness> h;
    Journal journal;
};

}  // namespace sextet::test
