#pragma once
// Screen size in pixels, the safe area, orientation; set by the window (or tests when headless).
#include "engine/math/math.hpp"

namespace sextet {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

class Screen {
public:
    static int width();
    static int height();
    static Rect safeArea();
    static float dpi();
    static ScreenOrientation orientation();
    static void setOrientation(ScreenOrientation o);   // no-op on the desktop beyond recording it
    static void setSize(int width, int height);        // also resets the safe area to the full screen
    static void setSafeArea(const Rect& r);
};

class Application {
public:
    static void quit();                                // the frame loop stops after this frame
    static bool quitRequested();
    static void clearQuitRequest();                    // a new Engine starts with none
    static bool isHeadless();
    static int targetFrameRate;
};

}  // namespace sextet
