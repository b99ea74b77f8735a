#include "games/numora/tile_mover.hpp"

#include "engine/core/time.hpp"

namespace sextet::numora {

// The reset happens when the tile is made rather than on its first frame: a tile spawned by
// one move can be sent on by a second move in the same frame (a swipe and a key), before it
// has had a frame, and that slide must not be cancelled.
void TileMover::awake() { reset(); }

void TileMover::reset() {
    lerpTime = kSlideSeconds;
    lerpPosition = 0;
    translating = false;
    start = end = Vec3{0, 0, 0};
    startPending_ = false;
}

// The tile cannot move between this call and its next update, so its position is read there:
// a move sends every tile twice (once per slide), and the second call would read the same.
void TileMover::MoveTo(Vec3 where) {
    end = where;
    lerpPosition = 0;
    translating = true;
    startPending_ = true;
}

void TileMover::update() {
    if (!translating) return;
    if (startPending_) {
        start = transform().localPosition();
        startPending_ = false;
    }
    lerpPosition += Time::deltaTime() / lerpTime;
    if (lerpPosition >= 1) {
        lerpPosition = 1;
        translating = false;
    }
    transform().setLocalPosition(start + (end - start) * lerpPosition);
}

}  // namespace sextet::numora
