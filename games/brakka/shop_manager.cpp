/*
 * Runs the shop's two modes and turns its two buttons into purchases and choices. The selection is
 * shared through the static tempPlayer and tempColor, which the look-ups match to entries in
 * SavedProgress by name, barrel count or colour. The labels are rebuilt from that state each
 * frame. A press on either button ends in press(), which buys or chooses according to the
 * ownership state, saves the progress and gives the feedback. Progress must be loaded before any
 * of this, which awake() does.
 */
#include "games/brakka/shop_manager.hpp"

#include <functional>
#include <string>

#include "engine/core/gameobject.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/selectable.hpp"
#include "games/brakka/item_carousel.hpp"
#include "games/brakka/rules/shop.hpp"
#include "games/brakka/saved_progress.hpp"
#include "games/brakka/variant_carousel.hpp"
#include "shell/user.hpp"

namespace sextet::brakka {

// Static, so there is one drag owner for the whole shop. It outlives the scene, which is why
// start() sets it again.
WhichMove ManagerChangePlayer::whichMove = WhichMove::player;

namespace {

SavedProgress& progress() { return SavedProgress::Instance(); }

// Returns a reference into the list itself, so it is good only while that list is not resized. The
// list must not be empty: with no match the first entry is returned, and front() of an empty
// vector is undefined.
template <class Entry, class Pred> const Entry& firstOr(const std::vector<Entry>& list, Pred pred) {
    for (const Entry& e : list)
        if (pred(e)) return e;
    return list.front();
}

}  // namespace

// ---- Manager -----------------------------------------------------------------------------

void ManagerChangePlayer::awake() {
    progress().loadUser();
    // Both selections are static and may still hold something from an earlier visit, so each is
    // set here before a look-up uses it.
    MovePlayers::tempPlayer = GameObject::find("Players/Player_00");
    MoveColor::tempColor = nullptr;
}

void ManagerChangePlayer::start() {
    for (GameObject* go : GameObject::findGameObjectsWithTag("Shop_player")) shopPlayers_.emplace_back(go);
    // The ball mode's carousels are prepared too, although that mode is hidden a few lines below,
    // so the first switch to it has less to do.
    for (MovePlayers* c : {characters.get(), balls.get()})
        if (c) c->prepare();
    for (MoveColor* c : {guns.get(), colors.get()})
        if (c) c->prepare();
    if (playerSelect) playerSelect->setActive(true);
    if (ballSelect) ballSelect->setActive(false);
    whichMove = WhichMove::player;
    thingsToBuy = ThingsToBuy::player;
    refreshScore();
    showArrows();
    // The hints are 105 and 106 characters long, so a change of mode fits in the reserved buffer
    // and needs no new allocation.
    if (keysHint) keysHint->text.reserve(160);   // both modes' hints, the longer included
    showKeys();
}

// The hint names what each key acts on in the mode shown, and the captions over the two
// buttons say which is which.
void ManagerChangePlayer::showKeys() {
    const bool balls = thingsToBuy == ThingsToBuy::ball;
    if (keysHint)
        keysHint->text = balls ? "Left/Right: ball   Up/Down: colour   Tab: characters\n"
                                 "Enter: ball button   Space: colour button   Esc: back"
                               : "Left/Right: character   Up/Down: gun   Tab: balls\n"
                                 "Enter: character button   Space: gun button   Esc: back";
    if (itemCaption) itemCaption->text = balls ? "BALL" : "CHARACTER";
    if (variantCaption) variantCaption->text = balls ? "COLOUR" : "GUN";
}

// Since labels and score are refreshed each frame, a moved carousel or a changed ownership state
// shows up without the code that caused it having to update any text.
void ManagerChangePlayer::update() {
    refreshTextButton();
    refreshScore();
    if (Input::getKeyDown(Key::Escape)) ExitButton();
}

void ManagerChangePlayer::refreshScore() {
    if (score) score->text = std::to_string(progress().overallScore);
}

void ManagerChangePlayer::showArrows() {
    for (auto& a : arrow)
        if (a) a->setActive(true);
}

namespace {
// The shared selection moves to the carousel of the mode now shown.
void reselect(const Ref<MovePlayers>& carousel) {
    // Clearing the selection keeps an item of the hidden mode from being bought in the new one. An
    // index of -1 is no slot, so the carousel's remembered position cannot pass for a current
    // choice.
    MovePlayers::tempPlayer = nullptr;
    if (carousel) carousel->index = carousel->tempIndex = -1;
}
}  // namespace

void ManagerChangePlayer::PlayerShowButton() {
    thingsToBuy = ThingsToBuy::player;
    if (playerSelect) playerSelect->setActive(true);
    if (ballSelect) ballSelect->setActive(false);
    showArrows();
    reselect(characters);
    showKeys();
}

void ManagerChangePlayer::BallShowButton() {
    // The base of -10 and the further tilt of -14 are about the same axis, so the characters end
    // at -24 degrees.
    for (const Ref<GameObject>& go : shopPlayers_)
        if (go) tipTowardCamera(go->transform(), {-10, 0, 0});
    if (playerSelect) playerSelect->setActive(false);
    if (ballSelect) ballSelect->setActive(true);
    showArrows();
    thingsToBuy = ThingsToBuy::ball;
    reselect(balls);
    showKeys();
}

void ManagerChangePlayer::DragButtonPlayer() { whichMove = WhichMove::player; }
void ManagerChangePlayer::DragButtonColor() { whichMove = WhichMove::color; }
// Nothing has to be saved on the way out, because press() saves after each purchase and each
// choice.
void ManagerChangePlayer::ExitButton() { SceneManager::loadScene("Game_Brakka"); }

void ManagerChangePlayer::stepItems(int slots) {
    MovePlayers* carousel = thingsToBuy == ThingsToBuy::ball ? balls.get() : characters.get();
    if (!carousel) return;
    // A step forward lowers x. With slots 2.5 apart, one step from -5 goes to -7.5, and a step
    // back goes to -2.5.
    const float next = carousel->transform().position().x - kSlotSpacing * static_cast<float>(slots);
    // From the first slot a step back would give 2.5, which is above 0 and refused. The margin of
    // 0.01 allows for the small remainder that the easing and float rounding leave.
    if (next > 0.01f || next < -carousel->countModel - 0.01f) return;   // the arrows hide at the ends
    // Only the sign counts here, so one call moves the carousel by one slot.
    slots > 0 ? carousel->ButtonMoveRight() : carousel->ButtonMoveLeft();
}

void ManagerChangePlayer::stepVariants(int slots) {
    MoveColor* carousel = thingsToBuy == ThingsToBuy::ball ? colors.get() : guns.get();
    if (!carousel) return;
    const float next = carousel->transform().position().x - kSlotSpacing * static_cast<float>(slots);
    // The same bounds as for the items, but with the variant row's own length: 10 allows five
    // slots, from 0 to -10.
    if (next > 0.01f || next < -carousel->length - 0.01f) return;
    slots > 0 ? carousel->ButtonMoveRight() : carousel->ButtonMoveLeft();
}

// A change of mode clears the selected item but not the selected variant, so a gun card can still
// be held when the balls appear. The tag tells the two apart, and ball mode waits for a real
// swatch before it labels or chooses.
bool ManagerChangePlayer::swatchSelected() const { return MoveColor::tempColor && MoveColor::tempColor->compareTag("Shop_color"); }

// ---- Look-ups ----------------------------------------------------------------------------

const CharacterToBuy& ManagerChangePlayer::getPlayer() const {
    // A name missing from the list falls back to the first character, so in character mode the
    // button code checks tempPlayer before it buys.
    const std::string name = MovePlayers::tempPlayer ? MovePlayers::tempPlayer->name() : std::string();
    return firstOr(progress().listPlayer, [&](const CharacterToBuy& c) { return c.name == name; });
}

const ItemToBuy& ManagerChangePlayer::getBall() const {
    const std::string name = MovePlayers::tempPlayer ? MovePlayers::tempPlayer->name() : std::string();
    return firstOr(progress().listBall, [&](const ItemToBuy& b) { return b.name == name; });
}

const ShootToBuy& ManagerChangePlayer::GetPlayerColor() const {
    // A gun is recognised by the number of children on its card, so a card with three children is
    // the gun whose countShot is 3. Adding a decorative child to a card would select another gun.
    const int barrels = MoveColor::tempColor ? MoveColor::tempColor->transform().childCount() : -1;
    return firstOr(progress().Player_0, [&](const ShootToBuy& g) { return g.countShot == barrels; });
}

const ColorToBuy& ManagerChangePlayer::GetBallColor() const {
    // The match is an exact comparison with the swatch's material colour, so the swatches have to
    // be coloured from the same list. With no match the first colour is used.
    const Color swatch = colourOf(MoveColor::tempColor);
    return firstOr(progress().listBallColor, [&](const ColorToBuy& c) { return SavedProgress::GetColor(c.color) == swatch; });
}

// Gives 0 when the saved colour is not in the list. If it is listed twice, the later index wins,
// because the loop does not stop at a match.
int ManagerChangePlayer::GetIndexBallColorBall() {
    const auto& list = progress().listBallColor;
    int found = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].color == progress().colorBall) found = static_cast<int>(i);
    return found;
}

// ---- Labels ------------------------------------------------------------------------------

void ManagerChangePlayer::refreshTextButton() {
    ButtonDownChange();
    ButtonUpChange();
}

namespace {
// A Buy the bank cannot pay for is drawn dimmed; it still answers a press, with the note.
void showAffordable(ui::Text& label, TypeOwn state, std::int32_t cost) {
    const bool dim = state == TypeOwn::ToBuy && !canBuy(progress().overallScore, cost);
    label.color.a = dim ? 0.5f : 1.0f;
    // The label is expected to sit directly under its button. If it does not, only the text is
    // dimmed.
    Transform* holder = label.transform().parent();
    auto* button = holder ? holder->gameObject().getComponent<ui::Button>() : nullptr;
    if (!button) return;
    // A default colour block supplies the values to go back to once the item is affordable or
    // owned, so no earlier colours have to be remembered.
    const ui::ColorBlock plain;
    const Color shade = dim ? Color(0.5f, 0.5f, 0.5f, 0.55f) : Color::white();
    button->colors.normalColor = dim ? shade : plain.normalColor;
    // The highlighted colour is dimmed as well, or the button would brighten under the pointer and
    // look affordable.
    button->colors.highlightedColor = dim ? shade : plain.highlightedColor;
}
}  // namespace

void ManagerChangePlayer::ButtonDownChange() {
    if (!buttonToBuyDown) return;
    if (thingsToBuy == ThingsToBuy::player) {
        // With nothing selected yet, as just after a change of mode, the label keeps its last
        // text.
        if (!MovePlayers::tempPlayer) return;
        const CharacterToBuy& c = getPlayer();
        const TypeOwn state = progress().getCharacterType(c.name);
        buttonToBuyDown->text = ownLabel(state, c.cost);
        showAffordable(*buttonToBuyDown, state, c.cost);
    } else if (swatchSelected()) {
        const ItemToBuy& b = getBall();
        const TypeOwn state = progress().getBallType(b.name);
        buttonToBuyDown->text = ownLabel(state, b.cost);
        showAffordable(*buttonToBuyDown, state, b.cost);
    }
}

void ManagerChangePlayer::ButtonUpChange() {
    if (!buttonToBuyUp) return;
    if (thingsToBuy == ThingsToBuy::player) {
        // Ownership of the item comes before the variant: until the character is bought, this
        // button shows the character's price state, not the gun's. ButtonToBuyUp() tests the same
        // condition, and the two must stay in step so that the button does what it says.
        if (progress().getCharacterType(getPlayer().name) == TypeOwn::ToBuy) {
            buttonToBuyUp->text = "Buy Character";
            showAffordable(*buttonToBuyUp, TypeOwn::ToBuy, getPlayer().cost);
            return;
        }
        const ShootToBuy& g = GetPlayerColor();
        // Gun states are indexed from 0 while countShot is the barrel count, so the gun with three
        // barrels has its state at index 2.
        const TypeOwn state = progress().getGunType(g.countShot - 1);
        buttonToBuyUp->text = ownLabel(state, g.cost);
        showAffordable(*buttonToBuyUp, state, g.cost);
    } else if (swatchSelected()) {
        if (progress().getBallType(getBall().name) == TypeOwn::ToBuy) {
            buttonToBuyUp->text = "Buy Ball";
            showAffordable(*buttonToBuyUp, TypeOwn::ToBuy, getBall().cost);
            return;
        }
        const ColorToBuy& c = GetBallColor();
        const TypeOwn state = progress().getColorBallType(c.color);
        buttonToBuyUp->text = ownLabel(state, c.cost);
        showAffordable(*buttonToBuyUp, state, c.cost);
    }
}

// ---- Buying and choosing -----------------------------------------------------------------

namespace {
// Changes only the balance in memory. The caller marks the item as bought and then saves, so price
// and item are stored together.
bool pay(std::int32_t cost) {
    SavedProgress& p = progress();
    if (!canBuy(p.overallScore, cost)) return false;
    p.overallScore -= cost;
    return true;
}
}  // namespace

void ManagerChangePlayer::ButtonToBuyDown() {
    Log::debug("Brakka shop: item button");
    pressItem();
}

void ManagerChangePlayer::pressItem() {
    SavedProgress& p = progress();
    if (thingsToBuy == ThingsToBuy::player) {
        if (!MovePlayers::tempPlayer) return;
        const CharacterToBuy& c = getPlayer();
        // The lambda captures by reference, which holds because press() runs it before returning
        // and does not keep it.
        press(p.getCharacterType(c.name), c.cost, [&] { p.setCharacterType(c.name, TypeOwn::Bought); },
              &ManagerChangePlayer::ChoosePlayer);
    } else {
        const ItemToBuy& b = getBall();
        press(p.getBallType(b.name), b.cost, [&] { p.setBallType(b.name, TypeOwn::Bought); },
              &ManagerChangePlayer::ChoosePlayer);
    }
}

// One press on an item: buy it while it is for sale, choose it once bought.
void ManagerChangePlayer::press(TypeOwn state, std::int32_t cost, const std::function<void()>& markBought,
                                void (ManagerChangePlayer::*choose)()) {
    SavedProgress& p = progress();
    // The state was read before the call, so one press does one step. With 500 points and a price
    // of 300, the first press leaves 200 and marks the item bought, and a second press chooses it.
    // A chosen item matches neither branch, so pressing it changes nothing.
    if (state == TypeOwn::ToBuy) {
        if (!pay(cost)) {
            // Leaves before anything is marked or saved, so a refused purchase does not touch the
            // progress.
            refuse();
            return;
        }
        markBought();
        p.saveUser();
        celebrate(true);
    } else if (state == TypeOwn::Bought) {
        (this->*choose)();
        p.saveUser();
        celebrate(false);
    }
    refreshScore();
}

void ManagerChangePlayer::ChoosePlayer() {
    SavedProgress& p = progress();
    if (thingsToBuy == ThingsToBuy::player) {
        // The earlier choice goes back to Bought before the new one is marked, which leaves a
        // single chosen character. In the opposite order the loop would undo the new choice too.
        for (const CharacterToBuy& c : p.listPlayer)
            if (p.getCharacterType(c.name) == TypeOwn::Chosen) p.setCharacterType(c.name, TypeOwn::Bought);
        p.setCharacterType(getPlayer().name, TypeOwn::Chosen);
        p.namePlayer = getPlayer().name;
    } else if (swatchSelected()) {
        for (const ItemToBuy& b : p.listBall)
            if (p.getBallType(b.name) == TypeOwn::Chosen) p.setBallType(b.name, TypeOwn::Bought);
        p.setBallType(getBall().name, TypeOwn::Chosen);
        p.nameBall = getBall().name;
    }
}

// On an item not yet owned the button reads "Buy Character" or "Buy Ball", and does that: it
// buys the item (or says why it cannot) rather than acting on the gun or colour beside it.
void ManagerChangePlayer::ButtonToBuyUp() {
    Log::debug("Brakka shop: variant button");
    SavedProgress& p = progress();
    if (thingsToBuy == ThingsToBuy::player) {
        if (!MovePlayers::tempPlayer) return;
        // Without this test a player could pay for a gun while looking at a character not yet
        // owned.
        if (p.getCharacterType(getPlayer().name) == TypeOwn::ToBuy) {
            pressItem();
            return;
        }
        const ShootToBuy& g = GetPlayerColor();
        press(p.getGunType(g.countShot - 1), g.cost, [&] { p.setGunType(g.countShot - 1, TypeOwn::Bought); },
              &ManagerChangePlayer::ChoosePlayerColor);
    } else if (swatchSelected()) {
        if (p.getBallType(getBall().name) == TypeOwn::ToBuy) {
            pressItem();
            return;
        }
        const ColorToBuy& c = GetBallColor();
        press(p.getColorBallType(c.color), c.cost, [&] { p.setColorBallType(c.color, TypeOwn::Bought); },
              &ManagerChangePlayer::ChoosePlayerColor);
    }
}

void ManagerChangePlayer::ChoosePlayerColor() {
    SavedProgress& p = progress();
    if (thingsToBuy == ThingsToBuy::player) {
        // Works as in ChoosePlayer(): the old choice is stepped down first, then the new one is
        // marked.
        for (const ShootToBuy& g : p.Player_0)
            if (p.getGunType(g.countShot - 1) == TypeOwn::Chosen) p.setGunType(g.countShot - 1, TypeOwn::Bought);
        const ShootToBuy& g = GetPlayerColor();
        p.setGunType(g.countShot - 1, TypeOwn::Chosen);
        // Stores the barrel count itself, not the index used for the state: 3 for the gun whose
        // state is at index 2.
        p.countShotPlayer = g.countShot;
    } else if (swatchSelected()) {
        for (const ColorToBuy& c : p.listBallColor)
            if (p.getColorBallType(c.color) == TypeOwn::Chosen) p.setColorBallType(c.color, TypeOwn::Bought);
        const ColorToBuy& c = GetBallColor();
        p.setColorBallType(c.color, TypeOwn::Chosen);
        p.colorBall = c.color;
    }
}

// A buy the bank cannot pay for says so for a moment (again from the start on each try).
void ManagerChangePlayer::refuse() {
    if (!notice) return;
    // Switching the notice off first gives the next call a real change to act on while it is still
    // showing.
    notice->setActive(false);
    notice->setActive(true);
}

// A purchase flashes the screen and chimes; a choice clicks.
void ManagerChangePlayer::celebrate(bool bought) {
    // The flash does not depend on the sound setting, so a purchase is still visible with the
    // volume off or with no AudioSource on this object.
    if (bought && flash) flash->setActive(true);
    const ClipRef& clip = bought ? buyClip : chooseClip;
    if (clip && User::Instance().volume)
        if (auto* source = getComponent<AudioSource>()) source->playOneShot(clip, 0.8f);
}

}  // namespace sextet::brakka
