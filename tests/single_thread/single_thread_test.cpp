// Without threads (the web build) the saves' writer, the services' task runner and the sound
// synthesis do their work in slices between frames: nothing happens until a slice runs, the
// order and results are those of the threads, and waiting for saves still writes them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/audio/detail/backend.hpp"
#include "engine/core/threading.hpp"
#include "engine/services/detail/task_thread.hpp"
#include "engine/services/services.hpp"
#include "engine/storage/files.hpp"
#include "engine/storage/writer.hpp"
#include "tests/harness/harness.hpp"

namespace sextet {
namespace {

// Before main: the writer, the task runners and the clip maker choose their mode when they
// first start, and nothing in this process may have started them with threads.
const bool singleThreaded = [] {
    Threading::setAvailableForTests(false);
    return true;
}();

TEST(Slices, RunInOrderAndMayAddOrRemoveSlicesWhileRunning) {
    std::vector<std::string> ran;
    std::uint64_t second = 0, added = 0;
    const std::uint64_t first = Threading::addSlice([&] {
        ran.push_back("first");
        Threading::removeSlice(second);   // removed before its turn in this run
        if (added == 0) added = Threading::addSlice([&] { ran.push_back("added"); });
    });
    second = Threading::addSlice([&] { ran.push_back("second"); });
    Threading::runSlices();
    EXPECT_EQ(ran, (std::vector<std::string>{"first"})) << "a slice added while running waits for the next run";
    Threading::removeSlice(first);
    Threading::runSlices();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "added"}));
    Threading::removeSlice(added);
}

TEST(Slices, AThrowingSliceIsLoggedAndTheOthersRun) {
    Log::Capture log;
    int others = 0;
    const auto bad = Threading::addSlice([] { throw std::runtime_error("boom"); });
    const auto good = Threading::addSlice([&] { ++others; });
    Threading::runSlices();
    Threading::removeSlice(bad);
    Threading::removeSlice(good);
    EXPECT_EQ(others, 1);
    EXPECT_TRUE(log.contains("boom"));
}

TEST(SingleThreadWriter, WritesOneSavePerSliceInOrderAndWaitingWritesTheRest) {
    ASSERT_TRUE(singleThreaded);
    const std::string dir = test::makeTempDir("single-writer");
    const std::string a = dir + "/a", b = dir + "/b", c = dir + "/c";
    int written = 0;
    onSaveWritten([&] { ++written; });
    std::vector<std::string> done;
    saveInBackground(a, std::string_view("1"), [&](bool ok, const std::string&) { done.push_back(ok ? "a" : "a failed"); });
    saveInBackground(b, std::string_view("2"), [&](bool ok, const std::string&) { done.push_back(ok ? "b" : "b failed"); });
    saveInBackground(a, std::string_view("3"), [&](bool ok, const std::string&) { done.push_back(ok ? "a again" : "x"); });
    EXPECT_FALSE(std::filesystem::exists(a)) << "nothing is written inside the frame that saved";
    EXPECT_EQ(readFile(a).value_or(std::vector<std::uint8_t>{}), (std::vector<std::uint8_t>{'3'}))
        << "the handed-over content is read back at once";
    Threading::runSlices();
    EXPECT_EQ(done, (std::vector<std::string>{"a", "a again"})) << "the waiting save of a took the newer content";
    EXPECT_FALSE(std::filesystem::exists(b));
    saveInBackground(c, std::string_view("4"));
    waitForSaves();
    EXPECT_EQ(done, (std::vector<std::string>{"a", "a again", "b"}));
    EXPECT_EQ(written, 3);
    EXPECT_TRUE(std::filesystem::exists(c));
    onSaveWritten({});
    std::filesystem::remove_all(dir);
}

TEST(SingleThreadTasks, DueTasksRunBetweenFramesAndStoppingDropsTheRest) {
    detail::TaskThread tasks("test");
    std::vector<int> ran;
    bool insideSawWorker = false;
    tasks.post([&] {
        ran.push_back(1);
        insideSawWorker = tasks.onWorker();
    });
    tasks.post([&] { ran.push_back(2); });
    tasks.post([&] { ran.push_back(3); }, 3600);
    EXPECT_TRUE(ran.empty());
    EXPECT_FALSE(tasks.onWorker());
    Threading::runSlices();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_TRUE(insideSawWorker);
    tasks.stop();
    Threading::runSlices();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST(SingleThreadTasks, AnAnalyticsFlushWritesTheWaitingEventsAtOnce) {
    test::Harness h(test::HarnessOptions{.serviceThreads = true});   // the runners as in the app
    SceneManager::registerScene("Empty", [](Scene&) {});
    ASSERT_TRUE(h.loadScene("Empty"));
    Log::Capture log;
    Analytics::resetForTests();
    Analytics::instance().setCollectionEnabled(true);
    ASSERT_TRUE(Analytics::instance().logEvent("game_Numora", "start_Numora", "Numora"));
    Analytics::instance().flush();   // no worker to wait for: it must not wait at all
    std::ifstream in(h.dataDir() + "/" + ServiceConfig::get().analytics.file);
    std::string written((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(written.find("game_Numora"), std::string::npos);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    Analytics::resetForTests();
}

TEST(SingleThreadSound, ClipsAreMadeOnePerSliceOrWhenTheirSamplesAreNeeded) {
    test::HarnessOptions o;
    o.headless = false;   // as in a window: clips are made off the frame
    test::Harness h(o);
    auto first = AudioClip::blip(440.0f, 0.05f);
    auto second = AudioClip::blip(550.0f, 0.05f);
    auto third = AudioClip::blip(660.0f, 0.05f);
    EXPECT_FALSE(first->ready());
    Threading::runSlices();
    EXPECT_TRUE(first->ready());
    EXPECT_FALSE(second->ready());
    EXPECT_FALSE(third->samples().empty()) << "a clip needed now is made at once";
    Threading::runSlices();
    EXPECT_TRUE(second->ready());
}

TEST(SingleThreadSound, TheDeviceWaitsForItsGate) {
    bool open = false;
    Audio::openDeviceWhen([&] { return open; });
    auto backend = detail::makeSdlBackend();
    Threading::runSlices();
    EXPECT_EQ(backend->state(false), detail::AudioBackend::State::Opening) << "no device before the gate opens";
    open = true;
    Threading::runSlices();
    EXPECT_NE(backend->state(false), detail::AudioBackend::State::Opening);
    Audio::openDeviceWhen({});
}

}  // namespace
}  // namespace sextet
