/*
 * Sells levels of the tap upgrade and the balls from a row of buttons. UpgradeMenu builds the row
 * and holds the shared buyAmount; each MenuButton prices its item with calculateProperty, then
 * canPurchase decides and restyles the button. Taps, held pointers and keys end in PurchaseItem,
 * which repeats that pair before paying. Pointer presses are told apart by flags that OnHold
 * resets, update changes while the press lasts and OnTap reads.
 */
#include "games/tollamo/upgrade_menu.hpp"

#include <algorithm>
#include <cstdio>

#include "engine/input/input.hpp"
#include "games/tollamo/ball.hpp"
#include "games/tollamo/level_manager.hpp"
#include "games/tollamo/menu_scroller.hpp"
#include "games/tollamo/points_manager.hpp"
#include "games/tollamo/rules/play.hpp"
#include "games/tollamo/sounds.hpp"
#include "games/tollamo/touch_breaker_manager.hpp"
#include "shell/user.hpp"

namespace sextet::tollamo {
namespace {

// Skips equal text, as update comes through here every frame; an unset label is ignored.
void setText(const Ref<ui::Text>& t, std::string_view s) {
    if (t && t->text != s) t->text.assign(s);
}

}  // namespace

// ---- UpgradeMenu -------------------------------------------------------------------------

void UpgradeMenu::start() {
    if (firstButton) buttons.push_back(firstButton.get());
    if (const MenuScroller* s = getComponent<MenuScroller>()) maxXPosition = s->maxXPosition;
    rectTransform = getComponent<ui::RectTransform>();
    startRoutine(MenuStart());
}

Routine UpgradeMenu::MenuStart() {
    // The first button's layout and the ball count are read only after this wait, not during
    // start.
    co_await WaitEndOfFrame{};
    if (!firstButton) co_return;
    const ui::RectTransform& first = ui::rectOf(firstButton->gameObject());
    xButtonStartingPosition = first.anchoredPosition.x;
    buttonsSize = first.sizeDelta.x;
    // Needed before SpawnButtons, which steps by it: a width of 100 with a gap of 5 gives 110, so
    // button 2 sits 220 to the right of the first.
    distForNextButton = buttonsSize + 2 * spaceBetweenButtons;
    if (SpawnBallButtons) {
        const BallsContainer* bc = BallsContainer::instance();
        SpawnButtons(bc ? static_cast<int>(bc->balls.size()) : 0);
    }
}

void UpgradeMenu::SpawnButtons(int numbers) {
    if (!firstButton || !buttonTemplate) return;
    firstButton->ButtonIndex = 0;
    const ui::RectTransform& first = ui::rectOf(firstButton->gameObject());
    for (int k = 1; k <= numbers; ++k) {
        GameObject& copy = instantiate(buttonTemplate, &gameObject().transform());
        ui::RectTransform& r = ui::rectOf(copy);
        // Anchors and pivot are copied along with the position because anchoredPosition is
        // measured from them.
        r.anchorMin = first.anchorMin;
        r.anchorMax = first.anchorMax;
        r.pivot = first.pivot;
        r.sizeDelta = first.sizeDelta;
        r.anchoredPosition = {xButtonStartingPosition + static_cast<float>(k) * distForNextButton,
                              first.anchoredPosition.y};
        copy.transform().setLocalScale(firstButton->transform().localScale());
        if (auto* b = copy.getComponent<MenuButton>()) {
            b->ButtonIndex = k;
            buttons.push_back(b);
        }
    }
}

void UpgradeMenu::CalculateAllButtonsProperties() {
    for (MenuButton* b : buttons) b->CheckButtonProperties();
}

void UpgradeMenu::cycleBuyAmount(int step) {
    constexpr int kAmounts[] = {1, 10, kBuyMax};
    // An amount that is not in the table ends on index 2 and so counts as kBuyMax.
    int at = 0;
    while (at < 2 && kAmounts[at] != buyAmount) ++at;
    // The added 3 keeps the index from going negative: step -1 from x1 gives (0 - 1 + 3) % 3 = 2,
    // the maximum.
    buyAmount = kAmounts[(at + step + 3) % 3];
    if (buyAmountText) buyAmountText->text = buyAmount == kBuyMax ? "Buy max" : buyAmount == 10 ? "Buy x10" : "Buy x1";
    CalculateAllButtonsProperties();
}

// ---- MenuButton --------------------------------------------------------------------------

void MenuButton::awake() { SetTutorial(false, true); }

void MenuButton::start() {
    ItemUpgradeCost = Number(0, 0);
    bindBall();
    calculateProperty();
    canPurchase();
}

void MenuButton::bindBall() {
    if (ButtonIndex < 1) return;
    const BallsContainer* bc = BallsContainer::instance();
    // Leaves ball null while the container is absent or too short; calculateProperty tries the
    // binding again on later calls.
    if (!bc || ButtonIndex > static_cast<int>(bc->balls.size())) return;
    ball = bc->balls[static_cast<size_t>(ButtonIndex - 1)];
    if (buttonIcon && ball->spriteRenderer) {
        buttonIcon->color = ball->spriteRenderer->color;
        buttonIcon->shape = ui::Image::Shape::Disc;
    }
    setText(buttonName, ball->name);
}

void MenuButton::update() {
    GetItemLevel();
    // A press that turns into a drag of the menu is a scroll, not a held purchase.
    if (isHolding && pointerHold_ && pressDragged()) {
        // Remembered until the next press, so OnTap refuses to buy even if the pointer has come
        // back to where it started.
        dragged_ = true;
        isHolding = false;
    }
    if (isHolding) {
        holdingTimer += Time::deltaTime();
        heldBuys.advance(Time::deltaTime());
        // A loop, because one slow frame can span several gaps: 0.05 s covers three of 1/60 s.
        while (heldBuys.take(kHeldBuyGap)) {
            PurchaseItem();
            boughtWhileHeld_ = true;
        }
    } else {
        holdingTimer = 0;
        // Keeps the full delay ahead while nothing is held, so the next hold waits 0.75 s again.
        heldBuys.restart(kHoldDelay);
    }
    showLevel();
    setText(CostTxt, ItemUpgradeCost.numberString());
}

void MenuButton::showLevel() {
    if (!levelTxt) return;
    const UpgradeMenu* menu = UpgradeMenu::instance();
    // With x10 or max selected, even an unowned item shows its level, such as "Lvl 0  +10";
    // otherwise level 0 leaves the label blank.
    const bool several = menu && menu->buyAmount != 1 && ItemUpgradeLevels > 0;
    char buf[48];
    if (ItemLevel <= 0 && !several) buf[0] = '\0';
    else if (several) std::snprintf(buf, sizeof buf, "%s%d  +%d", levelPrefix.c_str(), ItemLevel, ItemUpgradeLevels);
    else std::snprintf(buf, sizeof buf, "%s%d", levelPrefix.c_str(), ItemLevel);
    setText(levelTxt, buf);
}

Upgrade MenuButton::item() const {
    if (ButtonIndex == 0) return Upgrade::Tap;
    return ButtonIndex == 1 ? Upgrade::FirstBall : Upgrade::Ball;
}

void MenuButton::GetItemLevel() {
    if (ButtonIndex == 0) {
        if (const TouchBreakerManager* t = TouchBreakerManager::instance()) ItemLevel = t->level;
        return;
    }
    const LevelManager* lm = LevelManager::instance();
    const size_t i = static_cast<size_t>(ButtonIndex - 1);
    // When the manager or the entry is missing, the previous ItemLevel stays.
    if (lm && i < lm->ballLevels.size()) ItemLevel = lm->ballLevels[i];
}

void MenuButton::OnHold(bool value) {
    isHolding = value;
    heldBuys.restart(kHoldDelay);
    pointerHold_ = value;
    // On release the flags stay as they are, since OnTap still needs them to tell a tap from a
    // hold or a drag.
    if (!value) return;
    holdingTimer = 0;
    boughtWhileHeld_ = false;
    dragged_ = false;
    pressAt_ = Input::mousePosition();
}

void MenuButton::OnTap() {
    if (dragged_ || boughtWhileHeld_ || pressDragged()) return;
    PurchaseItem();
}

void MenuButton::OnKeyHold(bool value) {
    // Cleared so that pointer movement cannot end a hold made with a key.
    pointerHold_ = false;
    isHolding = value;
    holdingTimer = 0;
    heldBuys.restart(kHoldDelay);
    if (value) PurchaseItem();
}

// Moved as far as the row's drag threshold from the press (a quick flick ends before the row
// has seen it), or the row took the press as a drag.
bool MenuButton::pressDragged() const {
    const MenuScroller* row = MenuScroller::current;
    if (!row) return false;
    return row->swiping || distance(Input::mousePosition(), pressAt_) >= row->dragThreshold();
}

void MenuButton::PurchaseItem() {
    // Points and levels may have moved since the last refresh, so price and affordability are
    // worked out again for each purchase; a held button simply buys nothing once the points run
    // out.
    calculateProperty();
    if (!canPurchase()) return;
    // The floor of 1 matters only for the free first ball, as the other way through canPurchase
    // needs more than 0 levels.
    const int levels = std::max(1, ItemUpgradeLevels);   // the subtraction refreshes every card
    if (PointsManager* pm = PointsManager::instance()) pm->SubtractItemCost(ItemUpgradeCost);
    for (int k = 0; k < levels; ++k) IncreaseLevel();
    if (User::Instance().volume) SoundsManager::playSound(SoundsManager::kPurchase);
}

// One level costs the Part's price of the item's next level; several cost each level's own
// price, from the level bought so far (the levels themselves, before the item catches up).
void MenuButton::calculateProperty() {
    if (ButtonIndex >= 1 && !ball) bindBall();
    const UpgradeMenu* menu = UpgradeMenu::instance();
    const int amount = menu ? menu->buyAmount : 1;
    const PointsManager* pm = PointsManager::instance();
    const Number none(0, 0);
    ItemUpgradeLevels = 1;
    if (ButtonIndex >= 1 && ball) {
        ItemUpgradeCost = ball->getNextLevelPriceNumber(0);
        // Must come before bulkPurchase, which prices upward from ItemLevel.
        GetItemLevel();
        if (amount != 1) {
            const GrowthLine line{ball->priceBaseValue, ball->priceBaseValueType, ball->priceIncreaseMultiplier};
            // Without a PointsManager the bulk is worked out for zero points.
            const Bulk bulk = bulkPurchase(item(), line, ItemLevel, amount, pm ? pm->points : none);
            ItemUpgradeCost = bulk.cost;
            ItemUpgradeLevels = bulk.levels;
        }
        setText(DamageTxt, ball->getCurrentLevelDamageNumber(0).numberString());
    } else if (const TouchBreakerManager* t = TouchBreakerManager::instance(); ButtonIndex == 0 && t) {
        ItemUpgradeCost = t->getNextLevelPriceNumber();
        ItemLevel = t->level;
        if (amount != 1) {
            const GrowthLine line{t->priceBaseValue, t->priceBaseValueType, t->priceIncreaseMultiplier};
            const Bulk bulk = bulkPurchase(Upgrade::Tap, line, ItemLevel, amount, pm ? pm->points : none);
            ItemUpgradeCost = bulk.cost;
            ItemUpgradeLevels = bulk.levels;
        }
        setText(DamageTxt, t->getCurrentLevelDamageNumber().numberString());
    }
    setText(CostTxt, ItemUpgradeCost.numberString());
}

// More than a query: it also sets interactable, the colours and the first ball's tutorial markers.
// Call it after calculateProperty, whose price and level count it relies on.
bool MenuButton::canPurchase() {
    if (ButtonIndex == 1) {
        SetTutorial(false, true);
        if (ItemLevel == 0) {
            if (thisButton) thisButton->interactable = true;
            // Replaces the price calculateProperty found; CostTxt catches up in the next update.
            ItemUpgradeCost = Number(0, 0);
            SetButtonColors(true);
            SetTutorial(false, false);
            return true;   // the first ball is free
        }
    }
    const PointsManager* pm = PointsManager::instance();
    // Zero levels means the points do not reach even one, so the button is refused whatever its
    // cost says.
    const bool affordable = pm && ItemUpgradeLevels > 0 && canAfford(pm->points, ItemUpgradeCost);
    if (thisButton) thisButton->interactable = affordable;
    SetButtonColors(affordable);
    // The first ball's markers go by level: buy at 0, upgrade at 1 once affordable, and both
    // hidden from 2 on.
    if (affordable && ButtonIndex == 1 && ItemLevel == 1) SetTutorial(true, false);
    return affordable;
}

bool MenuButton::CheckButtonProperties() {
    calculateProperty();
    return canPurchase();
}

void MenuButton::IncreaseLevel() {
    if (ButtonIndex == 0) {
        // Only raises the counter; the tap's damage follows at the end of the frame, in
        // CheckLevelIncrease.
        if (TouchBreakerManager* t = TouchBreakerManager::instance()) t->IncreaseLevel();
    } else if (ball) {
        ball->IncreaseLevel();
    }
}

void MenuButton::SetButtonColors(bool active) {
    if (DamageTxt) DamageTxt->color = active ? damageColorActive : damageColorNotActive;
    if (bottomButtonImage) bottomButtonImage->color = active ? bottomButtonColorActive : bottomButtonColorNotActive;
    if (bottomButtonIcon) {
        bottomButtonIcon->color = active ? bottomButtonIconColorActive : bottomButtonIconColorNotActive;
        // Ownership wins over affordability: an owned item keeps the upgrade glyph even when its
        // colours are inactive.
        const std::string& glyph = ItemLevel != 0 ? bottomButtonImageUpgrade
                                   : active       ? bottomButtonImageUnlock
                                                  : bottomButtonImageLock;
        setText(bottomButtonIcon, glyph);
    }
}

// `upgrade` picks the marker to show; `closeAll` hides both.
void MenuButton::SetTutorial(bool upgrade, bool closeAll) {
    if (tutorialBuy) tutorialBuy->setActive(!closeAll && !upgrade);
    if (tutorialUpgrade) tutorialUpgrade->setActive(!closeAll && upgrade);
}

}  // namespace sextet::tollamo
