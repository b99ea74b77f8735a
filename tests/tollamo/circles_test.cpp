// Circles and taps in the scene: hit points by level, what a tap pays, one touch over two
// circles, hits during the spawn animation, the score multiplier and the "Tap me" circle.
#include "games/tollamo/splash_circle_effect.hpp"
#include "shell/user.hpp"
#include "tests/tollamo/tollamo_fixture.hpp"

namespace sextet::tollamo::test {
namespace {

using Circles = TollamoTest;

std::string text(const Number& n) { return std::string(n.numberString()); }

// Only `keep` stays on the field, at the centre; every other circle moves far off.
HitCircle& isolate(CirclesManager& cm, int keep) {
    for (size_t i = 0; i < cm.circles.size(); ++i)
        cm.circles[i]->transform().setPosition(i == static_cast<size_t>(keep) ? Vec3{0, 1, 0} : Vec3{30, 30, 0});
    // The at() call throws if keep lies outside the list, so a wrong index fails the test here
    // instead of handing out a stray reference.
    return *cm.circles.at(static_cast<size_t>(keep));
}

// A circle pays what it loses and no more. Both rows start from 8 hit points: a tap of 3 leaves 5
// and pays 3, while a tap of 9 breaks the circle and pays only the 8 that were left.
TEST_F(Circles, ALevelTwoCircleTappedForThreeAndForNine) {
    struct Row {
        int tapLevel;
        const char* left;
        const char* pool;
        bool broken;
    };
    for (const Row& r : {Row{3, "5 ", "3 ", false}, Row{9, "0 ", "8 ", true}}) {
        // Each row starts from a fresh game, because the first tap has already paid into the pool
        // and taken points from the circle.
        boot();
        settle();
        levels().level = 2;
        HitCircle& c = isolate(circles(), 0);
        // The level must be set before this call, as the circle takes its hit points when it
        // loads. At level 2 that is 5 x 1.5 = 7.5, rounded to 8.
        c.LoadCircle(true);
        ASSERT_EQ(text(c.value), "8 ");
        touch().level = r.tapLevel;
        h().step();   // the tap damage follows at the end of the frame
        ASSERT_EQ(text(touch().value), std::to_string(r.tapLevel) + " ");
        // Counted before the tap, since a broken circle leaves the list. The circle itself is read
        // again below only in the row where it survives.
        const size_t before = circles().circles.size();
        h().tap(screenOf(c));
        EXPECT_EQ(text(points().collectPointsPool), r.pool) << r.tapLevel;
        EXPECT_EQ(circles().circles.size(), r.broken ? before - 1 : before) << r.tapLevel;
        if (!r.broken) {
            EXPECT_EQ(text(c.value), r.left);
        }
    }
}

TEST_F(Circles, OneTouchHitsEveryCircleInRangeOnly) {
    settle();
    ASSERT_EQ(circles().circles.size(), 2u);
    HitCircle& a = *circles().circles[0];
    HitCircle& b = *circles().circles[1];
    place(a, {0, 1, 0});
    place(b, {0.6f, 1, 0});
    const float radius = touch().clickDistanceMinimumValue;
    // The inner division is between integers, so 1920 / 100 is 19 and the expected radius is 95,
    // not 96.
    EXPECT_FLOAT_EQ(radius, 5 * (1920 / 100));
    // The tap lands halfway between two circles 0.6 world units apart, so both are in range. Each
    // goes from 5 to 4, and the pool gets one point from each.
    h().tap((screenOf(a) + screenOf(b)) * 0.5f);
    EXPECT_EQ(text(a.value), "4 ");
    EXPECT_EQ(text(b.value), "4 ");
    EXPECT_EQ(text(points().collectPointsPool), "2 ");
    // Just outside the radius nothing is hit.
    h().tap(screenOf(a) + Vec2(-radius - 0.5f, 0));
    // The second tap falls 95.5 to the left of a, half a unit beyond the radius, and farther still
    // from b, which stands to the right of a.
    EXPECT_EQ(text(a.value), "4 ");
}

TEST_F(Circles, AHitDuringTheSpawnAnimationKeepsTheAnimationAndTheTutorialCheck) {
    // The list can still be empty in the first frames, so it is tested before its first circle is
    // read. The hit has to come while isSpawning is true, which is why settle() waits until
    // afterwards.
    ASSERT_TRUE(h().stepUntil([&] { return !circles().circles.empty() && circles().circles[0]->isSpawning; }, 5));
    HitCircle& c = *circles().circles[0];
    c.TakeDamage(Number(0, 0));   // no damage: the circle still reads as the untouched 5
    settle();
    EXPECT_EQ(c.transform().localScale(), c.startingScale) << "the spawn animation ran to its end";
    h().stepSeconds(0.7);
    EXPECT_TRUE(c.tutorialCircle) << "its tutorial check was still pending";

    // The counterpart: once spawning is over, a hit does change the scale. The circle is smaller
    // two frames later and must be back at exactly its starting scale after a further 0.3 seconds.
    HitCircle& other = *circles().circles[1];
    other.TakeDamage(Number(1, 0));
    h().step(2);
    EXPECT_LT(other.transform().localScale().x, other.startingScale.x) << "a spawned circle pops on a hit";
    h().stepSeconds(0.3);
    EXPECT_EQ(other.transform().localScale(), other.startingScale);
}

TEST_F(Circles, TheScoreMultiplierScalesWhatAHitTakesAndPays) {
    settle();
    // The bonus multiplies the tap before it is taken and paid: a tap of 2 becomes 6, so the
    // circle falls from 8 to 2 and the pool receives 6.
    User::Instance().bonusPoint = 3;
    levels().level = 2;
    HitCircle& c = isolate(circles(), 0);
    c.LoadCircle(true);
    touch().level = 2;
    h().step();
    h().tap(screenOf(c));
    EXPECT_EQ(text(c.value), "2 ");
    EXPECT_EQ(text(points().collectPointsPool), "6 ");
}

TEST_F(Circles, ExactlyOneTapMeCircleAtLevelOneUntilItIsHit) {
    settle();
    h().stepSeconds(0.7);
    int tutorials = 0;
    HitCircle* tapMe = nullptr;
    for (HitCircle* c : circles().circles)
        if (c->tutorialCircle) {
            ++tutorials;
            tapMe = c;
        }
    ASSERT_EQ(tutorials, 1);
    EXPECT_EQ(tapMe->valueText->text, "Tap me");
    EXPECT_EQ(tapMe->sprite->color, tapMe->tutorialColor);
    // One touch hits every circle in range, so the others are moved away to make sure the tap
    // meets the tutorial circle alone.
    for (HitCircle* c : circles().circles)
        if (c != tapMe) c->transform().setPosition({30, 30, 0});
    h().tap(screenOf(*tapMe));
    h().step();
    EXPECT_FALSE(tapMe->tutorialCircle);
    // The hit turns the label back into a number: 5 hit points less a tap of 1.
    EXPECT_EQ(tapMe->valueText->text, "4 ");
}

TEST_F(Circles, AClickWithinOneFrameAndASecondFingerAreTapsToo) {
    settle();
    HitCircle& a = *circles().circles[0];
    HitCircle& b = *circles().circles[1];
    place(a, {-2, 1, 0});
    place(b, {2, 1, 0});
    // No frame runs between press and release, so the game sees both at once in the next step and
    // must still count a tap.
    h().press(screenOf(a));
    h().release(screenOf(a));
    h().step();
    EXPECT_EQ(text(a.value), "4 ") << "press and release in one frame";
    h().press(screenOf(a), 0);
    // The last argument tells the fingers apart. Circle a has now been tapped twice, 5 to 4 to 3,
    // and b once, 5 to 4.
    h().press(screenOf(b), 1);
    h().step();
    h().release(screenOf(a), 0);
    h().release(screenOf(b), 1);
    h().step();
    EXPECT_EQ(text(a.value), "3 ");
    EXPECT_EQ(text(b.value), "4 ") << "the second finger taps once";
}

TEST_F(Circles, NoTapMeCircleAboveLevelOne) {
    boot();
    levels().level = 3;
    for (HitCircle* c : circles().circles) c->LoadCircle(true);
    // More than twice the 0.7 seconds the other tests allow for the tutorial check, so that a late
    // change of label would still be caught.
    h().stepSeconds(1.5);
    for (const HitCircle* c : circles().circles) EXPECT_FALSE(c->tutorialCircle);
}

TEST_F(Circles, SpawnedBatchesKeepTheirDistanceInsideTheBounds) {
    settle();
    circles().SpawnCircles(12);
    const auto& all = circles().circles;
    // The two circles of the opening field plus the twelve spawned here.
    ASSERT_EQ(all.size(), 14u);
    for (size_t i = 0; i < all.size(); ++i) {
        const Vec3 p = all[i]->transform().position();
        EXPECT_GT(p.x, circles().leftBound->transform().position().x);
        EXPECT_LT(p.y, circles().topBound->transform().position().y);
        // Looking only at earlier circles compares each pair once. The gap must hold between old
        // and new circles as well as within the batch.
        for (size_t j = 0; j < i; ++j) EXPECT_GT(distance(p, all[j]->transform().position()), 1.0f);
    }
}

TEST_F(Circles, ABrokenCircleLeavesASplashAndPaysOnlyOnce) {
    settle();
    HitCircle& c = isolate(circles(), 0);
    // The first hit is far larger than the 5 points left, so it pays 5. The second reaches the
    // same circle before a frame has passed and must add nothing, or the pool would read more than
    // 5.
    c.TakeDamage(Number(50, 0));
    c.TakeDamage(Number(50, 0));   // a second ball in the same step
    EXPECT_EQ(text(points().collectPointsPool), "5 ");
    h().step();
    const auto* splash = h().findComponent<SplashCircleEffect>();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->gameObject().activeInHierarchy());
    EXPECT_NE(splash->gameObject().getComponentInChildren<ParticleSystem>(), nullptr) << "break splashes spark";
}

}  // namespace
}  // namespace sextet::tollamo::test
