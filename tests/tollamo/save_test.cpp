// Tollamo's saved game across quitting and restarting: the first visit, idle income and its
// doubling through a video, boosters during an absence, circle slots, ball positions, the
// background, clocks set back, and damaged keys.
#include <chrono>

#include "engine/services/services.hpp"
#include "engine/storage/storage.hpp"
#include "ads/ad_manager.hpp"
#include "games/tollamo/collect_menu.hpp"
#include "games/tollamo/power_ups.hpp"
#include "games/tollamo/save_manager.hpp"
#include "shell/components/pause_card.hpp"
#include "tests/tollamo/tollamo_fixture.hpp"

namespace sextet::tollamo::test {
namespace {

using namespace std::chrono_literals;
using Saving = TollamoTest;

// Tests compare the printed form, so differences below the shown digits do not count. An amount
// without a suffix ends in a space, as in "3 ".
std::string text(const Number& n) { return std::string(n.numberString()); }


// Buys ball levels so that the first two balls are worth 3 and 5 per hit.
void ballsWorthThreeAndFive(LevelManager& lm, sextet::test::Harness& h) {
    // Writing the levels directly skips the price. The two frames that follow let the balls take
    // their values from the new levels; before that a restart would save balls still at their old
    // worth.
    lm.ballLevels[0] = 3;
    lm.ballLevels[1] = 1;
    h.step(2);
}

// Back from the background: the game waits behind its pause card until the player taps on.
void resume(sextet::test::Harness& h) {
    // Ending the pause in the engine is not enough, since the card holds the game until Continue.
    // A pause that raised no card needs no tap, hence the check.
    h.engine().applicationPause(false);
    if (auto* card = h.findComponent<shell::PauseCard>()) card->Continue();
}

// The instance may be null, so it is tested before the object's active state is read.
bool dialogShown() {
    const CollectMenu* dialog = CollectMenu::instance();
    return dialog && dialog->gameObject().activeSelf();
}

TEST_F(Saving, AFirstVisitPaysNothingAndShowsNoDialog) {
    // One second is longer than the half second after which an absence is paid, so a wrong payment
    // would have shown by now.
    h().stepSeconds(1);
    EXPECT_EQ(levels().level, 1);
    EXPECT_EQ(touch().level, 1);
    EXPECT_TRUE(points().points.isZero());
    EXPECT_TRUE(points().idlePointsPool.isZero());
    // Ball levels start at 0 while the game's and the tap's levels start at 1.
    for (int l : levels().ballLevels) EXPECT_EQ(l, 0);
    EXPECT_FALSE(dialogShown());
}

TEST_F(Saving, TenMinutesAwayPayHalfTheBallsDamageAndTheVideoDoublesIt) {
    ballsWorthThreeAndFive(levels(), h());
    ASSERT_EQ(text(balls().balls[0]->value), "3 ");
    ASSERT_EQ(text(balls().balls[1]->value), "5 ");
    restart(600s);
    // The payment for an absence comes about half a second after the start, so 0.6 s is just past
    // it. Looking earlier would find an empty pool.
    h().stepSeconds(0.6);
    // The balls are worth 3 + 5 = 8, half of that is 4 a second, and 600 s make 2400.
    EXPECT_EQ(text(points().idlePointsPool), "2.40k");
    ASSERT_TRUE(dialogShown());
    h().stepSeconds(1.0);
    EXPECT_EQ(CollectMenu::instance()->pointsText->text, "2.40k") << "the dialog counts up to the pool";

    // The advert object may not exist yet right after a start, so the pointer is tested before its
    // loaded state.
    ASSERT_TRUE(h().stepUntil([] { return ADManager::instance()->rewardVideoAdCollectx2 &&
                                         ADManager::instance()->rewardVideoAdCollectx2->isLoaded(); }));
    CollectMenu::instance()->OnCollect2X();
    EXPECT_TRUE(AdvertsForTests::overlayVisible());
    h().stepSeconds(1.1);
    ASSERT_TRUE(h().stepUntil([] { return !dialogShown(); }));
    // The pool of 2400 is paid twice, and the pool itself is emptied so that a later collect
    // cannot pay it again.
    EXPECT_EQ(text(points().points), "4.80k");
    EXPECT_TRUE(points().idlePointsPool.isZero());
}

// The Collect button rests 5 s after a collect, and that rest freezes while the app is away.
TEST_F(Saving, TheDoublingVideoPaysEvenWhileTheCollectButtonRests) {
    struct Row {
        const char* when;
        double secondsAfterCollect;
        bool focusLostDuringVideo;
    };
    // Both delays fall inside the 5 s rest. In the second row about a second of the rest is left
    // when the pause freezes it, so the reward arrives while the button is still resting.
    const Row rows[] = {{"right after Collect", 0, false}, {"with the focus lost during the video", 4, true}};
    for (const Row& r : rows) {
        boot();
        ballsWorthThreeAndFive(levels(), h());
        restart(600s);
        h().stepSeconds(0.6);
        ASSERT_TRUE(dialogShown());
        // With false as its last argument AddPoints fills the collect pool; with true it fills the
        // idle pool. The 8 points give Collect something to pay, which starts the rest.
        points().AddPoints(Number(8, 0), true, false);
        points().Collect(false);
        h().stepSeconds(r.secondsAfterCollect);
        ASSERT_TRUE(h().stepUntil([] {
            const auto& ad = ADManager::instance()->rewardVideoAdCollectx2;
            return ad && ad->isLoaded();
        }));
        CollectMenu::instance()->OnCollect2X();
        ASSERT_TRUE(AdvertsForTests::overlayVisible());
        if (r.focusLostDuringVideo) h().engine().applicationPause(true);
        // The video is awaited while the game is still paused, and the player comes back only
        // after it is over. The reward must survive that order.
        ASSERT_TRUE(h().stepUntil([] { return !AdvertsForTests::overlayVisible(); }));
        if (r.focusLostDuringVideo) resume(h());
        ASSERT_TRUE(h().stepUntil([] { return !dialogShown(); }));
        // 8 + 2 x 2400 = 4808, which prints as 4.81k. If the reward were lost, only the 8 would be
        // there.
        EXPECT_EQ(text(points().points), "4.81k") << r.when << ": 8 collected, then 2.4k twice over";
        EXPECT_TRUE(points().idlePointsPool.isZero()) << r.when;
    }
}

TEST_F(Saving, ThePlainCollectPaysTheIdlePoolOnce) {
    ballsWorthThreeAndFive(levels(), h());
    restart(600s);
    h().stepSeconds(0.6);
    // The single payment is 2400, half the doubled amount, and the dialog closes at once without
    // waiting for a video.
    CollectMenu::instance()->OnCollect();
    EXPECT_EQ(text(points().points), "2.40k");
    EXPECT_FALSE(dialogShown());
}

TEST_F(Saving, ThePowerBoosterSpanPaysItsMultiplierAndRunsOnWithWhatIsLeft) {
    ballsWorthThreeAndFive(levels(), h());
    // The booster's time is set directly, with no video. It is then saved by the quit inside the
    // restart and read back at the next start.
    PowerUpsManager::instance()->powerBooster.secondsLeft = 100;
    restart(600s);
    h().stepSeconds(0.6);
    EXPECT_EQ(text(points().idlePointsPool), "2.80k") << "250 x 8 + 50 x 2 x 8";
    // The absence was longer than the booster, so its 100 s are used up in the payment.
    EXPECT_EQ(PowerUpsManager::instance()->powerBooster.secondsLeft, 0);

    PowerUpsManager::instance()->powerBooster.secondsLeft = 100;
    restart(40s);
    // 40 s of the 100 pass while away and 60 are left. One second of slack allows for a tick
    // during the start.
    EXPECT_NEAR(PowerUpsManager::instance()->powerBooster.secondsLeft, 60, 1);
    PowerUpsManager::instance()->powerBooster.secondsLeft = 30;
    restart(45s);
    // 30 s less 45 would be -15; the time left stops at 0.
    EXPECT_EQ(PowerUpsManager::instance()->powerBooster.secondsLeft, 0);
}

TEST_F(Saving, EmptyCircleSlotsBreakOnRestoreAndAllEmptyStartsTheNextLevel) {
    settle();
    // 1000 damage breaks the first of the two circles, which the next check relies on. The
    // survivor then takes 2 and is left at 3, so the restored value shows that the hit was saved
    // too.
    circles().circles[0]->TakeDamage(Number(1, 1));
    ASSERT_EQ(circles().circles.size(), 1u);
    const Vec3 kept = circles().circles[0]->transform().position();
    circles().circles[0]->TakeDamage(Number(2, 0));
    restart();
    h().step(2);
    // A new level would bring back both circles. The broken one is remembered as an empty slot,
    // and restoring that slot breaks its circle again.
    ASSERT_EQ(circles().circles.size(), 1u) << "the second circle's slot was empty";
    EXPECT_EQ(text(circles().circles[0]->value), "3 ");
    EXPECT_NEAR(distance(circles().circles[0]->transform().position(), kept), 0, 0.06f);
    EXPECT_EQ(levels().level, 1);

    // The callback runs after the quit has saved and before the new start reads, so its edits are
    // not overwritten. A value type of -1 marks a slot as empty. With all twelve empty nothing is
    // left to break, and the game moves on to level 2 with a full set of circles.
    restart(0s, [] {
        for (int i = 0; i < 12; ++i) Prefs::setInt("CIRCLE_VALUE_TYPE_" + std::to_string(i), -1);
    });
    h().step(3);
    EXPECT_EQ(levels().level, 2);
    EXPECT_EQ(circles().circles.size(), 12u);
}

TEST_F(Saving, BallPositionsComeBackToOneDecimal) {
    struct Row {
        Vec3 saved, restored;
    };
    // 1.54 comes back as 1.5 because positions are saved with one decimal, while 1.5 survives
    // unchanged.
    for (const Row& r : {Row{{1.5f, -1, 0}, {1.5f, -1, 0}}, Row{{1.54f, -1, 0}, {1.5f, -1, 0}}}) {
        boot();
        balls().balls[0]->transform().setPosition(r.saved);
        restart();
        // A single frame is enough for the ball's position to be restored, and the ball has not
        // yet flown off from it, so the comparison can be exact.
        h().step();
        EXPECT_EQ(balls().balls[0]->transform().position(), r.restored);
    }
}

TEST_F(Saving, AReturnFromTheBackgroundPaysNothingARestartDoes) {
    ballsWorthThreeAndFive(levels(), h());
    h().engine().applicationPause(true);
    // The clock moves on while the game is paused, so the time passes without a single frame being
    // played.
    now += 600s;
    resume(h());
    h().stepSeconds(1);
    EXPECT_TRUE(points().idlePointsPool.isZero());
    EXPECT_FALSE(dialogShown());
    // The same 600 s are paid when they lie between a quit and a start, which shows that the zero
    // above comes from the way back and not from balls worth nothing.
    restart(600s);
    h().stepSeconds(0.6);
    EXPECT_FALSE(points().idlePointsPool.isZero());
}

TEST_F(Saving, TimeInTheBackgroundIsNotTakenOffARunningBooster) {
    PowerUpsManager::instance()->touchBooster.secondsLeft = 100;
    h().engine().applicationPause(true);
    now += 50s;
    resume(h());
    h().step(3);
    // The three frames last a small part of a second. Taking off the background time would leave
    // 50.
    EXPECT_EQ(PowerUpsManager::instance()->touchBooster.secondsLeft, 100);
}

TEST_F(Saving, AClockSetBackAnHourLowersNothing) {
    ballsWorthThreeAndFive(levels(), h());
    points().points = Number(100, 0);
    // The two calls fill different pools: 7 in the collect pool and 9 in the idle pool. Both are
    // checked after the restart.
    points().AddPoints(Number(7, 0), true, false);
    points().AddPoints(Number(9, 0), true, true);
    PowerUpsManager::instance()->touchBooster.secondsLeft = 50;
    now += 1h;
    h().engine().applicationPause(true);   // saved an hour "later"
    resume(h());
    // The clock goes back past the moment just saved, so the next start finds a save that lies in
    // its future. The difference is negative and has to count as no absence.
    now -= 1h;
    restart(-1h);
    h().stepSeconds(0.6);
    EXPECT_EQ(text(points().points), "100 ");
    EXPECT_EQ(text(points().idlePointsPool), "9 ");
    // The balls may have hit circles during the 0.6 s, so this pool can have grown; it must not
    // have shrunk.
    EXPECT_GE(points().collectPointsPool.value, 7.0f);
    EXPECT_EQ(PowerUpsManager::instance()->touchBooster.secondsLeft, 50);
    // The idle pool still holds 9, yet the dialog stays closed because this absence paid nothing.
    EXPECT_FALSE(dialogShown());
}

// A phone whose clock reset (to 1970, or before the game existed) or wrapped past its range.
TEST_F(Saving, AnyClockReadingSavesAMomentTheNextStartTakesAndBoostersKeepTheirTime) {
    using std::chrono::system_clock;
    struct Row {
        const char* clock;
        system_clock::time_point reading;
    };
    const Row rows[] = {
        {"1970", system_clock::time_point{}},
        {"a second before the save epoch", system_clock::time_point{std::chrono::seconds(1507420799)}},
        {"wrapped past 2262", system_clock::time_point::min()},
    };
    for (const Row& r : rows) {
        boot();
        // The right time is kept before the clock is spoilt, so that the last start can be placed
        // 40 s after it.
        const auto good = now;
        PowerUpsManager::instance()->touchBooster.secondsLeft = 100;
        points().points = Number(5, 1);
        now = r.reading;
        // This quit saves the wrong moment and the start reads the same wrong clock, so the
        // absence has no measurable length and the booster stays near 100.
        restart();   // a session on the wrong clock
        EXPECT_NEAR(PowerUpsManager::instance()->touchBooster.secondsLeft, 100, 1) << r.clock;
        // Filled up again, since the start before may have ticked off a second.
        PowerUpsManager::instance()->touchBooster.secondsLeft = 100;
        // The quit still sees the wrong clock; the callback corrects it before the start. Measured
        // naively, the time since 1970 would run out the booster and pay a huge idle sum.
        restart(0s, [&] { now = good + 40s; });   // quits on it, starts on the right clock
        h().stepSeconds(0.6);
        EXPECT_NEAR(PowerUpsManager::instance()->touchBooster.secondsLeft, 100, 1) << r.clock;
        EXPECT_EQ(text(points().points), "5.00k") << r.clock;
        // A log line naming the key would mean that the saved moment was refused on reading.
        EXPECT_FALSE(h().log().contains("TIME_ONQUIT")) << r.clock << ": the moment was taken";
        EXPECT_FALSE(dialogShown()) << r.clock << ": an absence that cannot be measured pays nothing";
    }
}

TEST_F(Saving, QuitAndRestartRestoresTheFieldBallsLevelsAndPowerUps) {
    levels().level = 3;
    restart();   // level 3, over the circle slots saved so far
    settle();
    ASSERT_GE(circles().circles.size(), 2u);
    // Hitting the last circle shows that values return to their own slots; damage restored to the
    // first slot would be caught.
    const size_t k = circles().circles.size() - 1;   // a circle that exists, hit before the quit
    circles().circles[k]->TakeDamage(Number(3, 0));
    const std::string hit = text(circles().circles[k]->value);
    std::vector<Vec3> where;
    // Positions are copied now because the restart replaces the circle objects, and pointers kept
    // from before it would dangle.
    for (const HitCircle* c : circles().circles) where.push_back(c->transform().position());
    touch().level = 7;
    levels().ballLevels = {2, 1, 0, 0, 1, 0, 0, 0, 0, 0};
    points().points = Number(20.3f, 2);
    PowerUpsManager::instance()->touchBooster.secondsLeft = 200;
    PowerUpsManager::instance()->cashBooster.secondsLeft = 90;
    // One frame lets the game take up the values set by hand before the quit saves them.
    h().step();
    restart();
    h().step(2);
    EXPECT_EQ(levels().level, 3);
    EXPECT_EQ(touch().level, 7);
    EXPECT_EQ(levels().ballLevels, (std::vector<int>{2, 1, 0, 0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(text(points().points), "20.3m");
    EXPECT_EQ(PowerUpsManager::instance()->touchBooster.secondsLeft, 200);
    EXPECT_EQ(PowerUpsManager::instance()->cashBooster.secondsLeft, 90);
    // The loop below indexes both lists by the same number, so a difference in size has to stop
    // the test here.
    ASSERT_EQ(circles().circles.size(), where.size());
    EXPECT_EQ(text(circles().circles[k]->value), hit);
    for (size_t i = 0; i < where.size(); ++i)
        EXPECT_NEAR(distance(circles().circles[i]->transform().position(), where[i]), 0, 0.06f) << i;
    h().step(3);
    // Ball 0 was saved at level 2 and plays again. Ball 2 was saved at level 0 and must stay out
    // of the field.
    EXPECT_TRUE(balls().balls[0]->active);
    EXPECT_FALSE(balls().balls[2]->active);
}

// The stored form is a mantissa and an exponent, before and after the suffixes went past "bQ":
// a pair written by an older build loads to the amount it stood for, above "bQ" too.
TEST_F(Saving, StoredAmountsLoadToTheSameNumbersBelowAndAboveTheOldCeiling) {
    // Type 8 is the last of the old suffixes and letter pairs start at 9 with "aa". Type 40 is 31
    // steps after that: 26 pairs lead from "aa" to "az", and 5 more from "ba" reach "bf".
    const struct {
        float value;
        int type;
        const char* text;
    } rows[] = {{12.3f, 2, "12.3m"}, {999, 8, "999bQ"}, {1.5f, 9, "1.50aa"}, {10.4f, 10, "10.4ab"}, {7, 40, "7.00bf"}};
    for (const auto& r : rows) {
        restart(0s, [&] {
            Prefs::setFloat("GAME_POINTS_VALUE", r.value);
            Prefs::setInt("GAME_POINTS_TYPE", r.type);
            Prefs::setFloat("GAME_POINTS_POOL_VALUE", r.value);
            Prefs::setInt("GAME_POINTS_POOL_TYPE", r.type);
        });
        // No frame has run since the restart, so the pool cannot have grown from hits and exact
        // equality holds for both amounts.
        for (const Number* n : {&points().points, &points().collectPointsPool}) {
            EXPECT_EQ(n->value, r.value) << r.text;
            EXPECT_EQ(n->valueType, r.type) << r.text;
            EXPECT_EQ(text(*n), r.text);
        }
        // Saving again must not rescale the pair. If it did, the amount or its type would drift a
        // little with every visit.
        SaveManager::instance()->LevelSave();
        EXPECT_EQ(Prefs::getInt("GAME_POINTS_TYPE", -1), r.type) << "written back the same way";
        EXPECT_EQ(Prefs::getFloat("GAME_POINTS_VALUE", -1), r.value) << r.text;
    }
}

// The restore ends with the second frame; leaving before it must not save the fresh game.
TEST_F(Saving, AVisitLeftInItsFirstFramesKeepsTheSavedGameAndAPausedRestoreResumes) {
    // Leaving by a key may load the menu scene. An empty one is registered if the run has none
    // yet, so this test does not depend on the shell's menu.
    if (!SceneManager::isRegistered("MainMenu")) SceneManager::registerScene("MainMenu", [](Scene&) {});
    struct Row {
        const char* how;
        std::function<void()> leave;
    };
    const Row rows[] = {
        {"the back key", [this] { h().key(Key::Escape); }},
        {"the menu tab key", [this] { h().key(Key::Num3); }},
        {"losing focus", [this] {
             h().engine().applicationPause(true);
             now += 60s;
             resume(h());
             // Coming back has to continue the interrupted restore. The periodic save that follows
             // would otherwise write a half-restored game over the saved one.
             ASSERT_TRUE(h().stepUntil([] { return SaveManager::instance()->restored; }, 10));
             EXPECT_EQ(touch().level, 50) << "the paused restore went on";
             h().stepSeconds(3.5);   // a periodic save
         }},
        {"quitting", [] {}},   // the restart quits
    };
    for (const Row& r : rows)
        for (int frames : {0, 1}) {
            boot();
            touch().level = 50;
            levels().level = 4;
            // Makes the restart stop after this many frames, so that the row acts inside the
            // restore. It is set back to -1 before the second restart, which then runs its usual
            // course.
            framesAfterStart = frames;
            restart();
            // The row proves nothing if the restore has already ended, so this is checked before
            // leaving.
            ASSERT_FALSE(SaveManager::instance()->restored);
            r.leave();
            framesAfterStart = -1;
            restart();
            // A fresh game has both levels at 1. Finding 50 and 4 shows that the early exit did
            // not save over them.
            EXPECT_EQ(touch().level, 50) << r.how << " after frame " << frames;
            EXPECT_EQ(levels().level, 4) << r.how << " after frame " << frames;
        }
}

TEST_F(Saving, AnAbsenceIsPaidEvenWhenTheVisitEndsWithinHalfASecond) {
    ballsWorthThreeAndFive(levels(), h());
    restart(600s);
    // No payment has been made yet. If the quit that follows only renewed the saved time, these
    // 600 s would be lost.
    ASSERT_TRUE(points().idlePointsPool.isZero()) << "not paid yet";
    restart();
    // The quit pays the pending absence before it saves, 4 a second for 600 s, and the next start
    // restores the pool.
    EXPECT_EQ(text(points().idlePointsPool), "2.40k") << "quitting within half a second";

    restart(600s);
    h().engine().applicationPause(true);
    now += 60s;
    resume(h());
    h().stepSeconds(1);
    // The second 600 s add 2400 to the 2400 already there. The 60 s in the background are not
    // paid; with them the pool would be 5040 and read 5.04k.
    EXPECT_EQ(text(points().idlePointsPool), "4.80k") << "paid once on going to the background";
}

TEST_F(Saving, DamagedKeysFallBackOneByOneAndTheNextSaveMendsThem) {
    ballsWorthThreeAndFive(levels(), h());
    touch().level = 4;
    points().points = Number(12, 1);
    // The last row's check reads this through a reference, so the value filled in by the loop is
    // the one it sees.
    std::string idleBefore;
    struct Row {
        const char* key;
        std::function<void()> damage;
        std::function<void()> check;
    };
    // Two of the damaged values are still usable: the text "7" is taken as level 7, and the
    // position with decimal commas as 1.5, -1, 0. The others fall back to their defaults. A type
    // of 2000000000 is out of range and becomes 0.
    const Row rows[] = {
        {"GAME_LEVEL", [] { Prefs::setString("GAME_LEVEL", "abc"); }, [] { EXPECT_EQ(LevelManager::instance()->level, 1); }},
        {"TOUCH_LEVEL", [] { Prefs::setString("TOUCH_LEVEL", ""); }, [] { EXPECT_EQ(TouchBreakerManager::instance()->level, 1); }},
        {"GAME_POINTS_VALUE", [] { Prefs::setString("GAME_POINTS_VALUE", "NaN"); },
         [] { EXPECT_TRUE(PointsManager::instance()->points.isZero() || PointsManager::instance()->points.value == 0); }},
        {"GAME_POINTS_TYPE", [] { Prefs::setInt("GAME_POINTS_TYPE", 2000000000); },
         [] { EXPECT_EQ(PointsManager::instance()->points.valueType, 0); }},
        {"BALL_LEVEL_1", [] { Prefs::setString("BALL_LEVEL_1", "7"); },
         [] { EXPECT_EQ(LevelManager::instance()->ballLevels[1], 7); }},
        {"BALL_POSITION_2", [] { Prefs::setString("BALL_POSITION_2", "(1,5, -1,0, 0,0)"); },
         [] { EXPECT_EQ(BallsContainer::instance()->balls[2]->transform().position(), Vec3(1.5f, -1, 0)); }},
        {"TIME_ONQUIT", [] { Prefs::setString("TIME_ONQUIT", "yesterday"); },
         [&idleBefore] { EXPECT_EQ(text(PointsManager::instance()->idlePointsPool), idleBefore) << "nothing paid"; }},
    };
    for (const Row& r : rows) {
        // Taken anew for each row because the pool grows by a minute's income on the restarts
        // where the saved time is readable.
        idleBefore = text(points().idlePointsPool);
        restart(60s, r.damage);
        h().stepSeconds(0.6);
        r.check();
        int lines = 0;
        for (const LogLine& l : h().log().lines()) lines += l.text.find(r.key) != std::string::npos ? 1 : 0;
        // One line for the damaged key: none would hide the damage, and more would mean it was
        // reported again. Values that could still be used are logged as well.
        EXPECT_EQ(lines, 1) << r.key;
        // Everything else still came back.
        if (std::string(r.key) != "TOUCH_LEVEL") {
            // The tap level is skipped in its own row, where it has fallen back to 1.
            EXPECT_EQ(touch().level, 4) << r.key;
        }
        if (std::string(r.key) != "BALL_LEVEL_1") {
            EXPECT_EQ(levels().ballLevels[0], 3) << r.key;
        }
        SaveManager::instance()->LevelSave();
        // -7 is what getInt gives back when the key holds no number, and no real level has that
        // value, so anything else shows that the text "abc" was replaced.
        EXPECT_TRUE(Prefs::getInt("GAME_LEVEL", -7) != -7) << "written as a number again";
        EXPECT_NE(Prefs::getString("TIME_ONQUIT"), "yesterday");
        // Put the damaged values back in shape for the next row.
        touch().level = 4;
        // The BALL_LEVEL_1 row left this at 7. Unless it is set back, the balls would be worth
        // more in the rows that follow.
        levels().ballLevels[1] = 1;
        points().points = Number(12, 1);
        SaveManager::instance()->LevelSave();
    }
}

}  // namespace
}  // namespace sextet::tollamo::test
