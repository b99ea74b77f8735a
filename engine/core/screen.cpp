/*
 * Holds the screen size, safe area, orientation and quit request as process-wide state. Nothing
 * here asks the platform: apart from the fixed dpi, the screen getters return what was last
 * stored, or the 540 by 960 portrait defaults.
 */
#include "engine/core/screen.hpp"

#include "engine/core/engine.hpp"

namespace sextet {
namespace {
int screenWidth = 540;
int screenHeight = 960;
Rect safe{0, 0, 540, 960};
ScreenOrientation orient = ScreenOrientation::Portrait;
bool quitFlag = false;
}  // namespace

int Screen::width() { return screenWidth; }
int Screen::height() { return screenHeight; }
Rect Screen::safeArea() { return safe; }
float Screen::dpi() { return 160.0f; }
ScreenOrientation Screen::orientation() { return orient; }
// Only stored: width and height are not swapped.
void Screen::setOrientation(ScreenOrientation o) { orient = o; }
void Screen::setSize(int w, int h) {
    screenWidth = w;
    screenHeight = h;
    // A new size resets the safe area to the full screen, so setSafeArea() must come after
    // setSize().
    safe = Rect{0, 0, static_cast<float>(w), static_cast<float>(h)};
}
void Screen::setSafeArea(const Rect& r) { safe = r; }

int Application::targetFrameRate = -1;
void Application::quit() { quitFlag = true; }
bool Application::quitRequested() { return quitFlag; }
void Application::clearQuitRequest() { quitFlag = false; }
bool Application::isHeadless() { return !Engine::exists() || Engine::get().options().headless; }

}  // namespace sextet
