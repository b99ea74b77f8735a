/*
 * Plays a listed clip at the object's position; a bad index, an empty slot or muted sound plays
 * nothing.
 */
#include "games/vindrel/play_audio.hpp"

#include "games/vindrel/game_manager.hpp"

namespace sextet::vindrel {

void PlayAudio::Play(int id) {
    if (id < 0 || id >= static_cast<int>(Clips.size()) || !Clips[static_cast<std::size_t>(id)]) return;
    if (!soundOn()) return;
    AudioSource::playClipAtPoint(Clips[static_cast<std::size_t>(id)], transform().position());
}

}  // namespace sextet::vindrel
