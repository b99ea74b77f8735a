#pragma once
// The engine's voices: every sound that plays, its clock and its gain. Voices keep their own
// time (real seconds, paused with the listener), so "is it still playing" is the same answer
// on every backend and in every headless run.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/audio/detail/backend.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"

namespace sextet::detail {

struct Voice {
    std::uint64_t id = 0;
    ClipRef clip;
    Ref<AudioSource> owner;   // null for a sound that belongs to no object
    bool owned = false;       // had an owner: stops when the owner goes
    float scale = 1.0f;       // one-shot or point volume, times the owner's volume
    bool loop = false;
    double delay = 0;         // real seconds before it starts
    double elapsed = 0;       // real seconds played
    bool started = false;     // handed to the backend (after any delay, once clip and device are ready)
    bool fresh = true;        // started this frame: no time has passed for it yet
};

class AudioSystem final : public System {
public:
    AudioSystem();
    ~AudioSystem() override;

    int order() const override { return SystemPhase::kMixAudio; }
    void frameEnd() override;
    void applicationPause(bool paused) override;

    std::uint64_t play(const ClipRef& clip, AudioSource* owner, float scale, bool loop, double delay);
    void stop(std::uint64_t voice);
    void stopOwnedBy(const AudioSource* owner);
    bool isPlaying(std::uint64_t voice) const;
    const std::string& backendName();   // waits until the device opened or failed
    std::vector<Audio::VoiceInfo> describe() const;

    // The listener's pause switch changed.
    void setPaused(bool paused);

private:
    float gainOf(const Voice& v) const;
    bool deviceReady(bool wait);   // a device that failed gives way to the silent backend here
    bool canStart(const Voice& v);
    void startVoice(Voice& v);
    void advance(double dt);

    std::unique_ptr<AudioBackend> backend_;
    std::string backendName_;
    std::vector<Voice> voices_;
    bool appPaused_ = false;
};

// The running engine's audio, created on first use.
AudioSystem& audioSystem();

}  // namespace sextet::detail
