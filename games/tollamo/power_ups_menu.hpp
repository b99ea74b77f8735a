#pragma once
// The power-up menu: for the touch and the power booster a boost button (while not running)
// or an extend button (while running), each showing a rewarded video, and the time left.
#include <string>

#include "ads/ad_manager.hpp"
#include "engine/core/core.hpp"
#include "engine/ui/ui.hpp"

namespace sextet::tollamo {

class PowerUpsButton final : public Component {
public:
    Ref<GameObject> boostButton;    // shown while the booster is not running
    Ref<GameObject> extendButton;   // shown while it runs
    Ref<ui::Text> timeLeftText;
    std::string originalText;
    Ref<GameObject> runningBadge;   // "x2" while the booster runs
    ADManager::Slot slot = ADManager::Slot::Touch;

    void SetExtendButtonActiveStatus(bool value);
    void SetTimeLeftText(float secondsLeft);
    void SetInteractable(bool value);
    // The badge and the shown button's look: dimmed, with the reason, while no video comes.
    void showState(bool running);

protected:
    void awake() override;

private:
    float shownSeconds_ = 0;   // the time the text shows, 0 while it shows the original
    std::string boostText_, extendText_;   // the buttons' labels with a video ready
};

class PowerUpsMenu final : public Component {
public:
    Ref<PowerUpsButton> touchBoosterButton;
    Ref<PowerUpsButton> powerBoosterButton;
    Ref<PowerUpsButton> powerUpsButtons[2];

    void OnTouchBoosterButtonClick();
    void OnPowerBoosterButtonClick();
    void UpdateButtons();
    void UpdateTexts();

protected:
    void awake() override;
    void start() override;
    void update() override;
};

}  // namespace sextet::tollamo
