#include "games/dovrak/player_script.hpp"

#include "engine/physics3d/physics3d.hpp"
#include "games/dovrak/settings.hpp"

namespace sextet::dovrak {

void PlayerScript::onEnable() {
    if (!source) source = getComponent<AudioSource>();
    if (source) source->loop = true;
    listener_ = Events::GameOverEvent.connect([this] {
        // The saw sound is left to end with the block, which goes at once.
        if (!isPlaying) return;
        playSparks(false);
        isPlaying = false;
    });
}

void PlayerScript::onDisable() { listener_.disconnect(); }

void PlayerScript::start() { playSparks(false); }

void PlayerScript::playSparks(bool on) {
    for (const auto& sparks : {sparksTop, sparksBottom}) {
        if (!sparks) continue;
        if (on) sparks->play();
        else sparks->stop();
    }
}

void PlayerScript::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Wall")) return;
    playSparks(true);
    isPlaying = true;
    // Once per contact at its own volume: a one-shot, so the looping source never drags it out.
    if (soundAllowed() && source && sawClip) source->playOneShot(sawClip, kSawVolume);
}

void PlayerScript::onTriggerExit(Collider& other) {
    if (!other.gameObject().compareTag("Wall") || !isPlaying) return;
    playSparks(false);
    isPlaying = false;
    if (source) source->stop();
}

}  // namespace sextet::dovrak
