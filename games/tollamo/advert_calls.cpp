/*
 * Shows the state of a video slot on its button, through the label's text and the button's tint.
 */
#include "games/tollamo/advert_calls.hpp"

namespace sextet::tollamo {

void showVideoAvailability(ADManager::Slot slot, ui::Button& button, ui::Text& label, const std::string& readyText) {
    const ADManager* ads = ADManager::instance();
    // With no ad manager the slot counts as Failed, so the button is dimmed and offers a retry.
    const ADManager::Availability a = ads ? ads->availability(slot) : ADManager::Availability::Failed;
    // Stays in place only for Ready; the pointer borrows from readyText, which outlives its use
    // here.
    const char* text = readyText.c_str();
    if (a == ADManager::Availability::Loading || a == ADManager::Availability::None) text = "Loading video\xE2\x80\xA6";
    else if (a == ADManager::Availability::Failed) text = "No video: tap to retry";
    if (label.text != text) label.text = text;
    const Color tint = a == ADManager::Availability::Ready ? Color(1, 1, 1, 1) : Color(0.62f, 0.62f, 0.66f, 0.8f);
    if (button.colors.normalColor != tint) {
        button.colors.normalColor = tint;
        button.colors.highlightedColor = tint;
        button.colors.selectedColor = tint;
    }
}

}  // namespace sextet::tollamo
