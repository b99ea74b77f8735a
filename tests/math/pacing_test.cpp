// Per-frame constants turned into time, and repeating steps that keep their phase, at the
// frame rates of real screens.
#include <gtest/gtest.h>

#include <vector>

#include "engine/math/math.hpp"
#include "engine/math/pacing.hpp"

using namespace sextet;

namespace {

// The frame length a game reads: Time::deltaTime() is a float.
float frameOf(double fps) { return static_cast<float>(1.0 / fps); }

// The first frame whose time reaches `end`, within a microsecond (frame n at n frame times).
int firstFrameAtOrPast(double end, double frame) {
    int n = 0;
    for (double t = 0; t + 1e-6 < end; t += frame) ++n;
    return n;
}

TEST(Pacing, PerFrameStepsAndBlendsAreUnchangedAt60AndCoverTheSameGroundPerSecond) {
    EXPECT_FLOAT_EQ(stepOver(0.015f, frameOf(60)), 0.015f);
    EXPECT_FLOAT_EQ(blendOver(0.3f, frameOf(60)), 0.3f);
    EXPECT_EQ(blendOver(1.0f, frameOf(60)), 1.0f);
    EXPECT_EQ(blendOver(0.3f, 0.0f), 0.0f);
    for (double fps : {30.0, 60.0, 144.0}) {
        SCOPED_TRACE(fps);
        float moved = 0, left = 1;
        for (int i = 0; i < static_cast<int>(fps); ++i) {
            moved += stepOver(-3.0f, frameOf(fps));
            left -= left * blendOver(0.015f, frameOf(fps));
        }
        EXPECT_NEAR(moved, -180.0f, 1e-3f);
        EXPECT_NEAR(left, std::pow(0.985f, 60.0f), 1e-5f);
    }
}

struct Cadenced {
    double fps;
    double period;
    int periods;
};

// Each step lands on the first frame at or past its due time, counted from the previous due
// time; a period shorter than a frame takes several steps in one frame, each knowing how late.
TEST(Pacing, CadenceGivesNStepsForNPeriodsOnTheFirstFrameAtOrPastEach) {
    const Cadenced cases[] = {
        {30, 0.25, 40}, {60, 0.25, 40}, {144, 0.25, 40}, {30, 0.4, 25}, {60, 0.4, 25}, {144, 0.4, 25},
        {60, 0.2, 50},  {144, 0.1, 100}, {30, 1.0 / 60, 120}, {144, 1.0 / 60, 120},
    };
    for (const Cadenced& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.fps << " fps, period " << c.period);
        Cadence cadence(c.period);
        std::vector<int> frames;
        std::vector<double> lateness;
        const int last = firstFrameAtOrPast(c.period * c.periods, 1.0 / c.fps);
        for (int frame = 1; frame <= last; ++frame) {
            cadence.advance(frameOf(c.fps));
            while (cadence.take(c.period)) {
                frames.push_back(frame);
                lateness.push_back(cadence.late());
            }
        }
        ASSERT_EQ(static_cast<int>(frames.size()), c.periods);
        for (int k = 1; k <= c.periods; ++k) {
            const int frame = frames[static_cast<std::size_t>(k - 1)];
            EXPECT_EQ(frame, firstFrameAtOrPast(c.period * k, 1.0 / c.fps)) << "step " << k;
            EXPECT_NEAR(lateness[static_cast<std::size_t>(k - 1)], frame / c.fps - c.period * k, 1e-5) << "step " << k;
        }
    }
}

// A step nobody takes stays due without running up a debt: taken later it comes at once and
// the next one a whole period after; a period of 0 gives one step a frame.
TEST(Pacing, CadenceLeftUntakenNeitherBurstsNorLoops) {
    Cadence held(0.2);
    for (int i = 0; i < 60; ++i) held.advance(frameOf(60));   // a second with the key up
    ASSERT_TRUE(held.take(0.2));
    EXPECT_EQ(held.late(), 0.0);
    EXPECT_FALSE(held.take(0.2));
    int frames = 0;
    do {
        held.advance(frameOf(60));
        ++frames;
    } while (!held.take(0.2));
    EXPECT_EQ(frames, 12);

    Cadence everyFrame;
    int steps = 0;
    for (int i = 0; i < 10; ++i) {
        everyFrame.advance(frameOf(144));
        while (everyFrame.take(0)) ++steps;
    }
    EXPECT_EQ(steps, 10);
}

}  // namespace
