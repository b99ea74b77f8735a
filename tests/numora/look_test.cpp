// Tile colours by value, and numbers that stay readable.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "games/numora/look.hpp"

namespace sextet::numora {
namespace {

TEST(NumoraTileLook, ColourTable) {
    struct Case {
        int value;
        Color color;
    };
    const Case cases[] = {
        {2, {0.933f, 0.894f, 0.855f}},  {8, {0.949f, 0.694f, 0.475f}},
        {64, {0.965f, 0.369f, 0.231f}}, {1024, {0.929f, 0.773f, 0.247f}},
        {2048, {0.929f, 0.761f, 0.18f}}, {4096, {0.8f, 0.8f, 0.8f}},
        {8192, {1, 1, 1}},              {16384, Color::black()},
        {32768, Color::black()},         {3, Color::black()},
    };
    for (const auto& c : cases) EXPECT_EQ(tileColor(c.value), c.color) << c.value;
}

TEST(NumoraTileLook, NumbersContrastWithTheirTileAndShrinkWithDigits) {
    auto luminance = [](Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
    float previousSize = 1;
    for (int v = 2; v <= (1 << 20); v *= 2) {
        const float contrast = std::abs(luminance(tileColor(v)) - luminance(numberColor(v)));
        // White on the warm yellows is the genre's look; dark on pale and light on dark tiles.
        EXPECT_GT(contrast, 0.15f) << v;
        EXPECT_LE(numberSize(v), previousSize) << v;
        // About 0.6 of the line height per digit must fit within 0.8 of a one-unit tile.
        EXPECT_LE(0.6f * numberSize(v) * static_cast<float>(std::to_string(v).size()), 0.8f) << v;
        previousSize = numberSize(v);
    }
}

// The guidelines' bar for text, 4.5:1, for every tile the board can show: the warm tiles
// from 8 to 2048 once carried light numbers at 1.4 to 3:1.
TEST(NumoraTileLook, EveryNumberMeetsTheTextContrastOfTheAccessibilityGuidelines) {
    for (int v = 2; v <= (1 << 20); v *= 2)
        EXPECT_GE(contrastRatio(numberColor(v), tileColor(v)), 4.5f) << v;
    EXPECT_GE(contrastRatio(numberColor(0), tileColor(0)), 4.5f) << "the black of any other value";
}

}  // namespace
}  // namespace sextet::numora
