#pragma once
// Decorations that act on their own every frame: a glowing label, a rotator that turns in
// quarter steps, and a mover that loops over waypoints.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/math/math.hpp"

namespace sextet::shell {

// Tints the Image on its object a translucent red and keeps the physics step in proportion
// to the time scale, so slowed time keeps its physics resolution.
class GlowText final : public Component {
public:
    static constexpr Color32 kGlow{255, 0, 0, 150};
    static constexpr float kStepAtScaleOne = 0.02f;

    // A swing counter between 49 and 221 kept from the original label; nothing reads it.
    int i = 50;
    bool up = true;

protected:
    void update() override;
};

// Turns about the view axis toward realRotation x dir, redrawing dir and adding a quarter
// turn every timeRot seconds of game time.
class RoundElement final : public Component {
public:
    static constexpr float kBlend = 0.03f;   // share of the way per frame at 60 fps

    float realRotation = 0;   // degrees
    float nextRot = 0;        // game time of the next turn
    float timeRot = 4;        // seconds between turns
    int dir = 0;              // -1, 0 or 1

protected:
    void start() override;
    void update() override;
};

// Glides through `points` in a loop, turning toward the matching `orients`.
class Move final : public Component {
public:
    static constexpr float kBlend = 0.01f;   // share of the way per frame at 60 fps

    std::vector<Vec3> points;
    std::vector<Vec3> orients;   // Euler degrees, at least as many as points
    float accuracy = 0;          // squared distance that counts as arrived
    int indexp = 0;
    int indexo = 0;
    Vec3 targetPos{0, 0, 0};
    Vec3 targetOr{0, 0, 0};
    Vec3 currentPosiition{0, 0, 0};

protected:
    void start() override;
    void update() override;

private:
    bool hasPath() const;
    void advance();
};

}  // namespace sextet::shell
