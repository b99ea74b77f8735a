// The pure rules of the runner: touch zones and slides, levels and stored scores, variant
// selection and spawn waits, item placement, and the numbers behind the effects.
#include <gtest/gtest.h>

#include <vector>

#include "games/vindrel/rules/effect.hpp"
#include "games/vindrel/rules/level.hpp"
#include "games/vindrel/rules/obstacle.hpp"
#include "games/vindrel/rules/player.hpp"

namespace sextet::vindrel {
namespace {

// ---- touches --------------------------------------------------------------------------

TEST(VindrelTouch, ZonesOnA1080By1920Screen) {
    // The screen splits at x = 1080 / 2 = 540 and y = 1920 / 3 = 640, with y counted from the
    // bottom. The row y = 640 still belongs to the slide zones and the column x = 540 to the right
    // half, so the first three cases sit on both sides of each border.
    struct Case {
        float x, y;
        TouchZone zone;
    };
    const Case cases[] = {
        {539, 640, TouchZone::SlideLeft},  {540, 640, TouchZone::SlideRight}, {540, 641, TouchZone::Upper},
        {0, 0, TouchZone::SlideLeft},      {1079, 0, TouchZone::SlideRight},  {0, 1919, TouchZone::Upper},
        {-4, 300, TouchZone::None},        // off the left edge in the lower third slides nothing
        {-4, 900, TouchZone::Upper},       // but may still flip above it
    };
    for (const Case& c : cases)
        EXPECT_EQ(touchZone(c.x, c.y, 1080, 1920), c.zone) << c.x << "," << c.y;
}

TEST(VindrelTouch, HalvesAndThirdsAreWholePixels) {
    // 1081 x 1921: the half is 540 and the third 640, as integer division gives them.
    EXPECT_EQ(touchZone(539.5f, 640, 1081, 1921), TouchZone::SlideLeft);
    // The y of 640.5 must be compared as a float: cut to a whole pixel it would be 640, still
    // inside the slide zones, and the answer would be SlideRight.
    EXPECT_EQ(touchZone(540, 640.5f, 1081, 1921), TouchZone::Upper);
}

// Touches are read in list order and each may overwrite the direction, so the last one that says
// anything decides. A finger that ends in the lower third writes 0 even while an earlier one in
// the list still holds a slide.
TEST(VindrelTouch, TheLaterTouchDecidesAndEndedStopsButCancelledDoesNot) {
    struct Case {
        const char* what;
        std::vector<TouchSample> touches;
        float before, after;
    };
    // The starting direction is chosen so that a wrong write shows. The cancelled finger lies in
    // the left zone while the box slides right: the result must stay 1, neither stopped at 0 nor
    // turned to -1.
    const Case cases[] = {
        {"left then right", {{100, 100, TouchStage::Began}, {900, 100, TouchStage::Stationary}}, 0, 1},
        {"right then left", {{900, 100, TouchStage::Moved}, {100, 100, TouchStage::Began}}, 0, -1},
        {"lifted", {{100, 100, TouchStage::Ended}}, -1, 0},
        {"cancelled keeps sliding", {{100, 100, TouchStage::Canceled}}, 1, 1},
        {"another finger ends", {{900, 100, TouchStage::Stationary}, {100, 100, TouchStage::Ended}}, -1, 0},
    };
    for (const Case& c : cases) {
        DriveState s{c.before, Cadence(100)};
        // These touches are all at y = 100, in the lower third, so none of them may report a flip.
        EXPECT_FALSE(readTouches(c.touches, 1080, 1920, s)) << c.what;
        EXPECT_EQ(s.moveDirection, c.after) << c.what;
    }
}

// With the repeat on: at once, then every 0.2 s after the last flip fell due: five a
// second, fifteen in three, at any frame rate.
TEST(VindrelTouch, AFingerHeldUpFlipsFiveTimesASecondWithTheRepeatOn) {
    for (double fps : {30.0, 60.0, 144.0}) {
        SCOPED_TRACE(fps);
        DriveState s;
        int flips = 0, firstFlipFrame = -1;
        // Flips fall due at 0, 0.2, 0.4 and so on up to 2.8 s, which makes 15. The next would be
        // due at 3.0 s, one frame after the loop ends.
        for (int frame = 0; frame < static_cast<int>(3 * fps); ++frame) {
            // The clock is moved on by the caller before the read, since readTouches is given no
            // time of its own. Without this step a held finger would never reach its next due
            // time.
            s.buttonRate.advance(static_cast<float>(1 / fps));
            // Began comes on the first frame alone, as from a real finger. Sending it again on
            // later frames would count as new presses and hide whether the repeat works.
            const TouchSample t{500, 1500, frame == 0 ? TouchStage::Began : TouchStage::Stationary};
            if (readTouches({&t, 1}, 1080, 1920, s, FlipHold::Repeat)) {
                ++flips;
                if (firstFlipFrame < 0) firstFlipFrame = frame;
            }
        }
        EXPECT_EQ(flips, 15);
        EXPECT_EQ(firstFlipFrame, 0);
    }
}

// Holds of 150, 300, 450 and 1000 ms in the upper part, by finger and by key: one flip per
// press, unless the player turned the repeat on (then every 0.2 s from the first frame).
TEST(VindrelTouch, AHeldPressFlipsOnceUnlessTheRepeatIsOn) {
    struct Case {
        int frames;
        FlipHold hold;
        int flips;
    };
    // At 60 fps the 0.2 s repeat is 12 frames, so flips fall on frames 0, 12, 24, 36 and 48. A
    // hold of 9 frames sees one of them, 18 frames two, 27 frames three and 60 frames all five.
    const Case cases[] = {{9, FlipHold::Once, 1},   {18, FlipHold::Once, 1},   {27, FlipHold::Once, 1},
                          {60, FlipHold::Once, 1},  {9, FlipHold::Repeat, 1},  {18, FlipHold::Repeat, 2},
                          {27, FlipHold::Repeat, 3}, {60, FlipHold::Repeat, 5}};
    for (const Case& c : cases)
        for (bool byKey : {false, true}) {
            // Each run gets a fresh state, so the repeat clock of one hold can't delay or add a
            // flip in the next.
            DriveState s;
            int flips = 0, firstFlipFrame = -1;
            for (int frame = 0; frame < c.frames; ++frame) {
                s.buttonRate.advance(1.0f / 60.0f);
                bool flipped = false;
                if (byKey) {
                    // The key version of Began and Stationary: the press flag is up for the first
                    // frame alone, while the held flag stays up for the whole hold.
                    flipped = readKeys({.flipPressed = frame == 0, .flipHeld = true}, s, c.hold);
                } else {
                    const TouchSample t{500, 1500, frame == 0 ? TouchStage::Began : TouchStage::Stationary};
                    flipped = readTouches({&t, 1}, 1080, 1920, s, c.hold);
                }
                if (!flipped) continue;
                ++flips;
                if (firstFlipFrame < 0) firstFlipFrame = frame;
            }
            EXPECT_EQ(flips, c.flips) << c.frames << " frames, key " << byKey;
            EXPECT_EQ(firstFlipFrame, 0) << c.frames << " frames, key " << byKey;
        }
}

TEST(VindrelTouch, EveryPressFlipsButTwoFingersTogetherFlipOnce) {
    DriveState s;
    // Both fingers go down in the same frame and are read in one call, which answers with a single
    // bool, so the caller turns the box once and not there and back.
    const TouchSample two[] = {{300, 1500, TouchStage::Began}, {800, 1500, TouchStage::Began}};
    EXPECT_TRUE(readTouches(two, 1080, 1920, s));
    // Quick presses after it each flip: no wait between presses.
    s.buttonRate.advance(0.05f);
    const TouchSample again{300, 1500, TouchStage::Began};
    EXPECT_TRUE(readTouches({&again, 1}, 1080, 1920, s));
    s.buttonRate.advance(0.05f);
    // The key press comes 0.05 s after a finger's flip, on the same state. The 0.2 s gap belongs
    // to the repeat of a hold and must not swallow a new press, whichever input it comes from.
    EXPECT_TRUE(readKeys({.flipPressed = true, .flipHeld = true}, s));
    // A finger that slid up from the lower third did not press there.
    s.buttonRate.advance(1.0f);
    // The finger is in the upper part but its stage is Moved, and a flip needs Began there. A full
    // second has passed, so the refusal can't come from the repeat clock.
    const TouchSample slid{300, 1500, TouchStage::Moved};
    EXPECT_FALSE(readTouches({&slid, 1}, 1080, 1920, s));
}

TEST(VindrelTouch, KeysDoWhatTheZonesDo) {
    DriveState s;
    // Moves the clock on, then reads the keys, in the order a frame would. The calls below share
    // one state, so each expectation builds on the ones before it and the lines can't be
    // reordered.
    auto at = [&s](const KeySample& keys, float seconds, FlipHold hold = FlipHold::Once) {
        s.buttonRate.advance(seconds);
        return readKeys(keys, s, hold);
    };
    EXPECT_FALSE(at({.leftHeld = true}, 0.1f));
    EXPECT_EQ(s.moveDirection, -1);
    at({.rightHeld = true}, 0.1f);
    EXPECT_EQ(s.moveDirection, 1);
    // A released slide key writes 0 itself. The direction is kept from frame to frame, so without
    // that write the box would go on sliding right after the key is up.
    at({.slideReleased = true}, 0.1f);
    EXPECT_EQ(s.moveDirection, 0);
    at({.leftHeld = true, .rightHeld = true}, 0.1f);   // both: neither wins
    EXPECT_EQ(s.moveDirection, 0);
    EXPECT_TRUE(at({.flipPressed = true, .flipHeld = true}, 0.1f));
    EXPECT_FALSE(at({.flipHeld = true}, 0.1f, FlipHold::Repeat));   // held: again only after 0.2 s
    // 0.1 + 0.11 = 0.21 s since the press, just past the 0.2 s gap.
    EXPECT_TRUE(at({.flipHeld = true}, 0.11f, FlipHold::Repeat));
    EXPECT_FALSE(at({.flipHeld = true}, 0.3f));   // held without the repeat: never again
}

// ---- slide and placement --------------------------------------------------------------

TEST(VindrelSlide, AlongEachWallTimesTheTimeScale) {
    struct Case {
        LevelSides side;
        float timeScale;
        Vec3 expected;
    };
    const Vec3 start{1, 1, 5};
    // Direction 1 is the screen's right, and the camera rolls with the wall, so the world axis and
    // sign change: +x on the floor, -x on the ceiling, -y on the left wall and +y on the right.
    // With a speed of 2 the floor case goes from x = 1 to 3, and at time scale 0.1 to 1.2.
    const Case cases[] = {
        {LevelSides::Down, 1, {3, 1, 5}},   {LevelSides::Up, 1, {-1, 1, 5}},
        {LevelSides::Left, 1, {1, -1, 5}},  {LevelSides::Right, 1, {1, 3, 5}},
        {LevelSides::Down, 0.1f, {1.2f, 1, 5}},   // slow motion: a tenth of MoveSpeed per frame
    };
    for (const Case& c : cases) {
        const Vec3 p = slide(start, c.side, 1, 2.0f, c.timeScale);
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f) << sideName(c.side);
        EXPECT_NEAR(p.y, c.expected.y, 1e-5f) << sideName(c.side);
        // Depth is compared exactly, because a slide must not touch it; x and y get a tolerance
        // for the float product of speed and time scale.
        EXPECT_EQ(p.z, 5);
    }
}

TEST(VindrelSlide, ClampAndPlacement) {
    // The first range bounds x and the second y: 9 is cut to 2.7 and -9 to -2, while the depth of
    // 4 passes through.
    EXPECT_EQ(clampToTunnel({9, -9, 4}, {-2.7f, 2.7f}, {-2, 2}), Vec3(2.7f, -2, 4));
    // The offset replaces the coordinate that points at the wall, x for the side walls and y for
    // floor and ceiling. The position along the wall is kept, so a change of wall doesn't move the
    // box sideways.
    EXPECT_EQ(placeOnWall({1, 2, 3}, LevelSides::Left, -2.7f), Vec3(-2.7f, 2, 3));
    EXPECT_EQ(placeOnWall({1, 2, 3}, LevelSides::Up, 2.7f), Vec3(1, 2.7f, 3));
}

TEST(VindrelSlide, Easing) {
    // Neither easing caps its input: 8 and 12 come back unchanged, so a caller that needs a
    // fraction of at most 1 must limit it. Below 1 the two differ, about 0.039 against 0.125 for
    // an input of 0.5, and can't be swapped.
    EXPECT_FLOAT_EQ(easeFraction(8), 8);
    EXPECT_FLOAT_EQ(easeFraction(1), 1);
    EXPECT_FLOAT_EQ(easeFraction(0.5f), 0.0390625f);
    EXPECT_FLOAT_EQ(easeFraction(0), 0);
    EXPECT_FLOAT_EQ(easeFractionDynamic(12), 12);
    EXPECT_FLOAT_EQ(easeFractionDynamic(0.5f), 0.25f * 0.5f);
}

TEST(VindrelSlide, CornerHandOver) {
    struct Case {
        LevelSides current, left, right;
        TouchZone push;
        LevelSides expected;
    };
    // A corner joins two walls. On its left one a push to the right hands over to the right one,
    // and the reverse. The box stays where it is when it pushes away from the other wall, touches
    // the upper zone, is on neither wall of the corner, or when both walls are the same.
    const Case cases[] = {
        {LevelSides::Left, LevelSides::Left, LevelSides::Down, TouchZone::SlideRight, LevelSides::Down},
        {LevelSides::Down, LevelSides::Left, LevelSides::Down, TouchZone::SlideLeft, LevelSides::Left},
        {LevelSides::Down, LevelSides::Left, LevelSides::Down, TouchZone::SlideRight, LevelSides::Down},
        {LevelSides::Left, LevelSides::Left, LevelSides::Down, TouchZone::Upper, LevelSides::Left},
        {LevelSides::Up, LevelSides::Left, LevelSides::Down, TouchZone::SlideLeft, LevelSides::Up},
        {LevelSides::Down, LevelSides::Down, LevelSides::Down, TouchZone::SlideLeft, LevelSides::Down},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cornerHandover(c.current, c.left, c.right, c.push), c.expected) << sideName(c.current);
}

TEST(VindrelSlide, SideRecordFallsBackToTheFirst) {
    const std::vector<SideInfo> sides{{LevelSides::Left, LevelSides::Right, -2},
                                          {LevelSides::Down, LevelSides::Up, -3}};
    EXPECT_EQ(sideInfo(sides, LevelSides::Down)->YOffset, -3);
    // Up appears here as the second field of the Down record, but the search goes by the first
    // field alone, so nothing matches and the first record is returned.
    EXPECT_EQ(sideInfo(sides, LevelSides::Up)->Side, LevelSides::Left);
    // With no records there is nothing to fall back to, so a caller must check the pointer before
    // reading through it.
    EXPECT_EQ(sideInfo({}, LevelSides::Up), nullptr);
}

// ---- levels and scores ----------------------------------------------------------------

std::vector<LevelInfo> table() {
    // Three levels with distinct speeds and thresholds, so that a wrong index shows in the result.
    // PointsNeeded counts items and ProgressiveNeeded the running score.
    std::vector<LevelInfo> l(3);
    l[0].Speed = 2, l[0].PointsNeeded = 5, l[0].ProgressiveNeeded = 100;
    l[1].Speed = 3, l[1].PointsNeeded = 12, l[1].ProgressiveNeeded = 200;
    l[2].Speed = 5, l[2].PointsNeeded = 20, l[2].ProgressiveNeeded = 300;
    return l;
}

TEST(VindrelLevels, SpeedByMode) {
    const auto l = table();
    struct Case {
        int mode, points, lastLevel, speed;
    };
    // A count equal to a threshold has not passed it: 12 is still entry 0, and 13 moves on to
    // entry 1 with speed 3. Below the first threshold entry 0 answers too. Mode 1 ignores the
    // level, as in the row with 6 points and level 1, and mode 2 ignores the points, as in the row
    // with 999.
    const Case cases[] = {
        // PickUp takes the speed of the last entry whose threshold the count has passed.
        {1, 0, 0, 2}, {1, 5, 0, 2}, {1, 6, 1, 2}, {1, 13, 1, 3}, {1, 21, 2, 5},
        {2, 999, 0, 2}, {2, 0, 1, 3}, {2, 0, 9, 5},   // a level past the table reads the last
        {0, 50, 2, 2}, {7, 50, 2, 2},                 // any other mode: entry 0
    };
    for (const Case& c : cases) EXPECT_EQ(levelSpeed(l, c.mode, c.points, c.lastLevel), c.speed) << c.mode << "/" << c.points;
    EXPECT_EQ(levelSpeed({}, 1, 3, 0), 1);   // an empty table never indexes
}

TEST(VindrelLevels, ThresholdsAndTheLastEntry) {
    const auto l = table();
    EXPECT_FALSE(leavesLevelByItems(l, 0, 5));
    EXPECT_TRUE(leavesLevelByItems(l, 0, 6));    // the sixth item leaves 5
    EXPECT_EQ(nextScoreNeeded(l, 1) - lastScoreNeeded(l, 1), 7);   // the bar then counts 12 - 5
    // Level 0 has no entry before it, so its own threshold of 5 is returned and the index never
    // becomes -1.
    EXPECT_EQ(lastScoreNeeded(l, 0), 5);
    EXPECT_FALSE(leavesLevelByItems(l, 2, 500));  // no level past the last entry
    EXPECT_FALSE(haveMoreLevels(l, 2));
    // The score is held against ProgressiveNeeded with the same strict test: 201 passes 200. The
    // last entry is never left, however high the score.
    EXPECT_TRUE(leavesLevelByScore(l, 1, 201));
    EXPECT_FALSE(leavesLevelByScore(l, 2, 100000));
}

TEST(VindrelLevels, ProgressFill) {
    struct Case {
        int points, step;
        float fill;
    };
    // The fraction is cut to two decimals, not rounded: 2 of 3 gives 0.66 and not 0.67. A step of
    // 0 gives an empty bar instead of a division by zero, and 9 of 2 stops at a full one.
    const Case cases[] = {{0, 5, 0}, {1, 3, 0.33f}, {2, 3, 0.66f}, {3, 3, 1}, {4, 7, 0.57f}, {3, 0, 0}, {9, 2, 1}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(progressFill(c.points, c.step), c.fill) << c.points << "/" << c.step;
}

// A level is left at PointsNeeded + 1 items: the first asks for 6 when its threshold is 5,
// each later one for the difference of the thresholds.
TEST(VindrelLevels, ItemsEachLevelAsksFor) {
    std::vector<LevelInfo> levels(3);
    levels[0].PointsNeeded = 5;
    levels[1].PointsNeeded = 12;
    levels[2].PointsNeeded = 20;
    // 5 + 1 = 6 for the first level, then 12 - 5 = 7 and 20 - 12 = 8. The extra item is paid once:
    // 6 + 7 = 13 is just past the second threshold of 12.
    const int expected[] = {6, 7, 8};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(itemsForLevel(levels, i), expected[i]) << i;
    int items = 0;
    for (int i = 0; i < 2; ++i) items += itemsForLevel(levels, i);
    EXPECT_TRUE(leavesLevelByItems(levels, 1, items));   // the items of levels 1 and 2 leave level 2
    EXPECT_FALSE(leavesLevelByItems(levels, 1, items - 1));
}

TEST(VindrelLevels, TimedStepTruncates) {
    EXPECT_EQ(timedStepPoints(3.0f), 3);
    // Rounding would give 7 here, a point before its time is up.
    EXPECT_EQ(timedStepPoints(6.99f), 6);
    EXPECT_EQ(timedStepPoints(7.0f), 7);
}

TEST(VindrelScores, TheLastScoreLagsOneRun) {
    // Runs of 4, 7 and 2 items in one visit, a stored last score of 9 from an earlier visit.
    int storedLast = 9, storedBest = 0, cacheLast = 0;
    const int runs[] = {4, 7, 2};
    // The second run does write, but what it writes is the old 9, so the first run's 4 never
    // appears. The third run writes 7, the score of the run before it.
    const int lastAfter[] = {9, 9, 7};   // the first run is never stored as last score
    for (int i = 0; i < 3; ++i) {
        // storeScores decides and this loop does the storing. The run number counts from 1, and
        // cacheLastScore has to be handed back on the next call, because it carries the lag from
        // run to run.
        const ScoreStorage s = storeScores(i + 1, cacheLast, storedLast, storedBest, runs[i]);
        EXPECT_EQ(s.cacheScore, runs[i]);
        EXPECT_EQ(s.writeLast, i > 0) << "run " << i;
        if (s.writeLast) storedLast = s.lastToWrite;
        if (s.writeBest) storedBest = runs[i];
        cacheLast = s.cacheLastScore;
        EXPECT_EQ(storedLast, lastAfter[i]) << "run " << i;
    }
    EXPECT_EQ(storedBest, 7);
}

// ---- selection and spawning -----------------------------------------------------------

int firstDraw(int lo, int) { return lo; }

TEST(VindrelSelection, RejectsAndTheLastIdNeverFollow) {
    ObstacleRule last;
    last.ID = 2;
    last.ApplyRejects = true;
    last.Rejects = {3};
    SelectionState s;
    const std::vector<std::int32_t> ids{1, 2, 3};
    for (int seed = 0; seed < 20; ++seed) {
        // The upper bound of a draw is exclusive. Twenty seeds reach any index a longer list would
        // offer, so a 2 or 3 left among the candidates would show up. The modulo also needs a
        // range that isn't empty.
        const int id = SelectNext(s, &last, ids, [seed](int lo, int hi) { return lo + seed % (hi - lo); });
        EXPECT_EQ(id, 1);
    }
    last.Rejects = {1, 3};
    EXPECT_EQ(SelectNext(s, &last, ids, firstDraw), kNoVariant);   // everything rejected: nothing shown
    last.ApplyRejects = false;
    // With ApplyRejects off the Rejects list is ignored. Taking one 2 out of {2, 2, 5} leaves {2,
    // 5}, so an id listed twice may follow itself.
    EXPECT_EQ(SelectNext(s, &last, {2, 2, 5}, firstDraw), 2);   // one occurrence of the last id goes
}

TEST(VindrelSelection, ASequenceShowsItsIdsThenZero) {
    ObstacleRule last;
    last.ID = 3;
    last.UseSequence = true;
    last.Sequence = {7, 8, 9};
    last.Possibilities = 1;
    SelectionState s;
    // The count starts at -4 and each point event raises it by one, so a sequence may begin once
    // four have come.
    s.DefaultSpaceBetweenSequences = -4;
    const std::vector<std::int32_t> ids{1, 2, 3, 7, 8, 9};
    EXPECT_FALSE(s.CanSequence());
    for (int i = 0; i < 4; ++i) s.onPoint();   // four point events
    EXPECT_TRUE(s.CanSequence());
    std::vector<int> shown;
    for (int i = 0; i < 4; ++i) shown.push_back(SelectNext(s, &last, ids, firstDraw));
    // Once begun, the sequence is followed from the state. The fourth call still gets a rule with
    // a Sequence but draws normally: id 3 is left out as the last one shown, and the lowest draw
    // from the rest is 1.
    EXPECT_EQ(shown, (std::vector<int>{7, 8, 0, 1}));   // 9 is never shown; then a normal draw
    EXPECT_FALSE(s.isInSequence);
}

TEST(VindrelSelection, ARefusedDrawOrAnEarlyCountdownGoesNormal) {
    ObstacleRule last;
    last.ID = 3;
    last.UseSequence = true;
    last.Sequence = {7, 8};
    last.Possibilities = 2;
    SelectionState s;
    s.DefaultSpaceBetweenSequences = 0;
    const std::vector<std::int32_t> ids{3, 4};
    int calls = 0;
    // The first draw is the sequence's chance, and its highest value refuses it. The second picks
    // the variant, and with the last id 3 left out only 4 remains.
    EXPECT_EQ(SelectNext(s, &last, ids, [&](int lo, int hi) { return ++calls == 1 ? hi - 1 : lo; }), 4);
    EXPECT_FALSE(s.isInSequence);
    s.DefaultSpaceBetweenSequences = -1;   // the countdown has not reached it
    // firstDraw gives the low value that would let a sequence start, so here the countdown alone
    // holds it back.
    EXPECT_EQ(SelectNext(s, &last, ids, firstDraw), 4);
    EXPECT_FALSE(s.isInSequence);
}

TEST(VindrelSpawn, WaitShrinksWithTheScore) {
    struct Case {
        int score;
        float extra;
        bool pooled;
        float wait;
    };
    // Each point of score takes 0.1 off the wait of 2, down to a floor of 2/3, a third of it: a
    // score of 14 would give 0.6 and is held at the floor. For a pooled obstacle the extra adds a
    // tenth of its value, 5 giving 0.5; otherwise it is ignored.
    const Case cases[] = {
        {0, 0, false, 2.0f},    {10, 0, false, 1.0f},  {14, 0, false, 2.0f / 3},  {40, 0, false, 2.0f / 3},
        {3, 0, false, 1.7f},    {30, 0, false, 2.0f / 3},   // bonusPoint 3: ten items are a score of 30
        {6, 0, false, 1.4f},    {0, 5, true, 2.5f},     {0, 5, false, 2.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(spawnWait(2.0f, c.score, c.extra, c.pooled), c.wait, 1e-5f) << c.score;
}

TEST(VindrelSpawn, TheTimeToTheNextItem) {
    struct Case {
        const char* what;
        std::vector<float> depths;
        float speed, seconds;
    };
    // The list need not be sorted: 40 is the nearest, and 40 / 20 = 2 s. An item at 0.5 counts as
    // being taken, so 60 / 20 = 3 s. With none left the spawn depth stands in, 160 / 20 = 8 s. A
    // speed of 0 gives -1, which callers must tell apart from a time.
    const Case cases[] = {
        {"the nearest of those coming", {140, 40, 100}, 20, 2},
        {"not the one being taken", {0.5f, 60}, 20, 3},
        {"none in the tunnel: one spawned now", {}, 20, 8},
        {"a halted tunnel", {40}, 0, -1},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(timeToNextItem(c.depths, 0, 160, c.speed), c.seconds) << c.what;
}

TEST(VindrelItems, WhatASweepReaches) {
    PartSweep slide;   // a bar sliding along the floor from wall to wall
    slide.min = {-3, -3, -1};
    slide.max = {3, -2, 1};
    PartSweep turn;    // arms turning about the tunnel's axis
    turn.turns = true;
    turn.min = {-2.6f, -2.6f, -1};
    turn.max = {2.6f, 2.6f, 1};
    turn.radius = 2.67f;
    struct Case {
        const char* what;
        // A reference, so the two sweeps above must outlive the table.
        const PartSweep& sweep;
        Vec3 at;
        bool reaches;
    };
    // For a turning part the radius decides as well as the box. The corner (-2.55, 2.5) lies
    // inside the box of 2.6, but it is about 3.57 from the axis and the arms reach 2.67. The
    // middle of the wall is 2.55 away and is hit.
    const Case cases[] = {
        {"right wall, low: the bar's far end", slide, {2.55f, -2.2f, 0}, true},
        {"right wall, high", slide, {2.55f, 0, 0}, false},
        {"behind the bar", slide, {2.55f, -2.2f, 3}, false},
        {"middle of the left wall", turn, {-2.55f, 0, 0}, true},
        {"a corner the arms never reach", turn, {-2.55f, 2.5f, 0}, false},
        {"in front of the arms", turn, {-2.55f, 0, -3}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(sweepReaches(c.sweep, c.at, Vec3(kSweepClearance)), c.reaches) << c.what;
}

TEST(VindrelItems, PlacementOnThreeWallsWithBoundedTries) {
    const WallLimits limits{{-2.5f, 2.5f}, {-2.5f, 2.5f}};
    // Always draws the upper limit, so the coordinate along the wall is 2.5 while the wall fixes
    // the other one.
    auto upper = [](float, float hi) { return hi; };
    EXPECT_EQ(itemPosition(ItemWall::Left, limits, 7, upper), Vec3(-2.5f, 2.5f, 7));
    EXPECT_EQ(itemPosition(ItemWall::Right, limits, 7, upper), Vec3(2.5f, 2.5f, 7));
    EXPECT_EQ(itemPosition(ItemWall::Up, limits, 7, upper), Vec3(2.5f, 2.5f, 7));

    int tries = 0;
    auto cycle = [n = 0](int, int) mutable { return n++ % 3; };
    // The check refuses every spot, so the search has to stop by itself after kItemTries and
    // return nothing. Callers must be ready for an item without a place.
    EXPECT_FALSE(placeItem(limits, 0, cycle, upper, [&](const Vec3&) { return ++tries, false; }));
    EXPECT_EQ(tries, kItemTries);

    tries = 0;
    // Drawing the lower limit puts the first try at (-2.5, -2.5, 3), which fails p.x > 0, and the
    // second at (2.5, -2.5, 3), which passes.
    const auto spot = placeItem(limits, 3, cycle, [](float lo, float) { return lo; },
                                [&](const Vec3& p) { return ++tries, p.x > 0; });
    ASSERT_TRUE(spot);
    EXPECT_EQ(tries, 2);   // the left wall was taken, the right one free
    EXPECT_EQ(*spot, Vec3(2.5f, -2.5f, 3));
}

TEST(VindrelItems, TheFloorIsNeverDrawn) {
    const WallLimits limits{{-2, 2}, {-1, 1}};
    auto middle = [](float lo, float hi) { return (lo + hi) * 0.5f; };
    const Vec3 expected[] = {{-2, 0, 0}, {2, 0, 0}, {0, 1, 0}};   // left, right, ceiling
    // The expected spots follow the numeric order of ItemWall, so reordering its values breaks
    // this table.
    for (int w = 0; w < 3; ++w) EXPECT_EQ(itemPosition(static_cast<ItemWall>(w), limits, 0, middle), expected[w]);
}

// ---- effects --------------------------------------------------------------------------

TEST(VindrelEffects, PaletteForEveryLevelCount) {
    struct Case {
        int id, count, index;
    };
    // The id wraps round the count: 5 of 2 gives 1. For -1 of 3 the answer is 2, where the plain %
    // of C++ would give -1, an index outside the palette. A count of 0 gives 0, so the caller must
    // still check for an empty palette.
    const Case cases[] = {{0, 2, 0}, {1, 2, 1}, {2, 2, 0}, {5, 2, 1}, {3, 5, 3}, {-1, 3, 2}, {4, 0, 0}};
    for (const Case& c : cases) EXPECT_EQ(paletteIndex(c.id, c.count), c.index) << c.id << "/" << c.count;
}

TEST(VindrelEffects, ComboCounting) {
    ComboState s;
    struct Step {
        float at;
        int combo;
        bool show, pum;
    };
    // The 0.5 s window runs from the previous point, not from the first: the point at 0.8 still
    // counts, being 0.2 after the last one. The gap of 0.7 before 1.5 breaks the chain and sets
    // the combo back to 0. The text shows from 2 on, the extra effect at 3.
    const Step steps[] = {{0.0f, 0, false, false}, {0.3f, 1, false, false}, {0.6f, 2, true, false},
                          {0.8f, 3, true, true},   {1.5f, 0, false, false}};
    for (const Step& st : steps) {
        const ComboStep r = comboOnPoint(s, 10.0f + st.at, 0.5f);
        EXPECT_EQ(s.Combo, st.combo) << st.at;
        EXPECT_EQ(r.show, st.show) << st.at;
        EXPECT_EQ(r.pum, st.pum) << st.at;
    }
    EXPECT_EQ(comboText(2), "COMBO x2");
}

TEST(VindrelEffects, CameraRollAndFollowPerWall) {
    struct Case {
        LevelSides side;
        float roll;
        Vec3 goal;
    };
    const Vec3 box{1, 2, 0};
    // The camera's goal is moved 1.5 from the box away from its wall, into the tunnel: up from the
    // floor (2 + 1.5 = 3.5), down from the ceiling (0.5), and sideways from the side walls (2.5
    // and -0.5).
    const Case cases[] = {{LevelSides::Down, 0, {1, 3.5f, -7}},
                          {LevelSides::Up, 180, {1, 0.5f, -7}},
                          {LevelSides::Left, -90, {2.5f, 2, -7}},
                          {LevelSides::Right, 90, {-0.5f, 2, -7}}};
    for (const Case& c : cases) {
        EXPECT_EQ(rollFor(c.side), c.roll);
        EXPECT_EQ(followGoal(box, c.side, -7, 1.5f), c.goal) << sideName(c.side);
    }
    EXPECT_EQ(tiltFor(-1, 6), -6);
    // The direction is limited to one step, so 3 tilts by 6 and not by 18.
    EXPECT_EQ(tiltFor(3, 6), 6);
}

TEST(VindrelEffects, GradientColours) {
    const Color32 a(0, 0, 0, 255), b(200, 100, 50, 55);
    EXPECT_EQ(gradientColor(0, 0, 10, 0, a, b, false, 9), a);
    EXPECT_EQ(gradientColor(10, 0, 10, 0, a, b, false, 9), b);
    // Halfway between the ends all four channels are blended, alpha included: (255 + 55) / 2 =
    // 155.
    EXPECT_EQ(gradientColor(5, 0, 10, 0, a, b, false, 9), Color32(100, 50, 25, 155));
    // The 0.5 shifts the same midpoint back to the start colour, and with the flag on, alpha is
    // the fixed 9 from the last argument instead of the blended value.
    EXPECT_EQ(gradientColor(5, 0, 10, 0.5f, a, b, true, 9), Color32(0, 0, 0, 9));
    EXPECT_EQ(gradientColor(3, 3, 3, 0, a, b, false, 9), a);   // a flat element takes the start colour
}

}  // namespace
}  // namespace sextet::vindrel
