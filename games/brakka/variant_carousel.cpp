/*
 * Runs the shop's second carousel, either gun cards or colour swatches according to one flag. Each
 * update lets the shared base move the row, then picks the card nearest the centre, publishes it
 * in the static tempColor, poses it and parks the rest. With swatches, the ball selected in the
 * item carousel is then recoloured and spun.
 */
#include "games/brakka/variant_carousel.hpp"

#include <cmath>
#include <string>

#include "engine/core/gameobject.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/math/pacing.hpp"
#include "games/brakka/item_carousel.hpp"
#include "games/brakka/rules/shop.hpp"
#include "games/brakka/shop_manager.hpp"
#include "games/brakka/saved_progress.hpp"

namespace sextet::brakka {

Ref<GameObject> MoveColor::tempColor;

int MoveColor::chosenSlot() const {
    if (swatches) return ManagerChangePlayer::GetIndexBallColorBall();
    const int barrels = SavedProgress::Instance().countShotPlayer;
    // Slots count from 0 and barrels from 1: three barrels give slot 2.
    if (barrels >= 1 && barrels <= kGunCount) return barrels - 1;
    Log::warning("Brakka shop: no gun of ", barrels, " barrels; showing the first");
    return 0;
}

void MoveColor::start() {
    transform().setPosition({-kSlotSpacing * static_cast<float>(chosenSlot()), height, 0});
    showArrows(true, true);
}

void MoveColor::update() {
    drive(ManagerChangePlayer::whichMove == WhichMove::color, length, height);
    TransformZ(transform().position());
}

void MoveColor::TransformZ(const Vec3& position) {
    const float e = nearestSlot(-position.x, length);
    const float f = e / -kSlotSpacing;
    // The row slides left as the index grows. An offset e of two spacings gives f = -2 and so slot
    // 2; rounding absorbs the float error of the division.
    const int i = static_cast<int>(std::lround(-f));
    Transform* card = transform().find((swatches ? "ColorBall_" : "Gun_") + std::to_string(i));
    tempColor = card ? &card->gameObject() : nullptr;
    const int last = swatches ? 3 : 4;
    showArrows(i != 0, i != last);
    refreshOtherPositions();
    if (!tempColor) return;
    const float g = variantFocus(position.x, e);
    Transform& t = tempColor->transform();
    // At g = 0 the height is -3.5, and at 0.5 either way it is -2.5.
    t.setPosition({t.position().x, (std::abs(g) - 0.5f) * 2 - 2.5f, swatches ? 6 * g + 0.5f : 6 * g});
    if (swatches) colourTheBall();
}

void MoveColor::refreshOtherPositions() {
    parkOthers(swatches ? "Shop_color" : "Shop_Gun", tempColor.get(), height + 0.5f, -1.924f);
}

void MoveColor::prepare() { findParked(swatches ? "Shop_color" : "Shop_Gun"); }

// The selected ball model takes the selected swatch's colour, and spins.
void MoveColor::colourTheBall() {
    GameObject* ball = MovePlayers::tempPlayer.get();
    if (!ball || !tempColor) return;
    const Color swatch = colourOf(tempColor);
    // Acts only on a change of colour; tipping the ball on every frame would undo the spin below.
    if (colourOf(ball) != swatch) {
        setColour(*ball, swatch);
        tipTowardCamera(ball->transform(), {0, 0, 0});
    }
    ball->transform().rotate({0, stepOver(1, Time::deltaTime()), 0}, true);
}

}  // namespace sextet::brakka
