#pragma once
// Desktop keys for the game scene's controls, so it plays with the keyboard alone: Space or
// Return plays (and cuts the game-over moment short), W or Up opens the upgrades, Tab the
// shop. In the upgrades Left/Right (A/D) move a focus between the two cards and Return or
// Space buy the focused one; S/Down or Backspace close them. The turret takes Left/Right itself.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace sextet::brakka {

class GameManager_Brakka;

class KeyboardControls final : public Component {
public:
    Ref<GameManager_Brakka> manager;
    int focus = 0;   // 0 the speed card, 1 the damage card

protected:
    void update() override;

private:
    void upgradeKeys(GameManager_Brakka& m);
    void showFocus(GameManager_Brakka& m);
};

}  // namespace sextet::brakka
