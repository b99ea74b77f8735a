/*
 * Checks the carousel's arithmetic without a scene: how far it travels, which box a released
 * position snaps to, and how deep the selected box stands.
 */
#include <gtest/gtest.h>

#include "shell/menu/carousel_rules.hpp"

using namespace sextet::menu;

namespace {

TEST(CarouselRules, TheTravelEndsAtTheLastBox) {
    struct Case { int boxes; float length; };
    // Seven boxes travel (7 - 1) * 5 = 30; no boxes gives 0, not -5.
    for (auto c : {Case{7, 30}, Case{8, 35}, Case{2, 5}, Case{1, 0}, Case{0, 0}})
        EXPECT_EQ(carouselLength(c.boxes), c.length) << c.boxes;
}

TEST(CarouselRules, SnapPointIsTheNearerEndAndTiesGoUp) {
    struct Case { float y, snap; };
    // Out of range, -0.5 and 36 both give 0.
    for (auto c : {Case{0, 0}, Case{2.4f, 0}, Case{2.5f, 5}, Case{7.4f, 5}, Case{7.5f, 10}, Case{29.9f, 30},
                   Case{30, 30}, Case{-0.5f, 0}, Case{36, 0}})
        EXPECT_EQ(PositionChange(c.y, 30), c.snap) << c.y;
}

TEST(CarouselRules, SelectedDepthGrowsWithDistanceFromTheSnap) {
    EXPECT_FLOAT_EQ(selectedDepth(5, 5), 0);
    EXPECT_FLOAT_EQ(selectedDepth(6, 5), 1.6f);
    EXPECT_FLOAT_EQ(selectedDepth(4, 5), 1.6f);
    EXPECT_FLOAT_EQ(selectedDepth(1, 0), 1.6f);   // at the first box the height itself counts
}

}  // namespace
