#include "app/icon.hpp"

#include <algorithm>
#include <cmath>

namespace sextet::app {
namespace {
constexpr Rgb kBackground{0.05f, 0.06f, 0.13f};
constexpr int kColumns = 3;

// Signed distance to a rounded box centred at (cx, cy); negative inside. Units: icon = 1.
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

Pixel shade(float x, float y, float px, const std::vector<Rgb>& tiles) {
    Pixel p;
    p.alpha = coverage(roundedBox(x, y, 0.5f, 0.5f, 0.47f, 0.2f), px);
    p.colour = kBackground;
    // Three columns of tiles, the middle one a little higher for a playful offset. Two rows
    // fill the square with the picture's own numbers; more rows shrink the grid about the
    // same middle so it still fits.
    const int rows = std::max(2, (static_cast<int>(tiles.size()) + kColumns - 1) / kColumns);
    const float s = 2.0f / static_cast<float>(rows);
    const float left = 0.24f * s + (1.0f - s) * 0.5f;
    const float top = rows == 2 ? 0.36f : 0.505f - 0.145f * s * static_cast<float>(rows - 1);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const int col = static_cast<int>(i) % kColumns;
        const int row = static_cast<int>(i) / kColumns;
        float cx = left + 0.26f * s * static_cast<float>(col);
        float cy = top + 0.29f * s * static_cast<float>(row) + (col == 1 ? -0.03f * s : 0.0f);
        float c = coverage(roundedBox(x, y, cx, cy, 0.105f * s, 0.045f * s), px);
        // A lighter top edge gives each tile the look of the menu's lit boxes.
        float lift = std::clamp((cy - y) * 2.2f, 0.0f, 0.25f);
        Rgb t{std::min(1.0f, tiles[i].r + lift), std::min(1.0f, tiles[i].g + lift), std::min(1.0f, tiles[i].b + lift)};
        p.colour = {p.colour.r + (t.r - p.colour.r) * c, p.colour.g + (t.g - p.colour.g) * c,
                    p.colour.b + (t.b - p.colour.b) * c};
    }
    return p;
}

std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

std::vector<std::uint8_t> drawIcon(int size, const std::vector<Rgb>& tiles) {
    size = std::max(size, 1);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
    const float px = 1.0f / static_cast<float>(size);
    for (int row = 0; row < size; ++row) {
        for (int col = 0; col < size; ++col) {
            Pixel p = shade((static_cast<float>(col) + 0.5f) * px, (static_cast<float>(row) + 0.5f) * px, px, tiles);
            std::uint8_t* out = &rgba[(static_cast<std::size_t>(row) * size + col) * 4];
            out[0] = byte(p.colour.r);
            out[1] = byte(p.colour.g);
            out[2] = byte(p.colour.b);
            out[3] = byte(p.alpha);
        }
    }
    return rgba;
}

}  // namespace sextet::app
