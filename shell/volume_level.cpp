/*
 * Turns the whole percentage in the preference store into the audio's master volume, clamping on
 * write and on read: a stored 250 plays at 1.0.
 */
#include "shell/volume_level.hpp"

#include <algorithm>

#include "engine/audio/audio.hpp"
#include "engine/storage/prefs.hpp"

namespace sextet::shell {

int volumeLevel() { return std::clamp(Prefs::getInt(kVolumeLevelKey, 100), 0, 100); }

void setVolumeLevel(int percent) {
    Prefs::setInt(kVolumeLevelKey, std::clamp(percent, 0, 100));
    applyVolumeLevel();
}

void applyVolumeLevel() { Audio::setMasterVolume(static_cast<float>(volumeLevel()) / 100.0f); }

}  // namespace sextet::shell
