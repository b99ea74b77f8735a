/*
 * Plays the game's sounds by index and runs the mute button. The static call goes through the
 * scene's manager and does nothing without one. The button keeps no mute flag: the listener's
 * volume is the state, and update() reads it each frame.
 */
#include "games/tollamo/sounds.hpp"

#include "shell/user.hpp"

namespace sextet::tollamo {

void SoundsManager::play(int index) {
    if (index < 0 || index >= static_cast<int>(audioSources.size())) return;
    if (AudioSource* src = audioSources[static_cast<size_t>(index)].get(); src && src->clip)
        src->playOneShot(src->clip, src->volume);
}

void SoundsManager::playSound(int index) {
    if (SoundsManager* s = instance()) s->play(index);
}

void AudioSettingsButton::start() { audiolistenerVolume = AudioListener::volume(); }

void AudioSettingsButton::update() {
    const bool playing = AudioListener::volume() != 0;
    if (img) img->color = playing ? on : off;
    if (txt) {
        const std::string& want = playing ? onStr : offStr;
        if (txt->text != want) txt->text = want;
    }
}

void AudioSettingsButton::clickMute() {
    if (AudioListener::volume() > 0) {
        AudioListener::setVolume(0);
        return;
    }
    // A game entered muted recorded 0; switching back on then means full volume.
    AudioListener::setVolume(audiolistenerVolume > 0 ? audiolistenerVolume : 1);
    // Muting has returned above, so the click is played only when sound comes back.
    if (User::Instance().volume) SoundsManager::playSound(SoundsManager::kClick);
}

}  // namespace sextet::tollamo
