// Tollamo with the keyboard alone: Space taps the ringed circle (nearest the field's centre,
// Tab steps on), C or Up collects, Left/Right choose a card and B or Enter buys it (held, keeps
// buying), 1/2/3 or PageUp/PageDown switch the tabs; a mouse click hides the ring.
#include "ads/ad_manager.hpp"
#include "engine/services/services.hpp"
#include "games/tollamo/keyboard.hpp"
#include "tests/tollamo/tollamo_fixture.hpp"

namespace sextet::tollamo::test {
namespace {

class Keyboard : public TollamoTest {
protected:
    // The ring is also looked up while it is inactive, before any key has been pressed, so the
    // search has to cover inactive objects.
    GameObject& ring() { return *h().findAny("KeyRing"); }
};

std::string text(const Number& n) { return std::string(n.numberString()); }
// Looked up on every call, so no pointer is kept across the boot() calls in the tests below.
KeyboardPlay& keys(sextet::test::Harness& h) { return *h.findComponent<KeyboardPlay>(); }


TEST_F(Keyboard, SpaceAloneBreaksTheRingedCircleAndAClickHidesTheRing) {
    settle();
    ASSERT_EQ(circles().circles.size(), 2u);
    HitCircle& nearer = *circles().circles[0];
    HitCircle& farther = *circles().circles[1];
    // Distance is measured from the field's centre at (0, 1.5), not from the origin. This circle
    // is about 1.3 units away and the other about 2.1.
    place(nearer, {0.3f, 0.2f, 0});
    place(farther, {1.8f, 2.6f, 0});
    EXPECT_FALSE(ring().activeSelf()) << "no ring before a key";
    h().key(Key::Space);
    ASSERT_EQ(keys(h()).chosenCircle(), &nearer) << "the circle nearest the centre";
    EXPECT_TRUE(ring().activeSelf());
    EXPECT_NEAR(ring().transform().position().x, 0.3f, 1e-4f);
    // The loop stops as soon as a circle is gone, so no further Space reaches the remaining one.
    // The limit of 20 turns a circle that never breaks into a failed check below instead of an
    // endless loop.
    for (int i = 0; i < 20 && circles().circles.size() == 2; ++i) h().key(Key::Space);
    ASSERT_EQ(circles().circles.size(), 1u) << "broken by Space alone";
    EXPECT_EQ(circles().circles[0], &farther);
    EXPECT_FALSE(points().collectPointsPool.isZero());
    h().step();
    EXPECT_EQ(keys(h()).chosenCircle(), &farther) << "the ring moves to the next nearest";
    EXPECT_NEAR(ring().transform().position().x, 1.8f, 1e-4f);

    // The click lands on empty field, far from the remaining circle: the click itself hides the
    // ring, whether or not it hits something.
    h().tap(screenOf(Vec3{-1.5f, -1.5f, 0}));
    EXPECT_FALSE(ring().activeSelf()) << "a mouse click hides the ring";
}

TEST_F(Keyboard, TabStepsTheRingThroughTheCircles) {
    settle();
    HitCircle& a = *circles().circles[0];
    HitCircle& b = *circles().circles[1];
    place(a, {0, 1.5f, 0});   // at the field's centre
    place(b, {1.5f, 3, 0});
    // The first Tab rings the nearest circle without stepping past it, the second moves on to b,
    // and the third wraps round to a.
    const struct {
        HitCircle* want;
    } steps[] = {{&a}, {&b}, {&a}};
    for (const auto& s : steps) {
        h().key(Key::Tab);
        EXPECT_EQ(keys(h()).chosenCircle(), s.want);
    }
    h().key(Key::Space);
    EXPECT_NE(text(a.value), text(a.startingValue)) << "Space taps the ringed circle";
    EXPECT_EQ(text(b.value), text(b.startingValue));
}

TEST_F(Keyboard, CPressesCollect) {
    settle();
    for (int i = 0; i < 3; ++i) h().key(Key::Space);
    // The text is saved before the key, because collecting empties the pool. The check for "0 "
    // matters: with an empty pool the comparison below could hold without anything being
    // collected.
    const std::string pool = text(points().collectPointsPool);
    ASSERT_NE(pool, "0 ");
    h().key(Key::C);
    EXPECT_EQ(text(points().points), pool);
    EXPECT_TRUE(points().collectPointsPool.isZero());
}

// The keys a pad has: Up (over the cards) collects, PageUp and PageDown (the shoulders) the tabs.
TEST_F(Keyboard, UpCollectsAndThePageKeysSwitchTheTabs) {
    settle();
    for (int i = 0; i < 3; ++i) h().key(Key::Space);
    const std::string pool = text(points().collectPointsPool);
    ASSERT_NE(pool, "0 ");
    h().key(Key::Up);
    EXPECT_EQ(text(points().points), pool);
    EXPECT_TRUE(points().collectPointsPool.isZero());

    // The panels are read by index: PageDown goes from panel 0 to panel 1 and PageUp back again.
    // Exactly one of the two may be active after each key, and neither key may leave the game
    // scene.
    GUIEngine& gui = *GUIEngine::instance();
    h().key(Key::PageDown);
    EXPECT_TRUE(gui.Menus_Objects[1]->activeSelf());
    EXPECT_FALSE(gui.Menus_Objects[0]->activeSelf());
    h().key(Key::PageUp);
    EXPECT_TRUE(gui.Menus_Objects[0]->activeSelf());
    EXPECT_FALSE(gui.Menus_Objects[1]->activeSelf());
    EXPECT_EQ(h().sceneName(), "Game_Tollamo");
}

TEST_F(Keyboard, BOrEnterBuysTheChosenCardAndHoldingKeepsBuying) {
    // Each buying key gets its own fresh game, so that both start from the same levels and the
    // same free first ball.
    for (const Key buy : {Key::B, Key::Return}) {
        boot();
        h().step(2);
        h().key(Key::Right);
        // Card 0 is chosen from the start, so one Right reaches card 1, the first ball. Card 0 is
        // the tap upgrade bought further down.
        EXPECT_EQ(keys(h()).chosenButton(), 1);
        h().key(buy);
        EXPECT_EQ(levels().ballLevels[0], 1) << "the free first ball, by key";
        h().key(Key::Left);
        EXPECT_EQ(keys(h()).chosenButton(), 0);
        // Written straight into the balance to pay for the single purchase and for the whole run
        // of held ones.
        points().points = Number(1000, 0);
        h().key(buy);
        EXPECT_EQ(touch().level, 2) << "one press, one level";
        h().keyDown(buy);
        h().stepSeconds(1.5);
        h().keyUp(buy);
        h().step();
        const int held = touch().level;
        // The tap level was 2 before the key went down. The press alone would make it 3, so
        // anything higher proves that holding repeats the purchase.
        EXPECT_GT(held, 3) << "held past the delay, it keeps buying";
        // Thirty more frames with the key up: the level read after the release must not move.
        h().step(30);
        EXPECT_EQ(touch().level, held) << "released, it stops";
    }
}

TEST_F(Keyboard, TheChosenCardScrollsIntoViewAndTheDigitsSwitchTabs) {
    h().step(2);
    const int last = static_cast<int>(menu().buttons.size()) - 1;
    // Reaching the last card takes as many presses as its index. The two extra ones check that the
    // choice stays at the end and does not wrap to the first card.
    for (int i = 0; i < last + 2; ++i) h().key(Key::Right);
    ASSERT_EQ(keys(h()).chosenButton(), last);
    const Rect card = ui::rectOf(button(last).gameObject()).screenRect();
    // The whole card must lie within the 1080 wide screen, with half a unit of slack at either
    // edge for rounding.
    EXPECT_GE(card.xMin(), -0.5f);
    EXPECT_LE(card.xMax(), 1080.5f);

    GUIEngine& gui = *GUIEngine::instance();
    h().key(Key::Num2);
    EXPECT_TRUE(gui.Menus_Objects[1]->activeSelf());
    EXPECT_FALSE(gui.Menus_Objects[0]->activeSelf());
    h().key(Key::B);
    EXPECT_EQ(levels().ballLevels[0], 0) << "no purchase from a hidden tab";
    // There B starts the chosen booster's video, and no key reaches the game under it.
    ASSERT_TRUE(h().stepUntil([] { return !AdvertsForTests::overlayVisible(); }));
    h().key(Key::Num1);
    EXPECT_TRUE(gui.Menus_Objects[0]->activeSelf());
}

TEST_F(Keyboard, OnThePowerUpTabBOrEnterStartsTheChosenBoostersVideo) {
    h().key(Key::Num2);
    h().key(Key::Right);
    EXPECT_EQ(keys(h()).chosenBooster(), 1);
    // The key can only start a video that has loaded. The slot may still be empty at first, so the
    // pointer is tested before isLoaded() is called.
    ASSERT_TRUE(h().stepUntil([] {
        const auto& ad = ADManager::instance()->rewardVideoAdPower;
        return ad && ad->isLoaded();
    }));
    h().key(Key::Return);
    EXPECT_TRUE(AdvertsForTests::overlayVisible()) << "the power booster's video";
}

}  // namespace
}  // namespace sextet::tollamo::test
