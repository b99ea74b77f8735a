// Tollamo under its rewarded videos, played with the pointer as a player does: a video opened
// by a press takes every later press until it closes, and the game under it stands still.
#include "ads/ad_manager.hpp"
#include "engine/audio/audio.hpp"
#include "engine/services/services.hpp"
#include "games/tollamo/advert_pause.hpp"
#include "games/tollamo/collect_menu.hpp"
#include "games/tollamo/power_ups.hpp"
#include "tests/tollamo/tollamo_fixture.hpp"

namespace sextet::tollamo::test {
namespace {

class Adverts : public TollamoTest {
protected:
    void SetUp() override {
        TollamoTest::SetUp();
        if (!SceneManager::isRegistered("MainMenu")) SceneManager::registerScene("MainMenu", [](Scene&) {});
    }
    Vec2 centreOf(const std::string& path) {
        GameObject* go = h().find(path);
        EXPECT_NE(go, nullptr) << path;
        return go ? ui::rectOf(*go).screenCenter() : Vec2{0, 0};
    }
    bool loaded(const std::shared_ptr<RewardedVideoAd>& (*slot)(const ADManager&)) {
        return h().stepUntil([&] {
            const auto& ad = slot(*ADManager::instance());
            return ad && ad->isLoaded();
        });
    }
    bool closed() {
        return h().stepUntil([] {
            return !AdvertsForTests::overlayVisible() && !ADManager::instance()->videoOnScreen();
        });
    }
    // Opens the touch booster's video by a tap on its card's button.
    void openTouchVideo() {
        h().tap(centreOf("Canvas/Column/Tabs/PowerUpsTab"));
        ASSERT_TRUE(loaded([](const ADManager& a) -> const auto& { return a.rewardVideoAdTouch; }));
        h().tap(centreOf("Canvas/Column/PowerUpsMenuPanel/TouchBooster/Boost"));
        ASSERT_TRUE(AdvertsForTests::overlayVisible());
    }
};

TEST_F(Adverts, PressesUnderAVideoOpenedByAPressReachNothingBelow) {
    settle();
    HitCircle& circle = *circles().circles[0];
    place(circle, {0, 1, 0});
    const std::string full(circle.value.numberString());
    const Vec2 menuTab = centreOf("Canvas/Column/Tabs/MenuTab");
    const Vec2 sound = centreOf("TopCanvas/Column/TopBar/AudioSettingsButton");
    const float volume = AudioListener::volume();
    ASSERT_GT(volume, 0.0f);
    openTouchVideo();
    h().tap(menuTab);
    h().step();
    ASSERT_EQ(h().sceneName(), "Game_Tollamo") << "the Menu tab under the video";
    h().tap(screenOf(circle));
    h().tap({sound.x - 70, sound.y});   // the sound button's left end, beside the close control
    EXPECT_EQ(AudioListener::volume(), volume) << "the sound button under the video";
    EXPECT_EQ(std::string(circle.value.numberString()), full) << "the circle under the video";
    ASSERT_TRUE(h().stepUntil([] { return PowerUpsManager::instance()->touchBooster.IsActive(); }));
    h().tap(AdvertsForTests::closeControl().center());   // the X over the sound button, on the end card
    ASSERT_TRUE(closed());
    h().step(2);
    EXPECT_EQ(AudioListener::volume(), volume) << "the X over the sound button";
    EXPECT_EQ(h().sceneName(), "Game_Tollamo");
    h().tap(screenOf(circle));
    EXPECT_NE(std::string(circle.value.numberString()), full) << "the video gone, taps count again";
}

TEST_F(Adverts, APressOnTheDoublingVideoPaysNothingAndTheVideoPaysTheWholePoolTwice) {
    points().AddPoints(Number(300, 0), true, true);
    points().startCollectMenu->setActive(true);
    ASSERT_TRUE(loaded([](const ADManager& a) -> const auto& { return a.rewardVideoAdCollectx2; }));
    const std::string dialog = "DialogCanvas/Column/CollectMenu/Card/";
    const Vec2 collect = centreOf(dialog + "Collect");
    h().tap(centreOf(dialog + "CollectX2"));
    ASSERT_TRUE(AdvertsForTests::overlayVisible());
    h().tap(collect);   // the plain Collect, under the video
    EXPECT_TRUE(points().points.isZero());
    ASSERT_TRUE(closed());
    h().step(2);
    EXPECT_EQ(std::string(points().points.numberString()), "600 ");
    EXPECT_TRUE(points().idlePointsPool.isZero());
    EXPECT_FALSE(CollectMenu::instance()->gameObject().activeSelf());
}

TEST_F(Adverts, TheGameUnderAVideoStandsStillAndRunsOnAfterIt) {
    settle();
    levels().ballLevels[0] = 1;
    h().step(3);
    Ball& ball = *balls().balls[0];
    ASSERT_TRUE(ball.active);
    PowerUp& booster = PowerUpsManager::instance()->powerBooster;
    booster.secondsLeft = 100;
    openTouchVideo();
    h().step(2);   // the pause takes hold with the video
    const int left = booster.secondsLeft;
    const Vec3 at = ball.transform().position();
    const std::string pool(points().collectPointsPool.numberString());
    h().step(40);   // frames: game time stands still too
    EXPECT_EQ(ball.transform().position(), at) << "the ball stands still";
    EXPECT_EQ(booster.secondsLeft, left) << "the booster does not run down";
    EXPECT_EQ(std::string(points().collectPointsPool.numberString()), pool) << "nothing is earned";
    ASSERT_TRUE(closed());
    h().step(2);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    h().stepSeconds(1.1);
    EXPECT_NE(ball.transform().position(), at);
    EXPECT_LT(booster.secondsLeft, left);
}

// The pause card that comes up during a video (the window lost focus) keeps the game still
// after the video, and lets it run at its pace once the player continues.
TEST_F(Adverts, APauseCardThatCameDuringAVideoResumesTheGameItself) {
    openTouchVideo();
    h().step(2);
    h().engine().applicationPause(true);
    h().engine().applicationPause(false);
    ASSERT_TRUE(closed());
    h().step(2);
    auto* card = h().findComponent<shell::PauseCard>();
    ASSERT_TRUE(card->showing());
    EXPECT_EQ(Time::timeScale(), 0.0f) << "behind the card";
    card->Continue();
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace sextet::tollamo::test
