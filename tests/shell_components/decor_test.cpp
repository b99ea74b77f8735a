// The glowing label, the quarter-turn rotator and the waypoint mover, frame by frame.
#include <cmath>
#include <set>
#include <vector>

#include "shell/components/decor.hpp"
#include "tests/shell_components/fixture.hpp"

namespace sextet::shell::test {
namespace {

// The z angle of an object in -180..180, so angles near 0 compare without wrapping.
float zAngle(const Transform& t) {
    // Takes a full turn off angles above 180, so 350 reads as -10, while 180 itself stays 180.
    float z = eulerAngles(t.rotation()).z;
    return z > 180 ? z - 360 : z;
}

// GlowText ----------------------------------------------------------------------------------

TEST_F(ComponentsTest, GlowTextTintsItsImageAndScalesThePhysicsStepWithTime) {
    ui::Image* image = nullptr;
    scene([&] {
        image = &ui::makeImage(ui::makeCanvas(), "Glow", Color::white());
        image->gameObject().addComponent<GlowText>();
    });
    // The expected step is 0.02 times the time scale, so half speed gives 0.01 and double speed
    // 0.04.
    const struct {
        float timeScale;
        float step;
    } cases[] = {{1, 0.02f}, {0.5f, 0.01f}, {0.1f, 0.002f}, {2, 0.04f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timeScale);
        Time::setTimeScale(c.timeScale);
        // One frame has to be enough for the component to pick up the new scale.
        h->step();
        EXPECT_NEAR(Time::fixedDeltaTime(), c.step, 1e-6f);
        EXPECT_EQ(Color32(image->color), Color32(255, 0, 0, 150));
    }
}

// RoundElement ------------------------------------------------------------------------------

class RoundElementTest : public ComponentsTest {
protected:
    // The pointer belongs to the scene built here, so a test that boots again has to call this
    // again before using round.
    void build() {
        scene([this] { round = &GameObject::create("Round").addComponent<RoundElement>(); });
        h->step();   // start() and the first turn
    }
    RoundElement* round = nullptr;
};

TEST_F(RoundElementTest, TurnsTowardRealRotationTimesDir) {
    // The target angle is realRotation times dir: 90 with dir -1 gives -90, and dir 0 gives 0
    // whatever the rotation is.
    const struct {
        const char* name;
        int dir;
        float realRotation, from, expected;
    } cases[] = {
        {"dir 0 turns back to 0", 0, 90, 90, 0},
        {"dir 0 from half a turn", 0, 270, 170, 0},
        {"dir 1 turns to the angle", 1, 90, 0, 90},
        {"dir -1 turns the other way", -1, 90, 0, -90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boot();
        build();
        round->nextRot = 1e6f;   // no new draw while we watch
        round->dir = c.dir;
        round->realRotation = c.realRotation;
        // Set after build(), whose first frame has already turned the object.
        round->transform().setRotation(euler(0, 0, c.from));
        h->step();
        // A small blend each frame: a little of the way, in the right direction.
        const float left = std::fabs(zAngle(round->transform()) - c.expected);
        // A share of 3% leaves about 87.3 of 90 degrees after one frame, inside the accepted band
        // of 85.5 to 90.
        const float whole = std::fabs(c.from - c.expected);
        EXPECT_LT(left, whole);
        EXPECT_GT(left, whole * 0.95f);
        // At that share, 400 frames leave 90 * 0.97^400, far below a thousandth of a degree, so
        // the tolerance only has to absorb rounding.
        h->step(400);
        EXPECT_NEAR(zAngle(round->transform()), c.expected, 0.05f);
    }
}

TEST_F(RoundElementTest, AddsAQuarterTurnEveryFourSecondsAndWrapsAtAFullTurn) {
    build();
    std::vector<float> rotations{round->realRotation};
    std::vector<float> turnTimes{Time::time()};
    std::set<int> dirs{round->dir};
    while (rotations.size() < 40) {
        h->step();
        // A turn is recognised by the changed rotation. Adding 90 and wrapping at 360 gives a
        // different value each time, so no turn is missed.
        if (round->realRotation == rotations.back()) continue;
        rotations.push_back(round->realRotation);
        turnTimes.push_back(Time::time());
        dirs.insert(round->dir);
        ASSERT_LT(Time::time(), 200.0f);
    }
    // 270 plus 90 is a full turn and wraps to 0, so 360 does not appear in the list.
    EXPECT_EQ(std::vector<float>(rotations.begin(), rotations.begin() + 6), (std::vector<float>{90, 180, 270, 0, 90, 180}));
    for (std::size_t i = 1; i < turnTimes.size(); ++i) {
        const float gap = turnTimes[i] - turnTimes[i - 1];
        EXPECT_GT(gap, round->timeRot - 1e-3f);
        EXPECT_LT(gap, round->timeRot + 0.02f);   // the first frame after the time passes
    }
    // The direction is drawn anew with the turns, and forty recorded values leave ample room for
    // all three to come up.
    EXPECT_EQ(dirs, (std::set<int>{-1, 0, 1}));
}

// The share a frame is that of a 60 fps frame: the same way in the same game time at 30 and
// 144 fps, and the quarter turns every four seconds, each from the last one's mark.
TEST_F(RoundElementTest, BlendsAndTurnsByTheSecondAtAnyFrameRate) {
    std::vector<float> left;
    // 60 fps has to come first: its result is the front of left, which the other rates are
    // compared with.
    for (double fps : {60.0, 30.0, 144.0}) {
        SCOPED_TRACE(fps);
        boot({.frameTime = 1 / fps});
        build();
        round->nextRot = 1e6f;
        round->dir = 1;
        round->realRotation = 90;
        round->transform().setRotation(euler(0, 0, 0));
        h->stepSeconds(0.5);
        left.push_back(90 - zAngle(round->transform()));
        EXPECT_NEAR(left.back(), left.front(), 0.5f);

        const float now = Time::time();
        // Turns fall due 1, 5 and so on up to 37 seconds from now, which leaves the next at 41.
        // Counting from the frame that noticed each turn instead would add up to a frame of delay
        // every time, as much as a third of a second over ten turns at 30 fps.
        round->nextRot = now + 1;
        h->stepSeconds(40.0);
        EXPECT_NEAR(round->nextRot, now + 41.0f, 1e-3f) << "ten turns, 1 s to 37 s, each on its mark";
    }
    // Half a second is 30 frames at 60 fps, and 90 * 0.97^30 is about 36 degrees.
    EXPECT_NEAR(left.front(), 90 * std::pow(0.97f, 30.0f), 2.0f);   // a blend of quarter turns is near the angles'
}

// Move --------------------------------------------------------------------------------------

class MoveTest : public ComponentsTest {
protected:
    // No frame is stepped here, so the mover still stands at (5, 5, 0), well away from the points,
    // when a test starts counting.
    void build(std::vector<Vec3> points, std::vector<Vec3> orients) {
        scene([&] {
            GameObject& go = GameObject::create("Mover");
            go.transform().setPosition({5, 5, 0});
            mover = &go.addComponent<Move>();
            mover->points = std::move(points);
            mover->orients = std::move(orients);
            mover->accuracy = 0.01f;
        });
    }
    Move* mover = nullptr;
};

TEST_F(MoveTest, ThreePointsAreVisitedInALoop) {
    const std::vector<Vec3> points{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    build(points, {{0, 0, 0}, {0, 0, 90}, {0, 0, 180}});
    h->step();
    std::vector<int> visits{mover->indexp};
    int frames = 0;
    while (visits.size() < 8 && frames++ < 10000) {
        const int before = mover->indexp;
        // Taken before the step, because the same step that moves the target on may also move the
        // object.
        const Vec3 arrivedAt = mover->transform().position();
        h->step();
        if (mover->indexp == before) continue;
        visits.push_back(mover->indexp);
        // Only an arrival may move the target on.
        EXPECT_LT(distance(arrivedAt, points[static_cast<std::size_t>(before)]), 0.1f + 1e-4f);
        // Position and orientation advance together, so one index serves both lists.
        EXPECT_EQ(mover->indexo, mover->indexp);
        EXPECT_EQ(mover->targetPos, points[static_cast<std::size_t>(mover->indexp)]);
    }
    EXPECT_EQ(visits, (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1}));
}

TEST_F(MoveTest, MovesOnePercentOfTheWayPerFrame) {
    build({{0, 0, 0}, {1, 0, 0}}, {{0, 0, 0}, {0, 0, 0}});
    h->step();
    // The first target is the origin, so one frame takes each coordinate from 5 to 4.95.
    EXPECT_NEAR(distance(mover->transform().position(), Vec3(5, 5, 0) * 0.99f), 0, 1e-5f);
}

TEST_F(MoveTest, GlidesByTheSecondAtAnyFrameRate) {
    for (double fps : {30.0, 60.0, 144.0}) {
        SCOPED_TRACE(fps);
        boot({.frameTime = 1 / fps});
        build({{0, 0, 0}, {1, 0, 0}}, {{0, 0, 0}, {0, 0, 0}});
        h->stepSeconds(0.5);
        // 5 * 0.99^30 is about 3.7. At 30 fps only 15 frames run, so each must cover two frames'
        // share and leave 0.99^2 of the way. The mover is still far from the first point, so the
        // target does not change meanwhile.
        EXPECT_NEAR(mover->transform().position().x, 5 * std::pow(0.99f, 30.0f), 1e-3f);
    }
}

TEST_F(MoveTest, WithoutAPathItStandsStillAndSaysWhy) {
    const struct {
        const char* name;
        std::vector<Vec3> points, orients;
    } cases[] = {
        {"no points", {}, {{0, 0, 0}}},
        {"no orients", {{1, 0, 0}}, {}},
        {"fewer orients than points", {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {{0, 0, 0}, {0, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boot();
        build(c.points, c.orients);
        // Sixty frames with one error in the log show that the reason is given once, not on every
        // frame.
        h->step(60);
        EXPECT_EQ(mover->transform().position(), Vec3(5, 5, 0));
        EXPECT_EQ(h->log().count(LogLevel::Error), 1);
    }
}

}  // namespace
}  // namespace sextet::shell::test
