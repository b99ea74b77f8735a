// The per-hook lists, the start queue and the lookups by type: who is called, in which order,
// when components change while a hook is being called.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/detail/engine_internals.hpp"
#include "tests/core/recorder.hpp"
#include "tests/harness/harness.hpp"

using namespace sextet;
using namespace sextet::test;

namespace {

bool logged(const std::string& line) {
    return std::find(journal().begin(), journal().end(), line) != journal().end();
}
// A line that was not logged gets the journal's size, a place after every real line, so "first
// before second" fails when the first is missing.
long position(const std::string& line) {
    return std::find(journal().begin(), journal().end(), line) - journal().begin();
}

class FrameLists : public ::testing::Test {
protected:
    // The journal is shared by all tests in the program, so each starts by emptying it. The
    // harness member is built before this runs.
    void SetUp() override { journal().clear(); }
    Harness h;
};

// Counts the hooks it is given; the classes below override different subsets.
struct Counts {
    // The cases fill these by position, so {5, 0, 6} means 5 fixed, 0 update and 6 late calls.
    int fixed = 0, update = 0, late = 0;
};
class NoHooks : public Component {
public:
    // Must be set before the first frame: the overrides below write through it without a check.
    Counts* counts = nullptr;
};
class UpdateOnly : public NoHooks {
protected:
    void update() override { ++counts->update; }
};
// Overrides nothing itself; its update() must still be recognised as overridden because a base
// class between it and Component does so.
class InheritsUpdate : public UpdateOnly {};
class LateAndFixed : public NoHooks {
protected:
    void lateUpdate() override { ++counts->late; }
    void fixedUpdate() override { ++counts->fixed; }
};

// One harness per case, so these run outside the fixture.
TEST(FrameHooks, OnlyOverriddenHooksAreCalledAndListed) {
    struct Case {
        const char* name;
        // Each case adds its own concrete type, so the type is known where addComponent is called,
        // and only the returned reference is the common base.
        std::function<NoHooks&(GameObject&)> add;
        Counts expected;   // over 6 frames of 1/60 s: 5 physics steps
        std::size_t fixedList, updateList, lateList;
    };
    const Case cases[] = {
        {"none", [](GameObject& g) -> NoHooks& { return g.addComponent<NoHooks>(); }, {0, 0, 0}, 0, 0, 0},
        {"update", [](GameObject& g) -> NoHooks& { return g.addComponent<UpdateOnly>(); }, {0, 6, 0}, 0, 1, 0},
        {"inherited update", [](GameObject& g) -> NoHooks& { return g.addComponent<InheritsUpdate>(); }, {0, 6, 0}, 0, 1, 0},
        {"late and fixed", [](GameObject& g) -> NoHooks& { return g.addComponent<LateAndFixed>(); }, {5, 0, 6}, 1, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness for every case, made before any object, so that the list sizes below count
        // this case's component alone.
        Harness local;
        Counts counts;
        auto& go = GameObject::create("o");
        NoHooks& comp = c.add(go);
        comp.counts = &counts;
        local.step(6);
        EXPECT_EQ(counts.fixed, c.expected.fixed);
        EXPECT_EQ(counts.update, c.expected.update);
        EXPECT_EQ(counts.late, c.expected.late);
        auto& in = local.engine().internals();
        // Calls and lists are checked separately: an empty hook left in a list would still give
        // the right counts, but the wrong size.
        EXPECT_EQ(in.hooks[static_cast<int>(FrameHook::fixedUpdate)].size(), c.fixedList);
        EXPECT_EQ(in.hooks[static_cast<int>(FrameHook::update)].size(), c.updateList);
        EXPECT_EQ(in.hooks[static_cast<int>(FrameHook::lateUpdate)].size(), c.lateList);
        // A hook found missing stays missing across disable and enable; an overridden one returns.
        comp.setEnabled(false);
        // Disabling takes the component out of the list at once; no frame has run in between.
        EXPECT_EQ(in.hooks[static_cast<int>(FrameHook::update)].size(), 0u);
        comp.setEnabled(true);
        // Reset in place, since the component still points at this object. Enabling must bring
        // back six calls in six frames, no more and no fewer.
        counts = {};
        local.step(6);
        EXPECT_EQ(counts.update, c.expected.update);
        EXPECT_EQ(counts.late, c.expected.late);
        EXPECT_EQ(in.hooks[static_cast<int>(FrameHook::update)].size(), c.updateList);
    }
}

// Runs `action` from its update() once, on the frame it is armed.
class Actor : public Recorder {
public:
    using Recorder::Recorder;
    std::function<void()> action;

protected:
    void update() override {
        // Logged before the action runs, so the journal shows a.update ahead of anything the
        // action causes.
        Recorder::update();
        // The action is moved out before it is called, so it runs once and may even set a new one.
        // A moved-from std::function has no specified content, hence the explicit nullptr.
        if (auto a = std::move(action)) {
            action = nullptr;
            a();
        }
    }
};

TEST(FrameHooks, ChangesMadeWhileAHookIsBeingCalled) {
    struct Case {
        const char* name;
        std::function<void(Actor& a, Recorder& b, Recorder& c)> act;   // run from a.update()
        // The expectations tell the frame of the change from the one after it. The objects are
        // made in the order a, b, c, and a.update() makes the change before b and c have had their
        // turn in the same walk.
        bool bUpdatesThisFrame, bUpdatesNextFrame;
        bool cUpdatesThisFrame;
        bool aLateUpdatesThisFrame;
    };
    const Case cases[] = {
        {"nothing", [](Actor&, Recorder&, Recorder&) {}, true, true, true, true},
        {"disable b", [](Actor&, Recorder& b, Recorder&) { b.setEnabled(false); }, false, false, true, true},
        {"destroy b", [](Actor&, Recorder& b, Recorder&) { Object::destroy(b); }, false, false, true, true},
        {"deactivate b's object", [](Actor&, Recorder& b, Recorder&) { b.gameObject().setActive(false); }, false,
         false, true, true},
        {"disable and enable b again", [](Actor&, Recorder& b, Recorder&) {
             b.setEnabled(false);
             b.setEnabled(true);
         }, true, true, true, true},
        {"destroy a itself", [](Actor& a, Recorder&, Recorder&) { Object::destroy(a.gameObject()); }, true, true,
         true, false},
        {"disable b and c", [](Actor&, Recorder& b, Recorder& c) {
             b.setEnabled(false);
             c.setEnabled(false);
         }, false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness local;
        journal().clear();
        auto& a = GameObject::create("a").addComponent<Actor>("a");
        auto& rb = GameObject::create("b").addComponent<Recorder>("b");
        auto& rc = GameObject::create("c").addComponent<Recorder>("c");
        // One frame first, so that all three have started and the next frame holds nothing but the
        // per-frame hooks.
        local.step();
        journal().clear();
        a.action = [&] { c.act(a, rb, rc); };
        local.step();
        EXPECT_EQ(logged("b.update"), c.bUpdatesThisFrame);
        EXPECT_EQ(logged("c.update"), c.cUpdatesThisFrame);
        // An object destroyed in its own update() finishes that call but gets no lateUpdate,
        // although its teardown only comes at the end of the frame.
        EXPECT_EQ(logged("a.lateUpdate"), c.aLateUpdatesThisFrame);
        // Counted as well as looked up: b disabled and enabled again within the walk is still
        // called, but must not be called twice.
        EXPECT_EQ(std::count(journal().begin(), journal().end(), "b.update"), c.bUpdatesThisFrame ? 1 : 0);
        journal().clear();
        // The action has been used up, so this frame shows only the lasting effect of the change.
        local.step();
        EXPECT_EQ(logged("b.update"), c.bUpdatesNextFrame);
    }
}

TEST_F(FrameLists, AComponentAddedDuringUpdateStartsAndUpdatesFromTheNextFrame) {
    auto& a = GameObject::create("a").addComponent<Actor>("a");
    h.step();
    // Runs inside the update walk, after this frame's starts are done. The new component gets
    // awake and onEnable at once, while its start and all its frame hooks wait for the next frame.
    a.action = [] { GameObject::create("d").addComponent<Recorder>("d"); };
    journal().clear();
    h.step();
    EXPECT_TRUE(logged("d.awake"));
    EXPECT_TRUE(logged("d.onEnable"));
    EXPECT_FALSE(logged("d.start"));
    EXPECT_FALSE(logged("d.update"));
    EXPECT_FALSE(logged("d.lateUpdate"));
    journal().clear();
    h.step();
    // Asserted before the comparisons, which say nothing useful about a component that never
    // started.
    ASSERT_TRUE(logged("d.start"));
    EXPECT_LT(position("d.start"), position("d.update"));
    EXPECT_LT(position("d.update"), position("d.lateUpdate"));
}

TEST_F(FrameLists, AComponentEnabledDuringAWalkJoinsTheNextOne) {
    auto& a = GameObject::create("a").addComponent<Actor>("a");
    auto& b = GameObject::create("b").addComponent<Recorder>("b");
    // Lets b start first. That is why it may take part in lateUpdate in the very frame it is
    // enabled, unlike a newly created component, which has to wait for its start.
    h.step();
    b.setEnabled(false);
    a.action = [&] { b.setEnabled(true); };
    journal().clear();
    h.step();
    EXPECT_FALSE(logged("b.update"));   // the update walk began without it
    EXPECT_TRUE(logged("b.lateUpdate"));
}

// Creates a second object from awake(), so that object is enabled before this one.
class Spawner : public Recorder {
public:
    using Recorder::Recorder;

protected:
    // The spawned component runs awake and onEnable inside this call, while the spawner's own
    // onEnable is still to come.
    void awake() override {
        Recorder::awake();
        GameObject::create("spawned").addComponent<Recorder>("s");
    }
};

class DisablesInStart : public Recorder {
public:
    using Recorder::Recorder;
    // Must be set before the first frame; start() uses it without a null check.
    Component* victim = nullptr;

protected:
    void start() override {
        Recorder::start();
        victim->setEnabled(false);
    }
};

TEST_F(FrameLists, StartFollowsCreationOrderNotEnablingOrder) {
    GameObject::create("first").addComponent<Recorder>("f");
    GameObject::create("spawner").addComponent<Spawner>("p");
    GameObject::create("last").addComponent<Recorder>("l");
    // The spawned one was enabled before its spawner's onEnable, but created after it.
    EXPECT_LT(position("s.onEnable"), position("p.onEnable"));
    // The enabling order has been checked from this journal, so it can go; what follows looks only
    // at the frame.
    journal().clear();
    h.step();
    std::vector<std::string> starts;
    for (auto& line : journal())
        if (line.ends_with(".start")) starts.push_back(line);
    // Enabling went f, s, p, l. Sorting by creation puts p back before s, because the spawner
    // existed when its awake() made the other.
    EXPECT_EQ(starts, (std::vector<std::string>{"f.start", "p.start", "s.start", "l.start"}));
    EXPECT_LT(position("l.start"), position("f.update"));   // every start before any update
}

TEST_F(FrameLists, DisabledComponentsWaitForStartOutsideTheQueue) {
    auto& go = GameObject::create("a");
    auto& r = go.addComponent<Recorder>("r");
    // It was enabled on creation and so was due to start; disabling it before the first frame must
    // take it off the queue. The hidden one is added to an inactive object and never gets that
    // far.
    r.setEnabled(false);
    auto& hidden = GameObject::create("hidden");
    hidden.setActive(false);
    hidden.addComponent<Recorder>("h");
    h.step(3);
    EXPECT_FALSE(logged("r.start"));
    // Waiting components cost nothing per frame: they rejoin the queue when enabled instead of
    // being passed over in it every time.
    EXPECT_TRUE(h.engine().internals().pendingStart.empty());
    r.setEnabled(true);
    hidden.setActive(true);
    journal().clear();
    h.step();
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "r.start"), 1);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "h.start"), 1);
    EXPECT_LT(position("r.start"), position("r.update"));
    // Disabling and enabling again after start does not start it twice.
    r.setEnabled(false);
    r.setEnabled(true);
    journal().clear();
    h.step();
    EXPECT_FALSE(logged("r.start"));
}

TEST_F(FrameLists, AComponentDisabledByAnEarlierStartIsStartedWhenEnabled) {
    auto& killer = GameObject::create("k").addComponent<DisablesInStart>("k");
    auto& victim = GameObject::create("v").addComponent<Recorder>("v");
    // The killer was created first, so its start() runs while the victim is still waiting in the
    // same round of starts.
    killer.victim = &victim;
    h.step();
    EXPECT_TRUE(logged("k.start"));
    EXPECT_FALSE(logged("v.start"));
    EXPECT_FALSE(logged("v.update"));
    // The start that was skipped is owed, not lost: enabling brings it in the next frame, exactly
    // once.
    victim.setEnabled(true);
    journal().clear();
    h.step();
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "v.start"), 1);
}

// Not a Component, so finding it by type has to look at what an object really is and not just at
// the Component classes.
class Fading {
public:
    virtual ~Fading() = default;
};
class Base : public Component {};
class Derived : public Base {};
class FadingPart : public Component, public Fading {};

TEST_F(FrameLists, FindComponentsSeesEnabledComponentsOnActiveObjects) {
    auto& a = GameObject::create("a");
    auto& base = a.addComponent<Base>();
    auto& derived = GameObject::create("b").addComponent<Derived>();
    auto& fading = GameObject::create("c").addComponent<FadingPart>();
    auto& scene = SceneManager::activeScene();
    // Asks the scene afresh on every call, so each step sees the state its change has just left.
    auto count = [&] { return scene.findComponents<Base>().size(); };
    // The steps build on each other and must keep their order: every count starts from what the
    // steps before it did.
    struct Step {
        const char* name;
        std::function<void()> change;
        std::size_t bases;
    };
    const Step steps[] = {
        {"both", [] {}, 2},
        {"base disabled", [&] { base.setEnabled(false); }, 1},
        {"base enabled", [&] { base.setEnabled(true); }, 2},
        {"derived's object inactive", [&] { derived.gameObject().setActive(false); }, 1},
        {"derived's object active", [&] { derived.gameObject().setActive(true); }, 2},
        {"base pending destruction", [&] { Object::destroy(base); }, 1},
        {"a frame later", [&] { h.step(); }, 1},
    };
    // The count is read right after the change, without a frame, so a disabled, deactivated or
    // destroyed component has to drop out at once.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.change();
        EXPECT_EQ(count(), s.bases);
    }
    EXPECT_EQ(scene.findComponent<Derived>(), &derived);
    auto fadings = scene.findComponents<Fading>();
    ASSERT_EQ(fadings.size(), 1u);
    // The Fading part of the object can lie at another address than its Component part, so the
    // expected pointer is converted the same way.
    EXPECT_EQ(fadings[0], static_cast<Fading*>(&fading));
    Object::destroy(derived.gameObject());
    h.step();
    EXPECT_EQ(scene.findComponent<Derived>(), nullptr);
}

TEST_F(FrameLists, ObjectsBuiltInASceneAreFoundByTypeOnceAwake) {
    SceneManager::registerScene("FrameLists_Build", [](Scene&) {
        GameObject::create("x").addComponent<Derived>();
        GameObject::create("y").addComponent<Base>();
    });
    ASSERT_TRUE(h.loadScene("FrameLists_Build"));
    EXPECT_EQ(SceneManager::activeScene().findComponents<Base>().size(), 2u);
    // Loading the same scene again replaces its objects: still 2 after the frame, where leftovers
    // of the first load would make it 4.
    SceneManager::loadScene("FrameLists_Build");
    h.step();
    EXPECT_EQ(SceneManager::activeScene().findComponents<Base>().size(), 2u);
}

TEST_F(FrameLists, SceneObjectsKeepCreationOrderThroughRemovals) {
    auto names = [] {
        std::string out;
        for (auto& o : SceneManager::activeScene().objects()) out += o->name();
        return out;
    };
    std::vector<GameObject*> made;
    for (const char* n : {"a", "b", "c", "d", "e"}) made.push_back(&GameObject::create(n));
    Object::destroy(made[1]);
    Object::destroy(made[3]);
    h.step();
    // Order is kept when gaps close. Moving the last member into each gap, as the Registry does,
    // would give "aec".
    EXPECT_EQ(names(), "ace");
    Object::destroy(made[0]);
    GameObject::create("f");   // created in the frame its predecessor goes
    h.step();
    EXPECT_EQ(names(), "cef");
    // Among equal names the earliest created is found, also once others have gone.
    auto& first = GameObject::create("x");
    auto& second = GameObject::create("x");
    EXPECT_EQ(GameObject::find("x"), &first);
    Object::destroy(first);
    h.step();
    // With the first "x" gone, the name must lead to the next oldest object that has it, not to
    // nothing.
    EXPECT_EQ(GameObject::find("x"), &second);
    EXPECT_EQ(names(), "cefx");
}

TEST_F(FrameLists, TimedDestroysGoWhenDueInTheOrderAsked) {
    auto destroyed = [] {
        std::string out;
        for (auto& line : journal())
            if (line.ends_with(".onDestroy")) out += line.substr(0, line.find('.'));
        return out;
    };
    auto make = [](const char* label) -> GameObject& {
        auto& go = GameObject::create(label);
        // Keeps the frame hooks out of the journal, which would otherwise fill with lines from six
        // objects over half a second of frames.
        go.addComponent<Recorder>(label).logFrames = false;
        return go;
    };
    auto& a = make("a");
    auto& b = make("b");
    auto& c = make("c");
    auto& d = make("d");
    auto& x = make("x");
    auto& y = make("y");
    Object::destroy(a, 0.5f);
    Object::destroy(b, 0.1f);
    Object::destroy(c, 0.5f);
    Object::destroy(d, 0.3f);
    Object::destroy(d);            // gone before its time: the timed request finds nothing
    Object::destroy(x, 0.26f);     // both due in the same frame: in the order asked,
    Object::destroy(y, 0.255f);    // not the order of their times
    journal().clear();
    h.stepSeconds(0.15);
    // d went at the end of the first frame through its untimed request, b once 0.1 s had passed.
    EXPECT_EQ(destroyed(), "db");
    h.stepSeconds(0.15);
    // With 1/60 s frames, 15 frames make 0.25 s and 16 make 0.267 s, so 0.26 and 0.255 both fall
    // due in the 16th. d's timed request at 0.3 s adds no second onDestroy.
    EXPECT_EQ(destroyed(), "dbxy");
    h.stepSeconds(0.25);
    // 0.55 s have passed; a and c share the time 0.5 and go in the order they were asked for.
    EXPECT_EQ(destroyed(), "dbxyac");
}

}  // namespace
