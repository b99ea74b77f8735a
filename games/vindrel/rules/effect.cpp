/*
 * Computes combo, camera and colour values from the arguments alone. Only the combo step changes
 * anything, through the state its caller keeps and passes back at each pick-up.
 */
#include "games/vindrel/rules/effect.hpp"

#include <algorithm>
#include <cmath>

namespace sextet::vindrel {

int paletteIndex(int id, int paletteCount) {
    if (paletteCount <= 0) return 0;
    const int m = id % paletteCount;
    // The remainder keeps the sign of id: -1 with 5 colours gives -1, which becomes 4.
    return m < 0 ? m + paletteCount : m;
}

ComboStep comboOnPoint(ComboState& state, float now, float window) {
    // The first pick-up after a lapse leaves Combo at 0, the next in time makes it 1, the third 2,
    // which shows the label, and the fourth 3, which also pulses. One exactly on the deadline is
    // late.
    if (now < state.time) state.Combo += 1;
    else state.Combo = 0;
    state.time = now + window;
    ComboStep step;
    step.show = state.Combo >= 2;
    step.pum = step.show && state.Combo != 2;
    return step;
}

std::string comboText(int combo) { return "COMBO x" + std::to_string(combo); }

Color edgeColor(const Color& c) {
    // The small floor keeps black from dividing by zero; it comes out as 0.5 grey. A colour of
    // (0.8, 0.4, 0) becomes (1, 0.75, 0.5).
    const float top = std::max({c.r, c.g, c.b, 1e-3f});
    auto lift = [top](float v) { return Mathf::lerp(v / top, 1.0f, 0.5f); };
    return {lift(c.r), lift(c.g), lift(c.b), 1};
}

float rollFor(LevelSides side) {
    switch (side) {
        case LevelSides::Left: return -90.0f;
        case LevelSides::Right: return 90.0f;
        case LevelSides::Up: return 180.0f;
        case LevelSides::Down: break;
    }
    return 0.0f;
}

Vec3 followGoal(const Vec3& target, LevelSides side, float distance, float verticalDif) {
    Vec3 g{target.x, target.y, target.z + distance};
    switch (side) {
        case LevelSides::Left: g.x += verticalDif; break;
        case LevelSides::Right: g.x -= verticalDif; break;
        case LevelSides::Up: g.y -= verticalDif; break;
        case LevelSides::Down: g.y += verticalDif; break;
    }
    return g;
}

float tiltFor(float moveDirection, float tiltAngle) {
    return Mathf::clamp(moveDirection * tiltAngle, -tiltAngle, tiltAngle);
}

Color32 gradientColor(float coordinate, float min, float max, float offset, Color32 start, Color32 end,
                      bool keepAlpha, std::uint8_t vertexAlpha) {
    const float span = max - min;
    // An empty or reversed range counts as fraction 0. Coordinate 5 between 0 and 10 with offset
    // 0.2 gives 0.3.
    const float t = Mathf::clamp01((span > 0 ? (coordinate - min) / span : 0.0f) - offset);
    auto mix = [t](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t);
    };
    Color32 c(mix(start.r, end.r), mix(start.g, end.g), mix(start.b, end.b), mix(start.a, end.a));
    if (keepAlpha) c.a = vertexAlpha;
    return c;
}

}  // namespace sextet::vindrel
