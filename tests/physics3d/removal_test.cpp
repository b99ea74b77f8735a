// Colliders that go away, or come back from a pool, while their own contacts are being
// delivered: every side hears a matched enter and exit, and nothing about a pair that ended.
#include <utility>

#include "tests/physics3d/physics_fixture.hpp"

namespace sextet::test {
namespace {

// Two trigger zones laid over a ball with a body; the zones come first, so each pair is
// delivered zone side first, z1's pair before z2's.
class Removal : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        z1 = &make({.name = "z1", .trigger = true});
        z2 = &make({.name = "z2", .position = {0.2f, 0, 0}, .trigger = true});
        ball = &make({.name = "ball", .sphere = true, .size = 0.25f, .body = true});
    }
    GameObject* z1 = nullptr;
    GameObject* z2 = nullptr;
    GameObject* ball = nullptr;
};

void disableCollider(GameObject& go) { go.getComponent<Collider>()->setEnabled(false); }
void destroyCollider(GameObject& go) { Object::destroy(go.getComponent<Collider>()); }
void deactivate(GameObject& go) { go.setActive(false); }
void destroyObject(GameObject& go) { Object::destroy(go); }

class SelfRemoval : public Removal, public ::testing::WithParamInterface<SelfRemovalCase> {};

TEST_P(SelfRemoval, EverySideHearsMatchedEventsAndNothingOfEndedPairs) {
    const SelfRemovalCase& c = GetParam();
    GameObject& actor = *h->find(c.actor);
    bool done = false;
    recorder(actor).react = [&](const std::string& event, Collider&) {
        if (event == c.when && !std::exchange(done, true)) c.act(actor);
    };
    h->step(4);
    EXPECT_EQ(linesOf("z1"), c.z1);
    EXPECT_EQ(linesOf("z2"), c.z2);
    EXPECT_EQ(linesOf("ball"), c.ball);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SelfRemoval,
    ::testing::Values(
        // The zone heard its enter first, so it hears the exit; z2's pair ended before a word.
        SelfRemovalCase{"BallDisablesItsColliderOnEnter", "ball", "trigger-enter", disableCollider,
                        {"z1 trigger-enter ball", "z1 trigger-exit ball"}, {}, {"ball trigger-enter z1", "ball trigger-exit z1"}},
        // A destroyed collider leaves at the end of the frame: z2 still hears the enter, and the
        // exit when it goes.
        SelfRemovalCase{"BallDestroysItsColliderOnEnter", "ball", "trigger-enter", destroyCollider,
                        {"z1 trigger-enter ball", "z1 trigger-exit ball"}, {"z2 trigger-enter ball", "z2 trigger-exit ball"},
                        {"ball trigger-enter z1"}},
        SelfRemovalCase{"BallDeactivatesOnEnter", "ball", "trigger-enter", deactivate,
                        {"z1 trigger-enter ball", "z1 trigger-exit ball"}, {}, {"ball trigger-enter z1"}},
        SelfRemovalCase{"BallDestroysItselfOnEnter", "ball", "trigger-enter", destroyObject,
                        {"z1 trigger-enter ball", "z1 trigger-exit ball"}, {"z2 trigger-enter ball", "z2 trigger-exit ball"},
                        {"ball trigger-enter z1"}},
        // The first side removes itself: the other side never heard the enter, so hears nothing.
        SelfRemovalCase{"ZoneDisablesItsColliderOnEnter", "z1", "trigger-enter", disableCollider,
                        {"z1 trigger-enter ball", "z1 trigger-exit ball"},
                        {"z2 trigger-enter ball", "z2 trigger-stay ball", "z2 trigger-stay ball", "z2 trigger-stay ball"},
                        {"ball trigger-enter z2", "ball trigger-stay z2", "ball trigger-stay z2", "ball trigger-stay z2"}},
        SelfRemovalCase{"ZoneDestroysItselfOnEnter", "z1", "trigger-enter", destroyObject, {"z1 trigger-enter ball"},
                        {"z2 trigger-enter ball", "z2 trigger-stay ball", "z2 trigger-stay ball", "z2 trigger-stay ball"},
                        {"ball trigger-enter z1", "ball trigger-enter z2", "ball trigger-exit z1", "ball trigger-stay z2",
                         "ball trigger-stay z2", "ball trigger-stay z2"}},
        // During a stay both pairs are open and heard: both end with exits on both sides.
        SelfRemovalCase{"BallDisablesItsColliderOnStay", "ball", "trigger-stay", disableCollider,
                        {"z1 trigger-enter ball", "z1 trigger-stay ball", "z1 trigger-exit ball"},
                        {"z2 trigger-enter ball", "z2 trigger-exit ball"},
                        {"ball trigger-enter z1", "ball trigger-enter z2", "ball trigger-stay z1", "ball trigger-exit z1",
                         "ball trigger-exit z2"}},
        SelfRemovalCase{"BallDeactivatesOnStay", "ball", "trigger-stay", deactivate,
                        {"z1 trigger-enter ball", "z1 trigger-stay ball", "z1 trigger-exit ball"},
                        {"z2 trigger-enter ball", "z2 trigger-exit ball"},
                        {"ball trigger-enter z1", "ball trigger-enter z2", "ball trigger-stay z1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Removal, ADisabledBodyInItsOwnCallbackEndsItsStillPairsAtTheNextStep) {
    // Without its body the ball pairs with nothing (the zones have none); its collider stays.
    bool done = false;
    recorder(*ball).react = [&](const std::string& event, Collider&) {
        if (event == "trigger-enter" && !std::exchange(done, true)) ball->getComponent<Rigidbody>()->setEnabled(false);
    };
    h->step(3);
    EXPECT_EQ(linesOf("z1"), (Journal{"z1 trigger-enter ball", "z1 trigger-exit ball"}));
    EXPECT_EQ(linesOf("z2"), (Journal{"z2 trigger-enter ball", "z2 trigger-exit ball"}));
    ball->getComponent<Rigidbody>()->setEnabled(true);
    journal.clear();
    h->step();
    EXPECT_EQ(count("z1 trigger-enter ball"), 1);
    EXPECT_EQ(count("z2 trigger-enter ball"), 1);
}

TEST_F(Removal, APooledObjectReusedWhileItsContactsAreOpenStartsAfresh) {
    // z1 hands the ball back to the pool in its first stay and takes it out again on the spot,
    // as a pool recycling its oldest object does: the old pairs end there (the pending stay of
    // z2's pair is dropped), and the reused ball enters both zones anew at the next step.
    bool done = false;
    recorder(*z1).react = [&](const std::string& event, Collider&) {
        if (event != "trigger-stay" || std::exchange(done, true)) return;
        ball->setActive(false);
        ball->setActive(true);
    };
    h->step(3);
    EXPECT_EQ(linesOf("z1"), (Journal{"z1 trigger-enter ball", "z1 trigger-stay ball", "z1 trigger-exit ball",
                                      "z1 trigger-enter ball"}));
    EXPECT_EQ(linesOf("z2"), (Journal{"z2 trigger-enter ball", "z2 trigger-exit ball", "z2 trigger-enter ball"}));
    EXPECT_EQ(linesOf("ball"), (Journal{"ball trigger-enter z1", "ball trigger-enter z2", "ball trigger-enter z1",
                                        "ball trigger-enter z2"}));
}

TEST_F(Removal, APooledObjectReusedElsewhereBetweenStepsHearsOnlyItsNewPlace) {
    GameObject& far = make({.name = "far", .position = {10, 0, 0}, .trigger = true});
    h->step(2);
    journal.clear();
    ball->setActive(false);
    ball->transform().setPosition(far.transform().position());
    ball->setActive(true);
    h->step(2);
    EXPECT_EQ(linesOf("z1"), Journal{"z1 trigger-exit ball"});
    EXPECT_EQ(linesOf("z2"), Journal{"z2 trigger-exit ball"});
    EXPECT_EQ(linesOf("ball"), (Journal{"ball trigger-enter far", "ball trigger-stay far"}));
}

}  // namespace
}  // namespace sextet::test
