#pragma once
// Process-wide audio settings: like the listener of a classic engine they outlive scenes and
// engines, and may be set before any sound plays.
#include <cstdint>
#include <string>

#include "engine/audio/audio.hpp"

namespace sextet::detail {

struct AudioState {
    float listenerVolume = 1.0f;
    float masterVolume = 1.0f;
    bool paused = false;
    AudioBackendKind backend = AudioBackendKind::Automatic;
    std::uint64_t nextVoice = 0;

    // The master gain ramps linearly from `rampFrom` to `rampTo` over `rampLength` seconds.
    float mixerGain = 1.0f;
    float rampFrom = 1.0f;
    float rampTo = 1.0f;
    double rampLength = 0;
    double rampElapsed = 0;
    std::string snapshot = "Default";

    void advanceMixer(double dt);
};

AudioState& audioState();

}  // namespace sextet::detail
