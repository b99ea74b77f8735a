#pragma once
// The card a game shows when the app comes back from the background (focus lost, minimised):
// the game stays frozen behind an opaque "tap to continue" card until the player taps it or
// presses Space, Enter, P or the back key, so it never resumes straight into play. While it
// shows, no key reaches the game. One line in a game's scene builder, after its widgets:
//     shell::makePauseCard(canvas);
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace sextet::shell {

class PauseCard final : public Component {
public:
    Ref<GameObject> card;   // the full-screen card, hidden while the game runs

    bool showing() const { return showing_; }
    // Freezes the game behind the card now (a game's own pause button).
    void Pause();
    // Hides the card and lets the game run on at the time scale it had.
    void Continue();

protected:
    void onApplicationPause(bool paused) override;
    void onDestroy() override;

private:
    bool showing_ = false;
    float timeScale_ = 1.0f;
    bool audioPaused_ = false;
};

// Builds the card on its own canvas, drawn above every other widget of the scene.
PauseCard& makePauseCard(const char* name = "PauseCard");

}  // namespace sextet::shell
