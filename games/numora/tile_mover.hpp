#pragma once
// Slides a tile to its new cell in a fixed time, whatever the distance.
#include "engine/core/component.hpp"

namespace sextet::numora {

class TileMover final : public Component {
public:
    static constexpr float kSlideSeconds = 0.05f;

    float lerpPosition = 0;   // progress of the slide, 0..1
    float lerpTime = kSlideSeconds;
    bool translating = false;
    Vec3 start{0, 0, 0};
    Vec3 end{0, 0, 0};

    // Starts a slide from where the tile is now; a slide under way restarts from here.
    // Positions are in the board's space, so a board that moves (the menu's) carries its tiles.
    void MoveTo(Vec3 where);
    // As when the tile was made: standing, no slide under way.
    void reset();

protected:
    void awake() override;
    void update() override;

private:
    bool startPending_ = false;   // `start` is taken from the transform on the next update
};

}  // namespace sextet::numora
