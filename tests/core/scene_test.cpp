/*
 * Steps a Harness frame by frame to check scene loading, scene teardown and work posted to the
 * main thread, with two plain checks of random numbers and transforms beside them. A scene is a
 * name with a builder callback; the scene tests load one, step, and then look at objects by name,
 * at the load counter, at the log or at the journal that Recorder components write to. Journal and
 * counter are shared state that outlives a test, so they are cleared before a test relies on them.
 * A load asked for through SceneManager needs a step before its result can be checked.
 */
#include <gtest/gtest.h>

#include <thread>

#include "tests/core/recorder.hpp"
#include "tests/harness/harness.hpp"

using namespace sextet;
using namespace sextet::test;

namespace {

struct Counter {
    static inline int loads = 0;   // class-level state survives scene loads
};

// Asks for a load from inside update(), so the request arrives in the middle of a frame.
class LoadsNext : public Component {
public:
    std::string next;

protected:
    void update() override {
        if (!next.empty()) SceneManager::loadScene(next);
        // Cleared in the same update, so a name set once gives one request and not one per frame.
        next.clear();
    }
};

// The counter goes up inside the builders, so it counts scenes really built, not loads asked for.
// "Two" makes A before B, and the journal order expected below rests on that.
void registerScenes() {
    SceneManager::registerScene("One", [](Scene&) {
        ++Counter::loads;
        auto& go = GameObject::create("OneRoot");
        go.addComponent<Recorder>("one");
        go.addComponent<LoadsNext>();
    });
    SceneManager::registerScene("Two", [](Scene&) {
        ++Counter::loads;
        auto& a = GameObject::create("A");
        a.addComponent<Recorder>("a");
        auto& b = GameObject::create("B");
        b.addComponent<Recorder>("b");
    });
}

// The harness is a member, so it is constructed before SetUp() registers the scenes, and each test
// gets its own.
struct SceneTest : ::testing::Test {
    void SetUp() override {
        registerScenes();
        journal().clear();
        Counter::loads = 0;
    }
    Harness h;
};

TEST_F(SceneTest, LoadTakesEffectAtTheEndOfTheFrame) {
    ASSERT_TRUE(h.loadScene("One"));
    EXPECT_EQ(h.sceneName(), "One");
    h.step();
    h.find("OneRoot")->getComponent<LoadsNext>()->next = "Two";
    // Drops the entries from loading and starting "One", which leaves just the frame of the
    // switch.
    journal().clear();
    h.step();
    // The old scene finishes its frame, is disabled and destroyed, then the new one wakes.
    std::vector<std::string> expected{"one.update", "one.lateUpdate", "one.onDisable", "one.onDestroy",
                                      "a.awake",    "a.onEnable",     "b.awake",       "b.onEnable"};
    // Fixed steps are no part of the order checked here, so their entries go, however many the
    // frame made, before the exact comparison.
    std::erase(journal(), "one.fixedUpdate");
    EXPECT_EQ(journal(), expected);
    EXPECT_EQ(h.sceneName(), "Two");
    EXPECT_EQ(h.find("OneRoot"), nullptr);
    EXPECT_EQ(Counter::loads, 2);
    journal().clear();
    h.step();
    // The list above ends with onEnable: start waits for the new scene's first frame, and both
    // starts come before anything else in it.
    EXPECT_EQ(journal()[0], "a.start");
    EXPECT_EQ(journal()[1], "b.start");
}

TEST_F(SceneTest, UnknownSceneLogsAndKeepsTheCurrentOne) {
    ASSERT_TRUE(h.loadScene("One"));
    EXPECT_FALSE(SceneManager::loadScene("Game_Missing"));
    h.step();
    EXPECT_EQ(h.sceneName(), "One");
    EXPECT_NE(h.find("OneRoot"), nullptr);
    EXPECT_EQ(h.log().count(LogLevel::Error), 1);
    EXPECT_TRUE(h.log().contains("Game_Missing"));
}

TEST_F(SceneTest, ReloadingTheSameSceneBuildsFreshObjects) {
    ASSERT_TRUE(h.loadScene("Two"));
    // Both generations of the object are called "A", so a lookup by name cannot tell them apart.
    // The Ref can: it turns false once the object it was made from is gone.
    Ref<GameObject> old(h.find("A"));
    SceneManager::loadScene("Two");
    h.step();
    EXPECT_FALSE(old);
    EXPECT_NE(h.find("A"), nullptr);
    EXPECT_EQ(Counter::loads, 2);
}

TEST_F(SceneTest, AFrameRateCapEndsWithTheSceneThatSetIt) {
    ASSERT_TRUE(h.loadScene("One"));
    Application::targetFrameRate = 60;
    h.find("OneRoot")->getComponent<LoadsNext>()->next = "Two";
    h.step(2);
    ASSERT_EQ(h.sceneName(), "Two");
    EXPECT_EQ(Application::targetFrameRate, -1);
}

TEST_F(SceneTest, MainThreadWorkRunsAtTheNextFrame) {
    int ran = 0;
    // The worker is joined before the first check, so a 0 there means the work is waiting for a
    // frame, not that the thread was slow. A result of -1 would mean it ran on the wrong thread.
    std::thread worker([&] { MainThread::post([&] { ran = MainThread::isMainThread() ? 1 : -1; }); });
    worker.join();
    EXPECT_EQ(ran, 0);
    h.step();
    EXPECT_EQ(ran, 1);
}

TEST(Random, SeededSequencesRepeatAndRangesHoldTheirBounds) {
    Rng a(42), b(42);
    bool sawMax = false;
    for (int i = 0; i < 2000; ++i) {
        EXPECT_EQ(a.next(), b.next());
        int v = a.range(0, 3);
        // Each draw from a is repeated on b, even with the result unused; otherwise the two
        // generators would drift apart and next() would differ on the following pass.
        b.range(0, 3);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 3);
        float f = a.range(1.0f, 2.0f);
        b.range(1.0f, 2.0f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 2.0f);
        // The integer range leaves out its upper bound, so 2 is the largest value range(0, 3) can
        // give, and it has to turn up.
        sawMax |= v == 2;
        EXPECT_LE(glm::length(a.insideUnitCircle()), 1.0f);
        b.insideUnitCircle();
    }
    EXPECT_TRUE(sawMax);
    EXPECT_EQ(a.range(5, 5), 5);
}

TEST(Transforms, WorldValuesFollowTheParent) {
    Harness h;
    auto& p = GameObject::create("p");
    auto& c = GameObject::create("c", &p.transform());
    // The child's world x is 10 + 2 * 1 = 12: the parent's position plus the local offset, doubled
    // by the scale and turned onto x. Attached again, it gets (12 - 10) / 2 = 1 back as its local
    // z.
    p.transform().setPosition({10, 0, 0});
    p.transform().setRotation(euler(0, 90, 0));
    p.transform().setLocalScale({2, 2, 2});
    c.transform().setLocalPosition({0, 0, 1});
    // Local +z of a parent turned 90 degrees about y points along world +x.
    Vec3 w = c.transform().position();
    EXPECT_NEAR(w.x, 12.0f, 1e-4f);
    EXPECT_NEAR(w.z, 0.0f, 1e-4f);
    c.transform().setParent(nullptr);   // world position stays
    EXPECT_NEAR(c.transform().position().x, 12.0f, 1e-4f);
    EXPECT_NEAR(c.transform().lossyScale().x, 2.0f, 1e-4f);
    c.transform().setParent(&p.transform());
    EXPECT_NEAR(c.transform().localPosition().z, 1.0f, 1e-4f);
    EXPECT_EQ(p.transform().childCount(), 1);
}

}  // namespace

namespace {

// The inner scope ends the first engine with its work still queued; ran lives outside both, so a
// late call would show up as 1.
TEST(MainThreadWork, WorkLeftByAnEndedEngineNeverReachesTheNextOne) {
    int ran = 0;
    {
        sextet::test::Harness first;
        sextet::MainThread::post([&] { ++ran; });
    }
    sextet::test::Harness second;
    second.step();
    EXPECT_EQ(ran, 0);
}

}  // namespace

namespace {

// Leaves something behind when it goes, as an explosion or a score popup would.
class SpawnsOnDestroy : public sextet::Component {
protected:
    void onDestroy() override { sextet::GameObject::create("Debris").addComponent<sextet::test::Recorder>("debris"); }
};

TEST(SceneTeardown, ObjectsMadeWhileASceneUnloadsGoWithIt) {
    sextet::test::Harness h;
    sextet::test::journal().clear();
    sextet::SceneManager::registerScene("Leaves", [](sextet::Scene&) {
        sextet::GameObject::create("Bomb").addComponent<SpawnsOnDestroy>();
    });
    sextet::SceneManager::registerScene("Empty", [](sextet::Scene&) {});
    ASSERT_TRUE(h.loadScene("Leaves"));
    h.step();
    sextet::SceneManager::loadScene("Empty");
    h.step(3);
    EXPECT_EQ(h.findAny("Debris"), nullptr);
    auto& j = sextet::test::journal();
    // One onDestroy proves the debris was really made and then removed; the failed lookup alone
    // would also pass if it had never existed.
    EXPECT_EQ(std::count(j.begin(), j.end(), "debris.onDestroy"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "debris.update"), 0);
}

}  // namespace

namespace {

// Each copy makes another when it goes: the unload must still end, and leave nothing behind.
class Regrows : public sextet::Component {
protected:
    // Destroying one weed makes the next, so repeating the cleanup until no object is left would
    // never finish.
    void onDestroy() override { sextet::GameObject::create("Weed").addComponent<Regrows>(); }
};

TEST(SceneTeardown, AnObjectThatAlwaysRegrowsCannotKeepTheOldSceneAlive) {
    sextet::test::Harness h;
    sextet::SceneManager::registerScene("Garden", [](sextet::Scene&) {
        sextet::GameObject::create("Weed").addComponent<Regrows>();
    });
    sextet::SceneManager::registerScene("Empty", [](sextet::Scene&) {});
    ASSERT_TRUE(h.loadScene("Garden"));
    h.step();
    sextet::SceneManager::loadScene("Empty");
    h.step(2);
    EXPECT_EQ(h.findAny("Weed"), nullptr);
    EXPECT_TRUE(h.log().contains("kept creating objects"));
}

}  // namespace
