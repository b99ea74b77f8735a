/*
 * Keeps the current wall and sends every wall change through one function, which stores the wall,
 * publishes the change and then has the player carry it out. The trigger zones feed it: one kind
 * on entry, the corner kind for as long as the player stays inside and pushes.
 */
#include "games/vindrel/changer_manager.hpp"

#include "engine/core/log.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "games/vindrel/events.hpp"
#include "games/vindrel/player_controller.hpp"
#include "games/vindrel/rules/player.hpp"

namespace sextet::vindrel {

std::vector<SideInfo> ChangerManager::squareTunnel(float offset) {
    // Down comes last because awake() starts the box on index 3. An offset of 2.7 puts left and
    // down at -2.7, right and up at 2.7.
    return {{LevelSides::Left, LevelSides::Right, -offset},
            {LevelSides::Right, LevelSides::Left, offset},
            {LevelSides::Up, LevelSides::Down, offset},
            {LevelSides::Down, LevelSides::Up, -offset}};
}

void ChangerManager::awake() {
    if (Sides.size() < 4) {
        Log::error("Vindrel: the wall manager needs four walls, it has ", Sides.size(), "; using a square tunnel");
        Sides = squareTunnel(2.7f);
    }
    CurrentSide = Sides[3];
}

SideInfo ChangerManager::GetSide(LevelSides side) const {
    const SideInfo* info = sideInfo({Sides.data(), Sides.size()}, side);
    return info ? *info : SideInfo{};
}

void ChangerManager::Change(const ChangeDetector& detector) { Change(detector.Side, false, false); }

void ChangerManager::Change(LevelSides side, bool isFlip, bool smooth) {
    // Stored before publishing, so a listener that asks for Side() already gets the new wall.
    CurrentSide = GetSide(side);
    Log::debug("Vindrel: the box goes to the ", sideName(CurrentSide.Side), isFlip ? " wall by a flip" : " wall");
    publish(events::OnChangeSide{CurrentSide.Side, isFlip});
    if (auto* player = PlayerController::findOrCreate()) player->DoChanger(smooth);
}

void ChangeDetector::onTriggerEnter(Collider& other) {
    if (!other.compareTag("Player")) return;
    if (auto* cm = ChangerManager::findOrCreate()) cm->Change(*this);
}

void SideLimitDetector::start() {
    if (!CM) CM = ChangerManager::findOrCreate();
}

void SideLimitDetector::onTriggerStay(Collider& other) {
    if (!other.compareTag("Player") || !CM) return;
    auto* player = PlayerController::findOrCreate();
    if (!player) return;
    for (TouchZone push : player->pushesThisStep()) {
        // Read again for each push, because an earlier push in the same step may already have
        // changed the wall.
        const LevelSides now = CM->Side();
        const LevelSides next = cornerHandover(now, LeftChange, RightChange, push);
        if (next != now) CM->Change(next, false, false);
    }
}

}  // namespace sextet::vindrel
