#include "engine/audio/detail/backend.hpp"

namespace sextet::detail {
namespace {

// Plays nothing; the audio system still keeps time for every voice, so game logic that asks
// whether a sound is playing behaves the same with and without a device.
class NullBackend final : public AudioBackend {
public:
    std::string name() const override { return "null"; }
    bool start(std::uint64_t, const ClipRef&, bool, float) override { return true; }
    void setGain(std::uint64_t, float) override {}
    void stop(std::uint64_t) override {}
    void pauseAll(bool) override {}
};

}  // namespace

std::unique_ptr<AudioBackend> makeNullBackend() { return std::make_unique<NullBackend>(); }

}  // namespace sextet::detail
