/*
 * Copies manager state into the labels and the bar each frame, and switches between the menu
 * panels. The texts the level and pool labels were built with are kept first and serve as prefixes
 * for the numbers. Most label texts are composed in the shared scratch_, which each use refills,
 * and are assigned only when they differ. A level rise seen while composing starts the flourish
 * routine.
 */
#include "games/tollamo/gui_engine.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/input/input.hpp"
#include "games/tollamo/level_manager.hpp"
#include "games/tollamo/points_manager.hpp"
#include "games/tollamo/power_ups.hpp"
#include "games/tollamo/save_manager.hpp"
#include "games/tollamo/sounds.hpp"
#include "shell/user.hpp"

namespace sextet::tollamo {

void GUIEngine::awake() {
    if (levelText) {
        levelTextString = levelText->text;
        levelColor_ = levelText->color;
    }
    if (pointsText) pointsTextString = pointsText->text;
}

void GUIEngine::start() {
    if (collectorPoolText) collectorPoolString = collectorPoolText->text;
    Activate_Upgrade_Menu();
}

void GUIEngine::update() {
    if (Input::getKeyDown(Key::Escape)) Activate_Settings_Menu();
    updateBar();
    updateLabels();
    updateRates();
    if (const PointsManager* pm = PointsManager::instance(); pm && collectButton)
        collectButton->interactable = pm->canCollect;
}

void GUIEngine::updateBar() {
    const LevelManager* lm = LevelManager::instance();
    if (!lm || !levelFillBar) return;
    // A NaN reaching the lerp below would stick, because each frame's scale starts from the
    // previous one.
    const float fraction = lm->levelCompletionLerperNumber.value;
    // The first frame has no circles and no total: 0 / 0 leaves the bar as it is.
    if (std::isnan(fraction)) return;
    // A fraction of 0.25 gives a target of 0.75, so the bar grows as the fraction falls.
    const float target = Mathf::clamp01(1 - fraction);
    Transform& t = levelFillBar->transform();
    Vec3 s = t.localScale();
    // Each frame covers a share of the remaining distance: at speed 3 and 1/60 s that is 5
    // percent.
    s.x = Mathf::lerp(s.x, target, barFillSpeed * Time::deltaTime());
    t.setLocalScale(s);
}

void GUIEngine::updateLabels() {
    if (const LevelManager* lm = LevelManager::instance(); lm && levelText) {
        // The saved level arrives with the restore: only a rise seen in play is a level-up.
        if (shownLevel_ >= 0 && lm->level > shownLevel_ && SaveManager::instance() && SaveManager::instance()->restored)
            levelUp();
        // Stored even when no flourish ran, so the jump to a restored level is not taken for a
        // rise on a later frame.
        shownLevel_ = lm->level;
        scratch_.assign(levelTextString);
        scratch_.append(" ");
        char digits[16];
        std::snprintf(digits, sizeof digits, "%d", lm->level);
        scratch_.append(digits);
        if (levelText->text != scratch_) levelText->text = scratch_;
    }
    const PointsManager* pm = PointsManager::instance();
    if (!pm) return;
    if (pointsText && pointsText->text != pm->points.numberString()) pointsText->text.assign(pm->points.numberString());
    if (collectorPoolText) {
        scratch_.assign(collectorPoolString);
        scratch_.append(pm->collectPointsPool.numberString());
        if (collectorPoolText->text != scratch_) collectorPoolText->text = scratch_;
    }
}

namespace {

// "m:ss" of a booster's time left, into `out`.
void appendTime(std::string& out, int seconds) {
    char buf[24];
    // 65 seconds give "1:05". Minutes do not roll over into hours: 3700 seconds give "61:40".
    std::snprintf(buf, sizeof buf, "%d:%02d", seconds / 60, seconds % 60);
    out.append(buf);
}

void appendBooster(std::string& out, const char* what, const PowerUp& p) {
    if (!p.IsActive()) return;
    // The separator goes in only when another booster already stands in the text, so a single one
    // shows without it.
    if (!out.empty()) out.append("  \xC2\xB7  ");
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s x%d ", what, p.boostMultiplier);
    out.append(buf);
    appendTime(out, p.secondsLeft);
}

}  // namespace

void GUIEngine::updateRates() {
    if (const PointsManager* pm = PointsManager::instance(); pm && incomeText) {
        const Number rate = pm->incomePerSecond();
        scratch_.clear();
        // A zero rate leaves the text empty, so the label goes blank instead of showing a zero.
        if (!rate.isZero()) {
            scratch_.append("+");
            scratch_.append(rate.shortString());
            scratch_.append("/s");
        }
        if (incomeText->text != scratch_) incomeText->text = scratch_;
    }
    if (const PowerUpsManager* pu = PowerUpsManager::instance(); pu && boostersText) {
        scratch_.clear();
        appendBooster(scratch_, "Taps", pu->touchBooster);
        appendBooster(scratch_, "Balls", pu->powerBooster);
        if (boostersText->text != scratch_) boostersText->text = scratch_;
    }
}

void GUIEngine::levelUp() {
    if (User::Instance().volume) SoundsManager::playSound(SoundsManager::kLevelUp);
    // A rise during a running flourish replaces it, since two routines would both write the
    // label's scale and colour. The new one still settles on levelColor_, taken in awake, and not
    // on a half-flashed tint.
    stopRoutine(flourish_);
    flourish_ = startRoutine(LevelUpRoutine());
}

// The label swells and flashes the level-up colour, then settles back.
Routine GUIEngine::LevelUpRoutine() {
    Ref<ui::Text> label = levelText;
    // The label is tested again after each wait because it can be destroyed between frames.
    for (float t = 0; t < 1 && label;) {
        t = std::min(1.0f, t + Time::deltaTime() / kLevelUpSeconds);
        // Half a sine wave: 0 at the start, 1 at t = 0.5, where the scale peaks at 1.35, and back
        // to about 0 at t = 1.
        const float swell = std::sin(t * 3.14159265f);
        label->transform().setLocalScale(Vec3(1 + (kLevelUpScale - 1) * swell, 1 + (kLevelUpScale - 1) * swell, 1));
        label->color = lerp(levelColor_, levelUpColor, swell);
        co_await WaitNextFrame{};
    }
    if (!label) co_return;
    label->transform().setLocalScale({1, 1, 1});
    label->color = levelColor_;
}

void GUIEngine::setTabs(bool upgrade) {
    if (upgradeMenuButton) upgradeMenuButton->color = upgrade ? ActiveColor : NotActiveColor;
    if (upgradeMenuButtonTxt) upgradeMenuButtonTxt->color = upgrade ? ActiveColorText : NotActiveColorText;
    if (powerupsMenuButton) powerupsMenuButton->color = upgrade ? NotActiveColor : ActiveColor;
    if (powerUpsMenuButtonTxt) powerUpsMenuButtonTxt->color = upgrade ? NotActiveColorText : ActiveColorText;
    // The third tab is painted inactive in both cases, since choosing it loads another scene
    // instead of opening a panel.
    if (settingsMenuButton) settingsMenuButton->color = NotActiveColor;
    if (settingsMenuButtonImage) settingsMenuButtonImage->color = settingsMenuImageNotActive;
}

void GUIEngine::Activate_Upgrade_Menu() {
    setTabs(true);
    ActivateMenu(0);
}

void GUIEngine::Activate_Powerups_Menu() {
    setTabs(false);
    ActivateMenu(1);
}

// What the player did since the last periodic save goes with them to the menu.
void GUIEngine::Activate_Settings_Menu() {
    if (SaveManager* save = SaveManager::instance()) save->LevelSave();
    SceneManager::loadScene("MainMenu");
}

// Hides every listed panel before showing one, so two are not left open together. An index outside
// the list or an empty slot leaves them all hidden. start comes through here too, so the click
// also sounds then if the volume is on.
void GUIEngine::ActivateMenu(int index) {
    if (User::Instance().volume) SoundsManager::playSound(SoundsManager::kClick);
    for (const Ref<GameObject>& m : Menus_Objects)
        if (m) m->setActive(false);
    if (index >= 0 && index < static_cast<int>(Menus_Objects.size()) && Menus_Objects[static_cast<size_t>(index)])
        Menus_Objects[static_cast<size_t>(index)]->setActive(true);
}

}  // namespace sextet::tollamo
