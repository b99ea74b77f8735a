#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/audio/detail/backend.hpp"
#include "engine/core/log.hpp"

namespace sextet::detail {
namespace {

constexpr int kChannels = 32;      // simultaneous sounds; more are skipped
constexpr int kChunkSize = 1024;   // device buffer in frames: ~23 ms at 44.1 kHz

// A clip converted once to the device format (16-bit stereo). SDL_mixer reads the samples in
// place, so they live as long as the chunk.
struct Chunk {
    std::weak_ptr<const AudioClip> clip;
    std::vector<Sint16> pcm;
    Mix_Chunk* chunk = nullptr;
};

std::vector<Sint16> toStereo16(const AudioClip& clip) {
    std::vector<Sint16> out;
    out.reserve(clip.samples().size() * 2);
    for (float s : clip.samples()) {
        auto v = static_cast<Sint16>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        out.push_back(v);
        out.push_back(v);
    }
    return out;
}

int mixVolume(float gain) { return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

class SdlBackend final : public AudioBackend {
public:
    SdlBackend() : owner_(kChannels, 0) {}

    ~SdlBackend() override {
        Mix_HaltChannel(-1);
        for (auto& [key, c] : chunks_) Mix_FreeChunk(c.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    std::string name() const override { return "sdl"; }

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
        if (paused) Mix_Pause(-1);
        else Mix_Resume(-1);
    }

private:
    // A channel that finished on its own may already carry another sound: only the voice that
    // started it may touch it.
    int channelOf(std::uint64_t voice) const {
        for (int ch = 0; ch < kChannels; ++ch)
            if (owner_[ch] == voice) return ch;
        return -1;
    }

    Mix_Chunk* chunkFor(const ClipRef& clip) {
        if (!clip || clip->samples().empty()) return nullptr;
        pruneChunks();
        auto it = chunks_.find(clip.get());
        if (it != chunks_.end()) return it->second.chunk;
        Chunk c;
        c.clip = clip;
        c.pcm = toStereo16(*clip);
        c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.pcm.data()),
                                    static_cast<Uint32>(c.pcm.size() * sizeof(Sint16)));
        if (!c.chunk) {
            Log::warning("audio: cannot prepare clip ", clip->name(), ": ", Mix_GetError());
            return nullptr;
        }
        return chunks_.emplace(clip.get(), std::move(c)).first->second.chunk;
    }

    // Chunks of clips nobody holds any more; a clip that plays is held by its voice.
    void pruneChunks() {
        for (auto it = chunks_.begin(); it != chunks_.end();) {
            if (it->second.clip.expired()) {
                for (int ch = 0; ch < kChannels; ++ch)
                    if (Mix_GetChunk(ch) == it->second.chunk) Mix_HaltChannel(ch);
                Mix_FreeChunk(it->second.chunk);
                it = chunks_.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::vector<std::uint64_t> owner_;   // voice id per channel, 0 = free
    std::unordered_map<const AudioClip*, Chunk> chunks_;
};

}  // namespace

std::unique_ptr<AudioBackend> makeSdlBackend(std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return nullptr;
    }
    // The device may differ from our format; SDL converts (allowed_changes = 0).
    if (Mix_OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, 2, kChunkSize, nullptr, 0) != 0) {
        why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    return std::make_unique<SdlBackend>();
}

}  // namespace sextet::detail
