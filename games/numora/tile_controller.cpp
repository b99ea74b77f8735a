#include "games/numora/tile_controller.hpp"

#include <string>

#include "games/numora/tile_look.hpp"

namespace sextet::numora {

// The tile's own material, taken when it is made rather than at its first colour, so a kept
// tile shown again changes colour without allocating.
void TileController::awake() {
    if (Renderer* r = tilemesh.get()) r->material();
}

void TileController::SetValue(int val) {
    if (val == shown_) return;   // the board refreshes every tile after every move
    shown_ = val;
    if (TextMesh* t = value.get()) {
        t->text = std::to_string(val);
        t->color = numberColor(val);
        t->characterSize = numberSize(val);
    }
    SetColorValue(val);
}

void TileController::SetColorValue(int val) {
    if (Renderer* r = tilemesh.get()) r->material().setColor(SetColorValueOf(val));
}

void TileController::Born() {
    if (Animator* a = animator.get()) a->setTrigger("born");
}

void TileController::Fusion() {
    if (Animator* a = animator.get()) a->setTrigger("fusion");
}

}  // namespace sextet::numora
