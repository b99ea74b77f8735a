/*
 * Plays rewarded adverts from load to close and checks which events arrive, in what order and on
 * which thread. subscribe() attaches handlers that record each event on the thread raising it,
 * then post a second record to the main thread, where stepping frames lets it run. Loads are
 * answered by a worker in real time, while watch and end-card time pass with stepped frames, so
 * tests use waitFor() for the one and stepSeconds() for the other. The fixture initialises the
 * SDK, so a test that resets the adverts has to do that again.
 */
#include "engine/input/input.hpp"
#include "tests/services/support.hpp"

namespace sextet::test {
namespace {

using Events = std::vector<std::string>;

// What a subscriber saw: every event straight on the SDK thread (`sdk`), and again through the
// main-thread hand-off a consumer such as the advert manager uses (`game`). Handlers hold it
// shared, so a late event never finds it gone.
struct Received {
    EventLog sdk, game;
    std::atomic<double> rewardAmount{0};
    std::string rewardType;   // written on the main thread only
    std::string failure;
};
using Subscriber = std::shared_ptr<Received>;

Subscriber subscribe(RewardedVideoAd& ad) {
    auto s = std::make_shared<Received>();
    // Makes the handler for an event without arguments. It keeps only the pointer to the name,
    // which works because the names passed are string literals and live as long as the program.
    auto both = [s](const char* name) {
        return [s, name] {
            s->sdk.record(name);
            MainThread::post([s, name] { s->game.record(name); });
        };
    };
    ad.onAdLoaded += both("loaded");
    ad.onAdFailedToLoad += [s](const std::string& message) {
        s->sdk.record("failed");
        // The message is captured by value because the reference is only good for the length of
        // the handler call, and the post runs later. The reward below is copied for the same
        // reason.
        MainThread::post([s, message] {
            // Set before the event is recorded, because tests wait for "failed" and then read the
            // message at once.
            s->failure = message;
            s->game.record("failed");
        });
    };
    ad.onAdOpening += both("opening");
    ad.onAdStarted += both("started");
    ad.onAdRewarded += [s](const Reward& r) {
        s->sdk.record("rewarded");
        MainThread::post([s, r] {
            s->rewardAmount = r.amount;
            s->rewardType = r.type;
            s->game.record("rewarded");
        });
    };
    ad.onAdClosed += both("closed");
    ad.onAdLeftApplication += both("left");
    return s;
}

struct RewardedVideoTest : ServicesTest {
    RewardedVideoTest() { MobileAds::initialize("app-under-test"); }

    std::shared_ptr<RewardedVideoAd> loadedAd(Subscriber& s, const std::string& unit = "unit-touch") {
        auto ad = RewardedVideoAd::create();
        s = subscribe(*ad);
        ad->loadAd(AdRequest{}.addTestDevice("TEST-DEVICE"), unit);
        // Waits for either outcome, so the returned advert may have failed to load and the failure
        // tests can use this helper too. Waiting on `game` means that the main-thread copy has run
        // as well.
        EXPECT_TRUE(waitFor([&] { return s->game.has("loaded") || s->game.has("failed"); }));
        return ad;
    }
    void tapCentreOf(const Rect& r) { h.tap(r.center()); }
};

TEST_F(RewardedVideoTest, WatchedToTheEndRaisesEveryEventOffTheMainThreadInOrder) {
    Subscriber s;
    auto ad = loadedAd(s);
    ASSERT_TRUE(ad->isLoaded());
    // True because loadedAd() names the same test device as testConfig().
    EXPECT_TRUE(ad->isTestAdvert());
    ad->show();
    EXPECT_TRUE(AdvertsForTests::overlayVisible());
    EXPECT_FALSE(ad->isLoaded()) << "an advert plays once";
    h.stepSeconds(1.1);   // the configured watch time
    ASSERT_TRUE(waitFor([&] { return s->game.has("rewarded"); }));
    EXPECT_TRUE(AdvertsForTests::overlayVisible()) << "the end card stays up a moment";
    tapCentreOf(AdvertsForTests::closeControl());
    ASSERT_TRUE(waitFor([&] { return s->game.has("closed"); }));
    EXPECT_FALSE(AdvertsForTests::overlayVisible());

    const Events expected{"loaded", "opening", "started", "rewarded", "closed"};
    // Comparing the full lists also catches an event raised twice, which has() would miss.
    EXPECT_EQ(s->sdk.names(), expected);
    EXPECT_EQ(s->game.names(), expected);
    EXPECT_FALSE(s->sdk.anyOnMain()) << "the SDK raises its events on its own thread";
    EXPECT_TRUE(s->game.allOnMain()) << "the hand-off runs them on the main thread";
    // The amount and type are the ones set in testConfig(): 3 and "coins".
    EXPECT_EQ(s->rewardAmount, 3.0);
    EXPECT_EQ(s->rewardType, "coins");
}

TEST_F(RewardedVideoTest, TheEndCardClosesByItself) {
    Subscriber s;
    auto ad = loadedAd(s);
    ad->show();
    h.stepSeconds(3.2);   // watch 1 s + end card 2 s
    ASSERT_TRUE(waitFor([&] { return s->game.has("closed"); }));
    EXPECT_TRUE(s->game.has("rewarded"));
}

TEST_F(RewardedVideoTest, ClosingEarlyGrantsNothing) {
    Subscriber s;
    auto ad = loadedAd(s);
    ad->show();
    // Ten frames have to stay short of the 1 s watch time, or the reward would already be earned
    // before the tap.
    h.step(10);
    tapCentreOf(AdvertsForTests::closeControl());
    ASSERT_TRUE(waitFor([&] { return s->game.has("closed"); }));
    // If the watch timer kept running after the close, its reward would turn up in this stretch
    // and break the exact list below.
    h.stepSeconds(3.0);   // well past the watch time
    EXPECT_EQ(s->game.names(), (Events{"loaded", "opening", "started", "closed"}));
}

TEST_F(RewardedVideoTest, TapsOnTheAdvertDoNotReachTheScene) {
    Subscriber s;
    auto ad = loadedAd(s);
    ad->show();
    h.step();
    // Press and release are separate here, with a frame between them, so the pointer can be
    // checked while it is still down.
    h.press({540, 960});
    h.step();
    EXPECT_TRUE(Input::pointerOverWidget());
    h.release({540, 960});
    h.step();
    EXPECT_TRUE(AdvertsForTests::overlayVisible()) << "only the close control closes it";
}

TEST_F(RewardedVideoTest, LearnMoreRaisesLeftApplication) {
    Subscriber s;
    auto ad = loadedAd(s);
    ad->show();
    h.step();
    tapCentreOf(AdvertsForTests::learnMoreControl());
    ASSERT_TRUE(waitFor([&] { return s->game.has("left"); }));
    EXPECT_TRUE(AdvertsForTests::overlayVisible());
}

TEST_F(RewardedVideoTest, FailedLoadsCarryTheirMessage) {
    struct Case {
        const char* name;
        double fill;
        std::string unit;
        bool initialise;
        std::string message;
    } cases[] = {
        {"no fill", 0.0, "unit-touch", true, "No fill"},
        {"unknown unit", 1.0, "unit-nobody-configured", true, "unknown ad unit id unit-nobody-configured"},
        {"empty unit", 1.0, "", true, "no ad unit id was given"},
        {"not initialised", 1.0, "unit-touch", false, "the advert SDK is not initialised"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Also undoes the initialisation from the fixture's constructor; without this the "not
        // initialised" row could not occur.
        AdvertsForTests::reset();
        if (c.initialise) MobileAds::initialize("app-under-test");
        AdvertsForTests::setFillRate(c.fill);
        Subscriber s;
        auto ad = loadedAd(s, c.unit);
        EXPECT_EQ(s->failure, c.message);
        EXPECT_FALSE(ad->isLoaded());
        // Holds even for refusals that need no waiting, such as an empty unit id: they too must be
        // raised off the main thread.
        EXPECT_FALSE(s->sdk.anyOnMain());
    }
}

TEST_F(RewardedVideoTest, ShowBeforeLoadIsIgnored) {
    auto ad = RewardedVideoAd::create();
    ad->show();
    EXPECT_FALSE(AdvertsForTests::overlayVisible());
    EXPECT_TRUE(h.log().contains("before an advert loaded"));
}

TEST_F(RewardedVideoTest, DroppingTheAdvertWhileItPlaysStillDeliversItsReward) {
    Subscriber s;
    auto ad = loadedAd(s);
    ad->show();
    // Gives up the test's only reference to the playing advert. Whatever plays it must keep it and
    // its handlers alive until the reward is out.
    ad = RewardedVideoAd::create();   // the advert manager requests a fresh one at once
    h.stepSeconds(1.1);
    ASSERT_TRUE(waitFor([&] { return s->game.has("rewarded"); }));
}

TEST_F(RewardedVideoTest, ANewerLoadReplacesAnUnansweredOne) {
    // The delay keeps the first load unanswered while the second call comes in.
    AdvertsForTests::setLoadDelay(0.3);
    auto ad = RewardedVideoAd::create();
    Subscriber s = subscribe(*ad);
    ad->loadAd(AdRequest{}, "unit-touch");
    ad->loadAd(AdRequest{}, "unit-power");
    ASSERT_TRUE(waitFor([&] { return s->game.has("loaded"); }));
    AdvertsForTests::setLoadDelay(0);
    // A marker load proves the worker has run past the first answer.
    auto marker = RewardedVideoAd::create();
    Subscriber m = subscribe(*marker);
    marker->loadAd(AdRequest{}, "unit-touch");
    ASSERT_TRUE(waitFor([&] { return m->game.has("loaded"); }));
    // Exactly one "loaded": a second one would mean that the replaced request was answered too.
    EXPECT_EQ(s->game.names(), (Events{"loaded"}));
    // Neither request named a test device, unlike those made by loadedAd().
    EXPECT_FALSE(ad->isTestAdvert());
}

TEST_F(RewardedVideoTest, ConsentDecidesWhetherAdvertsArePersonalised) {
    EXPECT_FALSE(advertsPersonalised());
    AuroraNetwork::setHasUserConsent(true);
    BorealNetwork::setConsent("1", true);
    CobaltNetwork::setConsentStatus(ConsentStatus::Accepted);
    // Three of the four networks have agreed at this point.
    EXPECT_FALSE(advertsPersonalised()) << "every network must agree";
    DoradoNetwork::setUserConsent(true);
    EXPECT_TRUE(advertsPersonalised());
    // One network withdrawing is enough to turn personalised adverts off again. The false passed
    // here as second argument is also what consentRequired() reports below.
    BorealNetwork::setConsent("0", false);
    EXPECT_FALSE(advertsPersonalised());
    EXPECT_FALSE(BorealNetwork::consentRequired());
}

TEST_F(RewardedVideoTest, InitialisingTwiceKeepsTheFirstAppId) {
    // This is the second call, as the fixture's constructor has already made the first.
    MobileAds::initialize("another-app");
    EXPECT_EQ(MobileAds::appId(), "app-under-test");
}

}  // namespace
}  // namespace sextet::test
