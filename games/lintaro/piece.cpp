/*
 * Turns a piece a quarter at a time and keeps the puzzle's link count in step. A tap changes the
 * connectors and target angle at once, while the visible angle eases after them over later frames,
 * so link counts and the win test never wait for the animation.
 */
#include "games/lintaro/piece.hpp"

#include <cmath>

#include "engine/core/time.hpp"
#include "engine/math/pacing.hpp"
#include "games/lintaro/game_manager.hpp"
#include "games/lintaro/look.hpp"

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

void Piece::showLinks(const std::array<bool, 4>& linkedSides, const Color& levelColor) {
    const int k = quarterTurns();
    bool all = true;
    for (int side = 0; side < 4; ++side) {
        if (values[static_cast<size_t>(side)] == 0) continue;
        const bool lit = linkedSides[static_cast<size_t>(side)];
        // After k turns, the arm on a current side came from template side (side + k) % 4: after
        // one turn the arm on top (0) is the template's right one (1).
        lit_[static_cast<size_t>((side + k) % 4)] = lit;
        all = all && lit;
    }
    lightArms(gameObject(), lit_, all && type != 0, levelColor);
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
    transform().setRotation(quatLerp(transform().rotation(), euler(0, 0, realRotation), blendOver(speed, Time::deltaTime())));
}

void Piece::onPointerDown() { tap(); }

void Piece::tap() {
    if (!GameManager::canClick) return;
    if (!gameManager) start();
    GameManager* gm = gameManager.get();
    if (!gm || gm->puzzle.at(column(), row()) != this) return;   // not a piece of this level
    const int w = column(), h = row();
    // Only this piece's links can change, so they are counted before and after the turn and the
    // difference is added: from 1 link to 3 adds 2.
    const int before = gm->QuickSweep(w, h);
    RotatePiece();
    gm->playTurnSound();
    const int after = gm->QuickSweep(w, h);
    gm->puzzle.curValue += after - before;
    gm->refreshLinks(w, h);
    if (gm->puzzle.curValue == gm->puzzle.winValue) gm->Win();
}

}  // namespace sextet::lintaro
