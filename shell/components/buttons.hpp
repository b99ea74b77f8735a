#pragma once
// Buttons shared by the shell and the games: the leaderboard, the studio's pages, the consent
// popup's policy links and a click sound. Each operation is meant to be wired to a button's
// onClick (see shell/components/builders.hpp).
#include <string>

#include "engine/core/component.hpp"

namespace sextet::shell {

// Shows one leaderboard, signing the player in first when needed.
class ButtonLiderboard final : public Component {
public:
    std::string liderboardID;   // surrounding blanks are ignored

    void ButtonLiderBoard();
};

// The studio's social page and the app's store page, both from the service configuration.
class ButtonSocial final : public Component {
public:
    void ButtonFacebook();
    void ButtonRateUs();
};

// The seven policy pages of the consent popup, in the order of the configured list: the
// advertising SDK's consent page, four mediated networks, the analytics service, our own.
class PopupLinks final : public Component {
public:
    static constexpr int kLinkCount = 7;

    void Button_0() { open(0); }
    void Button_1() { open(1); }
    void Button_2() { open(2); }
    void Button_3() { open(3); }
    void Button_4() { open(4); }
    void Button_5() { open(5); }
    void Button_6() { open(6); }

private:
    void open(int index);
};

// Plays the AudioSource on its own object while the profile's sound is on.
class ButtonSoundController final : public Component {
public:
    void PlaySound();
};

}  // namespace sextet::shell
