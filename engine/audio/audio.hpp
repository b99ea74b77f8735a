#pragma once
// Sound: clips synthesised in code, sources on game objects, the global listener volume and
// mixer snapshots. Main thread only. Plays through SDL's audio device in a window and through
// a silent backend when headless or when no sound device can be opened.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/math/math.hpp"

namespace sextet {

namespace detail {
void holdClipSynthesis(bool held);
}

// Mono 16-bit samples (kPcmFullScale is 1.0). Shared by every source that plays it; immutable once made.
// Synthesised clips are made once per process and kept for its life. In a window they are
// made on a background thread: the factory returns at once and the clip is ready() a little
// later (the audio system starts a sound when its clip is ready; silence meanwhile). Headless
// runs make them on the spot, so every run is the same.
class AudioClip {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr float kPcmFullScale = 32767.0f;

    AudioClip(std::string name, std::vector<float> samples, int sampleRate = kSampleRate);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    bool ready() const;                          // the samples are made
    const std::vector<std::int16_t>& samples() const;   // waits for them if they are still being made
    float length() const;                        // seconds; waits likewise

    // Synthesised sounds; the same arguments return the same clip.
    static std::shared_ptr<const AudioClip> click();
    static std::shared_ptr<const AudioClip> blip(float frequency = 880.0f, float seconds = 0.12f);
    static std::shared_ptr<const AudioClip> chime(float baseFrequency = 660.0f);   // rising pick-up
    static std::shared_ptr<const AudioClip> sawHum(float frequency = 110.0f, float seconds = 1.0f);
    static std::shared_ptr<const AudioClip> explosion(float seconds = 1.2f);
    static std::shared_ptr<const AudioClip> musicLoop(int variant = 0);   // seamless, 4 bars
    static constexpr int kMusicVariants = 4;

private:
    friend void detail::holdClipSynthesis(bool held);
    struct Making;
    AudioClip(std::string name, int sampleRate);   // samples to follow (see Making)
    static std::shared_ptr<const AudioClip> synthesised(const std::string& name,
                                                        std::function<std::vector<float>()> synthesis);

    std::string name_;
    std::vector<std::int16_t> samples_;
    int sampleRate_;
    std::atomic<bool> ready_{false};
};

using ClipRef = std::shared_ptr<const AudioClip>;

// A sound emitter on a game object. Its sounds stop when it is disabled or destroyed.
class AudioSource final : public Component {
public:
    ClipRef clip;
    float volume = 1.0f;        // 0..1; applies to playing sounds as it changes
    bool loop = false;          // read when play() starts the clip
    bool playOnAwake = false;   // play `clip` when enabled

    void play();                                  // `clip` from its start, replacing the last play()
    void playDelayed(float seconds);              // the same after real seconds
    void playOneShot(const ClipRef& c, float volumeScale = 1.0f);   // overlaps, never loops
    void stop();                                  // the clip and every one-shot
    bool isPlaying() const;                       // the clip of play(), not the one-shots

    // A sound that belongs to no object and ends with its clip (there is no 3D panning).
    static void playClipAtPoint(const ClipRef& c, const Vec3& position, float volume = 1.0f);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    std::uint64_t mainVoice_ = 0;
};

// The global listener: a volume over every sound and a pause switch for all of them.
class AudioListener {
public:
    static float volume();
    static void setVolume(float v);   // clamped to 0..1
    static bool pause();
    static void setPause(bool paused);
};

// A mixer state: the master gain it stands for. Games keep them as values ("NormalSnap").
struct AudioMixerSnapshot {
    std::string name = "Snapshot";
    float gain = 1.0f;
    // Ramps the mixer's gain from where it is now to this snapshot's over real seconds.
    void transitionTo(float seconds) const;
};

class AudioMixer {
public:
    static float gain();                   // the mixer's current master gain
    static const std::string& snapshot();  // name of the snapshot last transitioned to
};

enum class AudioBackendKind { Automatic, Sdl, Null };

class Audio {
public:
    // Automatic: SDL's audio device in a window, silent when headless. Takes effect when the engine's
    // audio starts (installAudio or the first sound).
    static void setBackend(AudioBackendKind kind);
    static std::string backendName();   // "sdl" or "null"; opens the backend if needed
    // Without threads the device opens between frames, once `allowed` says it may (a browser
    // refuses sound before the player's first gesture, and says so for every early try).
    static void openDeviceWhen(std::function<bool()> allowed);

    // The player's volume level: a gain over every sound, above the listener's volume and the
    // mixer's snapshots (which the games set for themselves). 0..1, 1 at process start.
    static float masterVolume();
    static void setMasterVolume(float v);   // clamped to 0..1; playing sounds follow at frame end

    struct VoiceInfo {
        std::string clip;
        float gain = 0;      // the gain the backend plays it at
        bool loop = false;
        bool delayed = false;
    };
    static std::vector<VoiceInfo> voices();   // what is sounding now, for tests and debugging

    // Back to process start: listener, mixer, backend choice (the engine's voices stop).
    static void resetForTests();
};

// Starts the engine's audio now (the app calls it at start-up so a missing device is logged
// once before play); otherwise the first sound starts it.
void installAudio();

}  // namespace sextet
