#pragma once
// The app icon, drawn by code so the window, the installed PNG and SVG and the package share
// one picture: a rounded tile per game in its carousel colour, on a dark navy rounded square.
#include <cstdint>
#include <string>
#include <vector>

namespace sextet::app {

struct Rgb {
    float r, g, b;
};

// `size` x `size` RGBA pixels, rows from the top, edges anti-aliased; `tiles` in carousel
// order, three to a row.
std::vector<std::uint8_t> drawIcon(int size, const std::vector<Rgb>& tiles);
// The same picture as an SVG document, 256 units square, the tiles without their lit top edge.
std::string drawIconSvg(const std::vector<Rgb>& tiles);

}  // namespace sextet::app
