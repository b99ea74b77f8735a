#include "shell/components/buttons.hpp"

#include <string_view>

#include "engine/audio/audio.hpp"
#include "engine/core/log.hpp"
#include "engine/services/config.hpp"
#include "engine/services/leaderboard.hpp"
#include "engine/services/share.hpp"
#include "shell/user.hpp"

namespace sextet::shell {
namespace {

std::string trimmed(std::string_view s) {
    constexpr std::string_view kBlanks = " \t\r\n\f\v";
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(kBlanks);
    return std::string(s.substr(first, last - first + 1));
}

// The id is copied into the answer: the button may be gone (a scene change) by the time the
// sign-in answers, and the player still asked for the board.
void signInThenShow(std::string id) {
    Leaderboard::instance().signIn([id = std::move(id)](bool success, const std::string& message) {
        if (!success) {
            Log::warning("leaderboard sign-in failed: ", message);
            return;
        }
        Log::debug("leaderboard sign-in: ", message);
        Leaderboard& board = Leaderboard::instance();
        board.setPopupGravity(PopupGravity::Top);
        board.showLeaderboard(id);
    });
}

}  // namespace

void ButtonLiderboard::ButtonLiderBoard() {
    Leaderboard& board = Leaderboard::instance();
    if (!board.isSupported()) return;
    if (board.isSignedIn()) {
        Log::debug("liderboardID ", liderboardID);
        board.showLeaderboard(trimmed(liderboardID));
        return;
    }
    signInThenShow(trimmed(liderboardID));
}

void ButtonSocial::ButtonFacebook() { openURL(ServiceConfig::get().links.social); }

void ButtonSocial::ButtonRateUs() { openURL(ServiceConfig::get().links.rateUs); }

void PopupLinks::open(int index) {
    const std::string url = ServiceConfig::get().privacyLink(index);
    if (url.empty()) {
        Log::error("PopupLinks: no address configured for link ", index, " (links.privacy in the service configuration)");
        return;
    }
    openURL(url);
}

void ButtonSoundController::PlaySound() {
    if (!User::Instance().volume) return;
    if (auto* source = getComponent<AudioSource>()) {
        // A button that closes its own panel is hidden by the time its click plays: the
        // click then plays unowned, so it still sounds and is not cut off by the hiding.
        if (source->isActiveAndEnabled()) source->play();
        else AudioSource::playClipAtPoint(source->clip, transform().position(), source->volume);
        return;
    }
    Log::warning("ButtonSoundController on '", name(), "' has no AudioSource to play");
}

}  // namespace sextet::shell
