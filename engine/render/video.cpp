/*
 * Runs a clip clock and draws a quad whose pattern depends on it: update() advances the time while
 * playing, and submit() passes time and seed on to the shader.
 */
#include "engine/render/video.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"
#include "engine/render/detail/draw_list.hpp"

namespace sextet {

void VideoPlayer::start() {
    // A time set before the start, or a clip already playing, is left as it is.
    if (playOnAwake && !playing_ && time_ == 0) play();
}

void VideoPlayer::play() { playing_ = true; }
void VideoPlayer::pause() { playing_ = false; }

void VideoPlayer::stop() {
    playing_ = false;
    time_ = 0;
}

void VideoPlayer::setTime(float seconds) { time_ = std::clamp(seconds, 0.0f, std::max(0.0f, length)); }

long VideoPlayer::frame() const { return static_cast<long>(std::floor(time_ * 30.0f)); }

void VideoPlayer::update() {
    if (!playing_ || length <= 0) return;
    time_ += Time::deltaTime() * playbackSpeed;
    if (time_ < length) return;
    if (isLooping) {
        // Keeps the overshoot: with length 8, a time of 8.5 becomes 0.5. A step spanning several
        // passes still reports one.
        time_ = std::fmod(time_, length);
    } else {
        time_ = length;
        playing_ = false;
    }
    // Comes last, so the handler sees the final state and may call stop() or setTime().
    if (loopPointReached) loopPointReached(*this);
}

void VideoPlayer::submit(detail::DrawList& list) const {
    const Mat4& model = transform().localToWorldMatrix();
    list.beginItem(sortingOrder, list.depthOf(Vec3(model[3])), BlendMode::Alpha);
    detail::QuadSpec q;
    q.half = size * 0.5f;
    q.radius = std::min({cornerRadius, q.half.x, q.half.y});
    q.mode = detail::QuadMode::Video;
    q.color = tint * materialOrDefault().color();
    q.color.a *= fade_;
    // The shader reads the clip time and the seed from the uv rectangle.
    q.uv = {time_, static_cast<float>(previewSeed), 0, 0};
    list.addQuad(model, q);
}

}  // namespace sextet
