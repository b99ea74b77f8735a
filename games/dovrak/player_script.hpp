/*
 * Declares the component that the scene builder puts on both blocks; the builder fills its public
 * references right after adding it, and its trigger callbacks answer contacts with other
 * colliders.
 */
#pragma once
// Sparks and a saw sound while a block grinds along a wall.
#include "engine/audio/audio.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/render/particles.hpp"
#include "games/dovrak/events.hpp"

namespace sextet::dovrak {

class PlayerScript final : public Component {
public:
    // The builder places the two emitters on the block's outer side.
    Ref<ParticleSystem> sparksTop;
    Ref<ParticleSystem> sparksBottom;
    ClipRef sawClip;
    bool isPlaying = false;
    Ref<AudioSource> source;
    static constexpr float kSawVolume = 0.3f;

protected:
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    void playSparks(bool on);
    Connection listener_;
};

}  // namespace sextet::dovrak
