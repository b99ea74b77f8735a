#include "games/vindrel/streak_manager.hpp"

#include <algorithm>

#include "engine/core/time.hpp"
#include "games/vindrel/event_bus.hpp"
#include "games/vindrel/game_manager.hpp"
#include "games/vindrel/obstacles_manager.hpp"

namespace sextet::vindrel {

void StreakManager::onEnable() {
    EventBus::Global().AddListener(this, &StreakManager::OnPoint);
}

void StreakManager::onDisable() {
    EventBus::Global().RemoveListener(this, &StreakManager::OnPoint);
}

float StreakManager::window() const {
    // Items come a holder or more apart: the window lasts until the next one reaches the box,
    // so taking every item in a row makes a combo at any speed and missing one ends it.
    auto* om = ObstaclesManager::instance();
    const auto* gm = GameManager::instance();
    const float boxZ = gm && gm->player ? gm->player->transform().position().z : 0.0f;
    const float next = om ? om->nextItemIn(boxZ) : -1.0f;
    return std::max(TimeToCombo, next >= 0 ? next + kSpacingSlack : 0.0f);
}

void StreakManager::OnPoint(const events::OnPoint& e) {
    // A run starts with a point message of 0: no combo carries over from the last run.
    if (e.Point == 0) {
        Combo = 0;
        time = 0;
        if (Anim) Anim->setBool("show", false);
        return;
    }
    ComboState state{Combo, time};
    const ComboStep step = comboOnPoint(state, sextet::Time::time(), window());
    Combo = state.Combo;
    time = state.time;
    if (step.show) {
        stopRoutine(hide_);
        if (ComboText) ComboText->text = comboText(Combo);
        if (Anim) {
            Anim->setBool("show", true);
            if (step.pum) Anim->play("Pum", 0, 0);
        }
        if (gameObject().activeInHierarchy()) hide_ = startRoutine(hideLater());
    } else if (Anim) {
        Anim->setBool("show", false);
    }
}

Routine StreakManager::hideLater() {
    co_await WaitSeconds{TimeToHide};
    if (Anim) Anim->setBool("show", false);
}

}  // namespace sextet::vindrel
