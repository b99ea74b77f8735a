#pragma once
// The calls that differ between the platforms the window runs on, one file for each beside
// this one: platform_desktop.cpp (Linux: an OpenGL 3.3 core context, a loop that blocks and
// paces itself) and platform_web.cpp (a browser: WebGL 2, the browser calling each frame).
// The rest of the window (SDL's window, events and input) is the same code on both.
#include <functional>

namespace sextet::platform {

// Asks SDL for the GL context the renderer is written for, before the window opens.
void requestGlContext();
// That context's name, for the message when it cannot be had.
const char* glContextName();
// Whether the window may shrink to what the desktop shows and take an icon (a browser's
// canvas is sized by its page).
bool hasDesktop();

// One turn of the loop: step() pumps the events and runs a frame with the seconds since the
// previous turn, or says the app is idle (a minimised window: nothing drawn, the clock not
// counting the wait) or that the loop is over. paceTo() gives the frames per second to hold
// at most (0: no pacing). finished() runs once after the last turn.
enum class Step { Frame, Idle, Stop };
struct Loop {
    std::function<Step(double dt)> step;
    std::function<int()> paceTo;
    std::function<void()> finished;
};
// On the desktop it returns after finished(). In a browser it returns at once and the browser
// calls the turns, one per display frame, so the loop must own (or reach through the heap)
// everything it uses. Between turns it runs the slices of work that threads do elsewhere
// (Threading::runSlices).
void runLoop(Loop loop);
// True where runLoop returns only after the last turn.
bool loopBlocks();

// Seconds on a clock that never goes back.
double monotonicSeconds();

// What the device's notch, rounded corners and bars cover at the window's edges, in window
// points (a desktop window has none).
struct SafeInsets {
    float top = 0, right = 0, bottom = 0, left = 0;
};
SafeInsets safeAreaInsets();

}  // namespace sextet::platform
