// The event bus and the scene singleton, on components of their own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core.hpp"
#include "games/common/scene_singleton.hpp"
#include "games/vindrel/event_bus.hpp"
#include "games/vindrel/events.hpp"
#include "tests/harness/harness.hpp"

namespace sextet::vindrel {
namespace {

using events::OnPoint;

// One list for the whole process, so that entries of several listeners keep their common order. It
// outlives each test, which is why SetUp empties it.
std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

// Listens to OnPoint while enabled, and may destroy another listener when it hears one.
class PointListener final : public Component {
public:
    std::string label;
    Ref<GameObject> destroyOnPoint;
    int heard = 0;
    void OnPoint(const events::OnPoint& e) {
        ++heard;
        journal().push_back(label + ":" + std::to_string(e.Point));
        if (destroyOnPoint) Object::destroy(destroyOnPoint.get());
    }

protected:
    // The bus tells listeners apart by object and method together, so onDisable must name the same
    // pair as onEnable to take this one off again.
    void onEnable() override { EventBus::Global().AddListener(this, &PointListener::OnPoint); }
    void onDisable() override { EventBus::Global().RemoveListener(this, &PointListener::OnPoint); }
};

class Manager final : public SceneSingleton<Manager, SingletonRule::FoundOnFirstUse> {};

class BusTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The bus is global too. Some tests leave lambdas on it that hold references to their own
        // locals; without this, a publish in the next test would call them after those locals are
        // gone.
        EventBus::Global().Clear();
        journal().clear();
        SceneManager::registerScene("BusTest", [](Scene&) {});
        ASSERT_TRUE(h.loadScene("BusTest"));
    }
    // The listener is on the bus as soon as addComponent returns, before its label is set. A
    // publish between the two would write an entry with no label.
    PointListener& listener(const std::string& label) {
        auto& l = GameObject::create(label).addComponent<PointListener>();
        l.label = label;
        return l;
    }
    sextet::test::Harness h;
};

TEST_F(BusTest, AMessageNobodyListensToIsDropped) {
    EXPECT_EQ(EventBus::Global().ListenerCount<OnPoint>(), 0);
    publish(OnPoint{3});
    EXPECT_TRUE(journal().empty());
    EXPECT_FALSE(EventBus::Global().RemoveListener<OnPoint>("never added"));
}

// The second add is refused, not counted, so a single removal is enough: a hears nothing and b
// hears one message.
TEST_F(BusTest, TheSameListenerTwiceIsOneAndOneRemovalTakesItOut) {
    PointListener& a = listener("a");
    PointListener& b = listener("b");
    auto& bus = EventBus::Global();
    EXPECT_FALSE(bus.AddListener(&a, &PointListener::OnPoint));   // already added by onEnable
    EXPECT_EQ(bus.ListenerCount<OnPoint>(), 2);
    EXPECT_TRUE(bus.RemoveListener(&a, &PointListener::OnPoint));
    publish(OnPoint{1});
    EXPECT_EQ(a.heard, 0);
    EXPECT_EQ(b.heard, 1);   // removing a's listener left b's alone
    EXPECT_NE(EventBus::ListenerId(&a, &PointListener::OnPoint), EventBus::ListenerId(&b, &PointListener::OnPoint));
}

TEST_F(BusTest, ListenersRunInTheOrderTheyWereAdded) {
    listener("first");
    listener("second");
    PointListener& third = listener("third");
    third.setEnabled(false);
    third.setEnabled(true);   // back at the end
    publish(OnPoint{4});
    EXPECT_EQ(journal(), (std::vector<std::string>{"first:4", "second:4", "third:4"}));
}

// The killer has to be added first. In the other order the victim would have written its own entry
// before it was destroyed.
TEST_F(BusTest, AListenerDestroyedMidDispatchIsNotReached) {
    PointListener& killer = listener("killer");
    PointListener& victim = listener("victim");
    killer.destroyOnPoint = &victim.gameObject();
    publish(OnPoint{2});
    // The victim's object goes at the end of the frame; the same dispatch already skips it.
    EXPECT_EQ(journal(), (std::vector<std::string>{"killer:2"}));
    // Lets the frame end, so that the victim really goes and its onDisable takes it off the bus:
    // the count falls from 2 to 1.
    h.step();
    EXPECT_EQ(EventBus::Global().ListenerCount<OnPoint>(), 1);
    journal().clear();
    publish(OnPoint{5});
    EXPECT_EQ(journal(), (std::vector<std::string>{"killer:5"}));
}

// The first message puts "late" on the bus while it is being handed out, so late stays 0. The
// second finds it there from the start, and late becomes 1.
TEST_F(BusTest, AListenerAddedDuringADispatchHearsOnlyLaterOnes) {
    int late = 0;
    auto& bus = EventBus::Global();
    bus.AddListener<OnPoint>("adder", [&](const OnPoint&) {
        bus.AddListener<OnPoint>("late", [&](const OnPoint&) { ++late; });
    });
    publish(OnPoint{1});
    EXPECT_EQ(late, 0);
    publish(OnPoint{2});
    EXPECT_EQ(late, 1);
}

TEST_F(BusTest, TheBusOutlivesTheScene) {
    int heard = 0;
    // This listener belongs to no component, so no onDisable takes it off when the scene is
    // replaced.
    EventBus::Global().AddListener<OnPoint>("process", [&](const OnPoint&) { ++heard; });
    listener("scene");
    ASSERT_TRUE(h.loadScene("BusTest"));   // the scene's listener goes with its component
    publish(OnPoint{1});
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(journal().empty());
}

TEST_F(BusTest, InstanceCreatesANamedObjectOnce) {
    Manager* made = Manager::findOrCreate();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "Manager");
    EXPECT_EQ(Manager::findOrCreate(), made);
    int found = 0;
    // Counts the managers in the scene, since two equal pointers alone would not show that no
    // spare object was made.
    for (auto& o : SceneManager::activeScene().objects())
        if (o->getComponent<Manager>()) ++found;
    EXPECT_EQ(found, 1);
}

TEST_F(BusTest, InstanceFindsTheOneInTheScene) {
    Manager& placed = GameObject::create("Placed").addComponent<Manager>();
    // Drops any remembered instance, so the answer has to come from a search of the scene.
    Manager::forgetInstance();
    EXPECT_EQ(Manager::findOrCreate(), &placed);
}

TEST_F(BusTest, TwoInTheSceneAreAnErrorAndBothGo) {
    Manager::forgetInstance();
    GameObject& a = GameObject::create("A");
    a.addComponent<Manager>();
    GameObject& b = GameObject::create("B");
    b.addComponent<Manager>();
    EXPECT_EQ(Manager::findOrCreate(), nullptr);
    EXPECT_TRUE(h.log().contains("You have more than one Manager in the scene. You only need 1, it's a singleton!"));
    // Destroyed objects stay until the end of the frame, so the names can be looked up as gone
    // only after a step.
    h.step();
    EXPECT_EQ(h.findAny("A"), nullptr);
    EXPECT_EQ(h.findAny("B"), nullptr);
}

// The reload destroys the first manager, so its pointer is not read afterwards. The two addresses
// are not compared either, because the new object may be given the old one's memory.
TEST_F(BusTest, AManagerOfAnUnloadedSceneIsFoundAgain) {
    Manager* first = Manager::findOrCreate();
    ASSERT_TRUE(h.loadScene("BusTest"));
    Manager* second = Manager::findOrCreate();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(Ref<Manager>(second), Ref<Manager>(nullptr));
    EXPECT_TRUE(second->isActiveAndEnabled());
    (void)first;
}

}  // namespace
}  // namespace sextet::vindrel
