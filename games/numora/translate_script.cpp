#include "games/numora/translate_script.hpp"

#include "engine/core/time.hpp"

namespace sextet::numora {

// The reset happens when the tile is made rather than on its first frame: a tile spawned by
// one move can be sent on by a second move in the same frame (a swipe and a key), before it
// has had a frame, and that slide must not be cancelled.
void translateScript::awake() {
    lerpTime = kSlideSeconds;
    lerpPosition = 0;
    translating = false;
    start = end = Vec3{0, 0, 0};
}

void translateScript::MoveTo(Vec3 where) {
    start = transform().position();
    end = where;
    lerpPosition = 0;
    translating = true;
}

void translateScript::update() {
    if (!translating) return;
    lerpPosition += Time::deltaTime() / lerpTime;
    if (lerpPosition >= 1) {
        lerpPosition = 1;
        translating = false;
    }
    transform().setPosition(start + (end - start) * lerpPosition);
}

}  // namespace sextet::numora
