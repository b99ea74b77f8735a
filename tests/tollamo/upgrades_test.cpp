// Balls and the upgrade menu in the scene: the free first ball, purchases at an exact balance
// and within the one-point tolerance, hold to buy, the ball reset and the menu's scrolling.
#include "tests/tollamo/tollamo_fixture.hpp"

namespace sextet::tollamo::test {
namespace {

using Upgrades = TollamoTest;

// Compares numbers as the game prints them; small plain values end in a space, as in "0 " and "1
// ".
std::string text(const Number& n) { return std::string(n.numberString()); }

// After the menu has spawned its ball buttons (end of the first frame) and they have started.
void menuReady(sextet::test::Harness& h) { h.step(2); }

TEST_F(Upgrades, TheFirstBallIsFreeAndStartsBouncing) {
    menuReady(h());
    // Button 0 is the tap upgrade, so ball i belongs to button i + 1: button 1 raises
    // ballLevels[0].
    ASSERT_EQ(menu().buttons.size(), 1 + balls().balls.size());
    MenuButton& first = button(1);
    EXPECT_TRUE(first.thisButton->interactable);
    EXPECT_TRUE(first.tutorialBuy->activeSelf());
    EXPECT_EQ(text(first.ItemUpgradeCost), "0 ");
    first.OnHold(true);   // a tap: press, release, click
    first.OnHold(false);
    first.OnTap();
    EXPECT_EQ(levels().ballLevels[0], 1);
    EXPECT_TRUE(points().points.isZero());
    Ball& ball = *balls().balls[0];
    EXPECT_FALSE(ball.active) << "released at the end of the frame";
    h().step();
    EXPECT_TRUE(ball.active);
    h().step(3);
    const float speed = glm::length(ball.rigid->velocity());
    EXPECT_GE(speed, ball.minVelocity);
    EXPECT_LE(speed, ball.maxVelocity);
    EXPECT_EQ(text(ball.value), "1 ");
}

TEST_F(Upgrades, PurchasesAtTheExactBalanceAndWithinOnePoint) {
    menuReady(h());
    Ball& spark = *balls().balls[1];
    struct Row {
        Number points;
        float price;
        int priceType;
        bool buys;
    };
    // A balance short by 0.0003 at type 1 still buys, one short by 0.0012 does not, and neither
    // does one short by a whole 1 at type 0.
    const Row rows[] = {
        {Number(50, 0), 50, 0, true},
        {Number(49, 0), 50, 0, false},
        {Number(1.2345f, 1), 1.2348f, 1, true},
        {Number(1.2345f, 1), 1.2357f, 1, false},
    };
    for (const Row& r : rows) {
        // The level goes back to zero for each row, so 1 or 0 afterwards tells whether this row
        // bought.
        levels().ballLevels[1] = 0;
        h().step();
        // Price and balance are set after the step, and no frame runs between them and the
        // purchase.
        spark.priceBaseValue = r.price;
        spark.priceBaseValueType = r.priceType;
        points().points = r.points;
        button(2).PurchaseItem();
        EXPECT_EQ(levels().ballLevels[1], r.buys ? 1 : 0) << text(r.points);
        if (r.buys) {
            // The tolerance must not leave a debt: 1.2345 less 1.2348 would be -0.0003, and the
            // balance has to be zero instead.
            EXPECT_TRUE(points().points.isZero()) << text(r.points);
        } else {
            EXPECT_EQ(text(points().points), text(r.points));
        }
    }
}

TEST_F(Upgrades, APurchaseNeverLeavesNegativePoints) {
    points().points = Number(3, 0);
    // The cost, 7 at type 2, is far above the balance of 3 at type 0, so the subtraction has to
    // stop at zero.
    points().SubtractItemCost(Number(7, 2));
    EXPECT_TRUE(points().points.isZero());
    EXPECT_GE(points().points.value, 0.0f);
}

TEST_F(Upgrades, HoldingStillBuysEveryFrameAfterThreeQuartersAndItsReleaseNoMore) {
    menuReady(h());
    points().points = Number(500, 3);
    MenuButton& tap = button(0);
    tap.OnHold(true);
    // The tap upgrade starts at level 1, so 1 means that nothing has been bought.
    EXPECT_EQ(touch().level, 1) << "a press alone buys nothing";
    // The two waits lie on either side of the limit: 0.7 s is short of it, 0.8 s is past it. The
    // level reached by then is read, not assumed, and the next five frames are counted from it.
    h().stepSeconds(0.7);
    EXPECT_EQ(touch().level, 1) << "nothing before 0.75 s";
    h().stepSeconds(0.1);
    const int afterDelay = touch().level;
    EXPECT_GT(afterDelay, 1);
    h().step(5);
    EXPECT_EQ(touch().level, afterDelay + 5) << "one level per frame while held";
    // The tap still arrives after the release, as it does for a click, and has to be ignored
    // because the hold has bought already.
    tap.OnHold(false);
    tap.OnTap();
    h().step(5);
    EXPECT_EQ(touch().level, afterDelay + 5) << "the release of a hold that bought";
}

// Gestures on the tap upgrade's card with the pointer, on a small window and a large one.
TEST_F(Upgrades, ATapBuysOneLevelAndAPressThatDragsTheRowBuysNothing) {
    struct Row {
        const char* what;
        std::function<void(sextet::test::Harness&, Vec2 at, float width)> gesture;
        int levels;   // bought
    };
    // Distances are fractions of the window width, so the rows mean the same on both sizes: 0.01
    // is 10.8 pixels at 1080 and 4 at 400, while 0.4 is 432 and 160.
    const Row rows[] = {
        {"a tap", [](auto& h, Vec2 at, float) { h.tap(at); }, 1},
        {"a wiggle under the threshold", [](auto& h, Vec2 at, float w) { h.drag(at, at + Vec2(w * 0.01f, 0), 4); }, 1},
        {"a drag along the row", [](auto& h, Vec2 at, float w) { h.drag(at, at - Vec2(w * 0.4f, 0), 8); }, 0},
        {"a drag that comes back", [](auto& h, Vec2 at, float w) {
             h.press(at);
             h.step();
             // The pointer ends where it was pressed, so a check of the distance at release alone
             // would take this for a tap.
             for (float dx : {0.1f, 0.2f, 0.1f, 0.0f}) {
                 h.move(at - Vec2(w * dx, 0));
                 h.step();
             }
             h.release(at);
             h.step();
         }, 0},
        {"a flick of one move", [](auto& h, Vec2 at, float w) {
             h.press(at);
             h.step();
             // No step lies between the move and the release, so the drag has to be noticed in the
             // same frame that ends it.
             h.move(at + Vec2(w * 0.2f, 0));
             h.release(at + Vec2(w * 0.2f, 0));
             h.step();
         }, 0},
    };
    for (Vec2 size : {Vec2(1080, 1920), Vec2(400, 700)}) {
        sextet::test::HarnessOptions o;
        o.screenWidth = static_cast<int>(size.x);
        o.screenHeight = static_cast<int>(size.y);
        for (const Row& r : rows) {
            // A new harness for each row puts the tap upgrade back at level 1, which the expected
            // 1 + r.levels counts from.
            boot(o);
            menuReady(h());
            points().points = Number(500, 3);
            // The balance was written straight to the field, so the buttons are worked out anew
            // before the gesture.
            UpgradeMenu::instance()->CalculateAllButtonsProperties();
            const Vec2 at = ui::rectOf(button(0).gameObject()).screenCenter();
            r.gesture(h(), at, size.x);
            // A hold left running would buy one level per frame and show up clearly in these
            // frames.
            h().step(60);
            EXPECT_EQ(touch().level, 1 + r.levels) << r.what << " at " << size.x;
            // A drag that starts on the tap card must not buy from the ball cards either.
            EXPECT_EQ(levels().ballLevels[0] + levels().ballLevels[1], 0) << r.what << " at " << size.x;
        }
    }
}

TEST_F(Upgrades, AKnockedAwayBallIsPutBack) {
    menuReady(h());
    // Setting the level directly leaves out the purchase; the steps then release the ball.
    levels().ballLevels[0] = 1;
    h().step(2);
    Ball& ball = *balls().balls[0];
    ASSERT_TRUE(ball.active);
    // The ball is put 25 units off. It may have moved on a little since its reset, so the check
    // allows one unit instead of asking for the exact spot.
    ball.transform().setPosition(ball.startingPosition + Vec3(25, 0, 0));
    h().step(3);   // at least one physics step
    EXPECT_LT(distance(ball.transform().position(), ball.startingPosition), 1.0f);
}

TEST_F(Upgrades, ABallMovingStraightUpIsShotAgain) {
    menuReady(h());
    levels().ballLevels[0] = 1;
    h().step(2);
    Ball& ball = *balls().balls[0];
    ball.transform().setPosition({0, 1, 0});
    // The speed has no sideways part at all, so an x other than zero afterwards shows that the
    // ball was shot anew.
    ball.rigid->setVelocity({0, 6.5f});
    h().step(3);
    EXPECT_NE(ball.rigid->velocity().x, 0.0f);
}

// Reads the row's position through the scroller on the menu object; x falls as the row is dragged
// to the left.
class Scrolling : public TollamoTest {
protected:
    float x() { return scroller().rectTransform->anchoredPosition.x; }
    MenuScroller& scroller() { return *menu().getComponent<MenuScroller>(); }
};

TEST_F(Scrolling, OnlyADragFromTheBottomThirdPastTheThresholdMoves) {
    menuReady(h());
    const float start = x();
    struct Row {
        const char* what;
        Vec2 from, to;
        bool moves;
    };
    // The rows share one scene, so the one that moves comes last: the two before it are compared
    // with the untouched start.
    const Row rows[] = {
        {"a press in the upper area", {900, 1200}, {300, 1200}, false},
        {"a small wiggle in the zone", {900, 120}, {890, 120}, false},
        {"a drag in the zone", {900, 120}, {300, 120}, true},
    };
    for (const Row& r : rows) {
        h().drag(r.from, r.to, 8);
        if (r.moves) {
            EXPECT_LT(x(), start - 100) << r.what;
        } else {
            EXPECT_FLOAT_EQ(x(), start) << r.what;
        }
    }
}

TEST_F(Scrolling, APullPastAnEndStopsAtTheElasticOffsetAndSpringsBack) {
    menuReady(h());
    const float start = x();
    h().press({100, 120});
    h().step();
    // Pulls 20 times 50, that is 1000 pixels, to the right from an end of the row, far more than
    // the elastic offset lets through.
    for (int i = 1; i <= 20; ++i) {
        h().move({100.0f + 50.0f * i, 120});
        h().step();
    }
    EXPECT_LE(x(), start + scroller().ElasticOffset + 0.01f);
    EXPECT_GT(x(), start + 50);
    h().release({1100, 120});
    h().stepSeconds(3);
    EXPECT_LE(x(), start);
    // The row comes to rest on the inner side of the end, up to kSpringInside from it, and not
    // necessarily on the end itself.
    EXPECT_GE(x(), start - MenuScroller::kSpringInside - 0.5f);
}

TEST_F(Scrolling, ArrowKeysStepOneButtonWithinTheEnds) {
    menuReady(h());
    const float start = x();
    h().key(Key::Right);
    EXPECT_FLOAT_EQ(x(), start - scroller().keyStep);
    h().key(Key::Left);
    // The first Left undoes the Right; this one starts at the end of the row and has nowhere to
    // go.
    h().key(Key::Left);
    EXPECT_FLOAT_EQ(x(), start);
}

}  // namespace
}  // namespace sextet::tollamo::test
