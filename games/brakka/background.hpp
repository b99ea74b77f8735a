#pragma once
// The lane's floor: two segments scrolling toward the turret with the boxes, and the colour
// cycle of the lane's glow.
#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/render/material.hpp"

namespace sextet::brakka {

class MoveBackground final : public Component {
public:
    Ref<GameObject> background1, background2;   // each with a rigid body
    float speedBackground = 3.5f;

    static constexpr float kWrapBelow = -25;   // a segment past this depth...
    static constexpr float kWrapTo = 35.9f;    // ...goes back up the lane to here

protected:
    void start() override;
    void update() override;
};

// Runs "_Color" of a material through red, magenta, blue, cyan, green, yellow and back,
// holding each colour as long as the blend to it took.
class ColorBackground final : public Component {
public:
    std::shared_ptr<Material> colorBackground;
    float speed = 0;            // blend parameter
    float timeToStep = 0.001f;  // added per frame at 60 fps (the frame time decides)
    float every = 2;            // blend plus hold
    Color start_, end_, temp;

protected:
    void start() override;
    void update() override;

private:
    void nextPair();
};

}  // namespace sextet::brakka
