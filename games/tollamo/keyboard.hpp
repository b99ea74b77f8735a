#pragma once
// Play without a mouse: Space taps the chosen circle (the one nearest the field's centre,
// Tab steps to the next) and a gold ring shows which; C collects; Left/Right choose an upgrade
// card and B or Enter buys it, held to keep buying, Down sets how many levels a purchase buys;
// on the power-up tab they choose a booster and start its video; 1, 2 and 3 switch the tabs;
// in the welcome dialog C or Enter collects and 2 watches for x2. A mouse click hides the ring
// and the card highlight until a key is used again.
#include "engine/core/core.hpp"
#include "engine/ui/ui.hpp"

namespace sextet::tollamo {

class GUIEngine;
class HitCircle;
class MenuButton;

class KeyboardPlay final : public Component {
public:
    Ref<GUIEngine> gui;
    Ref<GameObject> ring;            // a world disc drawn just behind the chosen circle
    float ringScale = 1.4f;          // of the circle's own size
    Color cardSelected = Color::white();

    bool keyboardMode() const { return keyboardMode_; }
    HitCircle* chosenCircle() const { return circle_; }
    int chosenButton() const { return button_; }
    int chosenBooster() const { return booster_; }

protected:
    void update() override;
    void onDisable() override;

private:
    void circleKeys();
    void collectKeys();
    void upgradeKeys();
    void boosterKeys();
    void highlightCard(ui::Image* card);
    void tabKeys();
    bool circleAlive() const;
    void chooseNearestCentre();
    void chooseNext();
    void followRing();
    MenuButton* buttonAt(int index) const;
    void chooseButton(int index);
    void highlight(bool on);
    void stopHolding();
    bool upgradesShown() const;

    bool keyboardMode_ = false;
    HitCircle* circle_ = nullptr;
    int button_ = 0;
    int booster_ = 0;
    MenuButton* held_ = nullptr;
    Ref<ui::Image> highlighted_;
    Color cardNormal_ = Color::white();
};

}  // namespace sextet::tollamo
