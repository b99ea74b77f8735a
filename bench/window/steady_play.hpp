#pragma once
// A scripted player for counting a scene's steady frames: keys, taps, holds and drags that
// play the scene without leaving it (no back key, no button that opens another scene), the
// same in a window and headless. A short opening (closing a first-start panel, starting the
// round) comes first, then one loop of gestures over and over.
#include <span>
#include <string>

#include "engine/input/input.hpp"

namespace sextet::bench {

struct Gesture {
    enum class Kind { Key, Touch, Scroll, Wait };
    Kind kind = Kind::Wait;
    int frames = 1;          // held for this many frames, then released
    Key key = Key::Count;    // Kind::Key
    Vec2 from{}, to{};       // Kind::Touch: fractions of the screen from its lower-left corner
    float notches = 0;       // Kind::Scroll
};

class SteadyPlay {
public:
    explicit SteadyPlay(const std::string& scene);
    // The input of the coming frame; call it once before each frame.
    void beforeFrame();
    // Lets go of whatever is held.
    void stop();

private:
    const Gesture& current() const;
    std::span<const Gesture> opening_, loop_;
    std::size_t at_ = 0;   // into the opening, then on into the loop
    int frame_ = 0;        // of the current gesture
};

}  // namespace sextet::bench
