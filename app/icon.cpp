#include "app/icon.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sextet::app {
namespace {
constexpr Rgb kBackground{0.05f, 0.06f, 0.13f};
constexpr float kSquareHalf = 0.47f;   // the rounded square, centred; units: icon = 1
constexpr float kSquareRadius = 0.2f;
constexpr int kColumns = 3;

// A tile's centre, half side and corner radius.
struct Place {
    float cx, cy, half, radius;
};

// Three columns of tiles, the middle one a little higher for a playful offset. Two rows fill
// the square with the picture's own numbers; more rows shrink the grid about the same middle
// so it still fits.
Place placeOf(std::size_t index, std::size_t count) {
    const int rows = std::max(2, (static_cast<int>(count) + kColumns - 1) / kColumns);
    const float s = 2.0f / static_cast<float>(rows);
    const float left = 0.24f * s + (1.0f - s) * 0.5f;
    const float top = rows == 2 ? 0.36f : 0.505f - 0.145f * s * static_cast<float>(rows - 1);
    const int col = static_cast<int>(index) % kColumns;
    const int row = static_cast<int>(index) / kColumns;
    return {left + 0.26f * s * static_cast<float>(col),
            top + 0.29f * s * static_cast<float>(row) + (col == 1 ? -0.03f * s : 0.0f), 0.105f * s, 0.045f * s};
}

// Signed distance to a rounded box centred at (cx, cy); negative inside.
float roundedBox(float x, float y, float cx, float cy, float half, float radius) {
    float qx = std::abs(x - cx) - half + radius;
    float qy = std::abs(y - cy) - half + radius;
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Coverage of a pixel `px` wide from a signed distance: a one-pixel soft edge.
float coverage(float distance, float px) { return std::clamp(0.5f - distance / px, 0.0f, 1.0f); }

struct Pixel {
    Rgb colour{};
    float alpha = 0;
};

Pixel shade(float x, float y, float px, const std::vector<Rgb>& tiles, const std::vector<Place>& places) {
    Pixel p;
    p.alpha = coverage(roundedBox(x, y, 0.5f, 0.5f, kSquareHalf, kSquareRadius), px);
    p.colour = kBackground;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const Place& at = places[i];
        float c = coverage(roundedBox(x, y, at.cx, at.cy, at.half, at.radius), px);
        // A lighter top edge gives each tile the look of the menu's lit boxes.
        float lift = std::clamp((at.cy - y) * 2.2f, 0.0f, 0.25f);
        Rgb t{std::min(1.0f, tiles[i].r + lift), std::min(1.0f, tiles[i].g + lift), std::min(1.0f, tiles[i].b + lift)};
        p.colour = {p.colour.r + (t.r - p.colour.r) * c, p.colour.g + (t.g - p.colour.g) * c,
                    p.colour.b + (t.b - p.colour.b) * c};
    }
    return p;
}

std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

std::vector<Place> placesOf(const std::vector<Rgb>& tiles) {
    std::vector<Place> places;
    for (std::size_t i = 0; i < tiles.size(); ++i) places.push_back(placeOf(i, tiles.size()));
    return places;
}

// One SVG rounded rectangle, in a 256-unit view box.
std::string svgRect(float x, float y, float side, float radius, const Rgb& fill) {
    char line[160];
    std::snprintf(line, sizeof line,
                  "  <rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" rx=\"%.2f\" fill=\"#%02x%02x%02x\"/>\n",
                  x * 256, y * 256, side * 256, side * 256, radius * 256, byte(fill.r), byte(fill.g), byte(fill.b));
    return line;
}
}  // namespace

std::vector<std::uint8_t> drawIcon(int size, const std::vector<Rgb>& tiles) {
    size = std::max(size, 1);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
    const std::vector<Place> places = placesOf(tiles);
    const float px = 1.0f / static_cast<float>(size);
    for (int row = 0; row < size; ++row) {
        for (int col = 0; col < size; ++col) {
            Pixel p = shade((static_cast<float>(col) + 0.5f) * px, (static_cast<float>(row) + 0.5f) * px, px, tiles,
                            places);
            std::uint8_t* out = &rgba[(static_cast<std::size_t>(row) * size + col) * 4];
            out[0] = byte(p.colour.r);
            out[1] = byte(p.colour.g);
            out[2] = byte(p.colour.b);
            out[3] = byte(p.alpha);
        }
    }
    return rgba;
}

std::string drawIconSvg(const std::vector<Rgb>& tiles) {
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!-- The app icon, drawn by sextet-icongen: a tile per game in its carousel colour. -->\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n";
    svg += svgRect(0.5f - kSquareHalf, 0.5f - kSquareHalf, 2 * kSquareHalf, kSquareRadius, kBackground);
    const std::vector<Place> places = placesOf(tiles);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const Place& at = places[i];
        svg += svgRect(at.cx - at.half, at.cy - at.half, 2 * at.half, at.radius, tiles[i]);
    }
    return svg + "</svg>\n";
}

}  // namespace sextet::app
