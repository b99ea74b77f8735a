#pragma once
// Desktop keys for Brakka's two scenes, so both play with the keyboard alone.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace sextet::brakka {

class GameManager;
class ManagerChangePlayer;

// The game scene: Space or Return plays (and cuts the game-over moment short), W or Up opens
// the upgrades, Tab the shop. In the upgrades Left/Right (A/D) move a focus between the two
// cards and Return or Space buy the focused one; S/Down or Backspace close them. The turret
// takes Left/Right itself.
class KeyboardControls final : public Component {
public:
    Ref<GameManager> manager;
    int focus = 0;   // 0 the speed card, 1 the damage card

protected:
    void update() override;

private:
    void upgradeKeys(GameManager& m);
    void showFocus(GameManager& m);
};

// The shop: arrow keys step the carousels (Left/Right the items, Up/Down the variants),
// Return buys or chooses the item, Space the variant, Tab switches between characters and
// balls, Backspace leaves.
class ShopKeys final : public Component {
public:
    Ref<ManagerChangePlayer> manager;

protected:
    void update() override;
};

}  // namespace sextet::brakka
