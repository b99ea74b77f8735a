#pragma once
// The numbers behind the effects: palette choice, the combo counter, the camera's roll and
// offset per wall, the tilt, the gradient's vertex colours. No runtime header here.
#include <string>

#include "engine/math/math.hpp"
#include "games/vindrel/rules/types.hpp"

namespace sextet::vindrel {

// The palette for a level count; past the last one the list starts over (0 for no list).
int paletteIndex(int id, int paletteCount);

// The combo counter of pick-ups taken within `window` seconds of each other.
struct ComboState {
    int Combo = 0;
    float time = 0;   // deadline for the next pick-up
};
struct ComboStep {
    bool show = false;   // the label shows (Combo >= 2)
    bool pum = false;    // and pulses (Combo above 2)
};
ComboStep comboOnPoint(ComboState& state, float now, float window);
std::string comboText(int combo);   // "COMBO x{0}"

// The bright edge of a block of colour `c`: its hue at full brightness, a little whitened.
Color edgeColor(const Color& c);

// The camera roll (degrees about z) on a wall.
float rollFor(LevelSides side);
// The rig's goal while following the box: behind it by `distance`, lifted off the wall by
// `verticalDif` across it.
Vec3 followGoal(const Vec3& target, LevelSides side, float distance, float verticalDif);

// The lean of the tilt holder for a slide direction.
float tiltFor(float moveDirection, float tiltAngle);

// A gradient's colour at `coordinate` between `min` and `max`, with the offset taken off the
// fraction; the vertex's own alpha stays when `keepAlpha`.
Color32 gradientColor(float coordinate, float min, float max, float offset, Color32 start, Color32 end,
                      bool keepAlpha, std::uint8_t vertexAlpha);

}  // namespace sextet::vindrel
