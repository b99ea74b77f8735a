#pragma once
// Sample generators behind the AudioClip factories: mono, 44.1 kHz, peak below 1.
#include <cstdint>
#include <vector>

namespace sextet::detail {

std::vector<float> synthClick();
std::vector<float> synthBlip(float frequency, float seconds);
std::vector<float> synthChime(float baseFrequency);
std::vector<float> synthSawHum(float frequency, float seconds);   // whole periods: loops cleanly
std::vector<float> synthExplosion(float seconds);
std::vector<float> synthMusicLoop(int variant);                    // every note ends inside the loop

// -1..1 to 16-bit PCM (clamped, rounded; anything not finite is silence): how clips keep their samples, at half the memory.
std::vector<std::int16_t> toPcm16(const std::vector<float>& samples);

}  // namespace sextet::detail
