// The advert manager over the rewarded-video SDK stand-in: requests, loads and displays of
// the three slots, the handlers' log lines in order, rewards only from "rewarded" and only on
// the main thread, and a word for the player when nothing can be shown or nothing was earned.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "ads/ad_manager.hpp"
#include "engine/services/services.hpp"
#include "tests/harness/harness.hpp"

namespace sextet {
namespace {

using namespace std::chrono_literals;

// Timings short enough for tests that run in real time: a load takes no time, a video pays after 1
// second of watching and its end card lasts 0.5 seconds more. The amount and type reappear in the
// "for 3 coins" line the tests look for. A fill of 1 lets loads succeed and 0 makes them fail.
ServiceConfig quickAdverts(double fill = 1) {
    ServiceConfig c;
    c.adverts.appId = "app-under-test";
    c.adverts.units = {{"Touch", "unit-touch"}, {"Power", "unit-power"}, {"Collectx2", "unit-x2"}};
    c.adverts.loadDelaySeconds = 0;
    c.adverts.fillRate = fill;
    c.adverts.watchSeconds = 1;
    c.adverts.endCardSeconds = 0.5;
    c.adverts.rewardAmount = 3;
    c.adverts.rewardType = "coins";
    return c;
}

class AdManagerTest : public ::testing::Test {
protected:
    // The harness member already exists when this body runs, so the scene can be loaded here. The
    // advert configuration goes in first, because the manager is created by that load.
    explicit AdManagerTest(double fill = 1) {
        AdvertsForTests::reset();
        ServiceConfig::setForTests(quickAdverts(fill));
        SceneManager::registerScene("AdsTest", [](Scene&) { GameObject::create("ADManager").addComponent<ADManager>(); });
        h.loadScene("AdsTest");
        h.step();
        ads = ADManager::instance();
        ads->rewardTouch = [this] { record(touchRewards); };
        ads->rewardPower = [this] { record(powerRewards); };
        ads->rewardCollectx2 = [this] { record(collectRewards); };
        ads->notice = [this](const std::string& text) { notices.push_back(text); };
    }
    // Runs before the members are destroyed, so the adverts are reset while the harness is still
    // alive.
    ~AdManagerTest() override { AdvertsForTests::reset(); }

    // Only notes a call from the wrong thread, for the test to check later. The counters and the
    // flag are atomic so that such a call is still counted properly.
    void record(std::atomic<int>& counter) {
        ++counter;
        if (!MainThread::isMainThread()) offMainThread = true;
    }
    // The SDK works on its own thread in real time.
    template <class F> bool waitFor(F&& condition) { return test::stepUntilRealTime(h, condition); }
    // Gives the first line holding the fragment, or -1. The order check relies on that -1: a
    // missing line can never come after the one before it.
    int logIndex(const std::string& fragment) const {
        const auto& lines = const_cast<test::Harness&>(h).log().lines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text.find(fragment) != std::string::npos) return static_cast<int>(i);
        return -1;
    }

    // The SDK on its own threads in real time, as in the app: the manager must bring its
    // answers to the main thread.
    test::Harness h{test::HarnessOptions{.serviceThreads = true}};
    // Belongs to the loaded scene, so it has to be fetched again after each scene load.
    ADManager* ads = nullptr;
    std::atomic<int> touchRewards{0}, powerRewards{0}, collectRewards{0};
    std::atomic<bool> offMainThread{false};
    std::vector<std::string> notices;
};

TEST_F(AdManagerTest, AWatchedVideoRewardsItsSlotOnceOnTheMainThreadWithEveryLineInOrder) {
    ads->RequestVideoADTTouch();
    ASSERT_TRUE(waitFor([&] { return ads->rewardVideoAdTouch->isLoaded(); }));
    ads->Display_Reward_VideoTouch();
    // Steps just past the 1 second of watching. Nobody taps the close control, so the wait below
    // lasts until the end card has run out by itself.
    h.stepSeconds(1.1);
    ASSERT_TRUE(waitFor([&] { return !AdvertsForTests::overlayVisible(); }));
    // The SDK thread's last events reach the main thread a few frames later on a busy machine.
    ASSERT_TRUE(waitFor([&] { return h.log().contains("HandleRewardBasedVideoClosed event received"); }));
    // Two more frames give a second, mistaken reward time to arrive before the count is compared
    // with 1.
    h.step(2);
    EXPECT_EQ(touchRewards, 1);
    EXPECT_EQ(powerRewards + collectRewards, 0);
    EXPECT_FALSE(offMainThread) << "reward effects run on the main thread";
    const char* order[] = {"HandleRewardBasedVideoLoaded event received", "HandleRewardBasedVideoOpened event received",
                           "HandleRewardBasedVideoStarted event received",
                           "HandleRewardBasedVideoRewarded event received for 3 coins",
                           "HandleRewardBasedVideoClosed event received"};
    int last = -1;
    // Each line's first occurrence must come strictly later than the previous one's. With lines at
    // 4, 7 and 6 the third fails, since 6 is not above 7; a line that was never logged gives -1
    // and fails even in first place.
    for (const char* line : order) {
        const int at = logIndex(line);
        EXPECT_GT(at, last) << line;
        last = at;
    }
    EXPECT_TRUE(notices.empty());
}

TEST_F(AdManagerTest, EachSlotGrantsItsOwnReward) {
    // Functions rather than member pointers: g++'s UBSan reports a call through a member
    // pointer as an access at a misaligned address.
    struct Row {
        std::function<void(ADManager&)> request, display;
        // Yields the slot's own pointer, so each poll below sees whichever video the slot holds at
        // that moment.
        std::function<const std::shared_ptr<RewardedVideoAd>&(const ADManager&)> slot;
        std::atomic<int>* counter;
    };
    // The slot lambdas spell out their reference return type. Without it they would return a copy
    // of the shared_ptr, and the reference passed on by std::function would dangle. Touch has no
    // row, so its counter must still be zero at the end.
    const Row rows[] = {
        {[](ADManager& a) { a.RequestVideoADPower(); }, [](ADManager& a) { a.Display_Reward_VideoPower(); },
         [](const ADManager& a) -> const auto& { return a.rewardVideoAdPower; }, &powerRewards},
        {[](ADManager& a) { a.RequestVideoADTCollectx2(); }, [](ADManager& a) { a.Display_Reward_VideoCollectx2(); },
         [](const ADManager& a) -> const auto& { return a.rewardVideoAdCollectx2; }, &collectRewards},
    };
    for (const Row& r : rows) {
        r.request(*ads);
        ASSERT_TRUE(waitFor([&] { return r.slot(*ads)->isLoaded(); }));
        r.display(*ads);
        h.stepSeconds(1.1);
        ASSERT_TRUE(waitFor([&] { return r.counter->load() == 1; }));
        // The overlay must be gone before the next row, or two slots' videos would overlap.
        ASSERT_TRUE(waitFor([&] { return !AdvertsForTests::overlayVisible(); }));
    }
    EXPECT_EQ(touchRewards, 0);
}

TEST_F(AdManagerTest, DisplayingBeforeALoadRequestsAnewAndSaysSo) {
    // Nothing was requested yet, so the slot is empty; the Power half below covers the other case,
    // a video that exists but is still loading.
    ads->Display_Reward_VideoTouch();
    EXPECT_TRUE(h.log().contains("VideoAD NULL"));
    ASSERT_NE(ads->rewardVideoAdTouch, nullptr) << "a new request";
    // Half a minute keeps the Power video loading for the whole test, whatever the machine's
    // speed.
    AdvertsForTests::setLoadDelay(30);
    ads->RequestVideoADPower();
    // A copy of the shared_ptr, which keeps the old video alive. Its address therefore cannot be
    // reused for the new one, and comparing the pointers proves there was a replacement.
    const auto loading = ads->rewardVideoAdPower;
    ads->Display_Reward_VideoPower();
    EXPECT_TRUE(h.log().contains("videoad is not ready yet"));
    EXPECT_NE(ads->rewardVideoAdPower, loading) << "requested anew";
    EXPECT_EQ(notices, (std::vector<std::string>{ADManager::kNotReadyNotice, ADManager::kNotReadyNotice}));
    h.step(5);
    EXPECT_EQ(touchRewards + powerRewards, 0);
}

TEST_F(AdManagerTest, AnEarlyCloseGrantsNothing) {
    ads->RequestVideoADTTouch();
    ASSERT_TRUE(waitFor([&] { return ads->rewardVideoAdTouch->isLoaded(); }));
    ads->Display_Reward_VideoTouch();
    // A few frames, far fewer than the 1 second of watching needs, so the tap closes the video
    // before it has paid.
    h.step(5);
    h.tap(AdvertsForTests::closeControl().center());
    ASSERT_TRUE(waitFor([&] { return !AdvertsForTests::overlayVisible(); }));
    ASSERT_TRUE(waitFor([&] { return h.log().contains("HandleRewardBasedVideoClosed event received"); }));
    h.stepSeconds(2);   // well past the watch time
    h.step(2);
    EXPECT_EQ(touchRewards, 0);
    EXPECT_EQ(notices, (std::vector<std::string>{ADManager::kClosedEarlyNotice}));
}

// The slot's button pressed again while the rewarded video shows its end card: the press makes
// and asks for the slot's next video, and the video on screen still closed having paid.
TEST_F(AdManagerTest, APressDuringTheEndCardLeavesTheRewardedVideoRewarded) {
    ads->RequestVideoADTTouch();
    ASSERT_TRUE(waitFor([&] { return ads->rewardVideoAdTouch->isLoaded(); }));
    ads->Display_Reward_VideoTouch();
    ads->RequestVideoADTTouch();
    EXPECT_TRUE(ads->videoOnScreen());
    // The reward comes after 1 second and the end card stays 0.5 seconds longer; the next video
    // has to be loaded within that time for the presses below to fall on the end card.
    ASSERT_TRUE(waitFor([&] { return touchRewards == 1 && ads->rewardVideoAdTouch->isLoaded(); }));
    ASSERT_TRUE(AdvertsForTests::overlayVisible()) << "the end card";
    ads->Display_Reward_VideoTouch();
    ads->RequestVideoADTTouch();
    ASSERT_TRUE(waitFor([&] { return h.log().contains("HandleRewardBasedVideoClosed event received"); }));
    h.step(2);
    EXPECT_EQ(touchRewards, 1);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(notices.empty()) << notices.front();
    EXPECT_FALSE(ads->videoOnScreen());
}

TEST_F(AdManagerTest, EachSlotSaysWhetherAVideoIsComing) {
    using A = ADManager::Availability;
    EXPECT_EQ(ads->availability(ADManager::Slot::Power), A::None);
    // Long enough for the Loading state to be seen; with the fixture's delay of 0 the load could
    // be over before the check.
    AdvertsForTests::setLoadDelay(0.3);
    ads->RequestVideoADPower();
    EXPECT_EQ(ads->availability(ADManager::Slot::Power), A::Loading);
    ASSERT_TRUE(waitFor([&] { return ads->availability(ADManager::Slot::Power) == A::Ready; }));
    EXPECT_TRUE(ads->rewardVideoAdPower->isLoaded());
    // The next request fails although the slot had a video ready, so the state must follow the
    // latest request and go from Ready to Failed. Touch, never asked for, stays at None.
    AdvertsForTests::setFillRate(0);
    ads->RequestVideoADPower();
    ASSERT_TRUE(waitFor([&] { return ads->availability(ADManager::Slot::Power) == A::Failed; }));
    EXPECT_EQ(ads->availability(ADManager::Slot::Touch), A::None);
}

// A reward is never dropped: one that comes while the game cannot take it, or after its
// manager went with the scene, is held and paid once a manager's game can take it.
TEST_F(AdManagerTest, ARewardWithNoGameToTakeItIsHeldAndPaidLater) {
    struct Row {
        const char* why;
        bool sceneLeft;
    };
    SceneManager::registerScene("Elsewhere", [](Scene&) {});
    for (const Row& r : {Row{"the game is not ready", false}, Row{"the scene was left", true}}) {
        h.loadScene("AdsTest");
        h.step();
        ads = ADManager::instance();
        bool ready = false;
        ads->rewardTouch = [this] { record(touchRewards); };
        ads->canReward = [&ready] { return ready; };
        // The counter belongs to the fixture and still holds the first row's payment when the
        // second row starts.
        touchRewards = 0;
        ads->RequestVideoADTTouch();
        ASSERT_TRUE(waitFor([&] { return ads->rewardVideoAdTouch->isLoaded(); }));
        ads->Display_Reward_VideoTouch();
        // Leaves before the video has been watched through, so the reward arrives when its manager
        // is gone. The held list is reached without a manager and can be polled from the other
        // scene.
        if (r.sceneLeft) h.loadScene("Elsewhere");
        ASSERT_TRUE(waitFor([] { return !ADManager::heldRewards().empty(); })) << r.why;
        h.step(3);
        EXPECT_EQ(touchRewards, 0) << r.why;
        EXPECT_TRUE(h.log().contains("the Touch reward is held")) << r.why;
        if (r.sceneLeft) {
            // The reloaded scene creates a new manager without the callbacks set above, so both
            // are given again.
            h.loadScene("AdsTest");
            h.step();
            ADManager::instance()->rewardTouch = [this] { record(touchRewards); };
            ADManager::instance()->canReward = [&ready] { return ready; };
        }
        h.step(2);
        EXPECT_EQ(touchRewards, 0) << r.why << ": held while the game cannot take it";
        // Only the flag changes and no manager method is called: the held reward has to be paid by
        // the frames alone.
        ready = true;
        h.step(2);
        EXPECT_EQ(touchRewards, 1) << r.why;
        EXPECT_TRUE(ADManager::heldRewards().empty()) << r.why;
        // Lets the video finish closing, so that a second payment on close would be caught below
        // and the next row starts with a clear screen.
        ASSERT_TRUE(waitFor([] { return !AdvertsForTests::overlayVisible(); }));
        h.step(3);
        EXPECT_EQ(touchRewards, 1) << r.why << ": paid once";
    }
}

class NoFill : public AdManagerTest {
protected:
    // The fill rate goes through the base constructor because the configuration must be set before
    // the scene creates its manager.
    NoFill() : AdManagerTest(0) {}
};

TEST_F(NoFill, AFailedLoadIsLoggedAndLeavesNothingToShow) {
    ads->RequestVideoADTCollectx2();
    ASSERT_TRUE(waitFor([&] { return h.log().contains("HandleRewardBasedVideoFailedToLoad event received with message: "); }));
    // After a failed load the slot still counts as requested, so the press gives the "not ready"
    // line, as for a video still loading. The one notice comes from this press; the failure itself
    // shows the player nothing.
    ads->Display_Reward_VideoCollectx2();
    EXPECT_TRUE(h.log().contains("videoad is not ready yet"));
    EXPECT_FALSE(AdvertsForTests::overlayVisible());
    EXPECT_EQ(collectRewards, 0);
    EXPECT_EQ(notices, (std::vector<std::string>{ADManager::kNotReadyNotice}));
}

// Stands outside the fixture because it needs a scene with two managers, and so it does the advert
// reset and configuration itself.
TEST(AdManagerLifetime, TheNewestLiveManagerIsTheInstanceAndTheSdkStartsOnce) {
    AdvertsForTests::reset();
    ServiceConfig::setForTests(quickAdverts());
    test::Harness h;
    SceneManager::registerScene("TwoManagers", [](Scene&) {
        GameObject::create("First").addComponent<ADManager>();
        GameObject::create("Second").addComponent<ADManager>();
    });
    h.loadScene("TwoManagers");
    h.step();
    EXPECT_TRUE(MobileAds::isInitialized());
    EXPECT_EQ(MobileAds::appId(), "app-under-test");
    ASSERT_NE(ADManager::instance(), nullptr);
    EXPECT_EQ(ADManager::instance()->name(), "Second");
    // Once Second is destroyed the expected instance is null, not First.
    Object::destroy(ADManager::instance()->gameObject());
    h.step();
    EXPECT_EQ(ADManager::instance(), nullptr);
    AdvertsForTests::reset();
}

}  // namespace
}  // namespace sextet
