#pragma once
// The player's volume level, beside the profile's on/off `volume` (which keeps its meaning:
// off silences every game, whatever the level). Kept in the preference store as a percentage
// and played as the audio's master volume.
namespace sextet::shell {

inline constexpr const char* kVolumeLevelKey = "VolumeLevel";   // int, 0..100, default 100
inline constexpr int kVolumeLevelStep = 10;                     // what one press of - or + moves

// The stored level in percent; a value out of range (an edited file) is brought into it.
int volumeLevel();
// Stores the level (clamped to 0..100) and plays at it from now on.
void setVolumeLevel(int percent);
// Plays at the stored level (the profile system does it before every scene).
void applyVolumeLevel();

}  // namespace sextet::shell
