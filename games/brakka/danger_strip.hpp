#pragma once
// The guard line made visible: a strip across the lane at the turret's line that glows faintly
// and brightens, then pulses, as the nearest box comes up to it. Boxes report their near faces
// every frame; the strip reads the nearest in its late update.
#include <limits>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/render/renderer.hpp"

namespace sextet::brakka {

class DangerStrip final : public Component {
public:
    Ref<MeshRenderer> glow;   // its own material, tinted by the level
    float level = 0;          // 0 (nothing near) to 1 (a box at the line), as last shown

    // A box's near face this frame (its depth minus half its length).
    static void noteBox(float nearFace) {
        if (nearFace < nearest_) nearest_ = nearFace;
    }

protected:
    void lateUpdate() override;

private:
    void fitLane();
    static inline float nearest_ = std::numeric_limits<float>::infinity();
    int columns_ = 0;
};

}  // namespace sextet::brakka
