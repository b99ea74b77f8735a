#pragma once
// Soft round particles: a burst when played and an optional steady stream, each particle
// flying out, slowing, shrinking and fading. Simulated in world space with its own random
// generator, so effects never disturb the game's random sequence.
#include <vector>

#include "engine/core/random.hpp"
#include "engine/render/renderer.hpp"

namespace sextet {

enum class ParticleShape { Sphere, Cone, Circle };

class ParticleSystem : public Renderer {
public:
    bool playOnAwake = true;
    bool loop = false;
    float duration = 1.0f;            // seconds of emission per cycle
    Color startColor = Color::white();
    float startSize = 0.25f;          // world units across
    float startSpeed = 4.0f;          // world units per second
    float startLifetime = 0.6f;       // seconds
    float rateOverTime = 0.0f;        // particles per second while emitting
    int burstCount = 24;              // particles at the start of each cycle
    float gravity = 0.0f;             // world units per second squared, downward
    float drag = 2.0f;                // speed lost per second, as a fraction
    ParticleShape shape = ParticleShape::Sphere;
    float shapeRadius = 0.1f;
    float coneAngle = 25.0f;          // Cone: degrees around the object's forward axis
    int maxParticles = 1000;
    bool destroyWhenDone = false;     // destroys the object once stopped and empty
    BlendMode blend = BlendMode::Alpha;

    void play();
    void stop(bool clear = false);    // stops emitting; live particles finish unless `clear`
    void pause();
    void clear();
    void emit(int count);
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    bool isAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    void submit(detail::DrawList& list) const override;

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    struct Particle {
        Vec3 position, velocity;
        float age, lifetime, size;
        Color color;
    };
    void simulate(float dt);
    Vec3 emitDirection();

    std::vector<Particle> particles_;
    Rng rng_;
    bool playing_ = false, paused_ = false, everPlayed_ = false;
    float cycleTime_ = 0, emitCarry_ = 0;
};

}  // namespace sextet
