#include <functional>
#include <map>
#include <sstream>

#include "engine/audio/audio.hpp"
#include "engine/audio/detail/synth.hpp"

namespace sextet {
namespace {

// Synthesis takes a few milliseconds for music: clips are shared while anyone holds them.
ClipRef cached(const std::string& name, const std::function<std::vector<float>()>& make) {
    static std::map<std::string, std::weak_ptr<const AudioClip>> cache;
    if (auto held = cache[name].lock()) return held;
    auto clip = std::make_shared<const AudioClip>(name, make());
    cache[name] = clip;
    return clip;
}

std::string nameOf(const char* kind, float a, float b = 0) {
    std::ostringstream out;
    out << kind << '(' << a;
    if (b != 0) out << ", " << b;
    out << ')';
    return out.str();
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate > 0 ? sampleRate : kSampleRate) {}

float AudioClip::length() const { return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_); }

ClipRef AudioClip::click() { return cached("click", detail::synthClick); }

ClipRef AudioClip::blip(float frequency, float seconds) {
    return cached(nameOf("blip", frequency, seconds), [=] { return detail::synthBlip(frequency, seconds); });
}

ClipRef AudioClip::chime(float baseFrequency) {
    return cached(nameOf("chime", baseFrequency), [=] { return detail::synthChime(baseFrequency); });
}

ClipRef AudioClip::sawHum(float frequency, float seconds) {
    return cached(nameOf("sawHum", frequency, seconds), [=] { return detail::synthSawHum(frequency, seconds); });
}

ClipRef AudioClip::explosion(float seconds) {
    return cached(nameOf("explosion", seconds), [=] { return detail::synthExplosion(seconds); });
}

ClipRef AudioClip::musicLoop(int variant) {
    return cached(nameOf("music", static_cast<float>(variant)), [=] { return detail::synthMusicLoop(variant); });
}

}  // namespace sextet
