#pragma once
// Sample generators behind the AudioClip factories: mono, 44.1 kHz, peak below 1.
#include <vector>

namespace sextet::detail {

std::vector<float> synthClick();
std::vector<float> synthBlip(float frequency, float seconds);
std::vector<float> synthChime(float baseFrequency);
std::vector<float> synthSawHum(float frequency, float seconds);   // whole periods: loops cleanly
std::vector<float> synthExplosion(float seconds);
std::vector<float> synthMusicLoop(int variant);                    // every note ends inside the loop

}  // namespace sextet::detail
