#pragma once
// Tollamo's colours, field geometry and the balls on offer: the values a scene editor sets.
#include <array>

#include "engine/math/math.hpp"

namespace sextet::tollamo::look {

// World field (1 unit is about 130 canvas units on a portrait screen).
// The field's foot leaves a strip above the collect row for the line of key hints.
inline constexpr float kFieldLeft = -4.0f, kFieldRight = 4.0f, kFieldTop = 4.6f, kFieldBottom = -1.55f;
inline constexpr float kCameraHalfHeight = 7.4f;   // orthographic size on a 9:16 screen
inline constexpr float kCameraHalfWidth = 4.2f;    // kept visible on narrower screens
inline constexpr float kCircleDiameter = 0.96f;
inline constexpr float kBallDiameter = 0.32f;
inline constexpr int kBallLayer = 12;               // balls pass through each other

inline constexpr Color kBackground{0.06f, 0.07f, 0.14f, 1};
inline constexpr Color kField{0.10f, 0.12f, 0.22f, 1};
inline constexpr Color kFieldEdge{0.22f, 0.27f, 0.46f, 1};
inline constexpr Color kPanel{0.11f, 0.13f, 0.25f, 0.97f};
inline constexpr Color kCard{0.17f, 0.20f, 0.36f, 1};
inline constexpr Color kCardSelected{0.36f, 0.33f, 0.22f, 1};   // the card chosen by key, gold-tinged
inline constexpr Color kCardOff{0.13f, 0.15f, 0.26f, 1};
inline constexpr Color kGold{1.0f, 0.79f, 0.24f, 1};
inline constexpr Color kGoldDim{0.42f, 0.40f, 0.38f, 1};
inline constexpr Color kInk{0.07f, 0.08f, 0.15f, 1};
inline constexpr Color kSoftText{0.70f, 0.74f, 0.88f, 1};
inline constexpr Color kPositive{0.35f, 0.90f, 0.50f, 1};
inline constexpr Color kTabOff{0.45f, 0.50f, 0.66f, 1};

// Circle colours from undamaged to nearly broken, and the "Tap me" circle.
inline constexpr Color kCircleBase{0.16f, 0.74f, 0.76f, 1};
inline constexpr Color kCircleMid1{0.47f, 0.84f, 0.36f, 1};
inline constexpr Color kCircleMid2{0.99f, 0.75f, 0.22f, 1};
inline constexpr Color kCircleMid3{0.96f, 0.33f, 0.38f, 1};
inline constexpr Color kCircleTutorial{0.74f, 0.44f, 1.0f, 1};

struct BallOffer {
    const char* name;
    Color color;
    float baseValue;
    int baseValueType;
    float priceBaseValue;
    int priceBaseValueType;
};

inline constexpr std::array<BallOffer, 10> kBalls{{
    {"Pebble", {0.92f, 0.93f, 0.98f, 1}, 1, 0, 5, 0},
    {"Spark", {1.0f, 0.86f, 0.30f, 1}, 5, 0, 50, 0},
    {"Comet", {0.40f, 0.80f, 1.0f, 1}, 25, 0, 400, 0},
    {"Ember", {1.0f, 0.48f, 0.25f, 1}, 120, 0, 3, 1},
    {"Frost", {0.62f, 0.95f, 0.98f, 1}, 600, 0, 25, 1},
    {"Volt", {0.80f, 1.0f, 0.35f, 1}, 3, 1, 200, 1},
    {"Nova", {1.0f, 0.45f, 0.80f, 1}, 15, 1, 1.6f, 2},
    {"Titan", {0.70f, 0.62f, 1.0f, 1}, 80, 1, 13, 2},
    {"Quasar", {0.35f, 1.0f, 0.70f, 1}, 400, 1, 100, 2},
    {"Eclipse", {1.0f, 0.30f, 0.35f, 1}, 2, 2, 800, 2},
}};

}  // namespace sextet::tollamo::look
