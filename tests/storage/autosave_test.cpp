/*
 * Checks when changed preferences reach the disk without an explicit save: once the autosave
 * interval of real time has passed, or at once on a scene change, a pause or a quit. The fixture
 * registers two scenes and starts in the first; the tests then change a key, step the harness and
 * look at the file itself, since asking the store would give the value in memory. The store is
 * static and shared between tests, so it is reloaded before and after each one.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/core.hpp"
#include "tests/storage/fixtures.hpp"

using namespace sextet;
using namespace sextet::test;
using json = nlohmann::json;

namespace {

// What the preference file on disk says about the key, or nothing.
std::optional<int> storedInt(const std::string& key) {
    auto bytes = readFile(Prefs::filePath());
    if (!bytes) return std::nullopt;
    // Parsing with exceptions off turns bad text into a discarded value, which is not an object
    // and so counts as nothing stored.
    json doc = json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (!doc.is_object() || !doc.contains(key)) return std::nullopt;
    return doc[key].get<int>();
}

class Autosave : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::registerScene("StorageA", [](Scene&) { GameObject::create("A"); });
        SceneManager::registerScene("StorageB", [](Scene&) { GameObject::create("B"); });
        Prefs::reloadForTests();
        ASSERT_TRUE(h.loadScene("StorageA"));
    }
    void TearDown() override { Prefs::reloadForTests(); }

    Harness h;
};

TEST_F(Autosave, WritesAtMostEveryIntervalOfRealTimeWhileDirty) {
    Prefs::setInt("k", 1);
    ASSERT_TRUE(h.stepUntil([] { return storedInt("k").has_value(); }, 600));
    const float firstWrite = Time::realtimeSinceStartup();
    EXPECT_GE(firstWrite, Prefs::kAutosaveInterval - 0.001f);
    // A write can only be seen after a whole step, so it may come slightly late; 0.05 s is about
    // three frames at 60 a second.
    EXPECT_LT(firstWrite, Prefs::kAutosaveInterval + 0.05f);
    EXPECT_FALSE(Prefs::isDirty());

    Prefs::setInt("k", 2);
    ASSERT_TRUE(h.stepUntil([] { return storedInt("k") == 2; }, 600));
    // The second wait is measured from the first write, which catches a store that writes a new
    // change straight away because its timer was not restarted.
    EXPECT_GE(Time::realtimeSinceStartup() - firstWrite, Prefs::kAutosaveInterval - 0.001f);
}

TEST_F(Autosave, NothingIsWrittenWhileClean) {
    h.stepSeconds(10.0);
    EXPECT_FALSE(fileExists(Prefs::filePath()));
}

struct Trigger {
    const char* name;
    std::function<void(Harness&)> fire;
    friend void PrintTo(const Trigger& c, std::ostream* os) { *os << c.name; }
};

class AutosaveTrigger : public Autosave, public ::testing::WithParamInterface<Trigger> {};

TEST_P(AutosaveTrigger, WritesAtOnce) {
    h.step();
    Prefs::setInt("k", 7);
    h.step();
    // This check has to come before the trigger: it shows that the value found afterwards was
    // written by the trigger and not by an earlier step.
    ASSERT_FALSE(storedInt("k")) << "not yet due by time";
    GetParam().fire(h);
    EXPECT_EQ(storedInt("k"), 7);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, AutosaveTrigger,
    ::testing::Values(Trigger{"SceneChange",
                              [](Harness& h) {
                                  // The step belongs to the trigger, as the scene change is
                                  // carried out while stepping; one frame is far shorter than the
                                  // autosave interval.
                                  SceneManager::loadScene("StorageB");
                                  h.step();
                              }},
                      Trigger{"Background", [](Harness& h) { h.engine().applicationPause(true); }},
                      Trigger{"Quit", [](Harness& h) { h.engine().applicationQuit(); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
