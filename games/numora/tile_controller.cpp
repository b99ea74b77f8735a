#include "games/numora/tile_controller.hpp"

#include <string>

#include "games/numora/look.hpp"

namespace sextet::numora {

// The tile's own material, taken when it is made rather than at its first colour, so a kept
// tile shown again changes colour without allocating.
void TileController::awake() {
    if (Renderer* r = tileMesh.get()) r->makeMaterialOwn();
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
    if (Renderer* r = tileMesh.get()) r->material().setColor(tileColor(val));
}

void TileController::Born() {
    if (Animator* a = animator.get()) a->setTrigger("born");
}

void TileController::Fusion() {
    if (Animator* a = animator.get()) a->setTrigger("fusion");
}

}  // namespace sextet::numora
