/*
 * Tracks the wall the box rides on and hands it over to another. Two trigger components feed it:
 * one names its wall on entry, the other derives one from the player's pushes at a corner. Both
 * end in Change, which stores the new wall before telling the player to move.
 */
#include "games/vindrel/bl_changer_manager.hpp"

#include "engine/core/log.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "games/vindrel/bl_global_events.hpp"
#include "games/vindrel/bl_player_controller.hpp"
#include "games/vindrel/player_rules.hpp"

namespace sextet::vindrel {

std::vector<bl_SidesInfo> bl_ChangerManager::squareTunnel(float offset) {
    // Row order matters, since awake starts on the fourth, Down. Each row pairs a wall with the
    // one opposite.
    return {{LevelSides::Left, LevelSides::Right, -offset},
            {LevelSides::Right, LevelSides::Left, offset},
            {LevelSides::Up, LevelSides::Down, offset},
            {LevelSides::Down, LevelSides::Up, -offset}};
}

void bl_ChangerManager::awake() {
    // With fewer than four entries the Sides[3] read below would be out of range.
    if (Sides.size() < 4) {
        Log::error("Vindrel: the wall manager needs four walls, it has ", Sides.size(), "; using a square tunnel");
        Sides = squareTunnel(2.7f);
    }
    CurrentSide = Sides[3];
}

bl_SidesInfo bl_ChangerManager::GetSide(LevelSides side) const {
    const bl_SidesInfo* info = sideInfo({Sides.data(), Sides.size()}, side);
    // A side that is not in the list gives a default-built entry.
    return info ? *info : bl_SidesInfo{};
}

void bl_ChangerManager::Change(const bl_ChangeDetector& detector) { Change(detector.Side, false, false); }

void bl_ChangerManager::Change(LevelSides side, bool isFlip, bool smooth) {
    CurrentSide = GetSide(side);
    Log::debug("Vindrel: the box goes to the ", sideName(CurrentSide.Side), isFlip ? " wall by a flip" : " wall");
    bl_GlobalEvents::OnChangeSide changed(CurrentSide.Side, isFlip);
    if (auto* player = bl_PlayerController::findOrCreate()) player->DoChanger(smooth);
}

void bl_ChangeDetector::onTriggerEnter(Collider& other) {
    if (!other.compareTag("Player")) return;
    if (auto* cm = bl_ChangerManager::findOrCreate()) cm->Change(*this);
}

void bl_SideLimitDetector::start() {
    if (!CM) CM = bl_ChangerManager::findOrCreate();
}

void bl_SideLimitDetector::onTriggerStay(Collider& other) {
    if (!other.compareTag("Player") || !CM) return;
    auto* player = bl_PlayerController::findOrCreate();
    if (!player) return;
    for (TouchZone push : player->pushesThisStep()) {
        // Read anew for each push, because an earlier one in this step may have changed the wall.
        const LevelSides now = CM->Side();
        const LevelSides next = cornerHandover(now, LeftChange, RightChange, push);
        if (next != now) CM->Change(next, false, false);
    }
}

}  // namespace sextet::vindrel
