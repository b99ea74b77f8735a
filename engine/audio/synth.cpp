/*
 * Renders sound effects and music loops as float samples, one value per time step at
 * AudioClip::kSampleRate. A generator sizes its buffer with samplesFor, fills it from oscillators
 * and noise shaped by decaying envelopes, then calls normalize last, so gains inside a sound
 * matter only relative to one another. Music and the chime mix their notes through addNote, which
 * adds into the buffer. toPcm16 is a separate step that turns floats into 16-bit samples. No
 * mutable state outlives a call, and noise seeds are fixed, so equal arguments give equal clips.
 */
#include "engine/audio/detail/synth.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/audio/audio.hpp"

namespace sextet::detail {
namespace {

constexpr float kRate = static_cast<float>(AudioClip::kSampleRate);
constexpr float kTwoPi = 6.28318530718f;
constexpr float kPeak = 0.85f;   // headroom for several sounds at once

// Negative lengths count as zero and the result is at least 1, so callers can divide by the buffer
// size.
std::size_t samplesFor(float seconds) {
    return static_cast<std::size_t>(std::max(1.0f, std::round(std::max(0.0f, seconds) * kRate)));
}

// Deterministic white noise: the same clip on every run and machine.
class Noise {
public:
    // A zero state would stay zero under the shifts and xors in next(), so seed 0 becomes 1.
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Maps the 32-bit state to roughly -1 to 1: a state of 2147483648 gives 0.
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

// Note 69 is 440 Hz and 12 semitones double the pitch, so 57 gives 220 Hz.
float midiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// Attack, exponential decay with time constant `tau`, and a linear release over the last
// `release` seconds so every note ends at exactly zero.
float envelope(float t, float length, float attack, float tau, float release) {
    if (t < 0 || t >= length) return 0;
    // An attack of 0 starts at full level.
    float e = attack > 0 && t < attack ? t / attack : 1.0f;
    // Decay counts from the note's start, not from the end of the attack. A tau of 0 turns it off,
    // which the music pad uses to hold its level.
    if (tau > 0) e *= std::exp(-t / tau);
    if (release > 0 && t > length - release) e *= (length - t) / release;
    return e;
}

// Phase is in cycles, not radians: 0 gives -1, 0.25 gives 0 and 0.5 gives 1.
float triangle(float phase) { return 4.0f * std::fabs(phase - std::floor(phase + 0.5f)) - 1.0f; }
float pulse(float phase, float duty) { return phase - std::floor(phase) < duty ? 1.0f : -1.0f; }

void normalize(std::vector<float>& s) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    // A silent buffer stays as it is; dividing by its peak would fill it with NaN.
    if (peak <= 0) return;
    const float k = kPeak / peak;
    for (float& v : s) v *= k;
}

// Adds a pitched note at `start` seconds lasting `length` seconds.
template <class Wave>
void addNote(std::vector<float>& out, float start, float length, float hz, float gain, float attack,
             float tau, float release, Wave wave) {
    // The start must not be negative, because the cast to an unsigned type is undefined for such
    // values.
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(length * kRate);
    // A note that runs past the buffer is cut off, not wrapped round to the beginning.
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The wave receives hz * t, a phase in cycles. With hz at 1 that is plain seconds, which
        // the drums rely on.
        out[first + i] += gain * envelope(t, length, attack, tau, release) * wave(hz * t);
    }
}

}  // namespace

std::vector<float> synthClick() {
    std::vector<float> s(samplesFor(0.03f));
    Noise noise(0x5eed01);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The noise needs no release: after 0.03 s its decay has reached exp(-20), about 2e-9.
        s[i] = 0.6f * noise.next() * std::exp(-t / 0.0015f) +
               std::sin(kTwoPi * 2200.0f * t) * envelope(t, 0.03f, 0.0005f, 0.006f, 0.004f);
    }
    normalize(s);
    return s;
}

std::vector<float> synthBlip(float frequency, float seconds) {
    std::vector<float> s(samplesFor(seconds));
    // Taken from the rounded sample count, so the envelope ends together with the buffer.
    const float length = static_cast<float>(s.size()) / kRate;
    float phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float hz = frequency * (1.0f + 0.12f * t / length);   // a small upward glide
        // Phase is summed step by step because the pitch moves. Multiplying the gliding hz by t
        // would make the pitch rise twice as far.
        phase += hz / kRate;
        const float wave = std::sin(kTwoPi * phase) + 0.25f * std::sin(2.0f * kTwoPi * phase);
        s[i] = wave * envelope(t, length, 0.003f, length * 0.45f, 0.01f);
    }
    normalize(s);
    return s;
}

std::vector<float> synthChime(float baseFrequency) {
    constexpr std::array<float, 3> ratios{1.0f, 1.25f, 1.5f};   // a major triad, upward
    constexpr float step = 0.08f, note = 0.3f;
    // The third note starts at 0.16 s and lasts 0.3 s, so the 0.46 s buffer holds it whole.
    std::vector<float> s(samplesFor(step * 2 + note));
    for (std::size_t k = 0; k < ratios.size(); ++k) {
        const float hz = baseFrequency * ratios[k];
        addNote(s, step * static_cast<float>(k), note, hz, 1.0f, 0.002f, 0.09f, 0.02f, [](float p) {
            return std::sin(kTwoPi * p) + 0.3f * std::sin(2.0f * kTwoPi * p);
        });
    }
    normalize(s);
    return s;
}

std::vector<float> synthSawHum(float frequency, float seconds) {
    std::vector<float> s(samplesFor(seconds));
    const float n = static_cast<float>(s.size());
    // Whole periods in the clip, so a looping source has no click at the seam.
    const float periods = std::max(1.0f, std::round(frequency * n / kRate));
    // The pitch shifts slightly to fit: 55 Hz over 0.5 s is 27.5 periods, rounded to 28, which
    // plays at 56 Hz.
    const float hz = periods * kRate / n;
    // Above the minimum of one, harmonics stay below kRate / 2.5 and so under the Nyquist limit,
    // where they would alias. A period of 25 samples allows 10.
    const int harmonics = std::max(1, std::min(24, static_cast<int>(kRate / (2.5f * hz))));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        float saw = 0;
        for (int h = 1; h <= harmonics; ++h) saw += std::sin(kTwoPi * hz * static_cast<float>(h) * t) / static_cast<float>(h);
        // A grinding wobble, also in whole cycles of the clip.
        const float wobble = 0.8f + 0.2f * std::sin(kTwoPi * std::max(1.0f, std::round(8.0f * n / kRate)) * t * kRate / n);
        // The wobble moves between 0.6 and 1.0, with 4 cycles in a 0.5 s clip. No envelope is
        // applied, since a fade would be heard at the loop seam.
        s[i] = saw * wobble;
    }
    normalize(s);
    return s;
}

std::vector<float> synthExplosion(float seconds) {
    std::vector<float> s(samplesFor(seconds));
    const float length = static_cast<float>(s.size()) / kRate;
    Noise noise(0xb00f);
    float low = 0, thumpPhase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Noise through a low-pass whose cutoff falls from 3 kHz to 150 Hz: the boom darkens.
        const float cutoff = 150.0f + 2850.0f * std::exp(-t / (length * 0.2f));
        // One-pole filter: low carries over between samples and moves a fraction of the way
        // towards the new noise value. The exponential keeps that fraction between 0 and 1, so it
        // cannot overshoot.
        low += (1.0f - std::exp(-kTwoPi * cutoff / kRate)) * (noise.next() - low);
        // The thump falls from 70 Hz towards 30 Hz, again with summed phase.
        thumpPhase += (30.0f + 40.0f * std::exp(-t / 0.1f)) / kRate;
        const float thump = std::sin(kTwoPi * thumpPhase) * std::exp(-t / 0.25f);
        s[i] = (1.6f * low + 0.9f * thump) * envelope(t, length, 0.004f, length * 0.3f, 0.05f);
    }
    normalize(s);
    return s;
}

namespace {

struct Chord {
    int root;      // semitones above the key
    bool minor;
};

struct Song {
    float bpm;
    int key;       // midi note of the key's root
    std::array<Chord, 4> bars;
};

// Rows must match kMusicVariants: a missing one would be zero-filled, and its bpm of 0 would break
// the division in synthMusicLoop.
constexpr std::array<Song, AudioClip::kMusicVariants> kSongs{{
    {120, 57, {{{0, false}, {7, false}, {9, true}, {5, false}}}},   // I V vi IV
    {112, 60, {{{9, true}, {5, false}, {0, false}, {7, false}}}},   // vi IV I V
    {128, 62, {{{0, true}, {8, false}, {3, false}, {10, false}}}},  // i VI III VII
    {100, 55, {{{0, false}, {9, true}, {5, false}, {7, false}}}},   // I vi IV V
}};

void addDrums(std::vector<float>& s, float beat, int beats) {
    Noise noise(0xd2u);
    for (int b = 0; b < beats; ++b) {
        const float t0 = beat * static_cast<float>(b);
        // The kick's phase is a function of seconds; its slope falls from 45 + 8 * 12 = 141 Hz
        // towards 45 Hz.
        if (b % 2 == 0)   // kick: a falling sine
            addNote(s, t0, 0.25f, 1.0f, 0.55f, 0.001f, 0.08f, 0.02f,
                    [](float p) { return std::sin(kTwoPi * (45.0f * p + 8.0f * (1.0f - std::exp(-p * 12.0f)))); });
        const bool snare = b % 2 == 1;
        const float hat = beat * 0.5f;
        const float len = snare ? 0.18f : 0.05f;
        // Odd beats get a snare on the beat, even beats a hat half a beat later. At 120 bpm: kick
        // at 0 s, hat at 0.25 s, snare at 0.5 s.
        const float start = snare ? t0 : t0 + hat;
        const float gain = snare ? 0.22f : 0.07f;
        const float tau = snare ? 0.05f : 0.015f;
        // Capturing by reference lets successive hits continue one noise stream, so they differ
        // from each other.
        addNote(s, start, len, 1.0f, gain, 0.001f, tau, 0.01f, [&noise](float) { return noise.next(); });
    }
}

void addBar(std::vector<float>& s, const Song& song, const Chord& c, float barStart, float beat) {
    const float root = static_cast<float>(song.key + c.root);
    // Semitones above the chord root: third, fifth and octave. The arpeggio uses all four entries,
    // the pad just the first three.
    const std::array<float, 4> tones{0.0f, c.minor ? 3.0f : 4.0f, 7.0f, 12.0f};
    // Bass on beats 1 and 3, two octaves down.
    for (int b = 0; b < 4; b += 2)
        addNote(s, barStart + beat * static_cast<float>(b), beat * 1.8f, midiToHz(root - 24), 0.35f, 0.005f,
                beat * 1.5f, 0.03f, triangle);
    // An arpeggio in eighths, one octave up.
    for (int e = 0; e < 8; ++e) {
        // Key 57 with a major chord on root 0 gives notes 69, 73, 76 and 81, played twice per bar.
        const float hz = midiToHz(root + 12 + tones[static_cast<std::size_t>(e % 4)]);
        addNote(s, barStart + beat * 0.5f * static_cast<float>(e), beat * 0.5f, hz, 0.12f, 0.003f, 0.12f,
                0.01f, [](float p) { return 0.6f * pulse(p, 0.25f) + 0.4f * std::sin(kTwoPi * p); });
    }
    // A soft pad holding the chord for the whole bar.
    for (std::size_t k = 0; k < 3; ++k)
        addNote(s, barStart, beat * 4.0f, midiToHz(root + tones[k]), 0.05f, 0.08f, 0.0f, 0.08f,
                [](float p) { return std::sin(kTwoPi * p); });
}

}  // namespace

std::vector<std::int16_t> toPcm16(const std::vector<float>& samples) {
    std::vector<std::int16_t> out(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // NaN would pass through clamp and has no defined integer value, so non-finite samples
        // become silence.
        const float s = std::isfinite(samples[i]) ? std::clamp(samples[i], -1.0f, 1.0f) : 0.0f;
        out[i] = static_cast<std::int16_t>(std::lround(s * AudioClip::kPcmFullScale));
    }
    return out;
}

std::vector<float> synthMusicLoop(int variant) {
    // Out-of-range variants use the nearest song: -1 plays the first.
    const Song& song = kSongs[static_cast<std::size_t>(std::clamp(variant, 0, AudioClip::kMusicVariants - 1))];
    const float beat = 60.0f / song.bpm;
    const int beats = 4 * static_cast<int>(song.bars.size());
    // 16 beats at 120 bpm make 8 s, exactly the four bars, so the loop restarts on the beat.
    std::vector<float> s(samplesFor(beat * static_cast<float>(beats)));
    for (std::size_t bar = 0; bar < song.bars.size(); ++bar)
        addBar(s, song, song.bars[bar], beat * 4.0f * static_cast<float>(bar), beat);
    addDrums(s, beat, beats);
    // Normalizing after all parts are mixed keeps the balance between them.
    normalize(s);
    return s;
}

}  // namespace sextet::detail
