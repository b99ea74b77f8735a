/*
 * Drives a dialog whose two ways to collect are refreshed every frame from the advert and points
 * managers. The doubling video is requested at start, ahead of any press. The plain button follows
 * the rest time that PointsManager reports, and OnCollect checks canCollect itself because it is
 * also called without the button, as the keyboard code does.
 */
#include "games/tollamo/collect_menu.hpp"

#include <cmath>
#include <cstdio>

#include "games/tollamo/advert_calls.hpp"
#include "games/tollamo/points_manager.hpp"
#include "games/tollamo/rules/save.hpp"

namespace sextet::tollamo {

void CollectMenu::start() {
    if (ADManager* ads = ADManager::instance()) ads->RequestVideoADTCollectx2();
}

void CollectMenu::update() {
    showRest();
    if (x2Label && collectX2Button) showVideoAvailability(ADManager::Slot::Collectx2, *collectX2Button, *x2Label, x2Text);
}

void CollectMenu::showAbsence(double seconds, const Number& perSecond) {
    if (awayLabel) awayLabel->text = "You were away " + awayText(seconds);
    if (!rateLabel) return;
    // Below a hundred a second the fraction matters: "0.5", "12.5", and "4" when whole.
    char small[32];
    if (perSecond.valueType == 0 && perSecond.value < 100) {
        const bool whole = perSecond.value == std::floor(perSecond.value);
        std::snprintf(small, sizeof small, "%.*f", whole ? 0 : 1, static_cast<double>(perSecond.value));
        rateLabel->text = small;
    } else {
        rateLabel->text.assign(perSecond.shortString());
    }
    rateLabel->text += " a second from your balls";
}

void CollectMenu::showRest() {
    const PointsManager* pm = PointsManager::instance();
    if (!pm) return;
    // Rounding up keeps the button resting through the last fraction of a second: 0.2 s left still
    // shows as 1.
    const int rest = static_cast<int>(std::ceil(pm->collectRestLeft()));
    // The label is rebuilt only when the whole second changes. shownRest_ starts at -1, so a first
    // value of 0 also counts as a change and fills the label in.
    if (rest == shownRest_) return;
    shownRest_ = rest;
    if (collectButton) collectButton->interactable = rest == 0;
    if (!collectLabel) return;
    if (rest == 0) {
        collectLabel->text = collectText;
        return;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "Collect in %d s", rest);
    collectLabel->text = buf;
}

void CollectMenu::OnCollect() {
    PointsManager* pm = PointsManager::instance();
    if (!pm || !pm->canCollect) return;
    pm->CollectIdleMenu(false);
    hide();
}

// The dialog stays open until the video's reward arrives (or for the plain Collect).
void CollectMenu::OnCollect2X() {
    Log::debug("Tollamo: collect twice over through a video");
    showThenRequest(&ADManager::Display_Reward_VideoCollectx2, &ADManager::RequestVideoADTCollectx2,
                    "the doubling video");
}

}  // namespace sextet::tollamo
