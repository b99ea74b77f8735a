/*
 * Picks how a tile's number is drawn, with no state kept between calls. The tile colour comes from
 * a fixed table, the number colour is derived from that result by comparing contrast, and the size
 * depends on the digit count alone. A changed table colour can therefore switch the number between
 * dark and light.
 */
#include "games/numora/look.hpp"

#include <array>
#include <utility>

namespace sextet::numora {
namespace {
constexpr std::array<std::pair<int, Color>, 13> kColors{{
    {2, {0.933f, 0.894f, 0.855f}},
    {4, {0.929f, 0.878f, 0.784f}},
    {8, {0.949f, 0.694f, 0.475f}},
    {16, {0.961f, 0.584f, 0.388f}},
    {32, {0.965f, 0.486f, 0.373f}},
    {64, {0.965f, 0.369f, 0.231f}},
    {128, {0.929f, 0.812f, 0.447f}},
    {256, {0.929f, 0.8f, 0.38f}},
    {512, {0.929f, 0.784f, 0.314f}},
    {1024, {0.929f, 0.773f, 0.247f}},
    {2048, {0.929f, 0.761f, 0.18f}},
    {4096, {0.8f, 0.8f, 0.8f}},
    {8192, {1, 1, 1}},
}};

// Dark enough for 4.5:1 (the guidelines' bar for text) on the deepest orange, 64.
constexpr Color kDarkNumber{0.16f, 0.13f, 0.11f};
constexpr Color kLightNumber{0.976f, 0.965f, 0.949f};

int digits(int value) {
    // Starting at 1 makes 0 count as one digit; 2048 shrinks to 204, 20 and 2, giving 4.
    int n = 1;
    for (int v = value < 0 ? -value : value; v >= 10; v /= 10) ++n;
    return n;
}
}  // namespace

Color tileColor(int value) {
    for (const auto& [v, c] : kColors)
        if (v == value) return c;
    return Color::black();
}

Color numberColor(int value) {
    const Color tile = tileColor(value);
    return contrastRatio(kDarkNumber, tile) >= contrastRatio(kLightNumber, tile) ? kDarkNumber : kLightNumber;
}

float numberSize(int value) {
    switch (digits(value)) {
    case 1:
    case 2: return 0.5f;
    case 3: return 0.38f;
    case 4: return 0.3f;
    case 5: return 0.24f;
    case 6: return 0.2f;
    default: return 0.17f;
    }
}

}  // namespace sextet::numora
