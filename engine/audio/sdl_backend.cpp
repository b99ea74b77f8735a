// Sound through SDL's audio device, mixed here: a few dozen channels of mono clips at their
// own rate, summed with their gains in the device's callback. (A mixer library would add
// decoders and their libraries - tens of them, megabytes of memory and milliseconds at
// start-up - for clips we synthesise ourselves.)
#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <thread>

#include "engine/audio/detail/backend.hpp"
#include "engine/core/log.hpp"
#include "engine/core/threading.hpp"

namespace sextet::detail {
namespace {

constexpr int kChannels = 32;        // simultaneous sounds; more are skipped
constexpr Uint16 kBufferFrames = 1024;   // device buffer: ~23 ms at 44.1 kHz

struct Channel {
    std::uint64_t voice = 0;   // 0: free
    ClipRef clip;              // keeps the samples alive while they play
    const std::int16_t* samples = nullptr;
    std::size_t length = 0, position = 0;
    bool loop = false;
    float gain = 0;
};

class SdlBackend final : public AudioBackend {
public:
    // Opening a device can take a tenth of a second or more (ALSA probing every card): it
    // happens beside the first frames instead of before them. Without threads it happens in
    // the first slice between frames.
    SdlBackend() {
        if (Threading::available()) opener_ = std::thread([this] { open(); });
        else slice_ = Threading::addSlice([this] { openBetweenFrames(); });
    }

    ~SdlBackend() override {
        if (opener_.joinable()) opener_.join();
        if (slice_ != 0) Threading::removeSlice(slice_);
        if (state_ != State::Ready) return;
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    std::string name() const override { return "sdl"; }

    State state(bool wait) override {
        if (slice_ != 0 && wait) openBetweenFrames();   // not past the gate: still Opening
        if (opener_.joinable() && (wait || state_ != State::Opening)) {
            opener_.join();
            if (state_ == State::Ready) SDL_PauseAudioDevice(device_, paused_ ? 1 : 0);
        }
        return state_;
    }
    std::string failure() const override { return why_; }

    bool start(std::uint64_t voice, const ClipRef& clip, bool loop, float gain) override {
        if (!clip || clip->samples().empty() || state(false) != State::Ready) return false;
        Lock lock(device_);
        auto free = std::find_if(channels_.begin(), channels_.end(), [](const Channel& c) { return c.voice == 0; });
        if (free == channels_.end()) return false;
        *free = Channel{voice, clip, clip->samples().data(), clip->samples().size(), 0, loop, std::clamp(gain, 0.0f, 1.0f)};
        return true;
    }

    void setGain(std::uint64_t voice, float gain) override {
        if (state(false) != State::Ready) return;
        Lock lock(device_);
        if (Channel* c = channelOf(voice)) c->gain = std::clamp(gain, 0.0f, 1.0f);
    }

    void stop(std::uint64_t voice) override {
        if (state(false) != State::Ready) return;
        Lock lock(device_);
        if (Channel* c = channelOf(voice)) *c = Channel{};
    }

    void pauseAll(bool paused) override {
        paused_ = paused;
        if (state(false) == State::Ready) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
    }

private:
    struct Lock {
        explicit Lock(SDL_AudioDeviceID d) : device(d) { SDL_LockAudioDevice(device); }
        ~Lock() { SDL_UnlockAudioDevice(device); }
        SDL_AudioDeviceID device;
    };

    void open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            why_ = SDL_GetError();
            state_ = State::Failed;
            return;
        }
        // Our format; SDL converts to whatever the device plays.
        SDL_AudioSpec want{};
        want.freq = AudioClip::kSampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = kBufferFrames;
        want.callback = &SdlBackend::mix;
        want.userdata = this;
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (device_ == 0) {
            why_ = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            state_ = State::Failed;
            return;
        }
        state_ = State::Ready;   // starts paused; state() unpauses it on the main thread
    }

    void openBetweenFrames() {
        if (const auto& allowed = deviceGate(); allowed && !allowed()) return;
        Threading::removeSlice(slice_);
        slice_ = 0;
        open();
        if (state_ == State::Ready) SDL_PauseAudioDevice(device_, paused_ ? 1 : 0);
    }

    Channel* channelOf(std::uint64_t voice) {
        for (auto& c : channels_)
            if (c.voice == voice && voice != 0) return &c;
        return nullptr;
    }

    // On SDL's audio thread, with the device locked. A channel that ends keeps its clip until
    // the main thread reuses the channel, so no clip is released here.
    static void mix(void* self, Uint8* stream, int bytes) {
        auto* out = reinterpret_cast<float*>(stream);
        const auto frames = static_cast<std::size_t>(bytes) / sizeof(float);
        std::fill_n(out, frames, 0.0f);
        for (Channel& c : static_cast<SdlBackend*>(self)->channels_) {
            if (c.voice == 0 || c.samples == nullptr) continue;
            const float gain = c.gain / AudioClip::kPcmFullScale;
            for (std::size_t i = 0; i < frames; ++i) {
                if (c.position >= c.length) {
                    if (!c.loop) {
                        c.samples = nullptr;
                        break;
                    }
                    c.position = 0;
                }
                out[i] += static_cast<float>(c.samples[c.position++]) * gain;
            }
        }
        for (std::size_t i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }

    std::array<Channel, kChannels> channels_{};
    SDL_AudioDeviceID device_ = 0;
    std::atomic<State> state_{State::Opening};
    std::string why_;   // written by the opener before it sets state_
    bool paused_ = false;
    std::uint64_t slice_ = 0;   // the opening, without threads
    std::thread opener_;   // last: starts once the rest is built
};

}  // namespace

std::unique_ptr<AudioBackend> makeSdlBackend() { return std::make_unique<SdlBackend>(); }

}  // namespace sextet::detail
