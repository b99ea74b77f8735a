#pragma once
// The options menu of the start screen: a row of menus (PLAY, OPTIONS, CREDITS, INFO, QUIT)
// stepped through with arrows, the mode choice that writes "KT-VR-GameMode" and loads the
// scene "Vindrel", quality, audio and volume.
#include <string>
#include <vector>

#include "engine/render/animator.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/selectable.hpp"
#include "games/common/scene_singleton.hpp"

namespace sextet::vindrel {

class MenuManager final : public SceneSingleton<MenuManager, SingletonRule::FoundOnFirstUse> {
public:
    enum class MenuStates { PLAY = 0, OPTIONS = 1, CREDITS = 2, INFO = 3, QUIT = 4 };

    std::vector<std::string> MenuNames;
    std::vector<Ref<GameObject>> Menus;   // 1..4: options, credits, info, quit
    Ref<ui::Text> MenuNameText, QualityText, AudioText, HoldFlipText;
    Ref<Animator> LoadAnimator, ButtonSelectAnim;
    std::vector<Ref<ui::Button>> GameModesButtons;
    std::vector<Ref<GameObject>> PlayServiceGO;
    Ref<GameObject> GameModeUI;
    Ref<ui::Slider> VolumeSlider;
    Ref<ui::Text> NonSelectGMText;
    int CurrentMenu = 0;
    bool GMSelect = false;

    static constexpr const char* kScene = "Vindrel";

    void ChangeMenu(bool forward);
    void LoadOption();
    void SelectGameModeButton(ui::Button& button);
    void SelectGameMode(int id);
    void CloseSelectGM();
    void ActiveMenu(int id);
    // The back key inside the menu: closes the mode choice or the open page, whichever is up;
    // false when only the menu row shows.
    bool CloseTopPanel();
    void LoadScene();
    void ChangeQuality(bool low);
    void ChangeAudio(bool on);
    void Volume(float v);
    // "HOLD TO REPEAT FLIP": whether a held press keeps flipping (stored, and applied to the box).
    void ChangeHoldFlip(bool on);
    void Quit();
    // The live settings' state, for the toggles.
    bool lowQuality() const { return low_; }
    bool audioOn() const { return audio_; }
    bool holdFlip() const { return holdFlip_; }

protected:
    void awake() override;

private:
    Routine nameLater(int index);
    Routine loadLater();
    RoutineHandle nameRoutine_;
    bool low_ = true;
    bool audio_ = true;
    bool holdFlip_ = false;
};

}  // namespace sextet::vindrel
