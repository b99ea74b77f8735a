#pragma once
// The app icon, drawn by code so the window, the installed PNG and the package share one
// picture: six rounded tiles in the carousel colours on a dark navy rounded square.
#include <cstdint>
#include <vector>

namespace sextet::app {

// `size` x `size` RGBA pixels, rows from the top, edges anti-aliased.
std::vector<std::uint8_t> drawIcon(int size);

}  // namespace sextet::app
