#pragma once
// The shop scene "Shop_Brakka": two modes (characters with their guns, balls with their
// colours), each an item carousel above a variant carousel; the item nearest the middle is the
// selected one. Two buttons buy or choose the selected item and the selected variant.
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/math/math.hpp"
#include "engine/ui/graphic.hpp"
#include "games/brakka/price_lists.hpp"

namespace sextet::brakka {

enum class ThingsToBuy { player = 0, ball = 1, other = 2 };
enum class whichMoveType { player = 0, color = 1 };

class MovePlayers;
class MoveColor;

class ManagerChangePlayer final : public Component {
public:
    static whichMoveType whichMove;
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

// What both carousel kinds share: the arrows they hide at their ends, the drag state and the
// arrow steps (which do not clamp; the arrows are hidden at the ends).
class ShopCarousel : public Component {
public:
    std::array<Ref<GameObject>, 2> arrow;
    Vec3 tempPos{0, 0, 0}, targetPos{0, 0, 0}, tempX{0, 0, 0};

    void ButtonMoveLeft();    // previous item: x + 2.5
    void ButtonMoveRight();   // next item: x - 2.5
    void move() {}            // the drag runs in the frame update

protected:
    // Every item with the tag sends all but `chosen` to the row behind, at (x, y, z). The
    // items are found once (the shop builds them with its scene), by prepare() as the shop
    // starts or else on first use: a carousel first shown in the middle of play finds them there.
    void parkOthers(std::string_view tag, const GameObject* chosen, float y, float z);
    void findParked(std::string_view tag);

private:
    std::vector<Ref<GameObject>> tagged_;
    bool taggedFound_ = false;
};

// An item carousel: characters on "Players", ball models on "Ball".
class MovePlayers final : public ShopCarousel {
public:
    static Ref<GameObject> tempPlayer;   // the selected character or ball model
    bool ballModels = false;
    float countModel = 32.5f;            // offset of the last slot
    float index = 0, tempIndex = 0;
    Ref<GameObject> activSpawn;
    int indexShot = 1;
    float hight = 0;

    static float PositionChange(float x, float last);
    void TransformZ(const Vec3& position);
    void refreshOtherPosytion();
    // What the carousel will need when first shown, found or made as the shop starts.
    void prepare();
    // The chosen item's slot (the first one, with a line in the log, for a name the list lacks).
    int chosenSlot() const;

protected:
    void start() override;
    void update() override;

private:
    void selectCharacter(int newIndex);
    void selectBall(int newIndex);
    GameObject* child(const std::string& name) const;
};

// A variant carousel: gun cards on "ColorPlayers", colour swatches on "ColorBall".
class MoveColor final : public ShopCarousel {
public:
    static Ref<GameObject> temoColor;   // the selected gun card or swatch
    bool swatches = false;
    float length = 10;                  // offset of the last slot
    float hight = -3.5f;

    void TransformZ(const Vec3& position);
    void refreshOtherPosytion();
    void prepare();   // as MovePlayers::prepare
    int chosenSlot() const;

protected:
    void start() override;
    void update() override;

private:
    void colourTheBall();
};

}  // namespace sextet::brakka
