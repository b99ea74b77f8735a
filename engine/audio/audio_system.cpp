/*
 * Holds the list of live voices and carries each from waiting, through started, to removed,
 * telling the backend what to do along the way. play() adds a voice and starts it at once if it
 * can; frameEnd() retries the waiting ones, moves the clocks, drops finished and ownerless voices,
 * then sends out fresh gains. A voice's end is judged by the clock kept here, not by asking the
 * backend.
 */
#include "engine/audio/detail/audio_system.hpp"

#include <algorithm>

#include "engine/audio/detail/audio_state.hpp"
#include "engine/core/log.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/time.hpp"

namespace sextet::detail {
namespace {

std::unique_ptr<AudioBackend> openBackend() {
    // The choice is read once, as the system is built; a later change does not touch an open
    // backend.
    AudioBackendKind kind = audioState().backend;
    if (kind == AudioBackendKind::Automatic)
        kind = Application::isHeadless() ? AudioBackendKind::Null : AudioBackendKind::Sdl;
    if (kind == AudioBackendKind::Null) return makeNullBackend();
    return makeSdlBackend();
}

}  // namespace

AudioSystem::AudioSystem() : backend_(openBackend()), backendName_(backend_->name()) {
    voices_.reserve(64);   // a busy scene's sounds at once, made ahead of play
    if (audioState().paused) backend_->pauseAll(true);
}

// False means still opening, so ask again later. A failed device is swapped for the null backend
// and counts as ready, so callers never handle failure themselves.
bool AudioSystem::deviceReady(bool wait) {
    switch (backend_->state(wait)) {
    case AudioBackend::State::Opening: return false;
    case AudioBackend::State::Ready: return true;
    case AudioBackend::State::Failed: break;
    }
    // Logged before the swap, since the reason lives in the backend about to be replaced.
    Log::warning("audio: no sound device (", backend_->failure(), "); playing on silently");
    backend_ = makeNullBackend();
    backendName_ = backend_->name();
    // The replacement has not seen earlier pauses, so the current state is applied again.
    backend_->pauseAll(appPaused_ || audioState().paused);
    return true;
}

const std::string& AudioSystem::backendName() {
    // Waits for the outcome, as a failure changes the name.
    deviceReady(true);
    return backendName_;
}

// A sound waits (silent, its clock still) for its delay, its clip and the device.
bool AudioSystem::canStart(const Voice& v) { return v.delay <= 0 && v.clip->ready() && deviceReady(false); }

AudioSystem::~AudioSystem() {
    for (auto& v : voices_)
        if (v.started) backend_->stop(v.id);
}

std::uint64_t AudioSystem::play(const ClipRef& clip, AudioSource* owner, float scale, bool loop,
                                double delay) {
    // Emptiness is tested only on a ready clip, because samples() would otherwise block until it
    // is made. The 0 returned stands for no voice.
    if (!clip || (clip->ready() && clip->samples().empty())) return 0;
    Voice v;
    v.id = ++audioState().nextVoice;
    v.clip = clip;
    v.owner = owner;
    // Tells a voice whose owner has gone from one that never had an owner; both have a null owner
    // pointer.
    v.owned = owner != nullptr;
    v.scale = scale;
    v.loop = loop;
    v.delay = std::max(0.0, delay);
    if (canStart(v)) startVoice(v);
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void AudioSystem::startVoice(Voice& v) {
    // Set even if the backend has no channel: the voice then runs out its time unheard, and is not
    // retried.
    v.started = true;
    if (!backend_->start(v.id, v.clip, v.loop, gainOf(v)))
        Log::debug("audio: no free channel for ", v.clip->name());
}

void AudioSystem::stop(std::uint64_t voice) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
    if (it == voices_.end()) return;
    if (it->started) backend_->stop(it->id);
    voices_.erase(it);
}

void AudioSystem::stopOwnedBy(const AudioSource* owner) {
    std::erase_if(voices_, [&](const Voice& v) {
        if (!v.owned || v.owner.get() != owner) return false;
        if (v.started) backend_->stop(v.id);
        return true;
    });
}

bool AudioSystem::isPlaying(std::uint64_t voice) const {
    // Voices still waiting for their delay, clip or device are in the list too, so they count as
    // playing.
    return voice != 0 && std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
}

float AudioSystem::gainOf(const Voice& v) const {
    const auto& s = audioState();
    float owner = 1.0f;
    if (AudioSource* src = v.owner.get()) owner = std::clamp(src->volume, 0.0f, 1.0f);
    // Only the product is clamped: 0.5 * 1 * 0.8 * 0.5 * 1 gives 0.2, while a scale of 2 can make
    // up for a source volume of 0.5.
    return std::clamp(s.masterVolume * s.listenerVolume * s.mixerGain * owner * v.scale, 0.0f, 1.0f);
}

void AudioSystem::setPaused(bool paused) {
    // During an application pause the backend is left alone; applicationPause(false) reads the
    // stored flag when it ends.
    if (!appPaused_) backend_->pauseAll(paused);
}

void AudioSystem::applicationPause(bool paused) {
    appPaused_ = paused;
    backend_->pauseAll(paused || audioState().paused);
}

void AudioSystem::frameEnd() {
    deviceReady(false);   // a device that failed to open is reported as soon as it is known
    auto& s = audioState();
    const double dt = Time::unscaledDeltaTime();
    // Mixer ramps run on through a pause, unlike the voice clocks below.
    s.advanceMixer(dt);
    if (!s.paused && !appPaused_) advance(dt);
    // Owners that went away take their sounds with them.
    std::erase_if(voices_, [&](const Voice& v) {
        // Done before the gains are sent, as gainOf() would treat a missing owner as full volume.
        if (!v.owned || v.owner) return false;
        if (v.started) backend_->stop(v.id);
        return true;
    });
    for (auto& v : voices_)
        if (v.started) backend_->setGain(v.id, gainOf(v));
}

void AudioSystem::advance(double dt) {
    for (auto& v : voices_) {
        // The first pass only clears the mark, so time from before the sound was requested is not
        // charged to it.
        if (v.fresh) {
            v.fresh = false;
            continue;
        }
        if (!v.started) {
            v.delay -= dt;
            if (canStart(v)) startVoice(v);
            continue;
        }
        v.elapsed += dt;
    }
    std::erase_if(voices_, [&](const Voice& v) {
        // The started test must come before length(), which waits for the samples; a started
        // voice's clip is already made.
        if (!v.started || v.loop || v.elapsed < v.clip->length()) return false;
        backend_->stop(v.id);
        return true;
    });
}

std::vector<Audio::VoiceInfo> AudioSystem::describe() const {
    std::vector<Audio::VoiceInfo> out;
    for (const auto& v : voices_) out.push_back({v.clip->name(), v.started ? gainOf(v) : 0.0f, v.loop, !v.started});
    return out;
}

AudioSystem& audioSystem() { return Engine::get().system<AudioSystem>(); }

}  // namespace sextet::detail
