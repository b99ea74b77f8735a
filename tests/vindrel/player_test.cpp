// The box: touch zones and keys through the scripted input, slides, flips and their smooth
// placement, the corner zones and the scale states.
#include "engine/input/input.hpp"
#include "engine/camera/camera.hpp"
#include "games/vindrel/menu_manager.hpp"
#include "games/vindrel/scene_parts.hpp"
#include "tests/vindrel/vindrel_fixture.hpp"

namespace sextet::vindrel::test {
namespace {

using namespace events;

// Every test here begins with a run under way and the box under control, so none of them boots or
// starts on its own.
class VindrelPlayer : public VindrelTest {
protected:
    void SetUp() override {
        VindrelTest::SetUp();
        boot();
        startQuiet();
    }
    float x() { return box().position().x; }
    float y() { return box().position().y; }
};

TEST_F(VindrelPlayer, TheTouchTableOnA1080By1920Screen) {
    struct Case {
        float px, py;
        float direction;
        bool flips;
    };
    // The split between left and right lies at 1080 / 2 = 540, and 540 itself counts as right. The
    // slide zone ends at 1920 / 3 = 640 inclusive, so 641 is the first height that flips.
    const Case cases[] = {{539, 640, -1, false}, {540, 640, 1, false}, {540, 641, 0, true}};
    for (const Case& c : cases) {
        // Puts the box back on the floor, so each row starts from the same side.
        changer().Change(LevelSides::Down, false, false);
        h().step(30);   // past any flip repeat
        Heard<OnChangeSide> sides;
        h().press({c.px, c.py});
        h().step();
        EXPECT_EQ(player().MoveDirection, c.direction) << c.px << "," << c.py;
        // The count is tested first, so the message is not read when no side change was heard.
        EXPECT_EQ(sides.count() == 1 && sides.messages[0].byFlip, c.flips) << c.px << "," << c.py;
        h().release({c.px, c.py});
        h().step();
        EXPECT_EQ(player().MoveDirection, 0);
    }
}

TEST_F(VindrelPlayer, TwoFingersTheLaterWins) {
    h().press({100, 100}, 0);
    h().press({900, 100}, 1);
    h().step();
    EXPECT_EQ(player().MoveDirection, 1);
    const float before = x();
    h().step(10);
    // At time scale 1 the slide covers MoveSpeed per frame, not per second.
    EXPECT_NEAR(x() - before, 10 * player().MoveSpeed, 1e-4f);
}

// Holds of 150, 300, 450 and 1000 ms, by finger in the upper part and by the flip key: one
// flip each, until the options turn the repeat on (then one every 0.2 s while held).
TEST_F(VindrelPlayer, AHeldPressFlipsOnceUntilTheOptionsTurnTheRepeatOn) {
    struct Case {
        int frames, once, repeat;
    };
    const Case cases[] = {{9, 1, 1}, {18, 1, 2}, {27, 1, 3}, {60, 1, 5}};
    EXPECT_FALSE(player().HoldRepeatFlip);
    for (bool repeat : {false, true}) {
        MenuManager::instance()->ChangeHoldFlip(repeat);
        for (const Case& c : cases)
            for (bool byKey : {false, true}) {
                h().step(30);   // past any repeat time
                Heard<OnChangeSide> sides;
                if (byKey) h().keyDown(Key::Up);
                else h().press({540, 1500});
                h().step(c.frames);
                if (byKey) h().keyUp(Key::Up);
                else h().release({540, 1500});
                h().step();
                for (const auto& m : sides.messages) EXPECT_TRUE(m.byFlip);
                EXPECT_EQ(sides.count(), repeat ? c.repeat : c.once)
                    << c.frames << " frames, key " << byKey << ", repeat " << repeat;
            }
    }
}

TEST_F(VindrelPlayer, SlowMotionSlowsTheSlide) {
    Time::setTimeScale(0.1f);
    h().press({100, 100});
    h().step();
    const float before = x();
    h().step(5);
    // The step per frame shrinks with the time scale: five frames at 0.1 cover half of one normal
    // step.
    EXPECT_NEAR(before - x(), 5 * player().MoveSpeed * 0.1f, 1e-4f);
    h().release({100, 100});
    // The time scale is global and not tied to the fixture object, so it is put back here.
    Time::setTimeScale(1.0f);
}

TEST_F(VindrelPlayer, LiftingStopsTheSlideButCancellingDoesNot) {
    h().press({100, 100});
    h().step(3);
    // A cancelled touch leaves the direction at -1 and the box keeps sliding; only the lift of the
    // second finger below brings it to 0.
    InputEvents::touchCancel(0);
    h().step(3);
    EXPECT_EQ(player().MoveDirection, -1);
    const float before = x();
    h().step();
    EXPECT_LT(x(), before);
    h().press({900, 100}, 1);
    h().step();
    h().release({900, 100}, 1);
    h().step();
    EXPECT_EQ(player().MoveDirection, 0);
}

TEST_F(VindrelPlayer, KeysSlideAndFlip) {
    const float before = x();
    h().keyDown(Key::A);
    h().step(5);
    EXPECT_LT(x(), before);
    h().keyUp(Key::A);
    h().step();
    EXPECT_EQ(player().MoveDirection, 0);
    h().keyDown(Key::Right);
    h().step(3);
    EXPECT_EQ(player().MoveDirection, 1);
    h().keyUp(Key::Right);
    h().step();
    Heard<OnChangeSide> sides;
    h().key(Key::Up);
    ASSERT_EQ(sides.count(), 1);
    EXPECT_EQ(sides.messages[0].Side, LevelSides::Up);
    EXPECT_TRUE(sides.messages[0].byFlip);
}

TEST_F(VindrelPlayer, AKeyTappedWithinOneFrameStillFlips) {
    Heard<OnChangeSide> sides;
    InputEvents::keyDown(Key::Up);
    InputEvents::keyUp(Key::Up);   // both before the frame samples them
    // The press must survive the release that arrives before the same frame, or quick taps would
    // be lost.
    h().step();
    ASSERT_EQ(sides.count(), 1);
    EXPECT_TRUE(sides.messages[0].byFlip);
}

TEST_F(VindrelPlayer, AFlipMovesSmoothlyAndAFlipDuringItTurnsBack) {
    h().key(Key::Up);   // Down -> Up
    EXPECT_EQ(changer().Side(), LevelSides::Up);
    const float mid = y();
    EXPECT_GT(mid, -layout::kRest);
    EXPECT_LT(mid, layout::kRest);   // on its way, not there yet
    h().step(12);   // past the 0.2 s between flips
    h().key(Key::Up);   // Up -> Down while still moving up
    EXPECT_EQ(changer().Side(), LevelSides::Down);
    ASSERT_TRUE(h().stepUntil([&] { return y() == -layout::kRest; }, 120));
    const float wall = changer().GetSideInfo().YOffset;
    EXPECT_EQ(y(), wall);
}

TEST_F(VindrelPlayer, TheCornerHandsTheBoxOverWithTheChangeScale) {
    // Slide along the floor into the lower-left corner and keep pushing.
    Heard<OnChangeSide> sides;
    h().press({100, 100});
    ASSERT_TRUE(h().stepUntil([&] { return changer().Side() == LevelSides::Left; }, 240));
    ASSERT_GE(sides.count(), 1);
    EXPECT_FALSE(sides.messages.back().byFlip);
    EXPECT_EQ(x(), changer().GetSideInfo().YOffset);   // at once, no smoothing
    EXPECT_EQ(player().m_Scale.m_State, PlayerScale::State::Change);
    h().release({100, 100});
    h().stepSeconds(player().m_Scale.TimeMaintain + 0.05);
    EXPECT_EQ(player().m_Scale.m_State, PlayerScale::State::Idle);
}

TEST_F(VindrelPlayer, TheCornerWorksFromTheKeyboard) {
    h().keyDown(Key::Right);
    ASSERT_TRUE(h().stepUntil([&] { return changer().Side() == LevelSides::Right; }, 240));
    h().keyUp(Key::Right);
    h().step();
    // On the right wall the screen's left leads back down into the same corner.
    h().keyDown(Key::Left);
    ASSERT_TRUE(h().stepUntil([&] { return changer().Side() == LevelSides::Down; }, 240));
    h().keyUp(Key::Left);
}

TEST_F(VindrelPlayer, AFlipStretchesTheBoxThenItSettles) {
    const Vec3 rest = player().m_Scale.DefaultScale;
    h().key(Key::Up);
    h().step(6);
    EXPECT_EQ(player().m_Scale.m_State, PlayerScale::State::Flip);
    EXPECT_GT(box().localScale().y, rest.y * 1.1f);
    h().stepSeconds(player().m_Scale.TimeMaintain + 1.0);
    EXPECT_EQ(player().m_Scale.m_State, PlayerScale::State::Idle);
    EXPECT_NEAR(box().localScale().y, rest.y, 0.01f);
}

TEST_F(VindrelPlayer, TheBoxHidesAtGameOverAndStillHearsTheNextStart) {
    gm().GameOver();
    EXPECT_FALSE(box().gameObject().activeSelf());
    EXPECT_FALSE(player().CanControl);
    om().StartObstacles = false;
    gm().StartGame();
    EXPECT_TRUE(box().gameObject().activeSelf());
    EXPECT_EQ(changer().Side(), LevelSides::Down);
    EXPECT_FALSE(player().CanControl);   // the intro first
    waitForControl();
}

// On every wall the trail leaves the box at its back edge on that wall, so on screen it
// streams out beside the box, never from its face (it was emitted from the middle of it).
TEST_F(VindrelPlayer, TheTrailLeavesTheBoxOffItsFace) {
    Camera& cam = *Camera::main();
    Transform& trail = *box().find("Trail");
    for (LevelSides side : {LevelSides::Up, LevelSides::Left, LevelSides::Right, LevelSides::Down}) {
        changer().Change(side, false, false);
        h().stepSeconds(1.5);   // the camera rolls round to the wall
        // The box's outline on screen: the rectangle round its eight corners.
        Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        const Vec3 half = box().lossyScale() * 0.5f;
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 p = box().position() + Vec3(corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                                                   corner & 4 ? half.z : -half.z);
            const Vec3 s = cam.worldToScreenPoint(p);
            lo = glm::min(lo, Vec2(s));
            hi = glm::max(hi, Vec2(s));
        }
        const Vec3 from = cam.worldToScreenPoint(trail.position());
        const bool onFace = from.x > lo.x && from.x < hi.x && from.y > lo.y && from.y < hi.y;
        EXPECT_FALSE(onFace) << sideName(side) << ": " << from.x << "," << from.y << " in " << lo.x << "," << lo.y
                             << " - " << hi.x << "," << hi.y;
        EXPECT_LT(trail.position().z, box().position().z - box().lossyScale().z * 0.5f) << sideName(side);
    }
}

}  // namespace
}  // namespace sextet::vindrel::test
