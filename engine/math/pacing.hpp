#pragma once
// Motion and repeats that follow time, not frames. No clock is read here: callers pass the
// frame's seconds (usually Time::deltaTime()).
#include <cmath>

namespace sextet {

// Per-frame constants written for 60 frames a second, turned into time: unchanged at 60 fps,
// and the same ground per second at any other rate.
inline constexpr float kDesignFrameRate = 60.0f;

// A step of `perFrame` units (or degrees) a frame, over `seconds`.
inline float stepOver(float perFrame, float seconds) { return perFrame * kDesignFrameRate * seconds; }

// A blend that covers `perFrame` of the remaining way each frame, over `seconds`: the share
// of the way to use as the lerp factor.
inline float blendOver(float perFrame, float seconds) {
    if (perFrame >= 1.0f) return 1.0f;
    if (seconds <= 0.0f) return 0.0f;
    return 1.0f - std::pow(1.0f - perFrame, kDesignFrameRate * seconds);
}

// A step repeated every so often (a turret's shots, a held key's repeats) on a clock read
// once a frame: each step falls due a period after the last one fell due, not after the frame
// that took it, so the steps keep their phase and N periods give N steps at any frame rate; a
// period shorter than a frame gives several steps in one frame. A step due while the caller
// takes none simply stays due: it runs up no debt (no burst once the caller takes again).
//
//     shots.advance(Time::deltaTime());
//     while (shots.take(interval)) fire(shots.late());
class Cadence {
public:
    // Far below any frame: summed frame times miss a due time by rounding.
    static constexpr double kTolerance = 1e-6;

    explicit Cadence(double firstIn = 0) : left_(firstIn) {}

    // Starts over: the next step falls due in `seconds`.
    void restart(double seconds = 0) {
        left_ = seconds;
        late_ = 0;
    }

    // A frame of `seconds` has passed.
    void advance(double seconds) { left_ = due() ? 0.0 : left_ - seconds; }

    bool due() const { return left_ <= kTolerance; }

    // Takes the step that is due, if one is: the next falls due `period` after it. A period
    // of 0 or less gives one step a frame.
    bool take(double period) {
        if (!due()) return false;
        late_ = left_ < 0 ? -left_ : 0.0;
        left_ = period > 0 ? left_ + period : 2 * kTolerance;
        return true;
    }

    // How long before this frame the step just taken fell due.
    double late() const { return late_; }
    // Seconds until the next step falls due (0 or less: due).
    double left() const { return left_; }

private:
    double left_;
    double late_ = 0;
};

}  // namespace sextet
