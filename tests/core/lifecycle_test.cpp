/*
 * Steps a small scene frame by frame and checks which hooks objects receive, when and in what
 * order, from creation to destruction. Recorder components write a line into one shared journal
 * for each hook; the fixture empties it before every test, and tests empty it again after their
 * setup so that only the lines of interest are compared. Since frames last 1/60 s and physics
 * steps 0.02 s, the number of frames already run decides whether a fixedUpdate line appears.
 * Further tests cover exceptions thrown in hooks, templates and the ways of finding objects.
 */
#include <gtest/gtest.h>

#include "tests/core/recorder.hpp"
#include "tests/harness/harness.hpp"

using namespace sextet;
using namespace sextet::test;

namespace {

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { journal().clear(); }
    Harness h;
};

// Drops the lines containing the fragment and keeps the rest in order. "pdate" removes update,
// fixedUpdate and lateUpdate in one go, since it leaves out the letter whose case differs.
std::vector<std::string> without(const std::vector<std::string>& j, const std::string& frag) {
    std::vector<std::string> out;
    for (auto& s : j)
        if (s.find(frag) == std::string::npos) out.push_back(s);
    return out;
}

// Scene code fires no object's hooks: only the modules that deliver contacts and presses (the
// physics worlds, picking) reach them, while anyone may ask whether an object listens. (Clang 14
// checks no access inside a requirement, so only GCC holds the door to it here.)
template <class C> concept FiresPress = requires(C& c) { ComponentEvents::pointerDown(c); };
template <class C> concept FiresTrigger = requires(C& c, Collider& o) { ComponentEvents::triggerEnter(c, o); };
template <class C> concept FiresCollision2D = requires(C& c, Collision2D& o) { ComponentEvents::collisionStay2D(c, o); };
template <class G> concept AsksWhetherItHears = requires(const G& g) { ComponentEvents::hears(g, ContactHook::triggerEnter); };
#if !defined(__clang__)
// Access is checked as part of the requirement, so a call that is not allowed makes the concept
// false; written outside a template it would stop the build.
static_assert(!FiresPress<Component> && !FiresTrigger<Component> && !FiresCollision2D<Component>);
#endif
static_assert(AsksWhetherItHears<GameObject>);

TEST_F(Lifecycle, CreationCallsAwakeThenOnEnableAndStartBeforeFirstFrame) {
    auto& go = GameObject::create("a");
    go.addComponent<Recorder>();
    EXPECT_EQ(journal(), (std::vector<std::string>{"r.awake", "r.onEnable"}));
    journal().clear();
    // 1/60 s frames against a 0.02 s step: the first frame has no physics step.
    h.step();
    EXPECT_EQ(journal(), (std::vector<std::string>{"r.start", "r.update", "r.lateUpdate"}));
    journal().clear();
    // The second frame brings the waiting time to 0.033 s, enough for one step of 0.02 s, which
    // runs before update.
    h.step();
    EXPECT_EQ(journal(), (std::vector<std::string>{"r.fixedUpdate", "r.update", "r.lateUpdate"}));
}

TEST_F(Lifecycle, StartPrecedesTheFirstFixedUpdateWhenAStepComesFirst) {
    // Two frames leave about 0.013 s over after one step; the third adds 0.017 s and so crosses
    // 0.02 s again.
    h.step(2);   // line the accumulator up so the next frame steps physics
    auto& go = GameObject::create("a");
    go.addComponent<Recorder>();
    journal().clear();
    h.step();
    ASSERT_GE(journal().size(), 2u);
    EXPECT_EQ(journal()[0], "r.start");
    EXPECT_EQ(journal()[1], "r.fixedUpdate");
}

TEST_F(Lifecycle, DeactivationDisablesAndReactivationEnables) {
    auto& parent = GameObject::create("p");
    auto& child = GameObject::create("c", &parent.transform());
    child.addComponent<Recorder>("c");
    h.step();
    journal().clear();
    parent.setActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    // Only the parent was switched off: the child keeps its own setting and becomes active again
    // with the parent.
    EXPECT_TRUE(child.activeSelf());
    h.step();
    EXPECT_EQ(journal(), (std::vector<std::string>{"c.onDisable"}));
    journal().clear();
    parent.setActive(true);
    // Checked without a frame: onEnable comes during setActive itself, and awake is not repeated.
    EXPECT_EQ(journal(), (std::vector<std::string>{"c.onEnable"}));
}

TEST_F(Lifecycle, InactiveObjectWakesOnFirstActivation) {
    auto& go = GameObject::create("a");
    go.setActive(false);
    // On an inactive object even awake is held back, so the three frames that follow leave the
    // journal empty.
    go.addComponent<Recorder>();
    h.step(3);
    EXPECT_TRUE(journal().empty());
    go.setActive(true);
    h.step();
    EXPECT_EQ(without(journal(), "pdate"), (std::vector<std::string>{"r.awake", "r.onEnable", "r.start"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    auto& go = GameObject::create("a");
    auto& r = go.addComponent<Recorder>();
    Ref<GameObject> ref(go);
    Ref<Recorder> rref(r);
    h.step();
    journal().clear();
    Object::destroy(go);
    // The object still exists here, as its onDisable and onDestroy are yet to run, but a Ref
    // already hides it.
    EXPECT_FALSE(ref);   // reads as gone at once
    EXPECT_FALSE(rref);
    EXPECT_EQ(h.find("a"), nullptr);
    h.step();
    // No update line either: an object waiting for destruction takes no part in the frame that
    // removes it.
    EXPECT_EQ(journal(), (std::vector<std::string>{"r.onDisable", "r.onDestroy"}));
    EXPECT_EQ(h.findAny("a"), nullptr);
}

TEST_F(Lifecycle, DestroyWithDelayWaitsForGameTime) {
    auto& go = GameObject::create("a");
    Object::destroy(go, 0.5f);
    h.stepSeconds(0.4);
    EXPECT_NE(h.findAny("a"), nullptr);
    h.stepSeconds(0.2);
    EXPECT_EQ(h.findAny("a"), nullptr);
}

TEST_F(Lifecycle, DestroyingAParentRemovesChildrenAndOnlyThatComponent) {
    auto& p = GameObject::create("p");
    auto& c = GameObject::create("c", &p.transform());
    c.addComponent<Recorder>("c");
    auto& keep = GameObject::create("keep");
    auto& r1 = keep.addComponent<Recorder>("k1");
    keep.addComponent<Recorder>("k2");
    h.step();
    journal().clear();
    // Destroying a component leaves its object and the sibling k2 alone, whereas destroying the
    // object p takes the child c with it. Teardown follows the order of the requests, so k1 comes
    // before c.
    Object::destroy(r1);
    Object::destroy(p);
    h.step();
    auto j = without(journal(), "pdate");
    EXPECT_EQ(j, (std::vector<std::string>{"k1.onDisable", "k1.onDestroy", "c.onDisable", "c.onDestroy"}));
    EXPECT_EQ(h.findAny("c"), nullptr);
    EXPECT_EQ(keep.getComponents<Recorder>().size(), 1u);
}

TEST_F(Lifecycle, DisablingAComponentSkipsItsUpdates) {
    auto& go = GameObject::create("a");
    auto& r = go.addComponent<Recorder>();
    h.step();
    journal().clear();
    r.setEnabled(false);
    h.step(2);
    // One onDisable and nothing from the two frames after it.
    EXPECT_EQ(journal(), (std::vector<std::string>{"r.onDisable"}));
}

class Thrower : public Component {
protected:
    void update() override { throw std::runtime_error("boom"); }
};

TEST_F(Lifecycle, AnExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
    // Created first, so it throws before the recorder's turn; r.update in the journal proves that
    // the walk continued.
    GameObject::create("bad").addComponent<Thrower>();
    GameObject::create("good").addComponent<Recorder>();
    h.step();
    EXPECT_TRUE(h.log().contains("boom"));
    EXPECT_NE(std::find(journal().begin(), journal().end(), "r.update"), journal().end());
}

// Fields set by a template builder are visible in awake(), as a scene editor's values are.
class SeesField : public Component {
public:
    int value = 0;
    // Tells three outcomes apart: -1 if awake() never ran, 0 if it ran before the builder set the
    // value, 5 if it ran after.
    int seenInAwake = -1;

protected:
    void awake() override { seenInAwake = value; }
};

TEST_F(Lifecycle, TemplatesWakeAfterTheWholeCopyIsBuilt) {
    Template t{"Thing", [](GameObject& root) {
                   // Outside a template addComponent runs awake at once, which would be too early
                   // here, as the value is only assigned when it returns.
                   root.addComponent<SeesField>().value = 5;
                   auto& child = GameObject::create("Child", &root.transform());
                   child.setTag("Bits");
               }};
    Resources::registerTemplate(t);
    const Template* loaded = Resources::load("Thing");
    ASSERT_NE(loaded, nullptr);
    auto& copy = instantiate(*loaded, Vec3(1, 2, 3), identityQuat());
    EXPECT_EQ(copy.getComponent<SeesField>()->seenInAwake, 5);
    EXPECT_EQ(copy.transform().position(), Vec3(1, 2, 3));
    EXPECT_NE(copy.transform().find("Child"), nullptr);
    EXPECT_EQ(GameObject::findWithTag("Bits"), &copy.transform().find("Child")->gameObject());
    // An unknown name gives null and not an exception, and the name turns up in the log.
    EXPECT_EQ(Resources::load("Nope"), nullptr);
    EXPECT_TRUE(h.log().contains("Nope"));
}

TEST_F(Lifecycle, FindByNamePathTagAndType) {
    auto& canvas = GameObject::create("Canvas");
    auto& panel = GameObject::create("Panel", &canvas.transform());
    auto& text = GameObject::create("Text", &panel.transform());
    text.setTag("Label");
    text.addComponent<Recorder>();
    auto& hidden = GameObject::create("Hidden");
    hidden.setActive(false);
    EXPECT_EQ(GameObject::find("Panel"), &panel);
    EXPECT_EQ(GameObject::find("Canvas/Panel/Text"), &text);
    // A path without a leading slash may begin at any object, a root or not.
    EXPECT_EQ(GameObject::find("Panel/Text"), &text);
    EXPECT_EQ(GameObject::find("/Panel/Text"), nullptr);   // Panel is not a root
    EXPECT_EQ(GameObject::find("Hidden"), nullptr);        // inactive objects are not found
    EXPECT_EQ(canvas.transform().find("Panel/Text"), &text.transform());
    EXPECT_EQ(GameObject::findGameObjectsWithTag("Label").size(), 1u);
    // The canvas has no Recorder itself; the search goes down two levels to Text.
    EXPECT_NE(canvas.getComponentInChildren<Recorder>(), nullptr);
    // The upward search begins with the object itself, not with its parent.
    EXPECT_EQ(text.getComponentInParent<Recorder>(), text.getComponent<Recorder>());
}

}  // namespace

namespace {

TEST_F(Lifecycle, AChildDestroyedBeforeItsParentInTheSameFrameIsTornDownOnce) {
    auto& p = GameObject::create("p");
    auto& c = GameObject::create("c", &p.transform());
    c.addComponent<Recorder>("c");
    h.step();
    journal().clear();
    // The child is asked for twice, once by itself and once through its parent, and must still be
    // torn down a single time.
    Object::destroy(c);
    Object::destroy(p);
    h.step();
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "c.onDestroy"), 1);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "c.onDisable"), 1);
    EXPECT_EQ(h.findAny("c"), nullptr);
}

}  // namespace
