#pragma once
// Where the X server itself has a window, whatever SDL believes of it.
#include <SDL.h>

#include <optional>

namespace sextet::test {

// The window's position on the root and its size; nothing off the X11 driver.
std::optional<SDL_Rect> xGeometry(SDL_Window* window);

}  // namespace sextet::test
