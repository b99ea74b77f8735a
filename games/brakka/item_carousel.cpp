/*
 * Turns the carousel's x position into a selected shop item, once per frame. update() lets the
 * base class move the row, then TransformZ() finds the nearest slot, looks up the model by name
 * when the slot changes, parks the others and poses the selected one. The same class serves
 * characters and balls, switched by ballModels, and both kinds publish their selection through the
 * static tempPlayer. Characters also depend on MoveColor::tempColor, whose child count decides
 * which gun they show.
 */
#include "games/brakka/item_carousel.hpp"

#include <cmath>
#include <string>

#include "engine/core/gameobject.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/math/pacing.hpp"
#include "engine/render/renderer.hpp"
#include "games/brakka/rules/shop.hpp"
#include "games/brakka/shop_manager.hpp"
#include "games/brakka/saved_progress.hpp"
#include "games/brakka/variant_carousel.hpp"

namespace sextet::brakka {

Ref<GameObject> MovePlayers::tempPlayer;

int MovePlayers::chosenSlot() const {
    const SavedProgress& p = SavedProgress::Instance();
    const std::string& name = ballModels ? p.nameBall : p.namePlayer;
    const auto slot = ballModels ? ballSlot(name) : characterSlot(name);
    if (slot) return *slot;
    Log::warning("Brakka shop: no ", ballModels ? "ball" : "character", " named '", name, "'; showing the first");
    return 0;
}

void MovePlayers::start() {
    // The row moves, not a cursor: slot 3 is in the middle when the row stands three spacings to
    // the left.
    transform().setPosition({-kSlotSpacing * static_cast<float>(chosenSlot()), height, 0});
    index = tempIndex = -1;   // so the first selection runs its look-up
    showArrows(true, true);
}

void MovePlayers::update() {
    drive(ManagerChangePlayer::whichMove == WhichMove::player, countModel, height);
    TransformZ(transform().position());
}

float MovePlayers::PositionChange(float x, float last) { return nearestSlot(-x, last); }

GameObject* MovePlayers::child(const std::string& name) const {
    Transform* t = transform().find(name);
    return t ? &t->gameObject() : nullptr;
}

void MovePlayers::TransformZ(const Vec3& position) {
    const float a = -PositionChange(position.x, countModel);
    // The old index is kept before the new one is worked out, because the select functions detect
    // a change by comparing the two.
    tempIndex = index;
    index = a / -kSlotSpacing;
    // The division can land just beside a whole number, so it is rounded, not truncated: 1.9999
    // must give slot 2.
    const int i = static_cast<int>(std::lround(index));
    if (ballModels) selectBall(i);
    else selectCharacter(i);
    const int lastIndex = ballModels ? kBallCount - 1 : kCharacterCount - 1;
    showArrows(i != 0, i != lastIndex);
    // Runs before the check below, so the other items are parked even when the selected slot has
    // no model.
    refreshOtherPositions();
    if (!tempPlayer) return;
    const float d = itemFocus(position.x, a);
    Transform& t = tempPlayer->transform();
    // With d at 0 the item stands at 3.3 + height and z 0, or z 1 for a ball; d at -0.5 lowers it
    // to 2.6 + height and moves z by -3. Its x is left to the row that carries it.
    t.setPosition({t.position().x, (std::abs(d) + 0.5f) * -1.4f + 4 + height, ballModels ? 6 * d + 1 : 6 * d});
    t.rotate({0, stepOver(1, Time::deltaTime()), 0}, true);
}

void MovePlayers::selectCharacter(int i) {
    // The selected variant has one child per barrel; 0 means no variant is selected yet, and then
    // no gun is switched below.
    const int barrels = MoveColor::tempColor ? MoveColor::tempColor->transform().childCount() : 0;
    if (index != tempIndex) {
        if (tempPlayer) {
            if (Transform* gun = tempPlayer->transform().find("Gun/Gun_" + std::to_string(barrels)))
                gun->gameObject().setActive(false);
            else
                Log::debug("Brakka shop: ", tempPlayer->name(), " has no gun of ", barrels, " barrels");
            tipTowardCamera(tempPlayer->transform(), {-10, 0, 0});
        }
        indexShot = barrels;
        tempPlayer = child(characterName(i));
    }
    if (!tempPlayer || !tempPlayer->compareTag("Shop_player") || barrels == 0) return;
    // Done on every call, not just when the character changes, so picking another variant swaps
    // the gun on the character already in the middle.
    for (int k = 1; k <= kGunCount; ++k) {
        Transform* gun = tempPlayer->transform().find("Gun/Gun_" + std::to_string(k));
        if (!gun) continue;
        gun->gameObject().setActive(k == barrels);
        if (k == barrels) activeSpawn = &gun->gameObject();
    }
}

void MovePlayers::selectBall(int i) {
    if (index == tempIndex) return;
    // The ball being left goes back to green before tempPlayer moves on, since afterwards nothing
    // here points to it.
    if (tempPlayer) setColour(*tempPlayer, Color32(0, 255, 0));
    tempPlayer = child(ballName(i));
    if (!tempPlayer) Log::debug("Brakka shop: no ball model ", ballName(i));
}

// Every item but the selected one waits in the row behind.
void MovePlayers::refreshOtherPositions() { parkOthers("Shop_player", tempPlayer.get(), height + 2.85f, -1.75f); }

// The ball models are recoloured as the selection passes them: each gets its own material now.
void MovePlayers::prepare() {
    findParked("Shop_player");
    if (!ballModels) return;
    for (Transform* model : transform().children())
        if (auto* r = model->gameObject().getComponent<MeshRenderer>()) r->makeMaterialOwn();
}

}  // namespace sextet::brakka
