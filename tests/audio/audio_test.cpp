/*
 * Checks sound from the samples up to the device. The first tests look at synthesised clips: their
 * length, loudness, loop seam, conversion to 16 bits and sharing. The next ones play clips through
 * a source in a stepped engine and read the result from Audio::voices(), where gain, delay and the
 * number of sounds can be seen without hearing anything. The last ones open the SDL backend with a
 * dummy driver and with one that does not exist. Audio settings are global, so tests that change
 * them call Audio::resetForTests() to keep them from reaching the next test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "engine/audio/audio.hpp"
#include "engine/audio/detail/clip_making.hpp"
#include "engine/audio/detail/synth.hpp"
#include "tests/harness/harness.hpp"

using namespace sextet;
using namespace sextet::test;

namespace {

// Clips ------------------------------------------------------------------------------------

struct ClipCase {
    const char* name;
    // A function rather than a finished clip, so nothing is synthesised while the table is built
    // and a test can ask for the same clip twice.
    std::function<ClipRef()> make;
    // Both bounds are inclusive and leave room for a length that is not exactly the one asked for.
    float minSeconds, maxSeconds;
};

const ClipCase kClips[] = {
    {"click", [] { return AudioClip::click(); }, 0.01f, 0.1f},
    {"blip", [] { return AudioClip::blip(880, 0.12f); }, 0.11f, 0.13f},
    {"chime", [] { return AudioClip::chime(); }, 0.3f, 0.6f},
    {"sawHum", [] { return AudioClip::sawHum(110, 1.0f); }, 0.95f, 1.05f},
    {"explosion", [] { return AudioClip::explosion(1.2f); }, 1.19f, 1.21f},
    {"music0", [] { return AudioClip::musicLoop(0); }, 7.9f, 8.1f},
    {"music3", [] { return AudioClip::musicLoop(3); }, 9.5f, 9.7f},
};

TEST(AudioClipTest, SynthesisedClipsAreAudibleFiniteAndInRange) {
    for (const auto& c : kClips) {
        SCOPED_TRACE(c.name);
        ClipRef clip = c.make();
        ASSERT_TRUE(clip);
        EXPECT_GE(clip->length(), c.minSeconds);
        EXPECT_LE(clip->length(), c.maxSeconds);
        double energy = 0;
        bool inRange = true;
        for (std::int16_t raw : clip->samples()) {
            const double s = raw / double(AudioClip::kPcmFullScale);
            inRange = inRange && std::fabs(s) <= 1.0;
            // The sum of squares gives the root mean square below, which must pass 0.02 of full
            // scale. A lone spike in a long silent clip would not reach that.
            energy += s * s;
        }
        EXPECT_TRUE(inRange);
        EXPECT_GT(std::sqrt(energy / double(clip->samples().size())), 0.02) << "silent clip";
        // clip is still held here, so the second make() has to return the very same object.
        EXPECT_EQ(clip.get(), c.make().get()) << "held clips are shared, not synthesised again";
    }
}

// A looping source must not click at the seam: the jump from the last sample to the first is
// no bigger than the jumps inside the clip.
TEST(AudioClipTest, LoopingClipsJoinWithoutAJump) {
    // 97 Hz for 0.7 s is 67.9 cycles, so simply cutting the wave at that length would end it in
    // mid-cycle. 110 Hz for 1 s is a whole number of cycles.
    std::vector<ClipRef> loops{AudioClip::sawHum(110, 1.0f), AudioClip::sawHum(97, 0.7f)};
    for (int v = 0; v < AudioClip::kMusicVariants; ++v) loops.push_back(AudioClip::musicLoop(v));
    for (const auto& clip : loops) {
        SCOPED_TRACE(clip->name());
        const auto& s = clip->samples();
        int largestStep = 0;
        // The samples are promoted to int before the subtraction, so even a jump from -32767 to
        // 32767 does not overflow.
        for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
    }
}

// Every generator stays finite and in range before it is stored as 16-bit PCM.
TEST(AudioClipTest, SynthesisIsFiniteBeforeItIsStored) {
    // The raw floats are checked because toPcm16 clamps and turns NaN into 0, which would hide a
    // bad generator once the samples are stored.
    for (const auto& samples : {detail::synthClick(), detail::synthChime(660), detail::synthExplosion(0.5f),
                                detail::synthMusicLoop(2)}) {
        bool finite = true;
        for (float s : samples) finite = finite && std::isfinite(s) && std::fabs(s) <= 1.0f;
        EXPECT_TRUE(finite);
    }
}

TEST(AudioClipTest, SamplesBecome16BitPcmClampedAndRounded) {
    // Full scale is 32767 both ways and halves round away from zero: -0.5 gives -16383.5 and so
    // -16384. Values beyond 1 are clamped, but NaN and infinity become 0, not full scale.
    const std::vector<float> in{-2.0f, -1.0f, -0.5f, 0.0f, 1.0f / 32767, 0.5f, 1.0f, 3.0f, std::nanf(""), INFINITY};
    const std::vector<std::int16_t> expected{-32767, -32767, -16384, 0, 1, 16384, 32767, 32767, 0, 0};
    EXPECT_EQ(detail::toPcm16(in), expected);
    // 0.25 times 32767 is 8191.75, which rounds to 8192.
    AudioClip clip("given", {0.25f, -0.25f});
    EXPECT_EQ(clip.samples(), (std::vector<std::int16_t>{8192, -8192})) << "given samples are stored alike";
}

TEST(AudioClipTest, ClipsAreKeptWhenNobodyHoldsThem) {
    // The returned reference dies at the end of this statement, so the weak pointer stays alive
    // only if the audio code keeps the clip itself.
    std::weak_ptr<const AudioClip> first = AudioClip::blip(523, 0.3f);
    EXPECT_FALSE(first.expired()) << "a scene reload finds the clip made, not synthesised again";
    EXPECT_EQ(first.lock(), AudioClip::blip(523, 0.3f));
}

// In a window clips are synthesised in the background: a sound asked for before its clip is
// ready waits, silent, and then plays the whole clip.
TEST(AudioClipTest, ASoundWaitsForItsClipThenPlaysItWhole) {
    Audio::resetForTests();
    // Chosen before the harness starts: the run counts as windowed, so clips are made in the
    // background, yet the sounds go to the silent backend.
    Audio::setBackend(AudioBackendKind::Null);
    Harness h(HarnessOptions{.headless = false});
    SceneManager::registerScene("AudioLater", [](Scene&) { GameObject::create("Speaker").addComponent<AudioSource>(); });
    ASSERT_TRUE(h.loadScene("AudioLater"));
    auto* source = h.find("Speaker")->getComponent<AudioSource>();
    // The hold has to come before the clip is asked for, or the background work could finish first
    // and leave nothing to wait for.
    detail::holdClipSynthesis(true);
    source->clip = AudioClip::sawHum(131, 0.5f);
    EXPECT_FALSE(source->clip->ready());
    source->play();
    h.step(5);
    ASSERT_EQ(Audio::voices().size(), 1u);
    EXPECT_TRUE(Audio::voices()[0].delayed) << "silent until the clip is made";
    EXPECT_TRUE(source->isPlaying());

    detail::holdClipSynthesis(false);
    // samples() blocks until the data is there, so the next frame is certain to find the clip
    // ready.
    EXPECT_EQ(source->clip->samples(), detail::toPcm16(detail::synthSawHum(131, 0.5f))) << "reading waits for the samples";
    h.step();
    ASSERT_EQ(Audio::voices().size(), 1u);
    EXPECT_FALSE(Audio::voices()[0].delayed);
    // 0.45 s falls inside the 0.5 s clip, and the 0.1 s after it passes the end. Had the silent
    // frames counted as playing time, the clip would have ended sooner.
    h.stepSeconds(0.45);
    EXPECT_TRUE(source->isPlaying()) << "the clip plays from its start once ready";
    h.stepSeconds(0.1);
    EXPECT_FALSE(source->isPlaying());
    Audio::resetForTests();
}

// Reading a clip still queued behind a held synthesis makes it there and then.
TEST(AudioClipTest, ReadingAQueuedClipMakesItAtOnce) {
    Harness h(HarnessOptions{.headless = false});
    detail::holdClipSynthesis(true);
    // Made clips are kept, so this needs a pitch that was not asked for before; a kept one would
    // be ready at once.
    ClipRef clip = AudioClip::chime(587);
    EXPECT_FALSE(clip->ready());
    EXPECT_EQ(clip->samples(), detail::toPcm16(detail::synthChime(587)));
    EXPECT_TRUE(clip->ready());
    // The hold is global and would stall the clips of later tests.
    detail::holdClipSynthesis(false);
}

TEST(AudioClipTest, MusicVariantsDiffer) {
    EXPECT_NE(AudioClip::musicLoop(0)->samples(), AudioClip::musicLoop(1)->samples());
}

// Sources in a running engine --------------------------------------------------------------

struct AudioSourceTest : ::testing::Test {
    void SetUp() override {
        Audio::resetForTests();
        // Each test gets a fresh scene with one object, Speaker, that carries a single source.
        SceneManager::registerScene("AudioTest", [](Scene&) { GameObject::create("Speaker").addComponent<AudioSource>(); });
        ASSERT_TRUE(h.loadScene("AudioTest"));
        // The scene owns the component; this pointer is good only while the scene and its Speaker
        // exist.
        source = h.find("Speaker")->getComponent<AudioSource>();
    }
    void TearDown() override { Audio::resetForTests(); }

    float onlyGain() {
        auto v = Audio::voices();
        EXPECT_EQ(v.size(), 1u);
        // -1 is no possible gain, so the caller's comparison fails too and an empty list is not
        // indexed.
        return v.empty() ? -1.0f : v[0].gain;
    }

    Harness h;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, HeadlessRunsUseTheSilentBackend) { EXPECT_EQ(Audio::backendName(), "null"); }

TEST_F(AudioSourceTest, AClipPlaysForItsLengthThenEnds) {
    source->clip = AudioClip::blip(880, 0.25f);
    source->play();
    EXPECT_TRUE(source->isPlaying());
    // 0.2 s is short of the clip's 0.25 s, and the next 0.1 s goes past it.
    h.stepSeconds(0.2);
    EXPECT_TRUE(source->isPlaying());
    h.stepSeconds(0.1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(Audio::voices().empty());
}

TEST_F(AudioSourceTest, ALoopingClipPlaysUntilStopped) {
    source->clip = AudioClip::sawHum();
    source->loop = true;
    source->play();
    h.stepSeconds(3.0);
    EXPECT_TRUE(source->isPlaying());
    source->stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(Audio::voices().empty());
}

TEST_F(AudioSourceTest, PlayRestartsTheClipInsteadOfLayeringIt) {
    source->clip = AudioClip::blip(440, 0.5f);
    source->play();
    // 0.4 s and the later 0.3 s make 0.7 s, past the 0.5 s clip. The source can still be playing
    // only if the second play() began again at 0.
    h.stepSeconds(0.4);
    source->play();
    EXPECT_EQ(Audio::voices().size(), 1u);
    h.stepSeconds(0.3);
    EXPECT_TRUE(source->isPlaying()) << "the second play starts from the beginning";
}

TEST_F(AudioSourceTest, OneShotsOverlapAndStopWithTheSource) {
    source->playOneShot(AudioClip::explosion(), 1.0f);
    source->playOneShot(AudioClip::explosion(), 0.3f);
    EXPECT_EQ(Audio::voices().size(), 2u);
    EXPECT_FALSE(source->isPlaying()) << "one-shots are not the source's clip";
    source->stop();
    EXPECT_TRUE(Audio::voices().empty());
}

TEST_F(AudioSourceTest, TheObjectGoingAwaySilencesItsSounds) {
    // Deactivating the object, destroying it and disabling just the source must all end its
    // looping clip and its one-shot alike.
    const std::function<void(GameObject&)> ways[] = {
        [](GameObject& go) { go.setActive(false); },
        [](GameObject& go) { Object::destroy(go); },
        [](GameObject& go) { go.getComponent<AudioSource>()->setEnabled(false); },
    };
    for (const auto& goAway : ways) {
        // A new object for each way, because the last one was left inactive, destroyed or with its
        // source disabled.
        auto& go = GameObject::create("Temporary");
        auto& s = go.addComponent<AudioSource>();
        s.clip = AudioClip::sawHum();
        s.loop = true;
        s.play();
        s.playOneShot(AudioClip::chime());
        ASSERT_EQ(Audio::voices().size(), 2u);
        goAway(go);
        // The check comes a frame later, so a way that takes effect during the frame passes as
        // well.
        h.step();
        EXPECT_TRUE(Audio::voices().empty());
    }
}

TEST_F(AudioSourceTest, AnInactiveSourceRefusesToPlay) {
    source->gameObject().setActive(false);
    source->clip = AudioClip::click();
    source->play();
    EXPECT_TRUE(Audio::voices().empty());
    EXPECT_TRUE(h.log().contains("cannot play while inactive"));
}

TEST_F(AudioSourceTest, GainIsSourceTimesListenerTimesMixer) {
    source->clip = AudioClip::sawHum();
    source->loop = true;
    source->volume = 0.5f;
    AudioListener::setVolume(0.5f);
    // A transition of 0 seconds applies at once, so the gain is 0.5 * 0.5 * 0.5 = 0.125 in the
    // first frame.
    AudioMixerSnapshot{"Quiet", 0.5f}.transitionTo(0);
    source->play();
    h.step();
    EXPECT_NEAR(onlyGain(), 0.125f, 1e-5f);
    source->volume = 1.0f;   // a playing sound follows its source
    AudioListener::setVolume(0.0f);
    h.step();
    EXPECT_NEAR(onlyGain(), 0.0f, 1e-5f);
    // Volumes above 1 are clamped, so 7 reads back as 1.
    AudioListener::setVolume(7.0f);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
}

// The player's level sits over what the games set: a game that sets its listener or mixer
// to full still plays at the player's level, and the level leaves those settings alone.
TEST_F(AudioSourceTest, TheVolumeLevelScalesEverySoundAboveTheGamesOwnVolumes) {
    source->clip = AudioClip::sawHum();
    source->loop = true;
    source->volume = 0.5f;
    Audio::setMasterVolume(0.6f);
    source->play();
    // The one-shot's own scale multiplies the source's volume: 0.5 * 0.5 * 0.6 = 0.15. The clip
    // itself has 0.5 * 0.6 = 0.3.
    source->playOneShot(AudioClip::click(), 0.5f);
    AudioSource::playClipAtPoint(AudioClip::blip(), {0, 0, 0}, 1.0f);
    h.step();
    // The voices are read by index in the order they were started: clip, one-shot, point sound.
    const auto voices = Audio::voices();
    ASSERT_EQ(voices.size(), 3u);
    EXPECT_NEAR(voices[0].gain, 0.3f, 1e-5f);
    EXPECT_NEAR(voices[1].gain, 0.15f, 1e-5f);
    EXPECT_NEAR(voices[2].gain, 0.6f, 1e-5f) << "sounds of no object too";
    AudioListener::setVolume(1.0f);   // a game's own "full volume"
    AudioMixerSnapshot{"Normal", 1.0f}.transitionTo(0);
    Audio::setMasterVolume(0.2f);   // a playing sound follows the level
    h.step();
    // 0.5 * 0.2 = 0.1: setting the listener and mixer to full has not lifted the player's level.
    EXPECT_NEAR(Audio::voices()[0].gain, 0.1f, 1e-5f);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_EQ(AudioMixer::gain(), 1.0f);
    Audio::setMasterVolume(0.0f);
    h.step();
    EXPECT_EQ(Audio::voices()[0].gain, 0.0f);
    Audio::setMasterVolume(3.0f);
    EXPECT_EQ(Audio::masterVolume(), 1.0f);
    Audio::resetForTests();
    EXPECT_EQ(Audio::masterVolume(), 1.0f);
}

TEST_F(AudioSourceTest, SnapshotTransitionRampsOverRealTimeEvenWhenTimeIsFrozen) {
    Time::setTimeScale(0.0f);   // slow motion or a paused game must not stall the mixer
    AudioMixerSnapshot pause{"PauseSnap", 0.2f};
    pause.transitionTo(1.0f);
    EXPECT_EQ(AudioMixer::snapshot(), "PauseSnap");
    // 30 frames are half a second at 60 frames a second, half of the ramp from 1 to 0.2, which is
    // 0.6.
    h.step(30);
    EXPECT_NEAR(AudioMixer::gain(), 0.6f, 0.02f);
    // One frame more than the second half needs, so the ramp has surely ended and the target can
    // be compared closely.
    h.step(31);
    EXPECT_FLOAT_EQ(AudioMixer::gain(), 0.2f);
    AudioMixerSnapshot{"NormalSnap", 1.0f}.transitionTo(1.5f);   // from where it stands
    // 45 frames are 0.75 s, half of 1.5 s, so a ramp from 0.2 to 1 stands at 0.6 again. One that
    // started from any other gain would not.
    h.step(45);
    EXPECT_NEAR(AudioMixer::gain(), 0.6f, 0.02f);
    Time::setTimeScale(1.0f);
}

TEST_F(AudioSourceTest, PausingTheListenerHoldsEveryClock) {
    source->clip = AudioClip::blip(880, 0.2f);
    source->play();
    AudioListener::setPause(true);
    // Five times the clip's 0.2 s passes while paused. The clip must still be playing then and end
    // only after the listener resumes.
    h.stepSeconds(1.0);
    EXPECT_TRUE(source->isPlaying());
    AudioListener::setPause(false);
    h.stepSeconds(0.3);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, DelayedPlayStartsAfterRealSeconds) {
    source->clip = AudioClip::chime();
    source->playDelayed(1.0f);
    // A sound that is waiting for its start already counts as playing.
    EXPECT_TRUE(source->isPlaying());
    ASSERT_EQ(Audio::voices().size(), 1u);
    EXPECT_TRUE(Audio::voices()[0].delayed);
    h.stepSeconds(0.9);
    EXPECT_TRUE(Audio::voices()[0].delayed);
    // 1.1 s in all is just past the delay. The chime lasts at least 0.3 s, so its voice is still
    // there to be looked at.
    h.stepSeconds(0.2);
    ASSERT_EQ(Audio::voices().size(), 1u);
    EXPECT_FALSE(Audio::voices()[0].delayed);
}

TEST_F(AudioSourceTest, PointSoundsEndWithTheirClip) {
    AudioSource::playClipAtPoint(AudioClip::click(), Vec3(1, 2, 3), 0.8f);
    h.step();
    EXPECT_NEAR(onlyGain(), 0.8f, 1e-5f);
    // A click lasts at most 0.1 s, so 0.2 s is enough for the voice to be gone.
    h.stepSeconds(0.2);
    EXPECT_TRUE(Audio::voices().empty());
}

// Backends ---------------------------------------------------------------------------------

struct ScopedEnv {
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            // The value is copied because the setenv below may invalidate the pointer getenv
            // returned.
            old_ = old;
            had_ = true;
        }
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (had_) setenv(name_, old_.c_str(), 1);
        else unsetenv(name_);
    }
    // Only the pointer is kept, so the name has to outlive this object; the string literals passed
    // here do.
    const char* name_;
    std::string old_;
    // Tells a variable that was set but empty from one that was not set, so the destructor
    // restores the right state.
    bool had_ = false;
};

TEST(AudioBackendTest, SdlMixerPlaysThroughTheDummyDevice) {
    // SDL picks its driver from this variable when audio opens, so it is set before the backend is
    // chosen. Being declared first, it is also restored last, after the harness is gone.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    Audio::resetForTests();
    Audio::setBackend(AudioBackendKind::Sdl);
    Harness h;
    SceneManager::registerScene("AudioSdl", [](Scene&) { GameObject::create("Speaker").addComponent<AudioSource>(); });
    ASSERT_TRUE(h.loadScene("AudioSdl"));
    EXPECT_EQ(Audio::backendName(), "sdl");
    auto* s = h.find("Speaker")->getComponent<AudioSource>();
    s->clip = AudioClip::musicLoop(1);
    s->loop = true;
    s->play();
    // The extra clicks must neither take the looping music's channel nor log a warning or an
    // error.
    for (int i = 0; i < 40; ++i) s->playOneShot(AudioClip::click());   // more than the device's channels
    h.step(3);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(h.log().count(LogLevel::Warning) + h.log().count(LogLevel::Error), 0);
    Audio::resetForTests();
}

TEST(AudioBackendTest, AMissingDeviceLogsOneLineAndPlaysOnSilently) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    Audio::resetForTests();
    Audio::setBackend(AudioBackendKind::Sdl);
    Harness h;
    SceneManager::registerScene("AudioNoDevice", [](Scene&) { GameObject::create("Speaker").addComponent<AudioSource>(); });
    ASSERT_TRUE(h.loadScene("AudioNoDevice"));
    // Installing audio again and playing twice must not repeat the warning: the count below has to
    // stay at 1.
    installAudio();
    auto* s = h.find("Speaker")->getComponent<AudioSource>();
    s->clip = AudioClip::blip();
    s->play();
    s->play();
    h.step();
    EXPECT_EQ(Audio::backendName(), "null");
    // The silent backend still keeps time for its voices, so a game sees its sounds as playing
    // even without a device.
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(h.log().count(LogLevel::Warning), 1);
    EXPECT_TRUE(h.log().contains("no sound device"));
    Audio::resetForTests();
}

}  // namespace
