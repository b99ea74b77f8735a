#pragma once
// What the audio system asks of a sound device. Voices are named by the system's ids so a
// backend never confuses a finished sound with a new one that reused its channel.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio.hpp"

namespace sextet::detail {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::string name() const = 0;
    // False when the device cannot play another sound now; the sound is then skipped.
    virtual bool start(std::uint64_t voice, const ClipRef& clip, bool loop, float gain) = 0;
    virtual void setGain(std::uint64_t voice, float gain) = 0;
    virtual void stop(std::uint64_t voice) = 0;
    virtual void pauseAll(bool paused) = 0;
};

std::unique_ptr<AudioBackend> makeNullBackend();
// Null (and `why` set) when no device can be opened.
std::unique_ptr<AudioBackend> makeSdlBackend(std::string& why);

}  // namespace sextet::detail
