// Which move a swipe asks for.
#include <gtest/gtest.h>

#include <cmath>

#include "games/numora/rules/swipe.hpp"

namespace sextet::numora {
namespace {

// A drag of `length` pixels at `degrees` counter-clockwise from the +x axis (screen y is up).
Vec2 dragTo(Vec2 from, float degrees, float length) {
    // 90 degrees and 300 pixels from (540, 900) end at (540, 1200).
    const float r = degrees * Mathf::Deg2Rad;
    return from + Vec2{std::cos(r), std::sin(r)} * length;
}

TEST(NumoraSwipe, AngleThresholds) {
    struct Case {
        const char* name;
        float degrees;
        float length;
        std::optional<Direction> expected;
    };
    // Up is accepted 29 degrees off its axis and refused at 31, so the limit lies between; on the
    // diagonals no move is asked for. Drags of 1 and 3 pixels count, but a tap has no direction
    // and gives nullopt.
    const Case cases[] = {
        {"straight up", 90, 300, Direction::Up},
        {"straight down", 270, 300, Direction::Down},
        {"straight left", 180, 300, Direction::Left},
        {"straight right", 0, 300, Direction::Right},
        {"a few pixels up", 90, 3, Direction::Up},
        {"one pixel right", 0, 1, Direction::Right},
        {"20 degrees from vertical", 70, 300, Direction::Up},
        {"20 degrees from vertical, down", 250, 300, Direction::Down},
        {"20 degrees from horizontal", 160, 300, Direction::Left},
        {"29 degrees from vertical", 61, 300, Direction::Up},
        {"31 degrees from vertical", 59, 300, std::nullopt},
        {"45 degrees", 45, 300, std::nullopt},
        {"135 degrees", 135, 300, std::nullopt},
        {"-45 degrees", -45, 300, std::nullopt},
        {"tap", 0, 0, std::nullopt},
    };
    // Starting away from the origin shows that the direction comes from the difference of the two
    // points, not from the end point alone.
    const Vec2 start{540, 900};
    for (const auto& c : cases)
        EXPECT_EQ(swipeDirection(start, dragTo(start, c.degrees, c.length)), c.expected) << c.name;
}

}  // namespace
}  // namespace sextet::numora
