#pragma once
// Desktop keys for the game scene's controls, so it plays with the keyboard alone: Space or
// Return plays, W or Up opens the upgrades (A/Left buys speed, D/Right damage, S/Down or
// Backspace closes them), Tab opens the shop. The turret takes Left/Right itself.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace sextet::brakka {

class GameManager_Brakka;

class KeyboardControls final : public Component {
public:
    Ref<GameManager_Brakka> manager;

protected:
    void update() override;
};

}  // namespace sextet::brakka
