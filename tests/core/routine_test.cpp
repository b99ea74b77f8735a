#include <gtest/gtest.h>

#include "tests/harness/harness.hpp"

using namespace sextet;
using namespace sextet::test;

namespace {

// Records the frame and game time at which each resumption happens.
class Timed : public Component {
public:
    std::vector<int> frames;
    std::vector<float> times;
    int resumed = 0;
    bool finished = false;

    Routine waitsNextFrame() {
        co_await WaitNextFrame{};
        mark();
        co_await WaitNextFrame{};
        mark();
        finished = true;
    }
    Routine waitsSeconds(float s) {
        co_await WaitSeconds{s};
        mark();
        finished = true;
    }
    Routine waitsReal(float s) {
        co_await WaitSecondsRealtime{s};
        mark();
        finished = true;
    }
    // Takes a pointer so that the test can change the flag after the start; the flag must outlive
    // the wait.
    Routine waitsUntil(const bool* flag) {
        co_await WaitUntil{[flag] { return *flag; }};
        mark();
        finished = true;
    }
    Routine waitsEnd() {
        co_await WaitEndOfFrame{};
        mark();
        finished = true;
    }
    Routine waitsFixed() {
        co_await WaitFixedStep{};
        mark();
        finished = true;
    }
    Routine inner() {
        co_await WaitNextFrame{};
        mark();
    }
    Routine outer() {
        co_await inner();
        co_await inner();
        finished = true;
    }
    Routine forever(std::shared_ptr<int> alive) {
        auto keep = alive;   // a frame-owned copy: its release shows the frame was destroyed
        for (;;) {
            co_await WaitNextFrame{};
            ++resumed;
        }
    }

private:
    void mark() {
        frames.push_back(Time::frameCount());
        times.push_back(Time::time());
    }
};

struct RoutineTest : ::testing::Test {
    Harness h;
    // Declared after h because members are built in order and the object needs a running engine.
    Timed& t = GameObject::create("t").addComponent<Timed>();
};

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
    h.step();
    int startFrame = Time::frameCount();
    t.startRoutine(t.waitsNextFrame());
    // Two resumptions are expected; the third frame would reveal one too many.
    h.step(3);
    EXPECT_EQ(t.frames, (std::vector<int>{startFrame + 1, startFrame + 2}));
    EXPECT_TRUE(t.finished);
}

TEST_F(RoutineTest, SecondsFollowScaledTimeAndRealSecondsDoNot) {
    Time::setTimeScale(0.5f);
    t.startRoutine(t.waitsSeconds(1.0f));
    auto& r = GameObject::create("r").addComponent<Timed>();
    r.startRoutine(r.waitsReal(1.0f));
    h.step(70);   // 1.17 s real, 0.58 s game
    EXPECT_FALSE(t.finished);
    EXPECT_TRUE(r.finished);
    // Now 130 frames have run, 2.17 s real and 1.08 s game, so the scaled wait is over as well.
    h.step(60);
    EXPECT_TRUE(t.finished);
    EXPECT_GE(t.times[0], 1.0f);
    // At scale 0.5 a frame adds 1/120 s of game time, so resuming on the first frame at or past 1
    // s lands within this bound.
    EXPECT_LT(t.times[0], 1.0f + 1.0f / 60.0f);
}

TEST_F(RoutineTest, UntilEndOfFrameAndFixedStep) {
    bool flag = false;
    t.startRoutine(t.waitsUntil(&flag));
    auto& e = GameObject::create("e").addComponent<Timed>();
    e.startRoutine(e.waitsEnd());
    auto& f = GameObject::create("f").addComponent<Timed>();
    f.startRoutine(f.waitsFixed());
    h.step(5);
    EXPECT_FALSE(t.finished);
    EXPECT_TRUE(e.finished);
    EXPECT_EQ(e.frames[0], 1);   // the same frame it was started in (before the first frame ran)
    EXPECT_TRUE(f.finished);
    flag = true;
    h.step();
    EXPECT_TRUE(t.finished);
}

TEST_F(RoutineTest, NestedRoutinesRunInOrder) {
    t.startRoutine(t.outer());
    h.step(3);
    // outer starts the second inner in the same frame in which the first one ends, so no frame is
    // lost between them: the marks fall in 1 and 2, not in 1 and 3.
    EXPECT_EQ(t.frames, (std::vector<int>{1, 2}));
    EXPECT_TRUE(t.finished);
}

TEST_F(RoutineTest, StopRoutineDeactivationAndDestroyFreeTheFrame) {
    auto alive = std::make_shared<int>(0);
    RoutineHandle hnd = t.startRoutine(t.forever(alive));
    h.step(2);
    EXPECT_EQ(t.resumed, 2);
    t.stopRoutine(hnd);
    // Checked before any step: stopping a suspended routine destroys its frame at once.
    EXPECT_EQ(alive.use_count(), 1);
    h.step();
    EXPECT_EQ(t.resumed, 2);

    t.startRoutine(t.forever(alive));
    t.gameObject().setActive(false);   // deactivation stops routines
    EXPECT_EQ(alive.use_count(), 1);

    t.gameObject().setActive(true);
    t.startRoutine(t.forever(alive));
    t.startRoutine(t.forever(alive));
    EXPECT_EQ(alive.use_count(), 5);   // the parameter and its copy, per frame
    Object::destroy(t.gameObject());
    // Destroying the object is deferred, so its routines are freed during this step and the count
    // is read after it.
    h.step();
    EXPECT_EQ(alive.use_count(), 1);
}

TEST_F(RoutineTest, DisablingTheComponentAloneKeepsRoutinesRunning) {
    auto alive = std::make_shared<int>(0);
    t.startRoutine(t.forever(alive));
    t.setEnabled(false);
    h.step(2);
    // Routines depend on the object being active, not on the component's enabled flag, so both
    // frames resume it.
    EXPECT_EQ(t.resumed, 2);
}

TEST_F(RoutineTest, InactiveOwnerRefusesToStart) {
    t.gameObject().setActive(false);
    auto alive = std::make_shared<int>(0);
    EXPECT_FALSE(t.startRoutine(t.forever(alive)));
    // The coroutine frame exists before startRoutine is called, so a refusal must free it too, or
    // the count would stay above 1.
    EXPECT_EQ(alive.use_count(), 1);
    EXPECT_TRUE(h.log().contains("inactive"));
}

// A routine that stops its own owner while running is destroyed once it suspends.
class SelfStopper : public Component {
public:
    // 1 means the body ran on past the stop up to its next wait; 2 would mean the frame outlived
    // that wait.
    int after = 0;
    Routine run() {
        co_await WaitNextFrame{};
        gameObject().setActive(false);
        ++after;   // still runs: the frame is destroyed at the next suspension
        co_await WaitNextFrame{};
        ++after;
    }
};

TEST_F(RoutineTest, StoppingItselfWhileRunningIsSafe) {
    auto& s = GameObject::create("s").addComponent<SelfStopper>();
    s.startRoutine(s.run());
    h.step(4);
    EXPECT_EQ(s.after, 1);
}

TEST_F(RoutineTest, StoppingTouchesOnlyTheOwnersRoutines) {
    auto& u = GameObject::create("u").addComponent<Timed>();
    auto mine = std::make_shared<int>(0);
    auto theirs = std::make_shared<int>(0);
    RoutineHandle a1 = t.startRoutine(t.forever(mine));
    RoutineHandle a2 = t.startRoutine(t.forever(mine));
    RoutineHandle a3 = t.startRoutine(t.forever(mine));
    u.startRoutine(u.forever(theirs));
    u.startRoutine(u.forever(theirs));
    // Takes off the test's own pointer and halves the rest: three routines give a count of 7, and
    // (7 - 1) / 2 is 3. This works right after the start because startRoutine runs the body up to
    // its first wait, so keep is already set.
    auto frames = [](const std::shared_ptr<int>& p) { return (p.use_count() - 1) / 2; };
    ASSERT_EQ(frames(mine), 3);
    u.stopRoutine(a2);   // not u's routine
    EXPECT_EQ(frames(mine), 3);
    // Removing the middle one must leave the handles a1 and a3 valid; both are used below.
    t.stopRoutine(a2);   // the middle one of three
    EXPECT_EQ(frames(mine), 2);
    t.stopRoutine(a2);   // already gone
    t.stopRoutine(a3);
    EXPECT_EQ(frames(mine), 1);
    t.stopRoutine(a1);
    EXPECT_EQ(frames(mine), 0);
    t.startRoutine(t.forever(mine));
    t.startRoutine(t.forever(mine));
    t.stopAllRoutines();
    EXPECT_EQ(frames(mine), 0);
    EXPECT_EQ(frames(theirs), 2);
    h.step();
    // Both of u's routines raise the same counter, so one frame adds 2.
    EXPECT_EQ(u.resumed, 2);
}

// A routine whose frame, when destroyed, stops its sibling (a local's destructor does it).
class Entangled : public Component {
public:
    RoutineHandle sibling;
    struct StopsSibling {
        Entangled* owner;
        ~StopsSibling() { owner->stopRoutine(owner->sibling); }
    };
    Routine holder() {
        // The loop never ends, so the guard's destructor runs when the suspended frame is
        // destroyed. It then calls stopRoutine from inside the stop already in progress.
        StopsSibling guard{this};
        for (;;) co_await WaitNextFrame{};
    }
    Routine plain(std::shared_ptr<int> alive) {
        auto keep = alive;
        for (;;) co_await WaitNextFrame{};
    }
};

TEST_F(RoutineTest, StoppingAllSurvivesFramesThatStopEachOther) {
    auto& e = GameObject::create("e").addComponent<Entangled>();
    auto alive = std::make_shared<int>(0);
    e.startRoutine(e.plain(alive));
    e.sibling = e.startRoutine(e.plain(alive));
    e.startRoutine(e.holder());   // newest: stopped first, and stops the sibling with it
    e.startRoutine(e.plain(alive));
    h.step();
    e.stopAllRoutines();
    // Three plain frames held the count at 7; it must drop to 1 although the sibling is removed
    // while stopAllRoutines is still working.
    EXPECT_EQ(alive.use_count(), 1);
    // An entry left behind for a destroyed frame would be resumed here.
    h.step();
}

// Steps of a routine that loops timed waits, a list of periods used in turn (the last kept).
class Ticker : public Component {
public:
    std::vector<int> frames;
    Routine every(std::vector<float> periods, bool real) {
        for (std::size_t i = 0;; i = std::min(i + 1, periods.size() - 1)) {
            if (real) co_await WaitSecondsRealtime{periods[i]};
            else co_await WaitSeconds{periods[i]};
            frames.push_back(Time::frameCount());
        }
    }
    Routine withFrameWaits(float period) {
        for (;;) {
            co_await WaitSeconds{period};
            frames.push_back(Time::frameCount());
            co_await WaitNextFrame{};
        }
    }
};

// The first frame whose time reaches `end` (frame n at n frame times), give or take a
// microsecond: a float period such as 0.035f misses its decimal value by a few nanoseconds.
int firstFrameAtOrPast(double end, double frameTime) {
    int n = 0;
    for (double t = 0; t + 1e-6 < end; t += frameTime) ++n;
    return n;
}

struct Cadence {
    double fps;
    float period;
    int periods;
    float timeScale;
};

// Each step lands on the first frame at or past its end, counted from the previous end, so
// N periods give N steps whatever the frame rate, on game time and on real time.
TEST(RoutineCadence, NPeriodsGiveNStepsOnTheFirstFrameAtOrPastEachEnd) {
    const Cadence cases[] = {
        {30, 0.25f, 40, 1}, {60, 0.25f, 40, 1}, {144, 0.25f, 40, 1},       // Vindrel's score step
        {30, 1.0f, 12, 1},  {60, 1.0f, 12, 1},  {144, 1.0f, 12, 1},        // Tollamo's ticks
        {30, 0.262f, 30, 1}, {60, 0.035f, 60, 1}, {144, 0.1f, 50, 0.5f},   // odd periods, slow motion
    };
    for (const Cadence& c : cases) {
        for (bool real : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.fps << " fps, period " << c.period << (real ? " real" : " game"));
            Harness h(HarnessOptions{.frameTime = 1.0 / c.fps});
            Time::setTimeScale(c.timeScale);
            auto& t = GameObject::create("t").addComponent<Ticker>();
            t.startRoutine(t.every({c.period}, real));
            const double clockRate = real ? 1.0 : c.timeScale;
            const double span = static_cast<double>(c.period) * c.periods;
            h.step(firstFrameAtOrPast(span, clockRate / c.fps));
            ASSERT_EQ(static_cast<int>(t.frames.size()), c.periods);
            for (int k = 1; k <= c.periods; ++k)
                EXPECT_EQ(t.frames[static_cast<std::size_t>(k - 1)],
                          firstFrameAtOrPast(static_cast<double>(c.period) * k, clockRate / c.fps))
                    << "step " << k;
        }
    }
}

// A wait after a frame wait counts from that frame; a period shorter than a frame steps once a
// frame and leaves no debt, so a longer period that follows runs its whole length.
TEST(RoutineCadence, OnlyBackToBackWaitsCarryTheirPhase) {
    Harness h(HarnessOptions{.frameTime = 1.0 / 30});
    auto& spaced = GameObject::create("spaced").addComponent<Ticker>();
    spaced.startRoutine(spaced.withFrameWaits(0.25f));
    auto& fast = GameObject::create("fast").addComponent<Ticker>();
    std::vector<float> periods(30, 0.01f);
    periods.push_back(0.5f);
    fast.startRoutine(fast.every(periods, false));
    h.step(60);
    // Each wait counts from the frame after a step: 0.25 s from frame 9 (0.3 s) ends in frame 17.
    EXPECT_EQ(spaced.frames, (std::vector<int>{8, 17, 26, 35, 44, 53}));
    ASSERT_GE(fast.frames.size(), 31u);
    for (int k = 0; k < 30; ++k) EXPECT_EQ(fast.frames[static_cast<std::size_t>(k)], k + 1);
    // The 0.5 s wait starts at most a frame back from frame 30 (1 s): it ends at 1.4667 s or later.
    EXPECT_EQ(fast.frames[30], 44);
}

}  // namespace
