#pragma once
// The live picture on Vindrel's carousel box: neon frames rushing out of the tunnel's depth
// around a small box, like the run seen from behind.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/math/math.hpp"

namespace sextet {
class SpriteRenderer;
}

namespace sextet::vindrel {

class MenuPreview final : public Component {
public:
    Vec2 size{4, 2};        // the preview area, in its transform's units
    float speed = 0.45f;    // frames passed per second
    struct Frame {
        std::vector<SpriteRenderer*> edges;   // top, bottom, left, right
        float depth = 0;                      // 0 far .. 1 at the viewer
    };
    std::vector<Frame> frames;

    // Builds the frames and the box under `area`.
    static void build(Transform& area, Vec2 size);

protected:
    void update() override;

private:
    void place(Frame& f) const;
};

}  // namespace sextet::vindrel
