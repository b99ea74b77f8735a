#pragma once
// A video surface. No video files ship with the games, so it shows an animated procedural
// preview (moving bands and rings in its tint) on a quad in the object's local xy plane,
// advancing only while playing.
#include <functional>

#include "engine/render/renderer.hpp"

namespace sextet {

class VideoPlayer : public Renderer {
public:
    bool playOnAwake = true;
    bool isLooping = false;
    float length = 8.0f;                  // seconds of the (procedural) clip
    float playbackSpeed = 1.0f;
    Color tint{0.3f, 0.6f, 1.0f, 1};
    int previewSeed = 0;                  // picks the pattern's variation
    Vec2 size{1.6f, 0.9f};                // local units
    float cornerRadius = 0.06f;
    std::function<void(VideoPlayer&)> loopPointReached;   // at the end of each pass

    void play();
    void pause();
    void stop();                          // back to the start, not playing
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return !playing_ && time_ > 0; }
    float time() const { return time_; }
    void setTime(float seconds);
    long frame() const;                   // at 30 frames per second

    void submit(detail::DrawList& list) const override;

protected:
    void start() override;
    void update() override;

private:
    bool playing_ = false;
    float time_ = 0;
};

}  // namespace sextet
