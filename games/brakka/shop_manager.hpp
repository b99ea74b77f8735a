#pragma once
// The shop scene's manager ("Shop_Brakka"): two modes (characters with their guns, balls with
// their colours), each an item carousel above a variant carousel; the item nearest the middle
// is the selected one. Two buttons buy or choose the selected item and the selected variant.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/graphic.hpp"
#include "games/brakka/rules/price_lists.hpp"
#include "games/brakka/shop_carousel.hpp"

namespace sextet::brakka {

enum class ThingsToBuy { player = 0, ball = 1, other = 2 };

class MovePlayers;
class MoveColor;

class ManagerChangePlayer final : public Component {
public:
    static WhichMove whichMove;   // the carousel a drag moves
    ThingsToBuy thingsToBuy = ThingsToBuy::player;
    Ref<GameObject> playerSelect, ballSelect;
    std::array<Ref<GameObject>, 4> arrow;
    Ref<ui::Text> buttonToBuyDown, buttonToBuyUp, score;
    Ref<ui::Text> keysHint, itemCaption, variantCaption;   // follow the mode
    Ref<MovePlayers> characters, balls;   // the item carousels of both modes
    Ref<MoveColor> guns, colors;          // and their variant carousels
    Ref<GameObject> flash;                // a purchase lights the screen
    Ref<GameObject> notice;               // "Not enough points", a moment after a refused buy
    ClipRef buyClip, chooseClip;

    void PlayerShowButton();
    void BallShowButton();
    void DragButtonPlayer();
    void DragButtonColor();
    void ButtonToBuyDown();
    void ButtonToBuyUp();
    void ExitButton();
    // The arrows and keys: one slot along the item (or variant) carousel of the current mode.
    void stepItems(int slots);
    void stepVariants(int slots);

    void refreshTextButton();
    void ButtonDownChange();
    void ButtonUpChange();
    void ChoosePlayer();
    void ChoosePlayerColor();

    const CharacterToBuy& getPlayer() const;
    const ItemToBuy& getBall() const;
    const ShootToBuy& GetPlayerColor() const;
    const ColorToBuy& GetBallColor() const;
    static int GetIndexBallColorBall();

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    bool swatchSelected() const;
    void pressItem();   // what the item button does
    void showKeys();    // the key hint and button captions of the mode
    void press(TypeOwn state, std::int32_t cost, const std::function<void()>& markBought,
               void (ManagerChangePlayer::*choose)());
    void showArrows();
    void celebrate(bool bought);
    void refuse();
    void refreshScore();
    std::vector<Ref<GameObject>> shopPlayers_;   // the characters, tipped back when the balls show
};

}  // namespace sextet::brakka
