/*
 * Polls the boosters' remaining seconds on each update and pushes them into the two buttons, so a
 * booster needs no call here when it starts or ends. UpdateButtons turns seconds above 0 into the
 * running state that picks the visible object and its label, and UpdateTexts passes the seconds on
 * for the time text. The labels read in PowerUpsButton::awake serve all later redraws, so they
 * must be captured before the first update. Clicks hand showThenRequest a pair of ADManager calls,
 * one to show a video and one to request it.
 */
#include "games/tollamo/power_ups_menu.hpp"

#include "games/tollamo/advert_calls.hpp"
#include "games/tollamo/power_ups.hpp"
#include "games/tollamo/rules/save.hpp"

namespace sextet::tollamo {

namespace {

// Gives null when the button is unset, has no child named "Text", or that child has no Text
// component, so callers test the result.
ui::Text* labelOf(const Ref<GameObject>& button) {
    Transform* t = button ? button->transform().find("Text") : nullptr;
    return t ? t->gameObject().getComponent<ui::Text>() : nullptr;
}

}  // namespace

void PowerUpsButton::awake() {
    // SetTimeLeftText overwrites this text later, so the original has to be read here first.
    if (timeLeftText) originalText = timeLeftText->text;
    if (ui::Text* t = labelOf(boostButton)) boostText_ = t->text;
    if (ui::Text* t = labelOf(extendButton)) extendText_ = t->text;
}

void PowerUpsButton::showState(bool running) {
    if (runningBadge && runningBadge->activeSelf() != running) runningBadge->setActive(running);
    const Ref<GameObject>& shown = running ? extendButton : boostButton;
    ui::Button* b = shown ? shown->getComponent<ui::Button>() : nullptr;
    if (ui::Text* t = labelOf(shown); b && t) showVideoAvailability(slot, *b, *t, running ? extendText_ : boostText_);
}

void PowerUpsButton::SetExtendButtonActiveStatus(bool value) {
    if (extendButton && extendButton->activeSelf() != value) extendButton->setActive(value);
    // The boost button is the opposite of the extend button, so it needs switching exactly when
    // its state equals value.
    if (boostButton && boostButton->activeSelf() == value) boostButton->setActive(!value);
}

void PowerUpsButton::SetTimeLeftText(float secondsLeft) {
    if (!timeLeftText) return;
    if (secondsLeft <= 0) {
        if (timeLeftText->text != originalText) timeLeftText->text = originalText;
        // Forgetting the shown time makes the next run write its text even if it starts at the
        // second count shown last.
        shownSeconds_ = 0;
        return;
    }
    if (secondsLeft == shownSeconds_) return;   // the text changes with the seconds alone
    shownSeconds_ = secondsLeft;
    // 75 seconds read "Time: 1:15s".
    timeLeftText->text = "Time: " + getDurationString(secondsLeft) + "s";
}

void PowerUpsButton::SetInteractable(bool value) {
    for (const Ref<GameObject>& go : {boostButton, extendButton})
        if (go)
            if (auto* b = go->getComponent<ui::Button>()) b->interactable = value;
}

void PowerUpsMenu::awake() {
    powerUpsButtons[0] = touchBoosterButton;
    powerUpsButtons[1] = powerBoosterButton;
}

void PowerUpsMenu::start() {
    if (ADManager* ads = ADManager::instance()) {
        ads->RequestVideoADPower();
        ads->RequestVideoADTTouch();
    }
}

void PowerUpsMenu::update() {
    UpdateButtons();
    UpdateTexts();
}

void PowerUpsMenu::UpdateButtons() {
    const PowerUpsManager* pu = PowerUpsManager::instance();
    if (!pu) return;
    if (touchBoosterButton) {
        touchBoosterButton->SetExtendButtonActiveStatus(pu->touchBooster.secondsLeft > 0);
        touchBoosterButton->showState(pu->touchBooster.secondsLeft > 0);
    }
    if (powerBoosterButton) {
        powerBoosterButton->SetExtendButtonActiveStatus(pu->powerBooster.secondsLeft > 0);
        powerBoosterButton->showState(pu->powerBooster.secondsLeft > 0);
    }
}

void PowerUpsMenu::UpdateTexts() {
    const PowerUpsManager* pu = PowerUpsManager::instance();
    if (!pu) return;
    if (touchBoosterButton) touchBoosterButton->SetTimeLeftText(static_cast<float>(pu->touchBooster.secondsLeft));
    if (powerBoosterButton) powerBoosterButton->SetTimeLeftText(static_cast<float>(pu->powerBooster.secondsLeft));
}

void PowerUpsMenu::OnTouchBoosterButtonClick() {
    showThenRequest(&ADManager::Display_Reward_VideoTouch, &ADManager::RequestVideoADTTouch, "the touch booster video");
}

void PowerUpsMenu::OnPowerBoosterButtonClick() {
    showThenRequest(&ADManager::Display_Reward_VideoPower, &ADManager::RequestVideoADPower, "the power booster video");
}

}  // namespace sextet::tollamo
