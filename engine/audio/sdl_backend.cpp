#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <map>
#include <thread>
#include <vector>

#include "engine/audio/detail/backend.hpp"
#include "engine/core/log.hpp"

namespace sextet::detail {
namespace {

constexpr int kChannels = 32;      // simultaneous sounds; more are skipped
constexpr int kChunkSize = 1024;   // device buffer in frames: ~23 ms at 44.1 kHz

int mixVolume(float gain) { return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// The mixer runs in the clips' own format (mono float at their rate; SDL converts for the
// device), so a clip plays from its samples in place, with no copy made when it first plays.
class SdlBackend final : public AudioBackend {
public:
    // Opening a device can take a tenth of a second or more (ALSA probing every card): it
    // happens beside the first frames instead of before them.
    SdlBackend() : owner_(kChannels, 0), opener_([this] { open(); }) {}

    ~SdlBackend() override {
        if (opener_.joinable()) opener_.join();
        if (state_ != State::Ready) return;
        Mix_HaltChannel(-1);
        for (auto& [clip, chunk] : chunks_) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    std::string name() const override { return "sdl"; }

    State state(bool wait) override {
        if (opener_.joinable() && (wait || state_ != State::Opening)) {
            opener_.join();
            if (state_ == State::Ready && paused_) Mix_Pause(-1);
        }
        return state_;
    }
    std::string failure() const override { return why_; }

    bool start(std::uint64_t voice, const ClipRef& clip, bool loop, float gain) override {
        Mix_Chunk* chunk = chunkFor(clip);
        if (!chunk) return false;
        int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (ch < 0 || ch >= kChannels) return false;
        Mix_Volume(ch, mixVolume(gain));
        owner_[ch] = voice;
        return true;
    }

    void setGain(std::uint64_t voice, float gain) override {
        if (int ch = channelOf(voice); ch >= 0) Mix_Volume(ch, mixVolume(gain));
    }

    void stop(std::uint64_t voice) override {
        if (int ch = channelOf(voice); ch >= 0) {
            Mix_HaltChannel(ch);
            owner_[ch] = 0;
        }
    }

    void pauseAll(bool paused) override {
        paused_ = paused;
        if (state(false) != State::Ready) return;   // applied once the device is open
        if (paused) Mix_Pause(-1);
        else Mix_Resume(-1);
    }

private:
    void open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            why_ = SDL_GetError();
            state_ = State::Failed;
            return;
        }
        if (Mix_OpenAudioDevice(AudioClip::kSampleRate, AUDIO_F32SYS, 1, kChunkSize, nullptr, 0) != 0) {
            why_ = Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            state_ = State::Failed;
            return;
        }
        Mix_AllocateChannels(kChannels);
        state_ = State::Ready;
    }

    // A channel that finished on its own may already carry another sound: only the voice that
    // started it may touch it.
    int channelOf(std::uint64_t voice) const {
        for (int ch = 0; ch < kChannels; ++ch)
            if (owner_[ch] == voice) return ch;
        return -1;
    }

    // Clips live as long as the process (they are cached), and so do their chunks.
    Mix_Chunk* chunkFor(const ClipRef& clip) {
        if (!clip || clip->samples().empty()) return nullptr;
        auto it = chunks_.find(clip);
        if (it != chunks_.end()) return it->second;
        const auto& samples = clip->samples();
        Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<float*>(samples.data())),
                                             static_cast<Uint32>(samples.size() * sizeof(float)));
        if (!chunk) {
            Log::warning("audio: cannot prepare clip ", clip->name(), ": ", Mix_GetError());
            return nullptr;
        }
        return chunks_.emplace(clip, chunk).first->second;
    }

    std::vector<std::uint64_t> owner_;   // voice id per channel, 0 = free
    std::map<ClipRef, Mix_Chunk*> chunks_;   // holds the clips whose samples the chunks read
    std::atomic<State> state_{State::Opening};
    std::string why_;                    // written by the opener before it sets state_
    bool paused_ = false;
    std::thread opener_;                 // last: starts once the rest is built
};

}  // namespace

std::unique_ptr<AudioBackend> makeSdlBackend() { return std::make_unique<SdlBackend>(); }

}  // namespace sextet::detail
