#pragma once
// The upgrade menu: one button for the tap upgrade and one per ball, each tap buying the next
// level of its item; holding a button still keeps buying after 0.75 s. A press that drags the
// row buys nothing.
#include <string>
#include <vector>

#include "engine/core/core.hpp"
#include "engine/math/pacing.hpp"
#include "engine/ui/ui.hpp"
#include "games/common/scene_singleton.hpp"
#include "games/tollamo/rules/number.hpp"
#include "games/tollamo/rules/play.hpp"

namespace sextet::tollamo {

class Ball;
class MenuButton;

class UpgradeMenu final : public SceneSingleton<UpgradeMenu> {
public:
    float buttonsSize = 0;
    bool SpawnBallButtons = true;
    float spaceBetweenButtons = 5;
    float distForNextButton = 0;
    Ref<MenuButton> firstButton;   // the tap upgrade's button, placed in the scene
    Template buttonTemplate;       // what the ball buttons are copied from
    float xButtonStartingPosition = 0;
    float maxXPosition = 0;
    std::vector<MenuButton*> buttons;
    Ref<ui::RectTransform> rectTransform;
    // Levels one purchase buys: 1, 10 or kBuyMax (as many as the points reach).
    int buyAmount = 1;
    Ref<ui::Text> buyAmountText;   // the label of the button that switches it

    void SpawnButtons(int numbers);
    // x1 -> x10 -> max -> x1 (`step` 1), or back (-1).
    void cycleBuyAmount(int step = 1);
    // Refreshes every button's price, level and affordability (after any level or points change).
    void CalculateAllButtonsProperties();

protected:
    void start() override;

private:
    Routine MenuStart();
};

class MenuButton final : public Component {
public:
    static constexpr float kHoldDelay = 0.75f;
    // Past the delay a held button buys every frame at 60 fps: 60 a second.
    static constexpr float kHeldBuyGap = 1.0f / 60.0f;

    int ButtonIndex = 0;   // 0 = tap upgrade; k >= 1 = ball k - 1
    int ItemLevel = 0;
    Number ItemUpgradeCost;   // of the levels one purchase buys
    int ItemUpgradeLevels = 1;   // the levels one purchase buys now, 0 when the points do not reach
    Ball* ball = nullptr;
    Ref<ui::Button> thisButton;
    Ref<ui::Image> buttonIcon;
    Ref<ui::Text> buttonName;
    Color damageColorActive = Color::white(), damageColorNotActive = Color::gray();
    Color bottomButtonColorActive = Color::white(), bottomButtonColorNotActive = Color::gray();
    Color bottomButtonIconColorActive = Color::yellow(), bottomButtonIconColorNotActive = Color::gray();
    Ref<ui::Image> bottomButtonImage;
    Ref<ui::Text> bottomButtonIcon;   // a glyph stands for the strip's icon
    std::string bottomButtonImageUpgrade = "\xE2\x96\xB2";   // owned: upgrade
    std::string bottomButtonImageLock = "\xE2\x9C\x96";      // not owned, not affordable
    std::string bottomButtonImageUnlock = "\xE2\x9C\x94";    // not owned, affordable
    Ref<ui::Text> levelTxt, DamageTxt, CostTxt;
    std::string levelPrefix = "Lvl ";
    bool isHolding = false;
    float holdingTimer = 0;
    Cadence heldBuys{kHoldDelay};
    Ref<GameObject> tutorialBuy, tutorialUpgrade;

    // The pointer went down (true) or up (false) on the button: a hold, which buys once held
    // still for 0.75 s. The purchase of a tap comes with the release, in OnTap.
    void OnHold(bool value);
    // Pressed and released on the button: buys one level unless the press dragged the row or
    // already bought while held.
    void OnTap();
    // A buy key went down (true: buys at once, then as a hold) or up.
    void OnKeyHold(bool value);
    void PurchaseItem();
    bool canPurchase();
    void calculateProperty();
    bool CheckButtonProperties();
    void GetItemLevel();
    void IncreaseLevel();
    void SetButtonColors(bool active);
    void SetTutorial(bool upgrade, bool closeAll);

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    void showLevel();
    void bindBall();
    Upgrade item() const;
    bool pressDragged() const;
    bool pointerHold_ = false;      // the hold is a pointer's, which a drag ends
    bool boughtWhileHeld_ = false;  // this press has bought by holding: its release buys no more
    bool dragged_ = false;          // this press moved the pointer past the drag threshold
    Vec2 pressAt_{0, 0};
};

}  // namespace sextet::tollamo
