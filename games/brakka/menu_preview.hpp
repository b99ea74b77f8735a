#pragma once
// Brakka on its menu box: rows of numbered boxes sliding toward a turret that fires at them.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/math.hpp"

namespace sextet::brakka {

class PreviewLane final : public Component {
public:
    std::vector<Ref<GameObject>> boxes;   // wrap from the bottom back to the top
    std::vector<Ref<GameObject>> balls;   // fly up from the turret, wrap back to it
    float top = 1, bottom = -1;           // local units of the preview area
    float turretY = -1;
    float speed = 0.25f;

protected:
    void update() override;

private:
    float clock_ = 0;
};

// The carousel's preview builder: fills `area` (size in its units) with a small lane.
void addMenuPreview(Transform& area, Vec2 size);

}  // namespace sextet::brakka
