/*
 * Checks how the service settings are read from JSON and how a service's task thread orders, runs
 * and drops its work. The settings tests parse text or reload the file, compare the outcome with a
 * default-built ServiceConfig and count the log lines it caused. The current settings are shared
 * by the whole process, so a test that reloads them puts testConfig() back at its end. The task
 * tests either use a real thread, with a promise as the finish signal, or the harness's frames,
 * where stepping replaces waiting.
 */
#include <algorithm>
#include <filesystem>
#include <functional>
#include <future>
#include <limits>
#include <string>
#include <vector>

#include "engine/services/detail/services_system.hpp"
#include "engine/services/detail/task_thread.hpp"
#include "tests/services/support.hpp"

namespace sextet::test {
namespace {

TEST(ServiceConfigTest, TheShippedFileConfiguresEveryGameAndSlot) {
    Log::Capture log;
    ServiceConfig::reload();
    const auto& c = ServiceConfig::get();
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    for (const char* game : {"Brakka", "Tollamo", "Vindrel", "Dovrak", "Numora", "Lintaro"}) {
        // This check has to come with the title check below: leaderboardId answers an unlisted
        // game with the game's own name, so an id alone does not prove that the game is
        // configured.
        EXPECT_TRUE(c.leaderboard.ids.count(game)) << game;
        EXPECT_NE(c.leaderboardTitle(c.leaderboardId(game)), c.leaderboardId(game)) << game << " has no title";
    }
    for (const char* slot : {"Touch", "Power", "Collectx2"}) EXPECT_FALSE(c.adUnit(slot).empty()) << slot;
    EXPECT_FALSE(c.adverts.appId.empty());
    EXPECT_FALSE(c.adverts.testDevice.empty());
    EXPECT_FALSE(c.adverts.borealSdkKey.empty());
    EXPECT_EQ(c.links.privacy.size(), 7u);
    EXPECT_FALSE(c.links.social.empty());
    // A desktop build rates the app in the software centre, on the page of its AppStream id.
    EXPECT_EQ(c.links.rateUs, "appstream://org.sextet.Sextet");
    EXPECT_EQ(c.analytics.dependencyStatus, "available");
    ServiceConfig::setForTests(testConfig());
}

TEST(ServiceConfigTest, BadInputKeepsTheDefaults) {
    QuietLog quiet;
    const ServiceConfig defaults;
    const struct {
        const char* name;
        const char* json;
        // The "wrong types" row counts two, one for fillRate as text and one for ids as a number.
        // Its watchSeconds of 4 is valid and adds none.
        int errors;
    } cases[] = {
        {"damaged", "{ not json", 1},
        {"not an object", "[1, 2]", 1},
        {"wrong types", R"({"adverts": {"fillRate": "lots", "watchSeconds": 4}, "leaderboard": {"ids": 5}})", 2},
        {"a path for the analytics file", R"({"analytics": {"file": "../../outside.jsonl"}})", 1},
        {"empty", "{}", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Captured anew for each row, so the count covers this one parse.
        Log::Capture log;
        const ServiceConfig parsed = ServiceConfig::parse(c.json);
        EXPECT_EQ(log.count(LogLevel::Error), c.errors);
        EXPECT_EQ(parsed.adverts.fillRate, defaults.adverts.fillRate);
        EXPECT_TRUE(parsed.leaderboard.ids.empty());
        EXPECT_EQ(parsed.analytics.file, defaults.analytics.file);
    }
    EXPECT_EQ(ServiceConfig::parse(R"({"adverts": {"watchSeconds": 4}})").adverts.watchSeconds, 4);
}

// Every number is range-checked: out of range is one line and that key's default, never an
// undefined conversion.
TEST(ServiceConfigTest, OutOfRangeNumbersKeepTheirDefault) {
    QuietLog quiet;
    const ServiceConfig d;
    const struct {
        const char* json;
        // Looks only at the key its row sets. The lambdas hold d by reference, so d has to be
        // declared before the table and outlive it.
        std::function<bool(const ServiceConfig&)> isDefault;
    } cases[] = {
        {R"({"leaderboard": {"maxEntries": 1e300}})", [&](auto& c) { return c.leaderboard.maxEntries == d.leaderboard.maxEntries; }},
        {R"({"leaderboard": {"maxEntries": 0}})", [&](auto& c) { return c.leaderboard.maxEntries == d.leaderboard.maxEntries; }},
        {R"({"leaderboard": {"maxEntries": 2.5}})", [&](auto& c) { return c.leaderboard.maxEntries == d.leaderboard.maxEntries; }},
        {R"({"leaderboard": {"maxEntries": -4294967296}})", [&](auto& c) { return c.leaderboard.maxEntries == d.leaderboard.maxEntries; }},
        {R"({"analytics": {"answerDelaySeconds": 1e999}})", [&](auto& c) { return c.analytics.answerDelaySeconds == d.analytics.answerDelaySeconds; }},
        {R"({"adverts": {"loadDelaySeconds": -1}})", [&](auto& c) { return c.adverts.loadDelaySeconds == d.adverts.loadDelaySeconds; }},
        {R"({"adverts": {"fillRate": 1.5}})", [&](auto& c) { return c.adverts.fillRate == d.adverts.fillRate; }},
        {R"({"adverts": {"watchSeconds": 1e300}})", [&](auto& c) { return c.adverts.watchSeconds == d.adverts.watchSeconds; }},
        {R"({"adverts": {"endCardSeconds": true}})", [&](auto& c) { return c.adverts.endCardSeconds == d.adverts.endCardSeconds; }},
        {R"({"adverts": {"seed": -1}})", [&](auto& c) { return c.adverts.seed == d.adverts.seed; }},
        {R"({"adverts": {"seed": 1e300}})", [&](auto& c) { return c.adverts.seed == d.adverts.seed; }},
        {R"({"adverts": {"reward": {"amount": -1e300}}})", [&](auto& c) { return c.adverts.rewardAmount == d.adverts.rewardAmount; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        Log::Capture log;
        EXPECT_TRUE(c.isDefault(ServiceConfig::parse(c.json)));
        EXPECT_EQ(log.count(LogLevel::Error), 1);
    }
    // The accepted side of the same checks. 1.0 counts as the whole number 1, where 2.5 was
    // refused, and a fillRate of 0 is a value, not a missing key. The seed is 2^64 - 1, which a
    // double cannot hold (it would round to 2^64), so reading it through a double would fail the
    // comparison.
    const ServiceConfig edges = ServiceConfig::parse(
        R"({"leaderboard": {"maxEntries": 1.0}, "adverts": {"fillRate": 0, "seed": 18446744073709551615, "watchSeconds": 0.5}})");
    EXPECT_EQ(edges.leaderboard.maxEntries, 1);
    EXPECT_EQ(edges.adverts.fillRate, 0.0);
    EXPECT_EQ(edges.adverts.seed, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(edges.adverts.watchSeconds, 0.5);
}

TEST(ServiceConfigTest, AFolderInPlaceOfTheFileKeepsTheDefaults) {
    QuietLog quiet;
    const std::string root = makeTempDir("sextet-config-");
    // Creates services.json itself as a folder: the path exists but cannot be read as a file,
    // which is a different case from a file that is missing.
    std::filesystem::create_directories(root + "/config/services.json");
    Resources::setAssetRoot(root);
    Log::Capture log;
    ServiceConfig::reload();
    EXPECT_EQ(ServiceConfig::get().leaderboard.maxEntries, ServiceConfig{}.leaderboard.maxEntries);
    EXPECT_TRUE(ServiceConfig::get().leaderboard.ids.empty());
    EXPECT_EQ(log.count(LogLevel::Error), 2) << "the asset and the fallback, one line each";
    // The asset root is process-wide too, so it is reset before the folder it names is deleted.
    Resources::setAssetRoot("");
    std::filesystem::remove_all(root);
    ServiceConfig::setForTests(testConfig());
}

TEST(ServiceConfigTest, AnUnconfiguredGameFallsBackToItsTitle) {
    QuietLog quiet;
    Log::Capture log;
    static int run = 0;   // the warning is once per process and title
    // The counter gives a new title when the test is repeated in one process: "Unlisted0", then
    // "Unlisted1". With a fixed title the second run would find the warning already spent and
    // count 0.
    const std::string title = "Unlisted" + std::to_string(run++);
    ServiceConfig c;
    EXPECT_EQ(c.leaderboardId(title), title);
    EXPECT_EQ(c.leaderboardId(title), title);
    EXPECT_EQ(log.count(LogLevel::Warning), 1) << "warned once";
    EXPECT_EQ(c.privacyLink(7), "");
}

TEST(TaskThreadTest, TasksRunByDueTimeThenInPostingOrder) {
    detail::TaskThread worker("test");
    std::vector<int> order;   // only the worker writes it until `done`
    std::promise<void> done;
    // Posted first but due last of the three, so the expected 1, 2, 3 needs sorting by due time.
    // The two posts without a delay then show that posting order decides between equals.
    worker.post([&] { order.push_back(3); }, 0.2);
    worker.post([&] { order.push_back(1); });
    worker.post([&] { order.push_back(2); });
    worker.post([&] { done.set_value(); }, 0.3);
    // The limit turns a stuck worker into a failure instead of a hang. Once the future is ready,
    // the worker's writes to `order` are visible here.
    ASSERT_EQ(done.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// Posts that grow the queue while the worker sleeps toward its earliest task move the queue's
// storage; the sleeping worker must not be reading from it (a sanitized build catches that).
TEST(TaskThreadTest, PostsWhileTheWorkerWaitsKeepTheirOrder) {
    detail::TaskThread worker("test");
    std::vector<int> order;
    std::promise<void> done;
    worker.post([&] { order.push_back(0); }, 0.05);
    // The delays grow by half a millisecond, from 0.0505 s to 0.15 s for i = 200, so all of them
    // come due before the finishing task at 0.3 s.
    for (int i = 1; i <= 200; ++i) worker.post([&order, i] { order.push_back(i); }, 0.05 + i * 0.0005);
    worker.post([&] { done.set_value(); }, 0.3);
    ASSERT_EQ(done.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    // The first task plus the 200 from the loop. The size is checked as well because a shorter
    // list with lost tasks could still be sorted.
    ASSERT_EQ(order.size(), 201u);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
}

TEST(TaskThreadTest, StoppingDropsWaitingTasksAndJoins) {
    auto witness = std::make_shared<int>(0);
    std::weak_ptr<int> watch = witness;
    detail::TaskThread worker("test");
    // An hour's delay, so the task is still waiting when stop() is called. After the reset below,
    // the copy inside the task is the last owner of the witness, and `watch` expires exactly when
    // the task is destroyed.
    worker.post([witness] { *witness = 1; }, 3600);
    witness.reset();
    worker.stop();
    EXPECT_TRUE(watch.expired()) << "the waiting task was dropped, not kept for later";
    worker.post([] { FAIL() << "a stopped worker runs nothing"; });
}

// The harness's default: the tasks wait on the fixed clock and run on the main thread as a
// frame starts (what they hand to the main thread runs in the same frame), so a test counts
// frames instead of waiting.
TEST(TaskThreadTest, OnFramesTasksRunAsAFrameStartsByTheFixedClock) {
    Harness h;
    SceneManager::registerScene("ServicesTest", [](Scene&) {});
    h.loadScene("ServicesTest");
    detail::TaskThread& worker = detail::services()->advertThread();
    std::vector<std::string> ran;
    bool allOnMain = true;
    auto note = [&](const char* what) {
        ran.emplace_back(what);
        // Inside a task both must hold: the code is on the main thread, and the worker still
        // counts it as its own. The last line of the test shows that onWorker() is false again
        // outside a task.
        allOnMain = allOnMain && MainThread::isMainThread() && worker.onWorker();
    };
    worker.post([&] { note("at half a second"); }, 0.49);
    worker.post([&] {
        note("at once");
        worker.post([&] { note("posted by a task"); });
        detail::postToMainThread([&] { ran.emplace_back("handed to the main thread"); });
    });
    EXPECT_TRUE(ran.empty()) << "nothing runs inside the call";
    h.step();
    EXPECT_EQ(ran, (std::vector<std::string>{"at once", "handed to the main thread"}));
    h.step();
    EXPECT_EQ(ran.back(), "posted by a task") << "a task posted by a task waits for the next frame";
    h.step(27);   // 29 frames: 0.483 s
    EXPECT_EQ(ran.size(), 3u);
    // The 30th frame brings the clock to 0.5 s, the first frame time past the 0.49 s delay.
    h.step();
    EXPECT_EQ(ran.back(), "at half a second");
    EXPECT_TRUE(allOnMain);
    EXPECT_FALSE(worker.onWorker());
}

TEST(TaskThreadTest, NoServiceWorkSurvivesItsEngine) {
    auto witness = std::make_shared<int>(0);
    std::weak_ptr<int> watch = witness;
    {
        // Asks for real service threads in place of the frame-driven tasks of the test above,
        // since the point here is that a running thread is stopped.
        Harness h{HarnessOptions{.serviceThreads = true}};
        SceneManager::registerScene("ServicesTest", [](Scene&) {});
        h.loadScene("ServicesTest");
        resetServices();
        ServiceConfig cfg = testConfig();
        // Keeps the load unfinished when the block ends, so there is pending work to drop.
        cfg.adverts.loadDelaySeconds = 3600;
        ServiceConfig::setForTests(cfg);
        MobileAds::initialize("app-under-test");
        auto ad = RewardedVideoAd::create();
        // After witness.reset() this handler holds the only owner. `ad` is declared after `h` and
        // so is released before it. If the witness is still alive after the block, something in
        // the services has kept the advert or its handler.
        ad->onAdLoaded += [witness] { *witness = 1; };
        ad->loadAd(AdRequest{}, "unit-touch");
        witness.reset();
    }
    EXPECT_TRUE(watch.expired()) << "the engine's end stopped the advert thread and dropped its work";
    resetServices();
}

}  // namespace
}  // namespace sextet::test
