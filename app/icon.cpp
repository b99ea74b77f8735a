#include "app/icon.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace sextet::app {
namespace {
struct Rgb {
    float r, g, b;
};

// Brakka, Tollamo, Vindrel / Dovrak, Numora, Lintaro: the boxes of the menu, in its order.
constexpr std::array<Rgb, 6> kTiles{{{0.96f, 0.38f, 0.27f},
                                     {0.98f, 0.74f, 0.18f},
                                     {0.18f, 0.78f, 0.96f},
                                     {0.93f, 0.27f, 0.62f},
                                     {0.33f, 0.84f, 0.47f},
                                     {0.58f, 0.42f, 0.97f}}};
constexpr Rgb kBackground{0.05f, 0.06f, 0.13f};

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

Pixel shade(float x, float y, float px) {
    Pixel p;
    p.alpha = coverage(roundedBox(x, y, 0.5f, 0.5f, 0.47f, 0.2f), px);
    p.colour = kBackground;
    // Three columns by two rows of tiles, the lower row a little lower for a playful offset.
    for (int i = 0; i < 6; ++i) {
        float cx = 0.24f + 0.26f * static_cast<float>(i % 3);
        float cy = 0.36f + 0.29f * static_cast<float>(i / 3) + ((i % 3) == 1 ? -0.03f : 0.0f);
        float c = coverage(roundedBox(x, y, cx, cy, 0.105f, 0.045f), px);
        // A lighter top edge gives each tile the look of the menu's lit boxes.
        float lift = std::clamp((cy - y) * 2.2f, 0.0f, 0.25f);
        Rgb t{std::min(1.0f, kTiles[i].r + lift), std::min(1.0f, kTiles[i].g + lift), std::min(1.0f, kTiles[i].b + lift)};
        p.colour = {p.colour.r + (t.r - p.colour.r) * c, p.colour.g + (t.g - p.colour.g) * c,
                    p.colour.b + (t.b - p.colour.b) * c};
    }
    return p;
}

std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

std::vector<std::uint8_t> drawIcon(int size) {
    size = std::max(size, 1);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
    const float px = 1.0f / static_cast<float>(size);
    for (int row = 0; row < size; ++row) {
        for (int col = 0; col < size; ++col) {
            Pixel p = shade((static_cast<float>(col) + 0.5f) * px, (static_cast<float>(row) + 0.5f) * px, px);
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
