#pragma once
// The frame of the screen: level, points and pool labels, the level-progress bar, the tabs
// between the upgrade and power-up menus, and the way back to the main menu.
#include <string>
#include <vector>

#include "engine/core/core.hpp"
#include "engine/ui/ui.hpp"
#include "games/common/scene_singleton.hpp"

namespace sextet::tollamo {

class GUIEngine final : public SceneSingleton<GUIEngine> {
public:
    Ref<ui::RectTransform> levelFillBar;   // scaled along x from 0 (fresh batch) to 1 (cleared)
    Ref<ui::Text> levelText;
    std::string levelTextString;
    Ref<ui::Text> pointsText;
    std::string pointsTextString;
    Ref<ui::Text> collectorPoolText;
    std::string collectorPoolString;
    Ref<ui::Image> upgradeMenuButton, powerupsMenuButton, settingsMenuButton;
    Ref<ui::Button> collectButton;
    Ref<ui::Text> settingsMenuButtonImage;   // the third tab's icon
    Ref<ui::Text> upgradeMenuButtonTxt, powerUpsMenuButtonTxt;
    std::vector<Ref<GameObject>> Menus_Objects;   // 0 = upgrade menu, 1 = power-up menu
    Color ActiveColor = Color::white(), NotActiveColor = Color::gray();
    Color ActiveColorText = Color::white(), NotActiveColorText = Color::gray();
    Color settingsMenuImageActive = Color::white(), settingsMenuImageNotActive = Color::gray();
    float barFillSpeed = 3;
    Ref<ui::Text> incomeText;     // what the circles pay a second
    Ref<ui::Text> boostersText;   // the running boosters, their multipliers and time left
    Color levelUpColor = Color::white();
    static constexpr float kLevelUpSeconds = 0.5f;
    static constexpr float kLevelUpScale = 1.35f;

    void Activate_Upgrade_Menu();
    void Activate_Powerups_Menu();
    void Activate_Settings_Menu();
    void ActivateMenu(int index);

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    void setTabs(bool upgrade);
    void updateBar();
    void updateLabels();
    void updateRates();
    void levelUp();
    Routine LevelUpRoutine();
    std::string scratch_;
    int shownLevel_ = -1;
    RoutineHandle flourish_;
    Color levelColor_ = Color::white();
};

}  // namespace sextet::tollamo
