/*
 * Steps small 2D scenes and checks which contact events each side of a pair hears, how often and
 * in what order. A test builds its objects with the fixture's helpers, runs the world through
 * h->step, then counts lines of the shared journal or compares a receiver's whole list of lines.
 * Where a change has to happen in the middle of delivery, a recorder's react hook makes it from
 * inside the callback. The journal keeps growing during a test, so a test that checks only later
 * events clears it first.
 */
#include <algorithm>
#include <utility>

#include "tests/physics2d/physics2d_fixture.hpp"

namespace sextet::test {
namespace {

using Contacts2D = Physics2DTest;

TEST_F(Contacts2D, ASolidHitEntersStaysWhileTouchingAndExitsOnce) {
    wall("wall", {2, 0}, {1, 4});
    ball("ball", {0, 0}, 0.25f, {5, 0});
    // At 0.02 s a step the ball moves 0.1 per step. It has 1.5 - 0.25 = 1.25 to go, so it hits
    // after about 13 steps, and 40 steps leave room for the bounce and the exit.
    h->step(40);
    EXPECT_EQ(count("ball collision-enter wall"), 1);
    EXPECT_EQ(count("wall collision-enter ball"), 1);
    EXPECT_EQ(count("ball collision-exit wall"), 1);
    EXPECT_EQ(count("wall collision-exit ball"), 1);
    // Every line of the ball comes in order: enter, any stays, exit.
    auto lines = linesOf("ball");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "ball collision-enter wall");
    EXPECT_EQ(lines.back(), "ball collision-exit wall");
}

// A side none of whose components listens is passed over; a listener added to it later hears
// the next stay and the exit, for solids and triggers alike.
TEST_F(Contacts2D, AListenerAddedToAQuietPairHearsItsNextStayAndExit) {
    Physics2D::setGravity({0, 0});
    for (const bool trigger : {false, true}) {
        SCOPED_TRACE(trigger ? "trigger" : "solid");
        journal.clear();
        GameObject& zone = GameObject::create("zone");
        auto& box = zone.addComponent<BoxCollider2D>();
        box.size = {1, 1};
        box.isTrigger = trigger;
        GameObject& puck = GameObject::create("puck");
        // The puck starts 0.15 deep in the box: its near edge is at 0.6 - 0.25 = 0.35 and the
        // box's face at 0.5. The pair thus exists from the start without anything having to move.
        puck.transform().setPosition({0.6f, 0, 0});
        puck.addComponent<CircleCollider2D>().radius = 0.25f;
        puck.addComponent<Rigidbody2D>();
        h->step(3);   // the enter, and any stays, heard by nobody
        ASSERT_TRUE(journal.empty());
        // The recorders come only after the enter has passed, so whatever they hear belongs to a
        // contact that began without them.
        zone.addComponent<Recorder2D>().journal = &journal;
        puck.addComponent<Recorder2D>().journal = &journal;
        h->step();
        if (!trigger) {   // triggers have no stay in 2D
            EXPECT_EQ(count("zone collision-stay puck"), 1);
            EXPECT_EQ(count("puck collision-stay zone"), 1);
        }
        // Moving the puck by hand ends the contact for solids and triggers by the same means, so
        // one exit check serves both.
        puck.transform().setPosition({5, 0, 0});
        h->step();
        const std::string kind = trigger ? "trigger" : "collision";
        EXPECT_EQ(count("zone " + kind + "-exit puck"), 1);
        EXPECT_EQ(count("puck " + kind + "-exit zone"), 1);
        // The next pass uses the same names and places, so this pair has to be gone before it
        // starts.
        Object::destroy(zone);
        Object::destroy(puck);
        h->step();
    }
}

TEST_F(Contacts2D, RestingContactStaysEveryStep) {
    Physics2D::setGravity({0, -9.81f});
    wall("floor", {0, -1}, {10, 1});
    // The floor's top is at -0.5 and the ball's underside at -0.49, so it settles almost at once.
    // The last argument turns the elastic material off; with bounciness 1 the ball would bounce
    // instead of resting.
    ball("ball", {0, -0.24f}, 0.25f, {0, 0}, false);
    h->step(10);
    EXPECT_EQ(count("ball collision-enter floor"), 1);
    // Ten steps include the one that reports the enter, so the bound of 8 leaves one more step in
    // which the ball may still be settling.
    EXPECT_GE(count("ball collision-stay floor"), 8);
    EXPECT_EQ(count("ball collision-exit floor"), 0);
}

TEST_F(Contacts2D, TriggersReportEnterAndExitAndDoNotBounce) {
    GameObject& zone = wall("zone", {2, 0}, {1, 4});
    zone.getComponent<Collider2D>()->isTrigger = true;
    Rigidbody2D& rb = ball("ball", {0, 0}, 0.25f, {5, 0});
    h->step(40);
    // Comparing the whole journal also rules out stays, repeated events and collision events. It
    // fixes the order too: the zone, created first, is told before the ball.
    EXPECT_EQ(journal, (Journal{"zone trigger-enter ball", "ball trigger-enter zone", "zone trigger-exit ball",
                                "ball trigger-exit zone"}));
    // A trigger applies no impulse, so the ball keeps the velocity it was given.
    EXPECT_NEAR(rb.velocity().x, 5.0f, 1e-4f);
    EXPECT_GT(rb.transform().position().x, 3.0f);   // went straight through
}

TEST_F(Contacts2D, SolidContactsCarryNormalPointAndRelativeVelocity) {
    GameObject& w = wall("wall", {2, 0}, {1, 4});   // face at x = 1.5
    Rigidbody2D& rb = ball("ball", {0, 0}, 0.25f, {5, 0});
    Collision2D atBall, atWall;
    // The collision is copied at the enter, so the checks below see that moment's data whatever
    // events follow.
    rb.getComponent<Recorder2D>()->react = [&](const std::string& e, Collider2D&) {
        if (e == "collision-enter") atBall = rb.getComponent<Recorder2D>()->last;
    };
    w.getComponent<Recorder2D>()->react = [&](const std::string& e, Collider2D&) {
        if (e == "collision-enter") atWall = w.getComponent<Recorder2D>()->last;
    };
    h->step(20);
    ASSERT_EQ(atBall.contactCount(), 1);
    ASSERT_EQ(atWall.contactCount(), 1);
    EXPECT_NEAR(atBall.getContact(0).normal.x, -1.0f, 1e-4f);   // from the wall toward the ball
    EXPECT_NEAR(atWall.getContact(0).normal.x, 1.0f, 1e-4f);
    EXPECT_NEAR(atBall.getContact(0).point.x, 1.5f, 0.05f);
    // The two accessors point to opposite sides: gameObject is the object that was hit, while
    // otherCollider is the receiver's own collider.
    EXPECT_EQ(&atBall.gameObject(), &w);
    EXPECT_EQ(&atBall.otherCollider(), rb.getComponent<Collider2D>());
    // The wall has no Rigidbody2D, so the ball finds no body on the other side, while the wall
    // finds the ball's.
    EXPECT_EQ(atBall.rigidbody(), nullptr);
    EXPECT_EQ(atWall.rigidbody(), &rb);
    // Reported after the step, so the ball already moves away: its velocity is (-5, 0).
    EXPECT_NEAR(atWall.relativeVelocity().x, -5.0f, 1e-3f);
    // Relative velocity is the other side's velocity minus the receiver's own: 0 - (-5) = 5 for
    // the ball, -5 - 0 = -5 for the wall.
    EXPECT_NEAR(atBall.relativeVelocity().x, 5.0f, 1e-3f);
}

struct EndCase {
    const char* name;
    std::function<void(GameObject& zone)> act;
    // False where the act takes the zone's whole object out of play, since its recorder goes with
    // it.
    bool zoneHearsExit;
};

class Contact2DEnd : public Physics2DTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(Contact2DEnd, TheRemainingSideHearsOneExit) {
    GameObject& zone = wall("zone", {0, 0}, {2, 2});
    zone.getComponent<Collider2D>()->isTrigger = true;
    // The ball rests in the middle of the zone, so only the act under test can end the contact.
    ball("ball", {0, 0}, 0.25f, {0, 0});
    h->step(3);
    ASSERT_EQ(count("ball trigger-enter zone"), 1);
    journal.clear();
    GetParam().act(zone);
    // One step would be enough for the exit; the others would show a second exit or a new enter.
    h->step(3);
    EXPECT_EQ(linesOf("ball"), Journal{"ball trigger-exit zone"});
    EXPECT_EQ(linesOf("zone"), GetParam().zoneHearsExit ? Journal{"zone trigger-exit ball"} : Journal{});
}

// Switching off only the collider leaves the zone's object and recorder active, so the zone still
// hears the exit, as it does when it moves away.
INSTANTIATE_TEST_SUITE_P(
    Ways, Contact2DEnd,
    ::testing::Values(EndCase{"DestroyObject", [](GameObject& z) { Object::destroy(z); }, false},
                      EndCase{"DeactivateObject", [](GameObject& z) { z.setActive(false); }, false},
                      EndCase{"DisableCollider", [](GameObject& z) { z.getComponent<Collider2D>()->setEnabled(false); }, true},
                      EndCase{"MoveAway", [](GameObject& z) { z.transform().setPosition({10, 0, 0}); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Contacts2D, TheBallSideEndsWhenItsBodyStopsSimulating) {
    GameObject& zone = wall("zone", {0, 0}, {2, 2});
    zone.getComponent<Collider2D>()->isTrigger = true;
    Rigidbody2D& rb = ball("ball", {0, 0}, 0.25f, {0, 0});
    h->step(2);
    // Neither object moves in this test. Turning simulation off must end the contact, and turning
    // it on again must start a new one with its own enter.
    rb.setSimulated(false);
    h->step(2);
    rb.setSimulated(true);
    h->step(2);
    EXPECT_EQ(linesOf("zone"), (Journal{"zone trigger-enter ball", "zone trigger-exit ball", "zone trigger-enter ball"}));
}

TEST_F(Contacts2D, NoReportWithoutADynamicBody) {
    wall("a", {0, 0}, {1, 1});
    // The boxes overlap by half their width throughout, so the body types alone decide whether the
    // pair is reported.
    GameObject& b = wall("b", {0.5f, 0}, {1, 1});
    h->step(2);
    // A kinematic body against a collider without a body still leaves the pair with no dynamic
    // side, so the journal must stay empty.
    b.addComponent<Rigidbody2D>().setBodyType(RigidbodyType2D::Kinematic);
    h->step(2);
    EXPECT_TRUE(journal.empty());
    b.getComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Dynamic);
    h->step(2);   // Box2D pairs bodies anew at the end of the step after a change of type
    EXPECT_EQ(count("a collision-enter b"), 1);
}

TEST_F(Contacts2D, DestroyedInsideItsEnterHearsNothingMore) {
    GameObject& circle = disc("circle", {2, 0}, 0.5f);
    // The circle goes away while its own enter is being delivered. It must not hear the exit this
    // causes, but the ball, which stays, must.
    circle.getComponent<Recorder2D>()->react = [&circle](const std::string& e, Collider2D&) {
        if (e == "collision-enter") Object::destroy(circle);
    };
    ball("ball", {0, 0}, 0.25f, {5, 0});
    h->step(30);
    EXPECT_EQ(linesOf("circle"), Journal{"circle collision-enter ball"});
    EXPECT_EQ(count("ball collision-exit circle"), 1);
}

TEST_F(Contacts2D, ColliderSwitchedBackOnByTheExitOfItsOwnRemovalKeepsWorking) {
    // The exit goes out while the collider is leaving; switching it on there hands it a slot
    // again at once, which it must keep.
    GameObject& zone = wall("zone", {0, 0}, {2, 2});
    zone.getComponent<Collider2D>()->isTrigger = true;
    Rigidbody2D& rb = ball("ball", {0, 0}, 0.25f, {0, 0});
    Collider2D& ballCollider = *rb.getComponent<Collider2D>();
    bool switchBack = true;
    zone.getComponent<Recorder2D>()->react = [&](const std::string& event, Collider2D&) {
        // The exchange makes this a one-time reaction. Without it the second removal below would
        // be undone as well, and the contact would start a third time.
        if (event == "trigger-exit" && std::exchange(switchBack, false)) ballCollider.setEnabled(true);
    };
    h->step(2);
    ballCollider.setEnabled(false);
    h->step(2);
    // This second removal is the real check: the exit arrives only if the collider kept its place
    // in the world after being switched on again during the first.
    ballCollider.setEnabled(false);
    h->step();
    EXPECT_EQ(linesOf("zone"),
              (Journal{"zone trigger-enter ball", "zone trigger-exit ball", "zone trigger-enter ball", "zone trigger-exit ball"}));
}

}  // namespace
}  // namespace sextet::test
