/*
 * Drives the input layer with scripted touches and keys and checks what Input reports frame by
 * frame. A call such as press or keyDown is only queued and lands in the next frame, so each test
 * steps before it reads. Down and up answers hold for a single frame, while held answers last
 * until the release.
 */
#include <gtest/gtest.h>

#include "tests/harness/harness.hpp"

using namespace sextet;
using namespace sextet::test;

namespace {

TEST(Input, TouchPhasesAdvanceFrameByFrame) {
    Harness h;
    h.press({100, 200});
    h.step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    // Nothing was queued for this frame, so the finger goes from Began to Stationary: the down
    // edge is over while the button still counts as held.
    h.step();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(Input::getMouseButtonDown(0));
    EXPECT_TRUE(Input::getMouseButton(0));
    h.move({110, 230});
    h.step();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
    // The delta is the move since the previous frame: 110 - 100 and 230 - 200.
    EXPECT_EQ(Input::getTouch(0).deltaPosition, Vec2(10, 30));
    h.release({110, 230});
    h.step();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(110, 230));
    // An ended touch stays readable during its last frame and leaves the count one frame later.
    h.step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(Input, SecondFingerIsATouchButNotThePrimaryPointer) {
    Harness h;
    h.press({10, 10}, 0);
    h.press({900, 10}, 5);
    h.step();
    EXPECT_EQ(Input::touchCount(), 2);
    h.release({900, 10}, 5);
    h.step();
    EXPECT_FALSE(Input::getMouseButtonUp(0));
    EXPECT_TRUE(Input::getMouseButton(0));
}

TEST(Input, KeysAndTheHorizontalAxis) {
    Harness h;
    h.keyDown(Key::Right);
    h.step();
    EXPECT_TRUE(Input::getKeyDown(Key::Right));
    EXPECT_EQ(Input::getAxisRaw("Horizontal"), 1.0f);
    // The smoothed axis climbs by 3 per second, so one frame of 1/60 s gives 0.05. Thirty more
    // frames would make 1.55, and the value stops at 1.
    EXPECT_NEAR(Input::getAxis("Horizontal"), 3.0f / 60.0f, 1e-5f);
    h.step(30);
    EXPECT_FALSE(Input::getKeyDown(Key::Right));
    EXPECT_EQ(Input::getAxis("Horizontal"), 1.0f);
    // Both events land in the same frame. A plain ramp down from 1 would still stand near 0.95
    // after it, so a negative value shows the jump to the other side.
    h.keyUp(Key::Right);
    h.keyDown(Key::A);
    h.step();
    EXPECT_TRUE(Input::getKeyUp(Key::Right));
    EXPECT_EQ(Input::getAxisRaw("Horizontal"), -1.0f);
    EXPECT_LT(Input::getAxis("Horizontal"), 0.0f);   // snaps through zero
    h.keyDown(Key::Space);
    h.step();
    EXPECT_TRUE(Input::getButtonDown("Jump"));
    EXPECT_TRUE(Input::getButton("Jump"));
    EXPECT_EQ(Input::getAxis("Vertical"), 0.0f);
}

}  // namespace

namespace {

TEST(Input, AConsumedKeyIsHiddenUntilItsNextPress) {
    sextet::test::Harness h;
    h.keyDown(Key::Escape);
    h.step();
    ASSERT_TRUE(Input::getKeyDown(Key::Escape));
    Input::consumeKey(Key::Escape);
    EXPECT_FALSE(Input::getKeyDown(Key::Escape));
    EXPECT_FALSE(Input::getKey(Key::Escape));
    h.keyUp(Key::Escape);
    h.step();
    EXPECT_FALSE(Input::getKeyUp(Key::Escape));   // the release belongs to the overlay too
    h.key(Key::Escape);
    EXPECT_FALSE(Input::getKeyDown(Key::Escape));
}

}  // namespace
