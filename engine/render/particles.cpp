/*
 * Runs a particle effect on the CPU, from reserving storage to queuing billboards. play() starts a
 * cycle with a burst, update() adds the steady stream and later bursts, then ages and moves the
 * particles, and submit() turns the survivors into quads. Emission and simulation are separate, so
 * particles from a direct emit() or left after stop() still fly and expire while the system isn't
 * playing.
 */
#include "engine/render/particles.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"
#include "engine/render/detail/draw_list.hpp"

namespace sextet {

// Room for as many particles as the settings can keep alive at once, made as the object is
// made, so that playing the effect in the middle of play takes nothing from the heap.
void ParticleSystem::awake() {
    rng_.setSeed(0x9e3779b97f4a7c15ULL ^ instanceId());
    // A looping burst can overlap earlier ones: lifetime 0.6 and duration 1 give ceil(0.6) + 1 = 2
    // cycles, so 24 per burst with no stream reserves 24 * 2 + 0 + 1 = 49.
    const float cycles = loop && duration > 0 ? std::ceil(startLifetime / duration) + 1 : 1;
    const float peak = static_cast<float>(burstCount) * cycles + std::ceil(rateOverTime * startLifetime) + 1;
    const auto room = static_cast<std::size_t>(std::clamp(peak, 0.0f, static_cast<float>(std::max(0, maxParticles))));
    if (particles_.capacity() < room) particles_.reserve(room);
}

void ParticleSystem::start() {
    if (playOnAwake && !playing_ && particles_.empty()) play();
}

void ParticleSystem::play() {
    // Resuming keeps the timers and fires no burst; playing again while unpaused restarts the
    // cycle and adds a burst to the live particles.
    if (paused_) {
        paused_ = false;
        return;
    }
    playing_ = everPlayed_ = true;
    cycleTime_ = 0;
    emitCarry_ = 0;
    emit(burstCount);
}

void ParticleSystem::stop(bool clearParticles) {
    playing_ = false;
    paused_ = false;
    if (clearParticles) clear();
}

void ParticleSystem::pause() {
    if (playing_ || !particles_.empty()) paused_ = true;
}

void ParticleSystem::clear() { particles_.clear(); }

Vec3 ParticleSystem::emitDirection() {
    switch (shape) {
    case ParticleShape::Sphere: return rng_.onUnitSphere();
    case ParticleShape::Circle: {
        float a = rng_.range(0.0f, 2 * Mathf::PI);
        return transform().rotation() * Vec3(std::cos(a), std::sin(a), 0);
    }
    case ParticleShape::Cone: {
        // A unit disc scaled by tan(angle) at distance 1 along local z bounds the tilt: 25 degrees
        // gives a radius of about 0.466.
        float spread = std::tan(coneAngle * Mathf::Deg2Rad);
        Vec2 d = rng_.insideUnitCircle() * spread;
        return transform().rotation() * glm::normalize(Vec3(d.x, d.y, 1));
    }
    }
    return kUp;
}

void ParticleSystem::emit(int count) {
    Vec3 origin = transform().position();
    // Particles beyond maxParticles are dropped, not queued for later.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Vec3 dir = emitDirection();
        Particle p;
        p.position = origin + dir * (shapeRadius * rng_.value());
        p.velocity = dir * (startSpeed * rng_.range(0.55f, 1.0f));
        p.age = 0;
        p.lifetime = startLifetime * rng_.range(0.7f, 1.0f);
        p.size = startSize * rng_.range(0.6f, 1.0f);
        p.color = startColor;
        particles_.push_back(p);
    }
}

void ParticleSystem::update() {
    if (paused_) return;
    float dt = Time::deltaTime();
    if (playing_) {
        cycleTime_ += dt;
        if (rateOverTime > 0) {
            // The fraction is carried over so slow rates still emit: 30 per second at 0.02 s adds
            // 0.6, then reaches 1.2, which emits one and keeps 0.2.
            emitCarry_ += rateOverTime * dt;
            int n = static_cast<int>(emitCarry_);
            emitCarry_ -= static_cast<float>(n);
            emit(n);
        }
        if (cycleTime_ >= duration) {
            if (loop) {
                // Subtracting keeps the overshoot, so cycles don't drift.
                cycleTime_ -= duration;
                emit(burstCount);
            } else {
                playing_ = false;
            }
        }
    }
    simulate(dt);
    // everPlayed_ spares an effect still waiting for its first play().
    if (destroyWhenDone && everPlayed_ && !isAlive()) Object::destroy(gameObject());
}

void ParticleSystem::simulate(float dt) {
    // Clamped so that a long frame stops a particle instead of reversing it.
    float keep = std::max(0.0f, 1.0f - drag * dt);
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity = p.velocity * keep + Vec3(0, -gravity * dt, 0);
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::submit(detail::DrawList& list) const {
    if (particles_.empty()) return;
    Color tint = materialOrDefault().color();
    // The whole system sorts as one item, by the object's position.
    list.beginItem(sortingOrder, list.depthOf(transform().position()), blend);
    for (const auto& p : particles_) {
        float life = std::clamp(p.age / std::max(p.lifetime, 1e-4f), 0.0f, 1.0f);
        detail::QuadSpec q;
        float r = p.size * 0.5f * (1.0f - 0.6f * life);
        q.half = Vec2(r);
        q.mode = detail::QuadMode::Particle;
        q.color = p.color * tint;
        q.color.a *= fade_ * (1.0f - life * life);
        list.addBillboard(p.position, q);
    }
}

}  // namespace sextet
