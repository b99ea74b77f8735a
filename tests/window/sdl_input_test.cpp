/*
 * Feeds SDL events to SdlInput and checks what Input reports once the harness has stepped. The
 * mouse, finger and key tests build their events by hand and pass them straight to handle, while
 * the pad tests change a virtual joystick and let SDL's own queue deliver the result. Both kinds
 * share the fixture's scene and its window mapping, on which the expected positions rest. Input is
 * read only after a step, since that is when handled events and releases show up.
 */
#include <gtest/gtest.h>

#include "engine/window/sdl_input.hpp"
#include "tests/harness/harness.hpp"

using namespace sextet;
using namespace sextet::test;

namespace {

// Positions are in window units from the top left, not pixels. A which of 0 stands for an ordinary
// mouse; SDL_TOUCH_MOUSEID marks a mouse event SDL made from a touch.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, with y growing downward.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Only the scancode is filled in, so these tests tie the mapping to the key's place and not to the
// symbol a layout gives it.
SDL_Event key(Uint32 type, SDL_Scancode sc, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = sc;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::registerScene("Input", [](Scene&) {});
        ASSERT_TRUE(h.loadScene("Input"));
        // A 270x480 window drawn at 540x960 pixels (a high-density display).
        in.setSizes(270, 480, 540, 960);
    }
    Harness h;
    SdlInput in;
};

TEST_F(SdlInputTest, MouseIsTouchZeroInPixelsFromTheLowerLeft) {
    in.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 40));
    h.step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).fingerId, 0);
    // The window is drawn at twice its size, so (10, 40) is pixel (20, 80) from the top, and y is
    // then counted from the bottom: 960 - 80 = 880.
    EXPECT_EQ(Input::getTouch(0).position, Vec2(20, 960 - 80));
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    in.handle(mouseButton(SDL_MOUSEBUTTONUP, 10, 40));
    h.step();
    EXPECT_TRUE(Input::getMouseButtonUp(0));
}

TEST_F(SdlInputTest, LetterboxedPositionsCountFromThePicturesCorner) {
    // A 1920x1080 screen showing a 608x1080 portrait picture from x = 656.
    in.setSizes(1920, 1080, 1920, 1080, 656, 0, 1080);
    in.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 656 + 10, 1080 - 20));
    in.handle(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    h.step();
    ASSERT_EQ(Input::touchCount(), 2);
    // Here window units equal pixels. The mouse's x of 666 loses the 656 of the left bar, and its
    // y of 1060 is 20 above the bottom. The finger sits at 0.5 * 1920 = 960, less 656, which is
    // 304.
    EXPECT_EQ(Input::getTouch(0).position, Vec2(10, 20));
    EXPECT_EQ(Input::getTouch(1).position, Vec2(960 - 656, 540));
}

TEST_F(SdlInputTest, TouchscreenFingersAreFurtherTouchesAndTheirEmulatedMouseIsIgnored) {
    in.handle(finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
    // The same spot as the finger, 0.5 * 270 and 0.25 * 480 in window units; were it counted,
    // there would be two touches below.
    in.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 135, 120, SDL_TOUCH_MOUSEID));
    h.step();
    ASSERT_EQ(Input::touchCount(), 1);
    // SDL's id 77 does not come through: fingers are numbered from 1 because 0 belongs to the
    // mouse.
    EXPECT_EQ(Input::getTouch(0).fingerId, 1);
    EXPECT_EQ(Input::getTouch(0).position, Vec2(270, 720));
    in.handle(finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f));
    h.step();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
    in.handle(finger(SDL_FINGERUP, 77, 0.5f, 0.5f));
    h.step();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
}

TEST_F(SdlInputTest, KeysMapAndRepeatsAreIgnored) {
    struct Case {
        SDL_Scancode sc;
        Key k;
    };
    const Case cases[] = {{SDL_SCANCODE_ESCAPE, Key::Escape}, {SDL_SCANCODE_AC_BACK, Key::Escape},
                          {SDL_SCANCODE_SPACE, Key::Space},   {SDL_SCANCODE_LEFT, Key::Left},
                          {SDL_SCANCODE_RIGHT, Key::Right},   {SDL_SCANCODE_A, Key::A},
                          {SDL_SCANCODE_D, Key::D},           {SDL_SCANCODE_UP, Key::Up},
                          {SDL_SCANCODE_PAGEUP, Key::PageUp}, {SDL_SCANCODE_PAGEDOWN, Key::PageDown},
                          {SDL_SCANCODE_COMMA, Key::Comma},   {SDL_SCANCODE_PERIOD, Key::Period}};
    for (const auto& c : cases) EXPECT_EQ(SdlInput::keyOf(c.sc), c.k);
    // A key without a mapping gives an empty result that tests as false.
    EXPECT_FALSE(SdlInput::keyOf(SDL_SCANCODE_Q));

    in.handle(key(SDL_KEYDOWN, SDL_SCANCODE_D));
    h.step();
    EXPECT_TRUE(Input::getKeyDown(Key::D));
    EXPECT_EQ(Input::getAxisRaw("Horizontal"), 1.0f);
    // No key-up came in between, so D is still held and only the repeat flag tells this event from
    // the first.
    in.handle(key(SDL_KEYDOWN, SDL_SCANCODE_D, true));
    h.step();
    EXPECT_FALSE(Input::getKeyDown(Key::D)) << "auto-repeat is not a new press";
    in.handle(key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    h.step();
    EXPECT_TRUE(Input::getButtonDown("Jump"));
}

TEST_F(SdlInputTest, LosingFocusReleasesEverythingHeld) {
    in.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    in.handle(key(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
    h.step();
    in.releaseAll();
    h.step();
    EXPECT_FALSE(Input::getKey(Key::Left));
    // The cancelled touch stays for one frame so that a game can see its end, and is gone after
    // the next step.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Canceled);
    h.step();
    EXPECT_EQ(Input::touchCount(), 0);
}


// SDL's virtual joystick stands in for a controller: it is plugged in, played and pulled out
// through the same game-controller events a real pad sends. Needs no display.
class SdlPadTest : public SdlInputTest {
protected:
    // The base comes first, as pump steps the harness and needs its scene. A skip here still runs
    // TearDown, which therefore copes with no pad.
    void SetUp() override {
        SdlInputTest::SetUp();
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
    }
    void TearDown() override {
        if (device_) SDL_JoystickClose(device_);
        device_ = nullptr;
        if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
        // Lets the input handle the unplugging while SDL's controller subsystem is still up.
        pump();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    void plugIn() {
        index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index_, 0) << SDL_GetError();
        // The calls that set virtual buttons and axes take an open joystick, not an index, so the
        // test keeps its own handle.
        device_ = SDL_JoystickOpen(index_);
        ASSERT_NE(device_, nullptr) << SDL_GetError();
        pump();
    }
    void pullOut() {
        SDL_JoystickClose(device_);
        device_ = nullptr;
        SDL_JoystickDetachVirtual(index_);
        // Marks the device as gone, so TearDown does not detach it a second time.
        index_ = -1;
        pump();
    }
    // Setting a virtual button only stores its state; SDL turns it into an event when pump polls.
    // Each call is thus exactly one frame, and getKeyDown or getKeyUp can be checked right after
    // it.
    void button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(device_, b, down ? 1 : 0);
        pump();
    }
    void axis(SDL_GameControllerAxis a, Sint16 value) {
        SDL_JoystickSetVirtualAxis(device_, a, value);
        pump();
    }
    // The window's loop: SDL's queue into the input, then a frame.
    void pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) in.handle(e);
        h.step();
    }
    int index_ = -1;
    SDL_Joystick* device_ = nullptr;
};

TEST_F(SdlPadTest, APadPluggedInPlaysThroughTheKeysAndLetsGoWhenPulledOut) {
    plugIn();
    EXPECT_EQ(in.padsOpen(), 1);
    EXPECT_EQ(Input::padCount(), 1);
    button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_TRUE(Input::getKeyDown(Key::Return));
    button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_TRUE(Input::getKeyUp(Key::Return));
    button(SDL_CONTROLLER_BUTTON_B, true);
    EXPECT_TRUE(Input::getKeyDown(Key::Escape));
    button(SDL_CONTROLLER_BUTTON_B, false);
    axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);   // SDL's y grows downward
    EXPECT_TRUE(Input::getKey(Key::Down));
    axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    EXPECT_FALSE(Input::getKey(Key::Down));

    // A stick and a button are held together and never let go by the test, so only the unplugging
    // can release both keys.
    axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    ASSERT_TRUE(Input::getKey(Key::Left));
    ASSERT_TRUE(Input::getKey(Key::Up));
    pullOut();
    EXPECT_EQ(in.padsOpen(), 0);
    EXPECT_EQ(Input::padCount(), 0);
    EXPECT_FALSE(Input::getKey(Key::Left));
    EXPECT_FALSE(Input::getKey(Key::Up));

    plugIn();   // plugged in again mid-run
    EXPECT_EQ(Input::padCount(), 1);
    button(SDL_CONTROLLER_BUTTON_START, true);
    EXPECT_TRUE(Input::getKeyDown(Key::P));
}

TEST_F(SdlPadTest, LosingFocusLetsGoOfThePadToo) {
    plugIn();
    button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    ASSERT_TRUE(Input::getKey(Key::Right));
    ASSERT_TRUE(Input::getKey(Key::Up));
    in.releaseAll();
    // A bare step instead of pump, so what follows comes from releaseAll alone and not from events
    // still in SDL's queue.
    h.step();
    EXPECT_FALSE(Input::getKey(Key::Right));
    EXPECT_FALSE(Input::getKey(Key::Up));
    EXPECT_EQ(Input::padCount(), 1) << "still plugged in";
}

}  // namespace
