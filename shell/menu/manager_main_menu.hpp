#pragma once
// The main menu: title and bonus labels, settings and graphics panels, the consent popup,
// play, the frame-rate check, double Escape to quit and the services' start-up.
#include <string>
#include <vector>

#include "engine/core/core.hpp"
#include "engine/ui/ui.hpp"
#include "shell/menu/menu_focus.hpp"

namespace sextet::menu {

class MoveBoxGameMenu;

class ManagerMainMenu : public Component {
public:
    // Scene references.
    Ref<GameObject> buttonName;
    Ref<ui::Text> nameGame;
    Ref<ui::Text> volumeText;
    Ref<ui::Text> volumeLevelText;   // the level beside it, "70%"
    Ref<ui::Text> bonusText;
    Ref<GameObject> panelSettings;
    Ref<GameObject> panelGraphics;
    Ref<GameObject> panelPopup;
    Ref<GameObject> panelLinks;   // the policy and studio pages, opened from the settings
    Ref<ui::Slider> sliderAccept;
    Ref<ui::Text> labelGeneric;    // the slider's two ends; the chosen one is lit
    Ref<ui::Text> labelPersonal;
    Ref<GameObject> quitHint;      // shown while a second Escape would quit
    std::vector<Ref<GameObject>> buttonGraphics;   // tagged "bGraphics", found when the panel opens
    Ref<ui::Text> bestText;       // the selected game's best score, under its title
    Ref<GameObject> comingSoon;   // the short "coming soon" message, and its text
    Ref<ui::Text> soonText;
    Ref<MoveBoxGameMenu> carousel;
    MenuFocus focus;   // the keyboard's place on the menu and its panels

    static constexpr float fpsMeasurePeriod = 0.5f;
    static constexpr int kSlowFps = 20;
    static constexpr float kSoonSeconds = 2.0f;   // how long the "coming soon" message stays
    // How long the quit hint stays: long enough to read, while the second press still has
    // only the short double-press window.
    static constexpr float kQuitHintSeconds = 2.5f;
    int m_FpsAccumulator = 0;
    float m_FpsNextPeriod = 0.0f;
    int m_CurrentFps = 0;
    // The leaderboard service starts once per process however often the menu opens.
    static bool wasCheckLeaderboard;
    bool _IsEscape = false;

    void buttonPlay();
    void PanelSettings();
    void ExitPanel();
    void ButtonVolume();
    // One step of the volume level down or up (it is kept whether the sound is on or off).
    void VolumeLevelDown();
    void VolumeLevelUp();
    void PanelGraphics();
    void ReturnToSettings();
    void PanelLinks();
    void ReturnFromLinks();
    void GraphicButton();
    void ButtonPopup();
    void ButtonAccept();
    void ButtonExitPopup();
    static std::string getNameGame(int index);
    std::string GetNameButtonGraphics() const;
    void DisableDoubleClick();
    void SelectedColorButton();
    // True while no panel, card or overlay covers the menu.
    bool bareMenu() const;
    // The selected game's best as the dock shows it ("Best: 544"), empty when there is none.
    static std::string bestScoreLabel(int index);

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    Routine frameRateCheck();
    Routine disableDoubleClickLater();
    void startServices();
    void measureFrameRate();
    void onEscapeReleased();
    bool closeTopmost();
    void wheel();
    bool consentKeys();
    void lightConsentChoice();
    void refreshBest();
    void stepVolumeLevel(int steps);
    void answerConsent();
    float soonUntil_ = -1.0f;
    float quitHintUntil_ = -1.0f;
    int bestIndex_ = -1;
    std::string bestShown_;
    std::int32_t bonusShown_ = 0;   // the bonus the text shows
    RoutineHandle escapeReset_;
};

}  // namespace sextet::menu
