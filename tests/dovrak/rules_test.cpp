// The pure rules of the dodging game: obstacle order and gaps, gestures, points and texts,
// and the game-over broadcast.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "games/dovrak/events.hpp"
#include "games/dovrak/rules/input.hpp"
#include "games/dovrak/rules/obstacle.hpp"
#include "games/dovrak/rules/score.hpp"

namespace sextet::dovrak {
namespace {

// The memory holds two ids, array[0] the newest and array[1] the one before it, with -1 for an
// empty slot. A centre spike is turned down when the newest is one as well, whatever came before;
// any id is turned down when both slots already hold it.
TEST(DovrakObstacleIds, RejectionRules) {
    struct Case {
        int newest, before, id;
        bool rejected;
    };
    const Case cases[] = {
        {-1, -1, kSpikeCenter, false},          // fresh memory allows anything
        {kSpikeCenter, -1, kSpikeCenter, true}, // two centre spikes in a row
        {kSpikeCenter, kSpikeLeft, kSpikeCenter, true},
        {kSpikeLeft, kSpikeCenter, kSpikeCenter, false},
        {kSpikeLeft, kSpikeLeft, kSpikeLeft, true},  // a third equal one
        {kSpikeLeft, kSpikeLeft, kSpikeRight, false},
        {kBlocks, kBlocks, kBlocks, true},
        {kSpikeBoth, kSpikeRight, kSpikeBoth, false},  // two equal ones are fine
    };
    for (const auto& c : cases) {
        SpecialQueue q;
        q.array = {c.newest, c.before};
        EXPECT_EQ(isRejected(q, c.id), c.rejected) << c.newest << "," << c.before << " then " << c.id;
    }
}

TEST(DovrakObstacleIds, LongSequenceKeepsTheRulesAndUsesEveryId) {
    // maxId is exclusive: 5 leaves ids 1 to 4, and 6 lets the blocks in as id 5. Each round starts
    // with the same seed and an empty memory.
    for (int maxId : {5, 6}) {
        Rng rng(1234);
        SpecialQueue q;
        std::vector<int> ids;
        for (int i = 0; i < 100000; ++i)
            ids.push_back(drawObstacleId(q, maxId, [&](int a, int b) { return rng.range(a, b); }));
        std::vector<int> seen(7, 0);
        for (size_t i = 0; i < ids.size(); ++i) {
            ASSERT_GE(ids[i], 1);
            ASSERT_LT(ids[i], maxId);
            ++seen[static_cast<size_t>(ids[i])];
            if (i >= 1) {
                ASSERT_FALSE(ids[i] == kSpikeCenter && ids[i - 1] == kSpikeCenter) << "at " << i;
            }
            if (i >= 2) {
                ASSERT_FALSE(ids[i] == ids[i - 1] && ids[i - 1] == ids[i - 2]) << "at " << i;
            }
        }
        // An even share of the 100000 draws would be 25000 for four ids or 20000 for five. The
        // centre spike comes up less often because it may never follow itself, so the bound sits
        // well below that.
        for (int id = 1; id < maxId; ++id) EXPECT_GT(seen[static_cast<size_t>(id)], 10000) << "id " << id;
        // Each draw has to record itself, newest first, or the next rejection would look at stale
        // ids.
        EXPECT_EQ(q.array[0], ids.back());
        EXPECT_EQ(q.array[1], ids[ids.size() - 2]);
    }
}

// The base gap is 1.1 s at speed 5.5, or 1.3 s when a centre spike follows an id below 3, and it
// shrinks as the speed grows. At 10.5 that gives 1.1 * 5.5 / 10.5 = 0.57619 and 1.3 * 5.5 / 10.5 =
// 0.68095.
TEST(DovrakObstacleIds, GapsScaleWithTheSharedSpeed) {
    struct Case {
        int newest, before;
        float speed, gap;
    };
    const Case cases[] = {
        {kSpikeLeft, -1, 5.5f, 1.1f},
        {kSpikeCenter, kSpikeLeft, 5.5f, 1.3f},
        {kSpikeCenter, kSpikeRight, 5.5f, 1.3f},
        {kSpikeCenter, -1, 5.5f, 1.3f},          // nothing before counts as below 3
        {kSpikeCenter, kSpikeBoth, 5.5f, 1.1f},
        {kSpikeCenter, kBlocks, 5.5f, 1.1f},
        {kSpikeLeft, kSpikeCenter, 5.5f, 1.1f},
        {kSpikeRight, -1, 10.5f, 0.57619f},     // after 35 s of play
        {kSpikeCenter, kSpikeLeft, 10.5f, 0.68095f},
    };
    for (const auto& c : cases) {
        SpecialQueue q;
        q.array = {c.newest, c.before};
        EXPECT_NEAR(dropGap(q, c.speed), c.gap, 1e-4) << c.newest << "," << c.before << " @" << c.speed;
    }
}

// Index 5 still has a colour of its own, while 6 and -1 share one fallback.
TEST(DovrakObstacleIds, SpawnColours) {
    EXPECT_EQ(colorSpawn(0), Color32(191, 0, 13, 255));
    EXPECT_EQ(colorSpawn(1), Color32(0, 130, 150, 255));
    EXPECT_EQ(colorSpawn(5), Color32(0, 255, 0, 255));
    EXPECT_EQ(colorSpawn(6), Color32(255, 0, 255, 255));
    EXPECT_EQ(colorSpawn(-1), Color32(255, 0, 255, 255));
}

// The first touch picks the side: below h is left, h itself and above is right. The second touch
// matters only when it lies strictly inside the other half, and then the result is Both. With h at
// 540, a first touch at 100 stays Left with a second at 540 and becomes Both at 541.
TEST(DovrakGestures, TouchesOnASplitScreen) {
    struct Case {
        float a, b, h;
        InputType want;
    };
    const Case cases[] = {
        {kNoTouch, kNoTouch, 540, InputType::None},
        {kNoTouch, 900, 540, InputType::None},  // the first touch decides that there is none
        {0, kNoTouch, 540, InputType::Left},
        {539, kNoTouch, 540, InputType::Left},
        {540, kNoTouch, 540, InputType::Right},
        {100, 900, 540, InputType::Both},
        {100, 540, 540, InputType::Left},      // a second touch on the centre line is not right
        {100, 541, 540, InputType::Both},
        {900, 100, 540, InputType::Both},
        {900, 0, 540, InputType::Right},       // exactly at 0 is not counted
        {900, 540, 540, InputType::Right},
        {900, 539, 540, InputType::Both},
    };
    for (const auto& c : cases) EXPECT_EQ(mapTouches(c.a, c.b, c.h), c.want) << c.a << "+" << c.b;
}

// Only the sign of the axis counts, with no dead zone, so -0.01 already steers left. The flag wins
// over the axis whatever its value.
TEST(DovrakGestures, KeyboardAndTargets) {
    EXPECT_EQ(mapAxis(0.4f, false), InputType::Right);
    EXPECT_EQ(mapAxis(-0.01f, false), InputType::Left);
    EXPECT_EQ(mapAxis(0.0f, false), InputType::None);
    EXPECT_EQ(mapAxis(-1.0f, true), InputType::Both);
    EXPECT_EQ(mapAxis(0.0f, true), InputType::Both);

    struct Case {
        InputType input;
        float left, right;
    };
    // The x positions for the left and right block. They sit 0.6 apart except for Both, which
    // sends them to opposite sides.
    const Case cases[] = {{InputType::Left, -2.2f, -1.6f}, {InputType::Right, 1.6f, 2.2f},
                          {InputType::Both, -2.2f, 2.2f}, {InputType::None, -0.3f, 0.3f}};
    for (const auto& c : cases) {
        auto t = targetsFor(c.input);
        EXPECT_FLOAT_EQ(t.Left(), c.left) << toString(c.input);
        EXPECT_FLOAT_EQ(t.Right(), c.right) << toString(c.input);
    }
}

TEST(DovrakScore, PointsTruncationAndTexts) {
    // Each half of a double spike earns half the bonus, so its two halves together are worth one
    // ordinary obstacle: with a bonus of 2, 1 + 1 = 2. Other tags earn nothing.
    EXPECT_FLOAT_EQ(pointsFor("SpikeOther", 1), 1.0f);
    EXPECT_FLOAT_EQ(pointsFor("SpikeBoth", 1), 0.5f);
    EXPECT_FLOAT_EQ(pointsFor("SpikeOther", 2), 2.0f);
    EXPECT_FLOAT_EQ(pointsFor("SpikeBoth", 2), 1.0f);
    EXPECT_FLOAT_EQ(pointsFor("Wall", 2), 0.0f);
    EXPECT_FLOAT_EQ(pointsFor("Untagged", 2), 0.0f);

    // The fraction is cut towards zero, so -0.5 becomes 0 and not -1. 3e9 does not fit an int and
    // is held at the largest one, since converting it directly would be undefined.
    EXPECT_EQ(truncatedScore(12.5f), 12);
    EXPECT_EQ(truncatedScore(12.99f), 12);
    EXPECT_EQ(truncatedScore(-0.5f), 0);
    EXPECT_EQ(truncatedScore(3e9f), 2147483647);

    struct Case {
        float value;
        const char* text;
    };
    // Whole numbers carry no decimal point, a million is written without an exponent, and 0.1
    // prints cleanly although the float nearest to it is slightly larger.
    const Case cases[] = {{12.5f, "12.5"}, {12.0f, "12"}, {0.0f, "0"}, {0.5f, "0.5"},
                          {130.5f, "130.5"}, {1000000.0f, "1000000"}, {0.1f, "0.1"}};
    for (const auto& c : cases) EXPECT_EQ(shortestDecimal(c.value), c.text);
}

TEST(DovrakEvents, BroadcastRunsTheListenersOfTheMoment) {
    Signal<> list;
    list.emit();   // nobody listening: nothing happens
    std::vector<std::string> calls;
    // Both ids are captured by reference and read only during emit, when they have been assigned.
    // Capturing by value would copy them too early.
    Signal<>::Id second = 0;
    Signal<>::Id first = list.add([&] {
        calls.push_back("first");
        list.remove(first);          // removes itself
        list.remove(second);         // and a later one: it still runs this time
        list.add([&] { calls.push_back("late"); });
    });
    second = list.add([&] { calls.push_back("second"); });
    list.add([&] { calls.push_back("third"); });

    list.emit();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "third"}));
    calls.clear();
    list.emit();
    // Removals and additions made during the first emit count from this one: first and second are
    // gone, and late runs after third.
    EXPECT_EQ(calls, (std::vector<std::string>{"third", "late"}));
    list.remove(12345);   // unknown ids are ignored
    EXPECT_EQ(list.count(), 2);
}

TEST(DovrakEvents, ConnectionUnsubscribesWhenGone) {
    // The event is shared by the whole process, so the test compares with the count it found
    // instead of expecting zero.
    const int before = Events::GameOverEvent.count();
    int hits = 0;
    {
        Connection l = Events::GameOverEvent.connect([&] { ++hits; });
        l = Events::GameOverEvent.connect([&] { hits += 10; });   // re-listening replaces, never doubles
        Events::CallGameOver();
        EXPECT_EQ(Events::GameOverEvent.count(), before + 1);
    }
    Events::CallGameOver();
    // Only the replacement ran, and only once: with both listeners alive the first call would have
    // given 11, and one that outlived its scope would have added 10 more.
    EXPECT_EQ(hits, 10);
    EXPECT_EQ(Events::GameOverEvent.count(), before);
}

}  // namespace
}  // namespace sextet::dovrak
