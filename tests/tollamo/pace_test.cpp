// Tollamo's timing at the frame rates of real screens: the boosters' one-second ticks, a held
// purchase and the upgrade menu's glide take the same game time at 30, 60 and 144 fps.
#include "games/tollamo/power_ups.hpp"
#include "tests/tollamo/tollamo_fixture.hpp"

namespace sextet::tollamo::test {
namespace {

constexpr double kRates[] = {30, 60, 144};

class Pace : public TollamoTest {
protected:
    void at(double fps) {
        boot(sextet::test::HarnessOptions{.frameTime = 1 / fps});
        h().step(2);
    }
};

// One tick a second from the last tick's due time: from a tick, ten seconds bring ten more
// (not nine, each a frame late on the last).
TEST_F(Pace, BoostersTickOncePerSecond) {
    for (double fps : kRates) {
        SCOPED_TRACE(fps);
        at(fps);
        PowerUp& booster = PowerUpsManager::instance()->touchBooster;
        booster.secondsLeft = 1000;
        ASSERT_TRUE(h().stepUntil([&] { return booster.secondsLeft < 1000; }, 300));
        h().stepSeconds(10.0);
        EXPECT_EQ(booster.secondsLeft, 999 - 10);
    }
}

// Nothing on the press (a purchase is a tap), then once at 0.75 s and every 1/60 s after it
// (every frame at 60 fps): held for 1.5 s, 46 purchases, and its release buys no more.
TEST_F(Pace, AHeldPurchaseBuysSixtyTimesASecondPastTheDelay) {
    for (double fps : kRates) {
        SCOPED_TRACE(fps);
        at(fps);
        points().points = Number(500, 30);
        MenuButton& tap = button(0);
        const int start = touch().level;
        tap.OnHold(true);
        h().stepSeconds(1.5);
        tap.OnHold(false);
        tap.OnTap();
        EXPECT_EQ(touch().level - start, 46);
    }
}

// A fling glides to its end in 1.6 s (96 frames at 60 fps) at every rate.
TEST_F(Pace, TheUpgradeMenuGlidesForTheSameTime) {
    for (double fps : kRates) {
        SCOPED_TRACE(fps);
        at(fps);
        const ui::RectTransform& menuRect = *menu().getComponent<MenuScroller>()->rectTransform;
        // A slow drag of 300 pixels along the bottom over a second, then the release.
        const int frames = static_cast<int>(fps);
        h().press({900, 120});
        h().step();
        for (int i = 1; i <= frames; ++i) {
            h().move({900.0f - 300.0f * static_cast<float>(i) / static_cast<float>(frames), 120});
            h().step();
        }
        h().release({600, 120});
        h().step();
        const double released = Time::time();
        float x = menuRect.anchoredPosition.x;
        double lastMove = released;
        while (Time::time() < released + 4) {
            h().step();
            if (menuRect.anchoredPosition.x != x) lastMove = Time::time();
            x = menuRect.anchoredPosition.x;
        }
        EXPECT_GT(menuRect.anchoredPosition.x, menu().getComponent<MenuScroller>()->maxXPosition) << "within the ends";
        EXPECT_NEAR(lastMove - released, 1.6, 1 / fps + 0.02);
    }
}

}  // namespace
}  // namespace sextet::tollamo::test
