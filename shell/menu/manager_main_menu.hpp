#pragma once
// The main menu: title and bonus labels, settings and graphics panels, the consent popup,
// play, the frame-rate check, double Escape to quit and the services' start-up.
#include <string>
#include <vector>

#include "engine/core/core.hpp"
#include "engine/ui/ui.hpp"

namespace sextet::menu {

class ManagerMainMenu : public Component {
public:
    // Scene references.
    Ref<GameObject> buttonName;
    Ref<ui::Text> nameGame;
    Ref<ui::Text> volumeText;
    Ref<ui::Text> bonusText;
    Ref<GameObject> panelSettings;
    Ref<GameObject> panelGraphics;
    Ref<GameObject> panelPopup;
    Ref<ui::Slider> sliderAccept;
    std::vector<Ref<GameObject>> buttonGraphics;   // tagged "bGraphics", found when the panel opens

    static constexpr float fpsMeasurePeriod = 0.5f;
    static constexpr int kSlowFps = 20;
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
    void PanelGraphics();
    void ReturnToSettings();
    void GraphicButton();
    void ButtonPopup();
    void ButtonAccept();
    void ButtonExitPopup();
    static std::string getNameGame(int index);
    std::string GetNameButtonGraphics() const;
    void DisableDoubleClick();
    void SelectedColorButton();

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
    RoutineHandle escapeReset_;
};

}  // namespace sextet::menu
