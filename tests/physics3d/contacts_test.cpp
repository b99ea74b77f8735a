/*
 * Checks the life of 3D contacts: which pairs are reported, as trigger or collision, and that each
 * side hears one enter, a stay for each further step and one exit. Objects are placed or moved by
 * hand, the world is stepped, and the journal the recorders write is compared line by line.
 * Several tests end a contact in unusual ways, among them from inside a callback through a
 * recorder's react hook, and check that the enters and exits heard still match. Others check the
 * data a collision carries.
 */
#include <algorithm>
#include <utility>

#include "tests/physics3d/physics_fixture.hpp"

namespace sextet::test {
namespace {

// A ball of radius 0.25 pushed by hand from z = -2 through a unit box at the origin, 0.1 per
// step: it overlaps from step 13 (z = -0.7) to step 27 (z = 0.7) and has left at step 28.
struct PassCase {
    const char* name;
    // The body flags decide whether the pair is reported at all; the trigger flags only decide as
    // what.
    bool ballTrigger, boxTrigger, ballBody, boxBody;
    const char* expected;   // "trigger", "collision" or "" for no report
};

using Contacts = PhysicsTest;

class ContactPass : public PhysicsTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(ContactPass, EnterOnceStayEveryStepExitOnce) {
    const PassCase& c = GetParam();
    make({.name = "box", .trigger = c.boxTrigger, .body = c.boxBody});
    GameObject& ball = make({.name = "ball", .position = {0, 0, -2}, .sphere = true, .size = 0.25f,
                             .trigger = c.ballTrigger, .body = c.ballBody});
    const std::string kind = c.expected;
    for (int k = 1; k <= 32; ++k) {
        // The place is computed from k and not added up, so no rounding error builds up over the
        // steps. At step 12 the ball's front is at -0.8 + 0.25 = -0.55, short of the face at -0.5;
        // at step 13 it is at -0.45.
        ball.transform().setPosition({0, 0, -2 + 0.1f * k});
        // Cleared before each step, so the comparison covers exactly the events of that one step.
        journal.clear();
        h->step();
        std::vector<std::string> want;
        if (!kind.empty()) {
            // The null covers the steps before the touch and after the exit, when the journal must
            // be empty.
            const char* phase = k == 13 ? "enter" : (k > 13 && k <= 27) ? "stay" : k == 28 ? "exit" : nullptr;
            if (phase) want = {"box " + kind + "-" + phase + " ball", "ball " + kind + "-" + phase + " box"};
        }
        // Both lists are sorted because the order in which the two sides are told is not part of
        // this check.
        std::sort(journal.begin(), journal.end());
        std::sort(want.begin(), want.end());
        ASSERT_EQ(journal, want) << "step " << k;
    }
}

// One trigger on either side makes the whole pair a trigger pair, and one body on either side is
// enough. Without a body nothing is reported, not even for a trigger.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ContactPass,
    ::testing::Values(PassCase{"SolidWithBodyOnMover", false, false, true, false, "collision"},
                      PassCase{"SolidWithBodyOnStill", false, false, false, true, "collision"},
                      PassCase{"SolidWithBothBodies", false, false, true, true, "collision"},
                      PassCase{"MoverIsTrigger", true, false, true, false, "trigger"},
                      PassCase{"StillIsTrigger", false, true, true, false, "trigger"},
                      PassCase{"BothTriggers", true, true, false, true, "trigger"},
                      PassCase{"SolidWithoutBody", false, false, false, false, ""},
                      PassCase{"TriggerWithoutBody", true, false, false, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Ending a contact from outside: the side that stays hears one exit; the side that goes away
// hears nothing once it is gone.
struct EndCase {
    const char* name;
    std::function<void(GameObject& ball)> act;
    // True where the ball's object and collider both still exist after the act, even if the
    // collider is disabled; false where either is destroyed or the object becomes inactive.
    bool ballHearsExit;
};

class ContactEnd : public PhysicsTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ContactEnd, TheRemainingSideHearsOneExit) {
    const EndCase& c = GetParam();
    make({.name = "box", .trigger = true});
    GameObject& ball = make({.name = "ball", .sphere = true, .size = 0.25f, .body = true});
    h->step(3);
    ASSERT_EQ(count("box trigger-enter ball"), 1);
    // The first of the three steps gives the enter and the other two give a stay each.
    ASSERT_EQ(count("box trigger-stay ball"), 2);
    journal.clear();
    c.act(ball);
    // The exit must come once; the further steps would reveal a repeated exit or a stay after it.
    h->step(4);
    EXPECT_EQ(linesOf("box"), std::vector<std::string>{"box trigger-exit ball"});
    EXPECT_EQ(linesOf("ball"), c.ballHearsExit ? std::vector<std::string>{"ball trigger-exit box"}
                                               : std::vector<std::string>{});
}

// Disabling a collider and destroying it differ for the ball: a disabled one still gets its exit,
// a destroyed one does not. The box hears the same single exit in all cases.
INSTANTIATE_TEST_SUITE_P(
    Ways, ContactEnd,
    ::testing::Values(EndCase{"DestroyObject", [](GameObject& b) { Object::destroy(b); }, false},
                      EndCase{"DeactivateObject", [](GameObject& b) { b.setActive(false); }, false},
                      EndCase{"DeactivateParent",
                              [](GameObject& b) {
                                  // The ball's own active flag is left alone here; it becomes
                                  // inactive only through its new parent, and that has to end the
                                  // contact just the same.
                                  GameObject& parent = GameObject::create("holder");
                                  b.transform().setParent(&parent.transform());
                                  parent.setActive(false);
                              },
                              false},
                      EndCase{"DisableCollider", [](GameObject& b) { b.getComponent<Collider>()->setEnabled(false); }, true},
                      EndCase{"DestroyCollider", [](GameObject& b) { Object::destroy(b.getComponent<Collider>()); }, false},
                      // The pair's only body goes: the pair no longer qualifies and ends.
                      EndCase{"DestroyOnlyBody", [](GameObject& b) { Object::destroy(b.getComponent<Rigidbody>()); }, true},
                      EndCase{"MoveApart", [](GameObject& b) { b.transform().setPosition({5, 0, 0}); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Contacts, ReactivatedColliderEntersAgain) {
    make({.name = "box", .trigger = true});
    GameObject& ball = make({.name = "ball", .sphere = true, .size = 0.25f, .body = true});
    h->step();
    // The step after this lets the exit go out before the ball returns, so the return counts as a
    // new contact with its own enter.
    ball.setActive(false);
    h->step();
    ball.setActive(true);
    h->step();
    EXPECT_EQ(linesOf("box"), (std::vector<std::string>{"box trigger-enter ball", "box trigger-exit ball",
                                                         "box trigger-enter ball"}));
}

TEST_F(Contacts, AStillColliderSentToInfinityAndBackTouchesAgain) {
    // Its place is NaN out there; back home it must not keep a NaN tree box.
    GameObject& box = make({.name = "box"});
    // The body is on the ball, so the box counts as a still collider, and its place in the tree
    // has to be refreshed when it is moved by hand.
    make({.name = "ball", .sphere = true, .size = 0.25f, .body = true});
    h->step();
    box.transform().setPosition({Mathf::Infinity, 0, 0});
    h->step();
    box.transform().setPosition({0, 0, 0});
    // Two steps, so that the renewed contact shows a stay as well as an enter and is seen to last.
    h->step(2);
    EXPECT_EQ(linesOf("box"), (std::vector<std::string>{"box collision-enter ball", "box collision-exit ball",
                                                         "box collision-enter ball", "box collision-stay ball"}));
}

TEST_F(Contacts, ObjectDestroyedInsideItsEnterHearsNothingMore) {
    // A kill zone: whatever enters it is destroyed at once.
    GameObject& zone = make({.name = "zone", .trigger = true});
    recorder(zone).react = [](const std::string& event, Collider& other) {
        if (event == "trigger-enter") Object::destroy(other.gameObject());
    };
    // The spike falls 0.2 per step and touches once the centres are 1 apart, after 2 / 0.2 = 10
    // steps. The 20 steps cover the hit and some time after it.
    GameObject& spike = make({.name = "spike", .position = {0, 3, 0}, .body = true, .velocity = {0, -10, 0}});
    for (int i = 0; i < 20; ++i) h->step();
    EXPECT_EQ(h->find("spike"), nullptr);
    // The zone remains, so its enter must be matched by an exit although the other object was
    // destroyed during delivery.
    EXPECT_EQ(linesOf("zone"), (std::vector<std::string>{"zone trigger-enter spike", "zone trigger-exit spike"}));
    for (const auto& l : linesOf("spike")) EXPECT_EQ(l, "spike trigger-enter zone");   // at most its own enter
    (void)spike;
}

// The ball overlaps both boxes, so two contacts begin in the same step. The boxes have no bodies
// and do not pair with each other.
TEST_F(Contacts, DeactivationInsideACallbackLeavesNoUnmatchedEnter) {
    GameObject& a = make({.name = "a", .position = {-0.3f, 0, 0}});
    GameObject& b = make({.name = "b", .position = {0.3f, 0, 0}});
    GameObject& x = make({.name = "x", .sphere = true, .size = 0.2f, .body = true});
    recorder(a).react = [&x](const std::string& event, Collider&) {
        // This takes the ball away while the enters of the step are still being delivered, so the
        // contact with b may or may not have been announced yet.
        if (event == "collision-enter") x.setActive(false);
    };
    h->step(3);
    EXPECT_EQ(count("a collision-enter x"), 1);
    EXPECT_EQ(count("a collision-exit x"), 1);
    // Either outcome is allowed for b, both events or neither, so the counts are compared with
    // each other and not with 1.
    EXPECT_EQ(count("b collision-enter x"), count("b collision-exit x"));
    // The ball is gone within the step of its enter, so no contact lives long enough for a stay.
    EXPECT_EQ(count("a collision-stay x") + count("b collision-stay x"), 0);
    (void)b;
}

TEST_F(Contacts, DestroyedComponentGetsNoCallbacksWhileItsNeighboursDo) {
    GameObject& box = make({.name = "box", .trigger = true});
    Journal other;
    auto& second = box.addComponent<Recorder>();
    // The second recorder writes to a journal of its own, which tells its lines apart from those
    // of the first recorder on the same object.
    second.journal = &other;
    make({.name = "ball", .sphere = true, .size = 0.25f, .body = true});
    h->step();
    Object::destroy(second);
    h->step(3);
    // The enter came before the destruction. Nothing may be added after it, while the first
    // recorder goes on to hear one stay in each of the three steps.
    EXPECT_EQ(other, std::vector<std::string>{"box trigger-enter ball"});
    EXPECT_EQ(count("box trigger-stay ball"), 3);
}

TEST_F(Contacts, DisabledComponentsStillHearContacts) {
    // So that a contact can switch a component on; only destroyed ones are skipped.
    GameObject& box = make({.name = "box", .trigger = true});
    recorder(box).setEnabled(false);
    make({.name = "ball", .sphere = true, .size = 0.25f, .body = true});
    h->step();
    EXPECT_EQ(count("box trigger-enter ball"), 1);
}

// Objects none of whose components listens for a contact hook are passed over; one that gains
// a listener later (on the collider's object or on its body's, for a child collider) hears the
// very next stay and the exit.
TEST_F(Contacts, AListenerAddedToAQuietPairHearsItsNextStayAndExit) {
    // The four combinations cover solid and trigger, each with the listener on the collider's
    // object or on the parent that carries the body.
    for (const bool trigger : {false, true}) {
        for (const bool onBody : {false, true}) {
            SCOPED_TRACE(testing::Message() << (trigger ? "trigger" : "solid") << (onBody ? ", listener on the body" : ""));
            journal.clear();
            GameObject& cart = GameObject::create("cart");
            cart.addComponent<Rigidbody>();
            GameObject& bumper = GameObject::create("bumper");
            bumper.transform().setParent(&cart.transform());
            bumper.addComponent<BoxCollider>().isTrigger = trigger;
            GameObject& wall = GameObject::create("wall");
            // Two unit boxes 0.5 apart overlap by 0.5, so the contact exists from the first step
            // without any motion.
            wall.transform().setPosition({0.5f, 0, 0});
            wall.addComponent<BoxCollider>();
            h->step(3);   // enter and stays, heard by nobody
            ASSERT_TRUE(journal.empty());
            (onBody ? cart : bumper).addComponent<Recorder>().journal = &journal;
            wall.addComponent<Recorder>().journal = &journal;
            h->step();
            const std::string kind = trigger ? "trigger" : "collision";
            // The receiver's name depends on where the recorder sits, but the wall's lines name
            // the bumper in both cases, because the other side is given as a collider.
            const std::string side = onBody ? "cart " : "bumper ";
            EXPECT_EQ(count(side + kind + "-stay wall"), 1);
            EXPECT_EQ(count("wall " + kind + "-stay bumper"), 1);
            wall.transform().setPosition({5, 0, 0});
            h->step();
            EXPECT_EQ(count(side + kind + "-exit wall"), 1);
            EXPECT_EQ(count("wall " + kind + "-exit bumper"), 1);
            // The next combination builds the same scene again, so these objects are removed and a
            // step is run first. What is left in the journal is cleared at the top of the loop.
            Object::destroy(cart);
            Object::destroy(wall);
            h->step();
        }
    }
}

TEST_F(Contacts, ChildCollidersReportToTheirBodyAndNeverPairWithEachOther) {
    GameObject& car = GameObject::create("car");
    car.addComponent<Rigidbody>();
    car.addComponent<Recorder>().journal = &journal;
    GameObject& wheel = make({.name = "wheel", .position = {0, 0, 0}});
    GameObject& seat = make({.name = "seat", .position = {0.2f, 0, 0}});   // overlaps the wheel
    wheel.transform().setParent(&car.transform());
    seat.transform().setParent(&car.transform());
    // The wall spans x from -1.4 to -0.4. It reaches 0.1 into the wheel, which starts at -0.5, and
    // misses the seat, which starts at -0.3.
    make({.name = "wall", .position = {-0.9f, 0, 0}});
    h->step();
    std::sort(journal.begin(), journal.end());
    // The wheel and seat overlap but share one body, so no line joins them. The single touch gives
    // three lines: one for the wall, one for the wheel and one for the car that carries the body.
    EXPECT_EQ(journal, (std::vector<std::string>{"car collision-enter wall", "wall collision-enter wheel",
                                                  "wheel collision-enter wall"}));
    EXPECT_EQ(wheel.getComponent<Collider>()->attachedRigidbody(), car.getComponent<Rigidbody>());
}

TEST_F(Contacts, ABodyAddedLaterStartsThePairAndItsRemovalEndsIt) {
    make({.name = "a"});
    // The boxes overlap from the start, but with no body on either side the pair is not reported
    // until one is added.
    GameObject& b = make({.name = "b", .position = {0.5f, 0, 0}});
    h->step(2);
    EXPECT_TRUE(journal.empty());
    auto& rb = b.addComponent<Rigidbody>();
    h->step(2);
    EXPECT_EQ(count("a collision-enter b"), 1);
    EXPECT_EQ(count("a collision-stay b"), 1);
    Object::destroy(rb);
    h->step(2);
    EXPECT_EQ(count("a collision-exit b"), 1);
    // The count is still 1 from before the removal, so the pair gave no further stay once its only
    // body was gone.
    EXPECT_EQ(count("a collision-stay b"), 1);
}

TEST_F(Contacts, SolidContactsCarryNormalsPointsAndRelativeVelocity) {
    // A mover 0.09 deep into the -z face of a unit box after one step; a sphere and a box.
    for (bool sphere : {true, false}) {
        SCOPED_TRACE(sphere ? "sphere" : "box");
        journal.clear();
        GameObject& box = make({.name = "box"});
        // The size is a radius for the sphere and a full edge for the box, so 0.5 and 1.0 both put
        // the front 0.5 ahead of the centre. After one step of 2 * 0.02 = 0.04 the front is at
        // -0.41, which is 0.09 past the face at -0.5.
        GameObject& ball = make({.name = "ball", .position = {0.1f, 0, -0.95f}, .sphere = sphere, .size = sphere ? 0.5f : 1.0f,
                                 .body = true, .velocity = {0, 0, 2}});
        h->step();   // moves to z = -0.91
        ASSERT_EQ(count("ball collision-enter box"), 1);
        // These are references into the recorders, so they have to be used before the objects are
        // destroyed below.
        const Collision& atBall = recorder(ball).last;
        const Collision& atBox = recorder(box).last;
        // The number of points depends on the shapes, so only a minimum is asked for; both sides
        // must see the same number.
        ASSERT_GE(atBall.contactCount(), 1);
        ASSERT_EQ(atBox.contactCount(), atBall.contactCount());
        for (const ContactPoint& p : atBall.contacts()) {
            EXPECT_NEAR(p.normal.z, -1.0f, 1e-3f);   // from the box toward the ball
            EXPECT_NEAR(p.point.z, -0.5f, 0.1f);
            EXPECT_NEAR(p.separation, -0.09f, 0.01f);
            EXPECT_EQ(p.thisCollider, ball.getComponent<Collider>());
            EXPECT_EQ(p.otherCollider, box.getComponent<Collider>());
        }
        // The box gets the same contact seen from its side, so the normal is reversed.
        EXPECT_NEAR(atBox.getContact(0).normal.z, 1.0f, 1e-3f);
        EXPECT_EQ(&atBall.gameObject(), &box);
        EXPECT_EQ(atBall.rigidbody(), nullptr);
        EXPECT_EQ(atBox.rigidbody(), ball.getComponent<Rigidbody>());
        // The value is the other side's velocity minus the receiver's: 0 - 2 = -2 for the ball, 2
        // - 0 = 2 for the box.
        EXPECT_NEAR(atBall.relativeVelocity().z, -2.0f, 1e-6f);
        EXPECT_NEAR(atBox.relativeVelocity().z, 2.0f, 1e-6f);
        Object::destroy(box);
        Object::destroy(ball);
        h->step();
    }
}

TEST_F(Contacts, TouchingFacesCountAndAGapDoesNot) {
    make({.name = "a", .body = true});
    // Unit boxes meet when their centres are 1 apart. The two positions lie 0.001 to either side
    // of that, so even a small added margin would report the gap as a touch.
    GameObject& b = make({.name = "b", .position = {1.001f, 0, 0}});
    h->step();
    EXPECT_TRUE(journal.empty());
    b.transform().setPosition({0.999f, 0, 0});
    h->step();
    EXPECT_EQ(count("a collision-enter b"), 1);
}

TEST_F(Contacts, SceneChangeEndsContactsSilently) {
    make({.name = "box", .trigger = true});
    make({.name = "ball", .sphere = true, .size = 0.25f, .body = true});
    h->step(2);
    journal.clear();
    SceneManager::registerScene("Other", [](Scene&) {});
    SceneManager::loadScene("Other");
    h->step(2);   // the first frame still steps the old scene, then swaps scenes at its end
    // The two lines are the last stay of the old scene, one for each side. An exit sent while the
    // scene is torn down would show up as an extra line.
    EXPECT_EQ(journal.size(), 2u);
    for (const auto& l : journal) EXPECT_NE(l.find("trigger-stay"), std::string::npos) << l;
}

TEST_F(Contacts, ColliderSwitchedBackOnByTheExitOfItsOwnRemovalKeepsWorking) {
    // The exit goes out while the collider is leaving; switching it on there hands it a slot
    // again at once, which it must keep.
    GameObject& box = make({.name = "box", .trigger = true});
    GameObject& ball = make({.name = "ball", .sphere = true, .size = 0.25f, .body = true});
    Collider& ballCollider = *ball.getComponent<Collider>();
    bool switchBack = true;
    recorder(box).react = [&](const std::string& event, Collider&) {
        // The exchange lets this happen only once, so that the second removal below stays a
        // removal.
        if (event == "trigger-exit" && std::exchange(switchBack, false)) ballCollider.setEnabled(true);
    };
    h->step();
    ballCollider.setEnabled(false);
    // Two steps give the returned collider time for a new enter and a stay, which shows that its
    // contact is kept from step to step.
    h->step(2);
    // If the first removal had finished by giving up the slot the collider had just received, this
    // one could not produce the last exit in the list.
    ballCollider.setEnabled(false);
    h->step();
    EXPECT_EQ(linesOf("box"), (Journal{"box trigger-enter ball", "box trigger-exit ball", "box trigger-enter ball",
                                       "box trigger-stay ball", "box trigger-exit ball"}));
}

}  // namespace
}  // namespace sextet::test
