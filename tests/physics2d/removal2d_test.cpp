// 2D colliders that go away, or come back from a pool, while their own contacts are being
// delivered: every side hears a matched enter and exit, and nothing about a pair that ended.
#include <utility>

#include "tests/physics2d/physics2d_fixture.hpp"

namespace sextet::test {
namespace {

// Two trigger zones over a resting ball; the zones come first, so each pair is delivered zone
// side first, z1's pair before z2's.
class Removal2D : public Physics2DTest {
protected:
    void SetUp() override {
        Physics2DTest::SetUp();
        z1 = &wall("z1", {0, 0}, {2, 2});
        z2 = &wall("z2", {0.2f, 0}, {2, 2});
        z1->getComponent<Collider2D>()->isTrigger = true;
        z2->getComponent<Collider2D>()->isTrigger = true;
        pellet = &ball("ball", {0, 0}, 0.25f, {0, 0}).gameObject();
    }
    Recorder2D& recorder(GameObject& go) { return *go.getComponent<Recorder2D>(); }
    GameObject* z1 = nullptr;
    GameObject* z2 = nullptr;
    GameObject* pellet = nullptr;  // the ball's object
};


class SelfRemoval2D : public Removal2D, public ::testing::WithParamInterface<SelfRemovalCase> {};

TEST_P(SelfRemoval2D, EverySideHearsMatchedEventsAndNothingOfEndedPairs) {
    const SelfRemovalCase& c = GetParam();
    GameObject& actor = *h->find(c.actor);
    bool done = false;
    recorder(actor).react = [&](const std::string& event, Collider2D&) {
        if (event == c.when && !std::exchange(done, true)) c.act(actor);
    };
    h->step(3);
    EXPECT_EQ(linesOf("z1"), c.z1);
    EXPECT_EQ(linesOf("z2"), c.z2);
    EXPECT_EQ(linesOf("ball"), c.ball);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SelfRemoval2D,
    ::testing::Values(
        SelfRemovalCase{"BallDisablesItsCollider", "ball", "trigger-enter", [](GameObject& g) { g.getComponent<Collider2D>()->setEnabled(false); },
                        {"z1 trigger-enter ball", "z1 trigger-exit ball"}, {}, {"ball trigger-enter z1", "ball trigger-exit z1"}},
        SelfRemovalCase{"BallDeactivates", "ball", "trigger-enter", [](GameObject& g) { g.setActive(false); },
                        {"z1 trigger-enter ball", "z1 trigger-exit ball"}, {}, {"ball trigger-enter z1"}},
        // The first side removes itself: the other side never heard the enter, so hears nothing.
        SelfRemovalCase{"ZoneDisablesItsCollider", "z1", "trigger-enter", [](GameObject& g) { g.getComponent<Collider2D>()->setEnabled(false); },
                        {"z1 trigger-enter ball", "z1 trigger-exit ball"}, {"z2 trigger-enter ball"}, {"ball trigger-enter z2"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Removal2D, APooledObjectReusedWhileItsContactsAreOpenStartsAfresh) {
    // z1 hands the ball back to the pool in its enter and takes it out again on the spot: the
    // pending enter of z2's pair is dropped, and the reused ball enters both zones anew.
    bool done = false;
    recorder(*z1).react = [&](const std::string& event, Collider2D&) {
        if (event != "trigger-enter" || std::exchange(done, true)) return;
        pellet->setActive(false);
        pellet->setActive(true);
    };
    h->step(3);
    EXPECT_EQ(linesOf("z1"), (Journal{"z1 trigger-enter ball", "z1 trigger-exit ball", "z1 trigger-enter ball"}));
    EXPECT_EQ(linesOf("z2"), Journal{"z2 trigger-enter ball"});
    EXPECT_EQ(linesOf("ball"), (Journal{"ball trigger-enter z1", "ball trigger-enter z2"}));
}

}  // namespace
}  // namespace sextet::test
