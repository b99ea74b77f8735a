/*
 * Checks how raw touch, key and pad events become the state that games read once per frame. Each
 * test queues events, steps the harness and then queries Input; down and up edges last a single
 * frame, so they have to be read right after the step that delivers them. Pads act through the
 * keyboard's keys, which is why their tests mostly ask about keys, and why several sources can
 * hold one key together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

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
    h.step();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(Input::getMouseButtonDown(0));
    EXPECT_TRUE(Input::getMouseButton(0));
    h.move({110, 230});
    h.step();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
    // The delta is measured from the previous frame's position: (110, 230) minus (100, 200) is
    // (10, 30).
    EXPECT_EQ(Input::getTouch(0).deltaPosition, Vec2(10, 30));
    h.release({110, 230});
    h.step();
    // A lifted touch is still listed for one frame so that games can react to Ended; the count
    // drops to 0 only on the next frame.
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(110, 230));
    h.step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(Input, SecondFingerIsATouchButNotThePrimaryPointer) {
    Harness h;
    h.press({10, 10}, 0);
    // The finger id is 5, not 1, so touches are counted by how many are down and not by their ids.
    h.press({900, 10}, 5);
    h.step();
    EXPECT_EQ(Input::touchCount(), 2);
    h.release({900, 10}, 5);
    h.step();
    // The mouse button follows the first finger alone, so lifting the second one neither releases
    // it nor gives an up edge.
    EXPECT_FALSE(Input::getMouseButtonUp(0));
    EXPECT_TRUE(Input::getMouseButton(0));
}

TEST(Input, KeysAndTheHorizontalAxis) {
    Harness h;
    h.keyDown(Key::Right);
    h.step();
    EXPECT_TRUE(Input::getKeyDown(Key::Right));
    EXPECT_EQ(Input::getAxisRaw("Horizontal"), 1.0f);
    // The smoothed axis climbs by 3 per second, so one frame at 1/60 s gives 0.05, while the raw
    // axis jumps straight to 1.
    EXPECT_NEAR(Input::getAxis("Horizontal"), 3.0f / 60.0f, 1e-5f);
    // Full deflection takes 20 frames. After 31 the sum would be 1.55, so the exact 1 below shows
    // the clamp.
    h.step(30);
    EXPECT_FALSE(Input::getKeyDown(Key::Right));
    EXPECT_EQ(Input::getAxis("Horizontal"), 1.0f);
    // Both events land in the same frame: Right gives its up edge while A, the other key for left,
    // already drives the axis.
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
    // Takes effect within the current frame, so code that asks later in the same frame no longer
    // sees the key.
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

// Game controllers play through the keys: the input layer's own hooks stand in for a pad.
namespace {

using sextet::test::Harness;
using sextet::test::HarnessOptions;

// Returns just after the frame that delivers the press, so the caller can check the down edge at
// once. A further step would lose it.
void padPress(Harness& h, PadButton b, int pad = 0) {
    InputEvents::padButtonDown(pad, b);
    h.step();
}

void padRelease(Harness& h, PadButton b, int pad = 0) {
    InputEvents::padButtonUp(pad, b);
    h.step();
}

// Follows every listed button through press, hold and release, and checks the key and the Jump
// button at each stage.
TEST(Pad, EachButtonHoldsItsKey) {
    struct Case {
        PadButton button;
        Key key;
        bool jump;   // also the "Jump" button
    };
    // Jump is true for A and X because it listens to both Return and Space, the keys those two
    // buttons hold.
    const Case cases[] = {
        {PadButton::A, Key::Return, true},        {PadButton::B, Key::Escape, false},
        {PadButton::X, Key::Space, true},         {PadButton::Y, Key::Tab, false},
        {PadButton::Back, Key::Backspace, false}, {PadButton::Start, Key::P, false},
        {PadButton::LeftShoulder, Key::PageUp, false}, {PadButton::RightShoulder, Key::PageDown, false},
        {PadButton::Up, Key::Up, false},          {PadButton::Down, Key::Down, false},
        {PadButton::Left, Key::Left, false},      {PadButton::Right, Key::Right, false},
    };
    Harness h;
    InputEvents::padConnected(0);
    // The cases share one harness, so a key left down by one of them would spoil the next. X, for
    // instance, could give no Jump down edge while A still held Jump.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.button));
        // Checks the lookup by itself first, so a wrong mapping can be told apart from a wrong
        // delivery.
        EXPECT_EQ(padKey(c.button), c.key);
        padPress(h, c.button);
        EXPECT_TRUE(Input::getKeyDown(c.key));
        EXPECT_TRUE(Input::getKey(c.key));
        EXPECT_EQ(Input::getButtonDown("Jump"), c.jump);
        h.step();
        EXPECT_FALSE(Input::getKeyDown(c.key)) << "one press, however long it is held";
        EXPECT_TRUE(Input::getKey(c.key));
        padRelease(h, c.button);
        EXPECT_TRUE(Input::getKeyUp(c.key));
        EXPECT_FALSE(Input::getKey(c.key));
        EXPECT_EQ(Input::getButtonUp("Jump"), c.jump);
    }
}

// The pad and the keyboard (or two pads) on one key: it is let go when the last one lets go.
TEST(Pad, AKeyHeldByTwoSourcesIsReleasedByTheLast) {
    Harness h;
    // Only queued here; padPress() runs the frame, so keyboard and pad go down together and give a
    // single down edge.
    h.keyDown(Key::Return);
    padPress(h, PadButton::A);
    EXPECT_TRUE(Input::getKeyDown(Key::Return));
    // A third holder joins a key that is already down, so there must be no new down edge.
    padPress(h, PadButton::A, 1);
    EXPECT_FALSE(Input::getKeyDown(Key::Return));
    // Three holders let go in turn: the keyboard leaves two, pad 0 leaves one, and only when pad 1
    // lets go does the up edge come.
    h.keyUp(Key::Return);
    h.step();
    padRelease(h, PadButton::A);
    EXPECT_FALSE(Input::getKeyUp(Key::Return));
    EXPECT_TRUE(Input::getKey(Key::Return));
    padRelease(h, PadButton::A, 1);
    EXPECT_TRUE(Input::getKeyUp(Key::Return));
    // Space from the keyboard and A from a pad share "Jump" the same way.
    h.keyDown(Key::Space);
    // A holds Return, not Space, so here two different keys keep one button down, and Jump must
    // outlast the release of Space.
    padPress(h, PadButton::A);
    h.keyUp(Key::Space);
    h.step();
    EXPECT_TRUE(Input::getButton("Jump"));
    EXPECT_FALSE(Input::getButtonUp("Jump"));
}

TEST(Pad, TheStickHoldsAnArrowPastItsDeadZone) {
    struct Case {
        const char* what;
        Vec2 stick;
        // Empty means that no arrow is held.
        std::optional<Key> held;
    };
    // In order: each case starts from the one before, so the release threshold shows.
    const Case cases[] = {
        {"resting, with the drift of a worn stick", {0.12f, -0.2f}, std::nullopt},
        {"under the press threshold", {0.45f, 0.0f}, std::nullopt},
        {"pushed right", {0.8f, 0.1f}, Key::Right},
        {"eased back, still past the release threshold", {0.35f, 0.05f}, Key::Right},
        {"towards the diagonal: right stays", {0.6f, 0.55f}, Key::Right},
        {"well up", {0.2f, 0.9f}, Key::Up},
        {"back inside the release threshold", {0.1f, 0.25f}, std::nullopt},
        {"pulled down (y up, as on screen)", {0.0f, -1.0f}, Key::Down},
        {"left", {-0.7f, 0.0f}, Key::Left},
        {"let go", {0, 0}, std::nullopt},
    };
    // One harness serves the whole table, since the result depends on the arrow already held. The
    // cases bracket both limits: 0.45 does not press an arrow but 0.7 does, and 0.35 keeps a held
    // one while 0.25 lets it go.
    Harness h;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InputEvents::padStick(0, c.stick);
        h.step();
        // Checks all four arrows, so a diagonal push cannot hold two at once. An empty optional
        // equals no key, which makes every arrow expected up.
        for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right})
            EXPECT_EQ(Input::getKey(k), c.held == k) << static_cast<int>(k);
    }
    InputEvents::padStick(0, {1, 0});
    h.step();
    EXPECT_EQ(Input::getAxisRaw("Horizontal"), 1.0f) << "the stick steers what the arrows steer";
}

// Held arrows repeat on real time: the same presses at any frame rate.
TEST(Pad, HeldArrowsRepeatLikeAHeldKey) {
    // Each rate gets its own harness, destroyed at the end of the pass, because only one may exist
    // at a time.
    for (int fps : {30, 60, 144}) {
        SCOPED_TRACE(fps);
        HarnessOptions o;
        o.frameTime = 1.0 / fps;
        Harness h(o);
        auto pressesOver = [&](double seconds) {
            int presses = 0;
            // Rounded to whole frames: 0.35 s at 144 frames a second is 50.4, so 50 frames run.
            const int frames = static_cast<int>(std::lround(seconds * fps));
            for (int i = 0; i < frames; ++i) {
                h.step();
                // Counts frames with a down edge, which is how a repeat shows itself: as a fresh
                // press while the key stays held.
                presses += Input::getKeyDown(Key::Down) ? 1 : 0;
            }
            return presses;
        };
        // The first press, then one after the delay and one every interval: 1 + 1 + 5 in 1 s.
        InputEvents::padButtonDown(0, PadButton::Down);
        EXPECT_EQ(pressesOver(1.0), 7);
        InputEvents::padButtonUp(0, PadButton::Down);
        // Half a second after letting go there must be no late repeat left over from the hold.
        EXPECT_EQ(pressesOver(0.5), 0);
        InputEvents::padStick(0, {0, -1});
        // 0.35 s is shorter than the delay before the first repeat, so only the initial press
        // counts.
        EXPECT_EQ(pressesOver(0.35), 1) << "the stick waits the same delay";
        InputEvents::padStick(0, {0, 0});
        h.step();
        EXPECT_TRUE(Input::getKeyUp(Key::Down));
        // The keyboard's own keys never repeat.
        h.keyDown(Key::Down);
        // The same second that gave the pad 7 presses gives the keyboard 1, so repeating belongs
        // to the pad and not to the key.
        EXPECT_EQ(pressesOver(1.0), 1);
        h.keyUp(Key::Down);
        h.step();
    }
}

TEST(Pad, UnpluggingLetsGoOfWhatItHeldAndAnotherCanComeIn) {
    Harness h;
    InputEvents::padConnected(0);
    InputEvents::padConnected(1);
    h.step();
    EXPECT_EQ(Input::padCount(), 2);
    // Pad 0 holds two keys in different ways, Right by its button and Up by its stick, so
    // unplugging has to let go of both.
    InputEvents::padButtonDown(0, PadButton::Right);
    InputEvents::padStick(0, {0, 1});
    h.step();
    ASSERT_TRUE(Input::getKey(Key::Right));
    // No button up or stick event is sent; the disconnection alone must produce both up edges in
    // the next frame.
    InputEvents::padDisconnected(0);
    h.step();
    EXPECT_EQ(Input::padCount(), 1);
    EXPECT_TRUE(Input::getKeyUp(Key::Right));
    EXPECT_TRUE(Input::getKeyUp(Key::Up));
    EXPECT_FALSE(Input::getKey(Key::Right));
    EXPECT_EQ(Input::getAxisRaw("Horizontal"), 0.0f);
    // 60 frames are one second, long enough for a pad that still held the arrow to repeat several
    // times.
    h.step(60);
    EXPECT_FALSE(Input::getKeyDown(Key::Right)) << "no repeat from a pad that is gone";
    // Plugged in again, into the slot it left: it plays as before.
    InputEvents::padConnected(0);
    padPress(h, PadButton::Right);
    // A down edge here shows that nothing was left held in the slot; a key still counted as down
    // would give none.
    EXPECT_TRUE(Input::getKeyDown(Key::Right));
    EXPECT_EQ(Input::padCount(), 2);
}

TEST(Pad, AConsumedKeyStaysHiddenWhileThePadHoldsIt) {
    Harness h;
    padPress(h, PadButton::B);
    ASSERT_TRUE(Input::getKeyDown(Key::Escape));
    Input::consumeKey(Key::Escape);
    // The pad reports its button as held through these frames, and that must not bring the key
    // back.
    h.step(3);
    EXPECT_FALSE(Input::getKey(Key::Escape));
    padRelease(h, PadButton::B);
    // The release of a consumed press is hidden as well, and only then does the next press count
    // as new.
    EXPECT_FALSE(Input::getKeyUp(Key::Escape));
    padPress(h, PadButton::B);
    EXPECT_TRUE(Input::getKeyDown(Key::Escape));
}

}  // namespace
