#pragma once
// Touches, the primary pointer, keys, game controllers and axes. Sources (the SDL window,
// scripted tests) push raw events at any time; the engine samples them once at the start of
// each frame. A controller plays through the keys: each of its buttons holds a key (padKey),
// so every key path of the games works from a pad.
#include <string_view>
#include <vector>

#include "engine/math/math.hpp"

namespace sextet {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0, 0};        // pixels from the lower-left corner
    Vec2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

enum class Key {
    Escape, Space, Return, Left, Right, Up, Down, A, D, W, S, Backspace, Tab, F1, F12,
    Z, LeftCtrl, RightCtrl, F11, P, B, C, Num1, Num2, Num3, PageUp, PageDown, Comma, Period, Count
};

// A game controller's buttons in the common layout (A the lowest of the four face buttons);
// Up..Right are the d-pad.
enum class PadButton { A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, Up, Down, Left, Right, Count };

// Controllers beyond this many are ignored by the input (slots 0 .. kMaxPads - 1).
inline constexpr int kMaxPads = 8;

// The key a pad button holds: d-pad the arrows, A Enter (and "Jump"), B Escape (the back
// key), X Space, Y Tab, Back Backspace, Start P (pause), the shoulders PageUp and PageDown.
Key padKey(PadButton b);

// The left stick holds the arrow key of its direction once pushed past kStickPress (of its
// reach) and lets go below kStickRelease. Arrows held from a pad, by the d-pad or the stick,
// repeat as a held key does: a press after kPadRepeatDelay, then one every kPadRepeatInterval
// (real seconds).
inline constexpr float kStickPress = 0.5f;
inline constexpr float kStickRelease = 0.3f;
inline constexpr float kPadRepeatDelay = 0.4f;
inline constexpr float kPadRepeatInterval = 0.1f;

class Input {
public:
    // Touches of this frame; ended/cancelled ones are reported for one frame.
    static int touchCount();
    static const Touch& getTouch(int index);
    static const std::vector<Touch>& touches();

    // Button 0 is the primary pointer (the mouse's left button, or the first finger); 1 is the
    // right and 2 the middle mouse button, which are no touches.
    static bool getMouseButtonDown(int button = 0);
    static bool getMouseButton(int button = 0);
    static bool getMouseButtonUp(int button = 0);
    static Vec2 mousePosition();
    // Wheel notches turned this frame: positive away from the player (scroll up).
    static float mouseScrollDelta();

    static bool getKeyDown(Key k);
    static bool getKey(Key k);
    static bool getKeyUp(Key k);
    // `k` went down this frame while a Ctrl key was held at that moment: a chord typed
    // quickly (both keys down and up inside one frame) still counts, one typed the other way
    // round does not.
    static bool getKeyDownWithCtrl(Key k);

    // "Horizontal" (Left/Right, A/D) smoothed toward -1..1 as the classic input manager does
    // (sensitivity and gravity 3, snapping through zero); getAxisRaw gives -1, 0 or 1.
    static float getAxis(std::string_view name);
    static float getAxisRaw(std::string_view name);
    // "Jump" is Space or a pad's A.
    static bool getButtonDown(std::string_view name);
    static bool getButton(std::string_view name);
    static bool getButtonUp(std::string_view name);

    // An overlay that handled a key this frame hides it from everything that reads later.
    static void consumeKey(Key k);

    // Set when a screen widget took the current press, so scene code can ignore it.
    static bool pointerOverWidget();
    static void setPointerOverWidget(bool over);

    // Controllers connected now.
    static int padCount();
};

// Raw events from a device or a script. Positions are pixels from the lower-left corner.
class InputEvents {
public:
    static void touchDown(int fingerId, Vec2 position);
    static void touchMove(int fingerId, Vec2 position);
    static void touchUp(int fingerId, Vec2 position);
    static void touchCancel(int fingerId);
    static void keyDown(Key k);
    static void keyUp(Key k);
    static void mouseButtonDown(int button);   // 1 right, 2 middle; the left one is touch 0
    static void mouseButtonUp(int button);
    static void scroll(float notches);   // positive away from the player
    // Controllers, by slot (0 .. kMaxPads - 1, chosen by the source). A disconnect lets go of
    // everything the pad held. The stick is -1..1 on each axis, y up, as the device reports it.
    static void padConnected(int pad);
    static void padDisconnected(int pad);
    static void padButtonDown(int pad, PadButton b);
    static void padButtonUp(int pad, PadButton b);
    static void padStick(int pad, Vec2 stick);
    static void reset();   // forget every pressed key and touch (scene tests, focus loss)
};

// Installs the input sampling into the running engine (done by the app and the test harness).
void installInput();

}  // namespace sextet
