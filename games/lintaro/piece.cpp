#include "games/lintaro/piece.hpp"

#include <cmath>

#include "games/lintaro/game_manager.hpp"

namespace sextet::lintaro {

float Piece::speed = 0.3f;

namespace {
// Below this the ease is finished: snap, so the angle settles exactly on the quarter.
constexpr float kSettledDegrees = 0.05f;
}

void Piece::RotatePiece() {
    realRotation += 90;
    if (realRotation >= 360) realRotation = 0;
    RotateValues();
}

void Piece::start() {
    if (!gameManager)
        if (GameObject* go = GameObject::findWithTag("GameController")) gameManager = go->getComponent<GameManager>();
}

void Piece::update() {
    const float current = transform().eulerAngles().z;
    if (std::fabs(Mathf::deltaAngle(current, realRotation)) <= kSettledDegrees) {
        if (current != realRotation) transform().setRotation(euler(0, 0, realRotation));
        return;
    }
    transform().setRotation(quatLerp(transform().rotation(), euler(0, 0, realRotation), speed));
}

void Piece::onPointerDown() {
    if (!GameManager::canClick) return;
    if (!gameManager) start();
    GameManager* gm = gameManager.get();
    if (!gm || gm->puzzle.at(column(), row()) != this) return;   // not a piece of this level
    const int w = column(), h = row();
    const int before = gm->QuickSweep(w, h);
    RotatePiece();
    gm->playTurnSound();
    const int after = gm->QuickSweep(w, h);
    gm->puzzle.curValue += after - before;
    if (gm->puzzle.curValue == gm->puzzle.winValue) gm->Win();
}

}  // namespace sextet::lintaro
