/*
 * Turns the public sound calls into requests to the engine's audio system and writes to one
 * process-wide state. A source asks the system for voices and keeps only the id of its main one.
 * Volume, pause and mixer settings land in the shared state, from which the system computes its
 * gains, so they can be set with no engine running.
 */
#include "engine/audio/audio.hpp"

#include <algorithm>

#include "engine/audio/detail/audio_state.hpp"
#include "engine/audio/detail/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace sextet {

namespace detail {

AudioState& audioState() {
    static AudioState s;
    return s;
}

// The gain is worked out from the ramp's ends each time, not added up step by step. From 1.0 to
// 0.2 over 2 s, 0.5 s in gives t = 0.25 and a gain of 0.8.
void AudioState::advanceMixer(double dt) {
    if (rampElapsed >= rampLength) {
        mixerGain = rampTo;
        return;
    }
    // The cap keeps t at 1 or below, so a long frame lands on rampTo instead of passing it.
    rampElapsed = std::min(rampLength, rampElapsed + dt);
    const double t = rampLength > 0 ? rampElapsed / rampLength : 1.0;
    mixerGain = rampFrom + static_cast<float>(t) * (rampTo - rampFrom);
}

}  // namespace detail

using detail::audioState;
using detail::audioSystem;

// Sources -------------------------------------------------------------------------------

void AudioSource::play() { playDelayed(0.0f); }

void AudioSource::playDelayed(float seconds) {
    if (!isActiveAndEnabled()) {
        Log::warning("audio: ", name(), " cannot play while inactive");
        return;
    }
    auto& sys = audioSystem();
    // Only the voice of the last play() is cut; one-shots carry on. An id that is 0 or already
    // ended matches no voice and is ignored.
    sys.stop(mainVoice_);
    mainVoice_ = sys.play(clip, this, 1.0f, loop, seconds);
}

void AudioSource::playOneShot(const ClipRef& c, float volumeScale) {
    if (!isActiveAndEnabled()) {
        Log::warning("audio: ", name(), " cannot play while inactive");
        return;
    }
    // The id is dropped, so isPlaying() never sees a one-shot; passing this as owner still lets
    // stop() end it.
    audioSystem().play(c, this, std::max(0.0f, volumeScale), false, 0.0);
}

void AudioSource::stop() {
    if (!Engine::exists()) return;
    audioSystem().stopOwnedBy(this);
    mainVoice_ = 0;
}

bool AudioSource::isPlaying() const {
    if (!Engine::exists() || mainVoice_ == 0) return false;
    return audioSystem().isPlaying(mainVoice_);
}

void AudioSource::playClipAtPoint(const ClipRef& c, const Vec3&, float volume) {
    audioSystem().play(c, nullptr, std::max(0.0f, volume), false, 0.0);
}

void AudioSource::onEnable() {
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() { stop(); }

// Listener and mixer ----------------------------------------------------------------------

float AudioListener::volume() { return audioState().listenerVolume; }
void AudioListener::setVolume(float v) { audioState().listenerVolume = std::clamp(v, 0.0f, 1.0f); }
bool AudioListener::pause() { return audioState().paused; }

void AudioListener::setPause(bool paused) {
    audioState().paused = paused;
    // Looks the system up without starting it. If audio starts later, the AudioSystem constructor
    // picks up the stored flag.
    if (Engine::exists())
        if (auto* sys = Engine::get().findSystem<detail::AudioSystem>()) sys->setPaused(paused);
}

void AudioMixerSnapshot::transitionTo(float seconds) const {
    auto& s = audioState();
    // Starting from the present gain means a transition that interrupts another one carries on
    // without a jump.
    s.rampFrom = s.mixerGain;
    s.rampTo = std::clamp(gain, 0.0f, 1.0f);
    s.rampLength = std::max(0.0f, seconds);
    s.rampElapsed = 0;
    s.snapshot = name;
    // A zero-length ramp applies at once instead of at the next frame end.
    if (s.rampLength <= 0) s.mixerGain = s.rampTo;
    if (Engine::exists()) audioSystem();   // the ramp advances with the engine's frames
}

float AudioMixer::gain() { return audioState().mixerGain; }
const std::string& AudioMixer::snapshot() { return audioState().snapshot; }

// Backend and tests -----------------------------------------------------------------------

void Audio::setBackend(AudioBackendKind kind) { audioState().backend = kind; }

float Audio::masterVolume() { return audioState().masterVolume; }
void Audio::setMasterVolume(float v) { audioState().masterVolume = std::clamp(v, 0.0f, 1.0f); }

namespace {
std::function<bool()> gate;
}

void Audio::openDeviceWhen(std::function<bool()> allowed) { gate = std::move(allowed); }

// Empty until openDeviceWhen() sets it, and calling an empty std::function throws, so test it
// first.
const std::function<bool()>& detail::deviceGate() { return gate; }

std::string Audio::backendName() { return audioSystem().backendName(); }

std::vector<Audio::VoiceInfo> Audio::voices() {
    if (!Engine::exists()) return {};
    auto* sys = Engine::get().findSystem<detail::AudioSystem>();
    return sys ? sys->describe() : std::vector<VoiceInfo>{};
}

void Audio::resetForTests() {
    const auto next = audioState().nextVoice;   // ids stay unique across resets
    audioState() = detail::AudioState{};
    audioState().nextVoice = next;
}

void installAudio() { audioSystem(); }

}  // namespace sextet
