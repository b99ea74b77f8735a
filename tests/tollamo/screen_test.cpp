// What Tollamo's screen tells and offers an idle player beyond the game's rules: the welcome's
// absence and rate, income and running boosters on the HUD, buying several levels at once,
// the dialog's keys, video buttons that say why none comes, labels that fit their circles,
// key hints clear of the field, a row under the finger and a level-up that is seen.
#include "ads/ad_manager.hpp"
#include "engine/render/draw2d.hpp"
#include "engine/render/render.hpp"
#include "engine/services/services.hpp"
#include "games/tollamo/collect_menu.hpp"
#include "games/tollamo/look.hpp"
#include "games/tollamo/power_ups.hpp"
#include "games/tollamo/power_ups_menu.hpp"
#include "engine/storage/storage.hpp"
#include "games/tollamo/save_manager.hpp"
#include "tests/tollamo/tollamo_fixture.hpp"

namespace sextet::tollamo::test {
namespace {

using namespace std::chrono_literals;
using Screen = TollamoTest;

std::string text(const Number& n) { return std::string(n.numberString()); }
// The instance is looked up on each call, so a test that restarts does not go on using the screen
// of the game before.
GUIEngine& gui() { return *GUIEngine::instance(); }
PowerUpsManager& boosters() { return *PowerUpsManager::instance(); }

TEST_F(Screen, TheWelcomeSaysHowLongThePlayerWasAwayAndWhatTheBallsEarnedASecond) {
    // Set directly and followed by two frames, so the balls have their values before the restart
    // saves them.
    levels().ballLevels[0] = 3;   // 3 and 5 a hit: 4 a second while away
    levels().ballLevels[1] = 1;
    h().step(2);
    const struct {
        std::chrono::seconds away;
        const char* text;
        const char* rate;
    } rows[] = {{600s, "You were away 10 min", "4"}, {std::chrono::seconds(86400 + 3 * 3600), "You were away 1 day 3 h", "4"}};
    // The rate is the same 4 in both rows although the absences differ, which shows that the label
    // gives income per second and not the total.
    for (const auto& r : rows) {
        restart(r.away);
        h().stepSeconds(0.6);
        const CollectMenu& dialog = *CollectMenu::instance();
        ASSERT_TRUE(dialog.gameObject().activeSelf());
        EXPECT_EQ(dialog.awayLabel->text, r.text);
        EXPECT_EQ(dialog.rateLabel->text, std::string(r.rate) + " a second from your balls");
        // Empties the pool so that the first absence's income is not carried into the next row's
        // visit.
        points().idlePointsPool = Number(0, 0);
    }
    levels().ballLevels = std::vector<int>(levels().ballLevels.size(), 0);
    // One ball worth 1 earns half a point a second, so the label needs a decimal and must not
    // round to 0 or 1.
    levels().ballLevels[0] = 1;   // the first ball alone: half a point a second
    h().step(2);
    restart(7200s);
    h().stepSeconds(0.6);
    EXPECT_EQ(CollectMenu::instance()->rateLabel->text, "0.5 a second from your balls");
}

TEST_F(Screen, TheHudShowsIncomeASecondAndTheRunningBoostersWithTheirCards) {
    // With no income and no booster both labels are empty, not "+0/s" or a time of 0:00.
    EXPECT_EQ(gui().incomeText->text, "");
    EXPECT_EQ(gui().boostersText->text, "");
    // 150 frames are 2.5 s at 60 frames a second, long enough to fill a whole second of measuring.
    // 10 points a frame make 600 a second.
    for (int i = 0; i < 150; ++i) {
        points().AddPoints(Number(10, 0), true, false);   // as a hit pays: 600 a second
        // Adding points does not count as income by itself; it is reported separately. That is why
        // the restored pool at the end of this test leaves the label empty.
        points().countIncome(Number(10, 0));
        h().step();
    }
    const Number rate = points().incomePerSecond();
    EXPECT_EQ(rate.valueType, 0);
    EXPECT_NEAR(rate.value, 600, 10) << "a second is 59 or 60 frames of 1/60 s";
    // The expected text is built from the measured rate, since that may be a frame's worth off
    // 600.
    std::string shown("+");
    shown.append(rate.shortString()).append("/s");
    EXPECT_EQ(gui().incomeText->text, shown);
    boosters().touchBooster.secondsLeft = 65;
    h().step();
    // The HUD pads the seconds to two digits, so 65 s read 1:05 here, unlike the "1:5" that
    // getDurationString gives.
    EXPECT_EQ(gui().boostersText->text, "Taps x2 1:05");
    boosters().powerBooster.secondsLeft = 9;
    h().step();
    // The two bytes are the UTF-8 form of the middle dot that separates the boosters.
    EXPECT_EQ(gui().boostersText->text, "Taps x2 1:05  \xC2\xB7  Balls x2 0:09");
    const PowerUpsMenu& menu = *h().findComponent<PowerUpsMenu>();
    EXPECT_TRUE(menu.touchBoosterButton->runningBadge->activeSelf());
    boosters().touchBooster.secondsLeft = 0;
    h().step();
    // The badge goes out on the frame after the time reaches 0, and the label keeps the booster
    // that still runs.
    EXPECT_FALSE(menu.touchBoosterButton->runningBadge->activeSelf());
    EXPECT_EQ(gui().boostersText->text, "Balls x2 0:09");
    // 500 points appear in the pool through loading. Two seconds later they must not have been
    // taken for earnings.
    restart(0s, [] { Prefs::setFloat("GAME_POINTS_POOL_VALUE", 500); });
    h().stepSeconds(2);
    EXPECT_EQ(GUIEngine::instance()->incomeText->text, "") << "a restored pool is no income";
}

// x10 and max buy each level at its own price; Down switches the amount as the button does.
TEST_F(Screen, SeveralLevelsAtOnceByTheButtonOrTheDownKey) {
    h().step(2);
    UpgradeMenu& m = menu();
    // 1000 points, far more than the ten levels cost, so the amount bought is set by the button
    // and not by the money.
    points().points = Number(1, 1);
    h().tap(ui::rectOf(*h().find("Canvas/Column/UpgradeMenuPanel/BuyAmount")).screenCenter());
    EXPECT_EQ(m.buyAmount, 10);
    EXPECT_EQ(m.buyAmountText->text, "Buy x10");
    EXPECT_EQ(text(button(0).ItemUpgradeCost), "33 ") << "1, 1, 2, 2, 2, 3, 4, 5, 6, 7";
    h().tap(ui::rectOf(button(0).gameObject()).screenCenter());
    EXPECT_EQ(touch().level, 11);
    // The ten prices add up to 33, and 1000 - 33 = 967. Ten times the first price would have taken
    // just 10.
    EXPECT_EQ(text(points().points), "967 ");
    h().key(Key::Down);
    EXPECT_EQ(m.buyAmountText->text, "Buy max");
    points().points = Number(50, 0);
    // The points were set behind the menu's back, so the buttons are worked out again before their
    // amounts are read.
    m.CalculateAllButtonsProperties();
    // The rule is asked directly with the same level 11 and the same 50 points, so the button and
    // the rule must agree. The check after it makes sure that max differs from a single purchase
    // here.
    const Bulk expected = bulkPurchase(Upgrade::Tap, {1, 0, 1.25f}, 11, kBuyMax, Number(50, 0));
    ASSERT_GT(expected.levels, 1);
    EXPECT_EQ(button(0).ItemUpgradeLevels, expected.levels);
    h().tap(ui::rectOf(button(0).gameObject()).screenCenter());
    EXPECT_EQ(touch().level, 11 + expected.levels);
    // From max the choice wraps round to x1 and then goes on to x10.
    h().key(Key::Down);
    EXPECT_EQ(m.buyAmountText->text, "Buy x1");
    h().key(Key::Down);
    EXPECT_EQ(m.buyAmountText->text, "Buy x10");
}

TEST_F(Screen, TheDialogsKeysCollectOrWatchTheDoublingVideo) {
    // The last argument puts the 300 in the idle pool, the one the dialog pays out. The dialog is
    // opened by hand since there was no absence to open it.
    points().AddPoints(Number(300, 0), true, true);
    points().startCollectMenu->setActive(true);
    // The key can start the video only once one is ready, so the press waits for that.
    ASSERT_TRUE(h().stepUntil([] {
        return ADManager::instance()->availability(ADManager::Slot::Collectx2) == ADManager::Availability::Ready;
    }));
    h().key(Key::Num2);
    ASSERT_TRUE(AdvertsForTests::overlayVisible());
    ASSERT_TRUE(h().stepUntil([&] { return !points().points.isZero(); }));
    // The pool of 300 is paid twice by the video; a plain collect would have given 300.
    EXPECT_EQ(text(points().points), "600 ");
}

TEST_F(Screen, VideoButtonsAreDimmedWithAReasonWhileNoVideoComes) {
    CollectMenu& dialog = *CollectMenu::instance();
    points().startCollectMenu->setActive(true);
    // The button's normal text is kept, because the label is replaced while no video can be shown
    // and has to return to it.
    const std::string ready = dialog.x2Text;
    ASSERT_TRUE(h().stepUntil([&] { return dialog.x2Label->text == ready; }));
    // From here on requests bring no video. Both slots ask again, so that neither goes on with an
    // advert loaded earlier.
    AdvertsForTests::setFillRate(0);
    ADManager::instance()->RequestVideoADTCollectx2();
    ADManager::instance()->RequestVideoADTTouch();
    h().step();
    // The three bytes at the end are the UTF-8 ellipsis.
    EXPECT_EQ(dialog.x2Label->text, "Loading video\xE2\x80\xA6");
    ASSERT_TRUE(h().stepUntil([&] { return dialog.x2Label->text == "No video: tap to retry"; }));
    EXPECT_NE(dialog.collectX2Button->colors.normalColor, Color(1, 1, 1, 1)) << "dimmed";
    // The button only looks disabled. If it really were, the player could not ask for another
    // video.
    EXPECT_TRUE(dialog.collectX2Button->interactable) << "a press asks again";
    const PowerUpsMenu& menu = *h().findComponent<PowerUpsMenu>();
    ASSERT_TRUE(h().stepUntil([&] {
        const auto* label = menu.touchBoosterButton->boostButton->transform().find("Text")->gameObject().getComponent<ui::Text>();
        return label->text == "No video: tap to retry";
    }));
    // With videos available again, one press is enough to recover: it has nothing to show, so it
    // makes a new request, and the label and colour return once that is filled.
    AdvertsForTests::setFillRate(1);
    dialog.OnCollect2X();   // asks again: no video to show, a new request
    ASSERT_TRUE(h().stepUntil([&] { return dialog.x2Label->text == ready; }));
    EXPECT_EQ(dialog.collectX2Button->colors.normalColor, Color(1, 1, 1, 1));
}

TEST_F(Screen, CircleLabelsFitTheirCirclesAtEveryLength) {
    settle();
    HitCircle& c = *circles().circles[0];
    const float built = c.valueText->characterSize;
    // The width a label may take is the share labelFill of the circle's diameter. The extra 0.001
    // absorbs rounding.
    const float room = look::kCircleDiameter * c.labelFill + 1e-3f;
    // The last amounts have very large exponents, whose suffixes are longer than two letters, so
    // the labels grow well past the usual length.
    for (const Number& n : {Number(5, 0), Number(999, 0), Number(12.5f, 1), Number(864, 8), Number(864, 9),
                            Number(999, 700), Number(1.5f, 20000)}) {
        c.value = n;
        c.tutorialCircle = false;
        h().step();
        const std::string& label = c.valueText->text;
        ASSERT_EQ(label, text(n));
        // The text's height in the world is its character size times its font size over 10. The
        // label is measured at a size of 100 and scaled to that height, which gives a width
        // comparable with the circle.
        const float lineHeight = c.valueText->characterSize * static_cast<float>(c.valueText->fontSize) / 10;
        const float width = Font::measure(label, 100, true).x / 100 * lineHeight;
        EXPECT_LE(width, room) << label;
        EXPECT_LE(c.valueText->characterSize, built) << label;
    }
    // After the longest label a single digit must get the full size back. A label that could only
    // shrink would stay tiny here.
    c.value = Number(8, 0);
    h().step();
    EXPECT_FLOAT_EQ(c.valueText->characterSize, built) << "a short label keeps its size";
}

TEST_F(Screen, KeyHintsKeepClearOfTheFieldAtEverySize) {
    // The sizes run from 3:4 to 9:20, since the field's place on the screen depends on the shape
    // of the view as well as on its width.
    for (Vec2 size : {Vec2(1080, 1920), Vec2(540, 960), Vec2(400, 700), Vec2(720, 960), Vec2(1080, 2400)}) {
        sextet::test::HarnessOptions o;
        o.screenWidth = static_cast<int>(size.x);
        o.screenHeight = static_cast<int>(size.y);
        boot(o);
        h().step();
        const Rect hint = ui::rectOf(*h().find("Canvas/Column/KeysHint")).screenRect();
        // The field lives in world units and the hint in screen pixels, so the field's lower edge
        // is converted before the two are compared.
        const float fieldFoot = screenOf(Vec3(0, look::kFieldBottom, 0)).y;
        // Screen y grows upwards: the hint's top must stay below the field's foot, and its bottom
        // above the Collect row, give or take half a pixel.
        EXPECT_LE(hint.yMax(), fieldFoot) << size.x << "x" << size.y;
        const Rect row = ui::rectOf(*h().find("Canvas/Column/CollectRow")).screenRect();
        EXPECT_GE(hint.yMin(), row.yMax() - 0.5f) << size.x << "x" << size.y;
    }
}

// The camera clears to the field's colour: the background must still close the gaps from the
// frame to the widgets above and below it, and reach the view's edges beside it.
TEST_F(Screen, TheBackgroundAroundTheFieldReachesTheWidgetsAtEverySize) {
    for (Vec2 size : {Vec2(1080, 1920), Vec2(540, 960), Vec2(400, 700), Vec2(720, 960), Vec2(1080, 2400)}) {
        sextet::test::HarnessOptions o;
        o.screenWidth = static_cast<int>(size.x);
        o.screenHeight = static_cast<int>(size.y);
        boot(o);
        h().step(2);
        const Camera& cam = *Camera::main();
        // Gives a strip's rectangle in world units from its centre and the size of its sprite.
        auto strip = [](const char* name) {
            const GameObject& go = *GameObject::find(name);
            const Vec2 half = go.getComponent<SpriteRenderer>()->size / 2.0f;
            const Vec3 at = go.transform().position();
            return Rect{at.x - half.x, at.y - half.y, 2 * half.x, 2 * half.y};
        };
        auto screen = [&](const char* path) { return ui::rectOf(*h().find(path)).screenRect(); };
        // The frame extends 0.06 beyond the field above and below, and the gaps must begin at its
        // outer edge, not at the field's.
        const float frameTop = screenOf(Vec3(0, look::kFieldTop + 0.06f, 0)).y;
        const float frameFoot = screenOf(Vec3(0, look::kFieldBottom - 0.06f, 0)).y;
        const std::string at = std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y));
        // The upper gap has to touch the bar at one end and the frame at the other. If it fell
        // short, a band in the field's colour would show between them.
        const Rect top = screen("TopCanvas/Column/FieldGapTop");
        EXPECT_NEAR(top.yMax(), screen("TopCanvas/Column/TopBar").yMin(), 0.5f) << at;
        EXPECT_NEAR(top.yMin(), frameTop, 1.0f) << at;
        const Rect foot = screen("Canvas/Column/FieldGapBottom");
        EXPECT_NEAR(foot.yMin(), screen("Canvas/Column/CollectRow").yMax(), 0.5f) << at;
        EXPECT_NEAR(foot.yMax(), frameFoot, 1.0f) << at;
        // The view's edges are turned into world positions at a distance of 10 from the camera.
        // The strips may reach past them but must not stop before them.
        EXPECT_LE(strip("OutsideLeft").xMin(), cam.screenToWorldPoint({0, 0, 10}).x) << at;
        EXPECT_GE(strip("OutsideRight").xMax(), cam.screenToWorldPoint({size.x, 0, 10}).x) << at;
        EXPECT_EQ(cam.backgroundColor, look::kField) << at;
    }
}

TEST_F(Screen, TheUpgradeRowFollowsTheFinger) {
    h().step(2);
    const Vec2 at = ui::rectOf(button(2).gameObject()).screenCenter();
    const float before = ui::rectOf(button(2).gameObject()).screenCenter().x;
    h().press(at);
    h().step();
    // The finger goes 30 pixels left on each of ten frames, 300 in all. Moving in steps makes it a
    // drag the row can follow frame by frame.
    for (int i = 1; i <= 10; ++i) {
        h().move(at - Vec2(30.0f * static_cast<float>(i), 0));
        h().step();
    }
    // One more frame without movement lets the row catch up with the last position.
    h().step();
    EXPECT_NEAR(ui::rectOf(button(2).gameObject()).screenCenter().x, before - 300, 2.0f);
    // Lets go of the row, so the test does not end with a finger still down.
    h().release(at - Vec2(300, 0));
    h().step();
}

TEST_F(Screen, ALevelUpIsSeenOnTheLevelLabelAndARestoredLevelIsNot) {
    settle();
    ui::Text& label = *gui().levelText;
    const Color rest = label.color;
    // The list is copied because circles that break leave the container while the loop is running.
    // 1000 damage breaks each of them, and an empty field raises the level.
    for (HitCircle* c : std::vector<HitCircle*>(circles().circles)) c->TakeDamage(Number(1, 1));
    // Eight frames, about 0.13 s, land in the middle of the effect: the label is enlarged and has
    // another colour.
    h().step(8);
    EXPECT_GT(label.transform().localScale().x, 1.1f);
    EXPECT_NE(label.color, rest);
    // After another 0.6 s the effect is over and both size and colour are back where they began.
    h().stepSeconds(0.6);
    EXPECT_FLOAT_EQ(label.transform().localScale().x, 1.0f);
    EXPECT_EQ(label.color, rest);
    restart();
    // Twenty frames cover the restore, which ends with the second, and the time at which the
    // effect was plainly visible above. The label's text changes to level 2 without being
    // celebrated.
    for (int i = 0; i < 20; ++i) {
        h().step();
        EXPECT_FLOAT_EQ(GUIEngine::instance()->levelText->transform().localScale().x, 1.0f) << "restored to level 2";
    }
}

}  // namespace
}  // namespace sextet::tollamo::test
