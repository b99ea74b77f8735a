#include "games/brakka/danger_strip.hpp"

#include <cmath>

#include "engine/core/gameobject.hpp"
#include "engine/core/time.hpp"
#include "games/brakka/rules/turret.hpp"
#include "games/brakka/spawn_box.hpp"

namespace sextet::brakka {
namespace {
constexpr Color kFar{1.0f, 0.55f, 0.18f, 1};    // amber while the lane is clear
constexpr Color kNear{1.0f, 0.12f, 0.22f, 1};   // red as a box comes up
constexpr float kRestAlpha = 0.2f;              // always there, so the line is known before it matters
}  // namespace

void DangerStrip::lateUpdate() {
    level = dangerLevel(nearest_ - kGuardLine);
    nearest_ = std::numeric_limits<float>::infinity();
    fitLane();
    if (!glow) return;
    float alpha = kRestAlpha + (1 - kRestAlpha) * level;
    // Close up it pulses, so the eye goes to it.
    if (level > 0.5f) alpha *= 0.8f + 0.2f * std::sin(Time::unscaledTime() * 14.0f);
    Color c = lerp(kFar, kNear, level);
    c.a = alpha;
    glow->material().setColor(c);
}

// Across every column: the lane spans x from -1 to sizeLine - 1.
void DangerStrip::fitLane() {
    if (columns_ == SpawnBox::sizeLine) return;
    columns_ = SpawnBox::sizeLine;
    Transform& t = transform();
    const Vec3 p = t.position();
    t.setPosition({(static_cast<float>(columns_) - 2) * 0.5f, p.y, p.z});
    const Vec3 s = t.localScale();
    t.setLocalScale({static_cast<float>(columns_), s.y, s.z});
}

}  // namespace sextet::brakka
