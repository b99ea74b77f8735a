#pragma once
// What the audio system asks of a sound device. Voices are named by the system's ids so a
// backend never confuses a finished sound with a new one that reused its channel.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/audio.hpp"

namespace sextet::detail {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::string name() const = 0;
    // A device may still be opening (in the background, so start-up does not wait for it);
    // one that failed says why. `wait` blocks until it is decided.
    enum class State { Opening, Ready, Failed };
    virtual State state(bool /*wait*/) { return State::Ready; }
    virtual std::string failure() const { return {}; }
    // False when the device cannot play another sound now; the sound is then skipped.
    virtual bool start(std::uint64_t voice, const ClipRef& clip, bool loop, float gain) = 0;
    virtual void setGain(std::uint64_t voice, float gain) = 0;
    virtual void stop(std::uint64_t voice) = 0;
    virtual void pauseAll(bool paused) = 0;
};

std::unique_ptr<AudioBackend> makeNullBackend();
// SDL's audio device with our own mixer; the device opens on a background thread (see state()).
std::unique_ptr<AudioBackend> makeSdlBackend();
// What Audio::openDeviceWhen set; empty: at once.
const std::function<bool()>& deviceGate();

}  // namespace sextet::detail
