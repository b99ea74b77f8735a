// Gestures from fingers and keys on a 1080-pixel-wide screen, and where they send the blocks.
#include <string>
#include <vector>

#include "tests/dovrak/dovrak_fixture.hpp"

namespace sextet::dovrak::test {
namespace {

class DovrakInput : public DovrakTest {};

TEST_F(DovrakInput, FingersMapToGesturesByScreenHalf) {
    boot();
    removeGenerator();
    struct Case {
        std::vector<float> xs;
        InputType want;
    };
    const Case cases[] = {
        {{539}, InputType::Left},
        {{540}, InputType::Right},   // the centre line belongs to the right half
        {{100, 900}, InputType::Both},
        {{900, 100}, InputType::Both},
        {{900, 0}, InputType::Right},  // a second finger exactly at 0 is not the left half
        {{100, 200, 900}, InputType::Left},  // only the first two fingers count
        {{}, InputType::None},
    };
    h().step();
    EXPECT_EQ(input().halfScreenWidth, 540.0f);
    for (const auto& c : cases) {
        for (size_t i = 0; i < c.xs.size(); ++i) h().press({c.xs[i], 700}, static_cast<int>(i));
        h().step(3);   // at least one physics step
        std::string name;
        for (float x : c.xs) name += std::to_string(static_cast<int>(x)) + " ";
        EXPECT_EQ(input().MappedInput(), c.want) << name;
        for (size_t i = 0; i < c.xs.size(); ++i) h().release({c.xs[i], 700}, static_cast<int>(i));
        h().step(3);
        EXPECT_EQ(input().MappedInput(), InputType::None) << "after releasing " << name;
    }
}

TEST_F(DovrakInput, BlocksFollowTheGestureAndComeBackOnRelease) {
    boot();
    removeGenerator();
    struct Case {
        std::vector<float> xs;
        float left, right;
    };
    const Case cases[] = {
        {{100}, -2.2f, -1.6f},
        {{1000}, 1.6f, 2.2f},
        {{100, 1000}, -2.2f, 2.2f},
        {{}, -0.3f, 0.3f},
    };
    GameObject* left = h().find("Player/LeftBlock");
    GameObject* right = h().find("Player/RightBlock");
    ASSERT_TRUE(left && right);
    for (const auto& c : cases) {
        for (size_t i = 0; i < c.xs.size(); ++i) h().press({c.xs[i], 300}, static_cast<int>(i));
        h().stepSeconds(1.0);   // the smoothing takes about 0.08 s at the start speed
        EXPECT_NEAR(left->transform().position().x, c.left, 0.02f) << c.xs.size() << " fingers";
        EXPECT_NEAR(right->transform().position().x, c.right, 0.02f) << c.xs.size() << " fingers";
        for (size_t i = 0; i < c.xs.size(); ++i) h().release({c.xs[i], 300}, static_cast<int>(i));
        h().stepSeconds(1.0);
        EXPECT_NEAR(left->transform().position().x, -0.3f, 0.02f) << "released";
        EXPECT_NEAR(right->transform().position().x, 0.3f, 0.02f) << "released";
    }
    EXPECT_NEAR(player()->timeToMove, 5.5f * 0.1f / 6.5f, 1e-4f);
}

TEST_F(DovrakInput, KeyboardSteersWithoutFingers) {
    boot();
    removeGenerator();
    struct Case {
        std::vector<Key> keys;
        InputType want;
    };
    const Case cases[] = {
        {{Key::Right}, InputType::Right}, {{Key::A}, InputType::Left},
        {{Key::Space}, InputType::Both},  {{Key::Left, Key::Space}, InputType::Both},
    };
    for (const auto& c : cases) {
        for (Key k : c.keys) h().keyDown(k);
        h().step(6);
        EXPECT_EQ(input().MappedInput(), c.want) << toString(c.want);
        for (Key k : c.keys) h().keyUp(k);
        h().stepSeconds(0.5);   // the smoothed axis settles back to zero
        EXPECT_EQ(input().MappedInput(), InputType::None);
    }
}

}  // namespace
}  // namespace sextet::dovrak::test
