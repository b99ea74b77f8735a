#pragma once
// The controls of the game screen: the menu panel, the level arrows, the exit and the back key.
#include "engine/core/core.hpp"

namespace sextet {
class AudioSource;
namespace ui {
class Button;
class Text;
}
}  // namespace sextet

namespace sextet::lintaro {

class GameManager;

class Menu final : public Component {
public:
    Ref<GameManager> gameManager;   // found through "GameController" when unset
    Ref<AudioSource> music;
    Ref<ui::Text> levelCaption;     // the small "Level N" line at the top
    Ref<ui::Button> leftArrow, rightArrow;   // faded while they cannot step

    void MenuButton();
    // Opens the store page of the services configuration ("Rate").
    void StarButton();
    void LeftButton();
    void RightButton();
    void ExitButton();

    bool panelOpen() const { return panelOpen_; }

protected:
    void start() override;
    void update() override;
    void lateUpdate() override;

private:
    GameManager* manager();
    void updateArrows();
    Ref<GameObject> menuPanel_;
    bool panelOpen_ = false;
    int captionLevel_ = -1;
};

}  // namespace sextet::lintaro
