#include <algorithm>
#include <future>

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
        EXPECT_TRUE(c.leaderboard.ids.count(game)) << game;
        EXPECT_NE(c.leaderboardTitle(c.leaderboardId(game)), c.leaderboardId(game)) << game << " has no title";
    }
    for (const char* slot : {"Touch", "Power", "Collectx2"}) EXPECT_FALSE(c.adUnit(slot).empty()) << slot;
    EXPECT_FALSE(c.adverts.appId.empty());
    EXPECT_FALSE(c.adverts.testDevice.empty());
    EXPECT_FALSE(c.adverts.borealSdkKey.empty());
    EXPECT_EQ(c.links.privacy.size(), 7u);
    EXPECT_FALSE(c.links.social.empty());
    EXPECT_FALSE(c.links.rateUs.empty());
    EXPECT_EQ(c.analytics.dependencyStatus, "available");
    ServiceConfig::setForTests(testConfig());
}

TEST(ServiceConfigTest, BadInputKeepsTheDefaults) {
    QuietLog quiet;
    const ServiceConfig defaults;
    const struct {
        const char* name;
        const char* json;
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
        Log::Capture log;
        const ServiceConfig parsed = ServiceConfig::parse(c.json);
        EXPECT_EQ(log.count(LogLevel::Error), c.errors);
        EXPECT_EQ(parsed.adverts.fillRate, defaults.adverts.fillRate);
        EXPECT_TRUE(parsed.leaderboard.ids.empty());
        EXPECT_EQ(parsed.analytics.file, defaults.analytics.file);
    }
    EXPECT_EQ(ServiceConfig::parse(R"({"adverts": {"watchSeconds": 4}})").adverts.watchSeconds, 4);
}

TEST(ServiceConfigTest, AnUnconfiguredGameFallsBackToItsTitle) {
    QuietLog quiet;
    Log::Capture log;
    static int run = 0;   // the warning is once per process and title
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
    worker.post([&] { order.push_back(3); }, 0.2);
    worker.post([&] { order.push_back(1); });
    worker.post([&] { order.push_back(2); });
    worker.post([&] { done.set_value(); }, 0.3);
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
    for (int i = 1; i <= 200; ++i) worker.post([&order, i] { order.push_back(i); }, 0.05 + i * 0.0005);
    worker.post([&] { done.set_value(); }, 0.3);
    ASSERT_EQ(done.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    ASSERT_EQ(order.size(), 201u);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
}

TEST(TaskThreadTest, StoppingDropsWaitingTasksAndJoins) {
    auto witness = std::make_shared<int>(0);
    std::weak_ptr<int> watch = witness;
    detail::TaskThread worker("test");
    worker.post([witness] { *witness = 1; }, 3600);
    witness.reset();
    worker.stop();
    EXPECT_TRUE(watch.expired()) << "the waiting task was dropped, not kept for later";
    worker.post([] { FAIL() << "a stopped worker runs nothing"; });
}

TEST(TaskThreadTest, NoServiceWorkSurvivesItsEngine) {
    auto witness = std::make_shared<int>(0);
    std::weak_ptr<int> watch = witness;
    {
        Harness h;
        SceneManager::registerScene("ServicesTest", [](Scene&) {});
        h.loadScene("ServicesTest");
        resetServices();
        ServiceConfig cfg = testConfig();
        cfg.adverts.loadDelaySeconds = 3600;
        ServiceConfig::setForTests(cfg);
        MobileAds::initialize("app-under-test");
        auto ad = RewardedVideoAd::create();
        ad->onAdLoaded += [witness] { *witness = 1; };
        ad->loadAd(AdRequest{}, "unit-touch");
        witness.reset();
    }
    EXPECT_TRUE(watch.expired()) << "the engine's end stopped the advert thread and dropped its work";
    resetServices();
}

}  // namespace
}  // namespace sextet::test
