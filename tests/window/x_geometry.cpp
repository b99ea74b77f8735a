/*
 * Asks the X server for a window's real position and size, and gives nothing when SDL runs on
 * another driver or a query fails.
 */
#include "tests/window/x_geometry.hpp"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace sextet::test {

std::optional<SDL_Rect> xGeometry(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL requires the caller's version here before it fills in the structure.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    Display* display = info.info.x11.display;
    // Waits until the server has handled the requests sent so far, so a resize just asked for is
    // counted.
    XSync(display, False);
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, info.info.x11.window, &a)) return std::nullopt;
    ::Window child = 0;
    int x = 0, y = 0;
    XTranslateCoordinates(display, info.info.x11.window, a.root, 0, 0, &x, &y, &child);
    return SDL_Rect{x, y, a.width, a.height};
}

}  // namespace sextet::test
