#pragma once
// While a rewarded video is on screen the game under it stands still, as a full-screen advert
// pauses a phone's app: the balls earn nothing, boosters and the Collect rest do not run down,
// and no tap reaches the field.
#include "engine/core/core.hpp"
#include "shell/components/pause_card.hpp"

namespace sextet::tollamo {

class AdvertPause final : public Component {
public:
    Ref<shell::PauseCard> pauseCard;   // the focus-loss card, which may come up during a video

    bool holding() const { return holding_; }

protected:
    void update() override;
    void onDestroy() override { release(); }

private:
    void hold();
    void release();
    bool holding_ = false;
    float timeScale_ = 1;
};

// The game stands still (an advert or the pause card): presses and taps reach nothing.
bool gameFrozen();

}  // namespace sextet::tollamo
