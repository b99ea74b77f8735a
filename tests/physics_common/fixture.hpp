#pragma once
// What the physics suites share: a headless engine stepping exactly one physics step per
// frame, and a journal of the contact callbacks that recorder components hear.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/harness/harness.hpp"

namespace sextet::test {

using Journal = std::vector<std::string>;

// Writes lines "<receiver> <event> <other>" into the journal, e.g. "ball trigger-enter box";
// each physics suite routes its callbacks here.
template <class ColliderT, class CollisionT> class JournalRecorder : public Component {
public:
    Journal* journal = nullptr;
    std::function<void(const std::string& event, ColliderT& other)> react;
    CollisionT last;   // the latest solid contact heard

protected:
    void noteCollision(const char* event, CollisionT& c) {
        last = c;
        note(event, c.collider());
    }
    void note(const std::string& event, ColliderT& other) {
        if (journal) journal->push_back(name() + " " + event + " " + other.name());
        if (react) react(event, other);
    }
};

// The layer tests' layers: balls never collide with balls.
inline constexpr int kBallLayer = 8;
inline constexpr int kWallLayer = 9;

// Two overlapping bodies on the given layers, one a trigger or not, and whether they pair.
struct LayerPairCase {
    const char* name;
    int layerA, layerB;
    bool trigger;
    bool pairs;
};

// A collider that removes itself while its own contacts are delivered: who (z1, z2 or ball),
// in which of its callbacks (the first time it hears it), how; then everything each hears.
struct SelfRemovalCase {
    const char* name;
    const char* actor;
    const char* when;
    void (*act)(GameObject& self);
    Journal z1, z2, ball;
};

// Runs each test in an empty scene of the given name.
class JournalTest : public ::testing::Test {
protected:
    explicit JournalTest(std::string scene) : scene_(std::move(scene)) {}

    void SetUp() override {
        HarnessOptions o;
        o.frameTime = 0.02;   // one physics step per frame
        h = std::make_unique<Harness>(o);
        SceneManager::registerScene(scene_, [](Scene&) {});
        ASSERT_TRUE(h->loadScene(scene_));
    }
    void TearDown() override { h.reset(); }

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

private:
    std::string scene_;
};

}  // namespace sextet::test
