// Power-ups in the scene: the countdown and its label, boosters from rewarded videos (twice
// over adds twice), and what a running booster multiplies.
#include <chrono>

#include "ads/ad_manager.hpp"
#include "engine/services/services.hpp"
#include "games/tollamo/power_ups.hpp"
#include "games/tollamo/power_ups_menu.hpp"
#include "games/tollamo/toast.hpp"
#include "tests/tollamo/tollamo_fixture.hpp"

namespace sextet::tollamo::test {
namespace {

using namespace std::chrono_literals;
using PowerUps = TollamoTest;


// Both helpers dereference what they find, so call them only once the game scene is loaded.
PowerUpsManager& boosters() { return *PowerUpsManager::instance(); }
PowerUpsMenu& powerMenu(sextet::test::Harness& h) { return *h.findComponent<PowerUpsMenu>(); }

TEST_F(PowerUps, TheLabelCountsDownAndFallsBackToItsText) {
    PowerUpsButton& button = *powerMenu(h()).touchBoosterButton;
    const std::string idle = button.originalText;
    ASSERT_FALSE(idle.empty());
    // Setting secondsLeft is enough to run the countdown, without Activate. It ticks 2, 1, 0, and
    // the label shows a single digit without a leading zero.
    boosters().touchBooster.secondsLeft = 2;
    h().step();
    EXPECT_EQ(button.timeLeftText->text, "Time: 0:2s");
    EXPECT_TRUE(button.extendButton->activeSelf());
    EXPECT_FALSE(button.boostButton->activeSelf());
    h().stepSeconds(1.0);
    EXPECT_EQ(button.timeLeftText->text, "Time: 0:1s");
    h().stepSeconds(1.0);
    EXPECT_EQ(boosters().touchBooster.secondsLeft, 0);
    EXPECT_EQ(button.timeLeftText->text, idle);
    EXPECT_TRUE(button.boostButton->activeSelf());
}

TEST_F(PowerUps, OnlyARunningBoosterMultipliesDamage) {
    settle();
    HitCircle& c = *circles().circles[0];
    // Moves the other circle far away, so that the tap's radius reaches only the one under test.
    circles().circles[1]->transform().setPosition({30, 30, 0});
    c.transform().setPosition({0, 1, 0});
    const Vec2 at(Camera::main()->worldToScreenPoint(c.transform().position()));
    h().tap(at);
    EXPECT_EQ(std::string(c.value.numberString()), "4 ") << "not running: plain damage";
    // The plain tap took the circle from 5 to 4; the next takes 2 and leaves 2. This booster does
    // not feed powerMultiplier(), which stays at 1 until powerBooster has seconds left.
    boosters().touchBooster.Activate();
    h().tap(at);
    EXPECT_EQ(std::string(c.value.numberString()), "2 ") << "running: twice the damage";
    EXPECT_EQ(powerMultiplier(), 1);
    boosters().powerBooster.secondsLeft = 5;
    EXPECT_EQ(powerMultiplier(), 2);
}

TEST_F(PowerUps, WatchingTheTouchVideoTwiceAddsTheLifeSpanTwice) {
    PowerUpsMenu& menu = powerMenu(h());
    const int span = boosters().touchBooster.lifeSpan;
    for (int watched = 1; watched <= 2; ++watched) {
        // Each round waits again, as a video must be loaded before each press. The lambda reads
        // the manager's pointer afresh on every call, since it may be null at first or change
        // between calls.
        ASSERT_TRUE(h().stepUntil([] {
            const auto& ad = ADManager::instance()->rewardVideoAdTouch;
            return ad && ad->isLoaded();
        }));
        const int before = boosters().touchBooster.secondsLeft;
        menu.OnTouchBoosterButtonClick();
        ASSERT_TRUE(AdvertsForTests::overlayVisible());
        h().stepSeconds(1.1);
        // Ticks only lower secondsLeft, so a rise of more than half a life span has to be the
        // reward. The next check allows three seconds for ticks, and the one after the loop allows
        // three per video, six in all.
        ASSERT_TRUE(h().stepUntil([&] { return boosters().touchBooster.secondsLeft > before + span / 2; }));
        EXPECT_GE(boosters().touchBooster.secondsLeft, before + span - 3) << watched;
        ASSERT_TRUE(h().stepUntil([] { return !AdvertsForTests::overlayVisible(); }));
    }
    EXPECT_GE(boosters().touchBooster.secondsLeft, 2 * span - 6);
}

TEST_F(PowerUps, KeysDuringAVideoStayWithItAndItsRewardArrives) {
    if (!SceneManager::isRegistered("MainMenu")) SceneManager::registerScene("MainMenu", [](Scene&) {});
    ASSERT_TRUE(h().stepUntil([] {
        const auto& ad = ADManager::instance()->rewardVideoAdTouch;
        return ad && ad->isLoaded();
    }));
    powerMenu(h()).OnTouchBoosterButtonClick();
    ASSERT_TRUE(AdvertsForTests::overlayVisible());
    // Num3 is the key that would leave for the menu, so a menu scene is registered above to give
    // such a load a target.
    for (Key k : {Key::Num3, Key::Num1, Key::Tab, Key::Space}) h().key(k);
    ASSERT_EQ(h().sceneName(), "Game_Tollamo") << "the menu tab key under the video";
    ASSERT_TRUE(h().stepUntil([] { return boosters().touchBooster.secondsLeft > 0; }));
    EXPECT_GE(boosters().touchBooster.secondsLeft, boosters().touchBooster.lifeSpan - 3);
}

TEST_F(PowerUps, AButtonBeforeAnyVideoLoadedGrantsNothingAndSaysSo) {
    // The delay is set before the request so that the request is subject to it, and the press then
    // finds no video loaded. The refusal has to appear both in the log and on the toast.
    AdvertsForTests::setLoadDelay(30);
    ADManager::instance()->RequestVideoADPower();
    powerMenu(h()).OnPowerBoosterButtonClick();
    h().step();
    EXPECT_EQ(boosters().powerBooster.secondsLeft, 0);
    EXPECT_TRUE(h().log().contains("videoad is not ready yet"));
    EXPECT_EQ(h().findComponent<Toast>()->label->text, ADManager::kNotReadyNotice);
}

}  // namespace
}  // namespace sextet::tollamo::test
