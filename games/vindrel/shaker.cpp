/*
 * Jitters an object's local position and rotation around a rest pose with a strength that falls
 * each frame, then puts the pose back. start() records that pose, and both Do overloads lead to
 * one routine, so a new shake replaces the running one. Offsets are taken from the recorded pose,
 * not the previous frame, so the jitter cannot drift.
 */
#include "games/vindrel/shaker.hpp"

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"

namespace sextet::vindrel {

void Shaker::start() {
    if (!ShakeObject) return;
    originPosition = ShakeObject->transform().localPosition();
    originRotation = ShakeObject->transform().localRotation();
}

void Shaker::Do(int index) {
    if (index < 0 || index >= static_cast<int>(ShakePresets.size())) {
        if (!warned_) Log::warning("Vindrel: no shake preset ", index, "; the shake is skipped");
        warned_ = true;
        return;
    }
    Do(ShakePresets[static_cast<std::size_t>(index)]);
}

void Shaker::Do(const Info& info) {
    stopRoutine(routine_);
    // A stopped routine never reaches its own reset of the flag, so it is cleared here.
    running_ = false;
    if (!ShakeObject || !gameObject().activeInHierarchy()) return;
    routine_ = startRoutine(shake(info));
}

Routine Shaker::shake(Info info) {
    running_ = true;
    if (info.Delay > 0) co_await WaitSeconds{info.Delay};
    shakeIntensity = info.ShakeIntensity;
    Transform& t = ShakeObject->transform();
    while (shakeIntensity > 0) {
        t.setLocalPosition(originPosition + Random::insideUnitSphere() * shakeIntensity);
        const float k = shakeIntensity * info.ShakeAmount;
        Quat q = originRotation;
        q.x += Random::range(-k, k);
        q.y += Random::range(-k, k);
        q.z += Random::range(-k, k);
        q.w += Random::range(-k, k);
        // Noise on all four components breaks the unit length a rotation needs.
        t.setLocalRotation(glm::normalize(q));
        // The decay must be above zero for the loop to end: 0.02 falling by 0.002 lasts about ten
        // frames.
        shakeIntensity -= info.ShakeDecay;
        co_await WaitNextFrame{};
    }
    t.setLocalPosition(originPosition);
    t.setLocalRotation(originRotation);
    running_ = false;
}

}  // namespace sextet::vindrel
