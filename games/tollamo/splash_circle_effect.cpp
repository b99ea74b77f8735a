/*
 * Animates a splash that grows from nothing while it fades, then leaves, and keeps one pool per
 * effect name. spawnEffect() is the way in: it takes a pooled copy when the scene has EffectPools
 * and builds one otherwise. The end of the animation matches this, as a pooled copy is only
 * switched off and an unpooled one is destroyed.
 */
#include "games/tollamo/splash_circle_effect.hpp"

namespace sextet::tollamo {

// Runs on every show: a pooled splash plays again each time it comes back.
void SplashCircleEffect::onEnable() {
    // Recorded once, because effect() ends with the sprite faded out; a reading on the second show
    // would take that as the full colour.
    if (!recorded_) {
        effectSprite = getComponent<SpriteRenderer>();
        currentScale = transform().localScale();
        if (effectSprite) currentColor = effectSprite->color;
        recorded_ = true;
    }
    if (auto* burst = getComponentInChildren<ParticleSystem>()) burst->play();
    startRoutine(effect());
}

Routine SplashCircleEffect::effect() {
    Transform& tr = transform();
    tr.setLocalScale({0, 0, 0});
    Color clear = currentColor;
    clear.a = 0;
    if (effectSprite) effectSprite->color = currentColor;
    for (float f = 0; f <= 1;) {
        co_await WaitNextFrame{};
        f += Time::deltaTime() / kSeconds;
        tr.setLocalScale(lerp(Vec3{0, 0, 0}, currentScale, f));
        if (effectSprite) effectSprite->color = lerp(currentColor, clear, f);
    }
    // Let a burst of particles finish before the object goes.
    if (auto* burst = getComponentInChildren<ParticleSystem>())
        while (burst->isAlive()) co_await WaitNextFrame{};
    if (getComponent<PoolMember>()) gameObject().setActive(false);
    else Object::destroy(gameObject());
}

GameObject* EffectPools::show(const Template& effect, const Vec3& position) {
    for (auto& [name, pool] : pools_)
        if (name == effect.name) return pool.show(position, identityQuat());
    // The vector is searched by name, so the first show of an effect builds its pool.
    pools_.emplace_back(effect.name, Pool(effect, kPrewarm));
    return pools_.back().second.show(position, identityQuat());
}

void spawnEffect(const Template& effect, const Vec3& position) {
    if (!effect) return;
    if (EffectPools* pools = EffectPools::instance()) {
        pools->show(effect, position);
        return;
    }
    instantiate(effect, position, identityQuat());
}

}  // namespace sextet::tollamo
