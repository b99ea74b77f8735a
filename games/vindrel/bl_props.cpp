/*
 * Small scene behaviours that work independently of each other: a combo counter fed by point
 * messages, a material that drifts between colours, an object that hides itself after a while, and
 * a player of clips by number. The first three start when their object is enabled and do their
 * timing with routines.
 */
#include "games/vindrel/bl_props.hpp"

#include <algorithm>

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "games/vindrel/bl_event.hpp"
#include "games/vindrel/bl_game_manager.hpp"
#include "games/vindrel/bl_obstacles.hpp"
#include "games/vindrel/fader.hpp"

namespace sextet::vindrel {

// ---- combo ----------------------------------------------------------------------------

void bl_StreakManager::onEnable() {
    bl_Event::Global().AddListener(this, &bl_StreakManager::OnPoint);
}

void bl_StreakManager::onDisable() {
    // The bus is kept across scene loads, so each listener added in onEnable has to be taken off
    // again here.
    bl_Event::Global().RemoveListener(this, &bl_StreakManager::OnPoint);
}

float bl_StreakManager::window() const {
    // Items come a holder or more apart: the window lasts until the next one reaches the box,
    // so taking every item in a row makes a combo at any speed and missing one ends it.
    auto* om = bl_ObstaclesManager::instance();
    const auto* gm = bl_GameManager::instance();
    const float boxZ = gm && gm->player ? gm->player->transform().position().z : 0.0f;
    const float next = om ? om->nextItemIn(boxZ) : -1.0f;
    // The longer time wins: with TimeToCombo at 2 and the next item 3 seconds away, the window is
    // 3 plus the slack. A negative answer, or no obstacle manager, leaves TimeToCombo alone.
    return std::max(TimeToCombo, next >= 0 ? next + kSpacingSlack : 0.0f);
}

void bl_StreakManager::OnPoint(const bl_GlobalEvents::OnPoint& e) {
    // A run starts with a point message of 0: no combo carries over from the last run.
    if (e.Point == 0) {
        Combo = 0;
        time = 0;
        if (Anim) Anim->setBool("show", false);
        return;
    }
    // comboOnPoint works on this copy of the count and the last time; both are written back
    // whether or not a combo shows.
    ComboState state{Combo, time};
    const ComboStep step = comboOnPoint(state, sextet::Time::time(), window());
    Combo = state.Combo;
    time = state.time;
    if (step.show) {
        // The hide timer of the previous combo would otherwise cut this one short.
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

Routine bl_StreakManager::hideLater() {
    co_await WaitSeconds{TimeToHide};
    if (Anim) Anim->setBool("show", false);
}

// ---- colour cycling -------------------------------------------------------------------

void bl_ColorChanger::onEnable() {
    if (!m_MeshRender) m_MeshRender = getComponent<MeshRenderer>();
    // The empty check guards pick, which indexes the array without a test of its own.
    if (StartInAwake && !ColorArray.empty()) startRoutine(pick());
}

Routine bl_ColorChanger::pick() {
    co_await WaitSeconds{1.0f};
    for (;;) {
        TargetColor = ColorArray[static_cast<std::size_t>(Random::range(0, static_cast<int>(ColorArray.size())))];
        picking_ = true;
        co_await WaitSeconds{ColorRate};
    }
}

void bl_ColorChanger::lateUpdate() {
    if (!picking_ || !m_MeshRender) return;
    Material& m = m_MeshRender->material();
    // Moves a share of the remaining distance each frame: 0.02 s at a Lerp of 5 covers a tenth of
    // it, so the change slows as it nears the target.
    const Color c = lerp(m.color(), TargetColor, sextet::Time::deltaTime() * Lerp);
    m.setColor("_Color", c);
    m.setColor("_RimColor", c);
}

// ---- timed hide -----------------------------------------------------------------------

void bl_DesactiveInTime::onEnable() {
    // A previous pass left the object faded to 0, so full opacity is restored each time it is
    // enabled.
    if (FadeImage) faderOf(gameObject()).SetAlpha(1);
    startRoutine(hide());
}

Routine bl_DesactiveInTime::hide() {
    co_await WaitSeconds{1.0f};
    if (FadeImage) faderOf(gameObject()).FadeTo(0, Time);
    co_await WaitSeconds{Time};
    gameObject().setActive(false);
}

// ---- sounds ---------------------------------------------------------------------------

void bl_PlayAudio::Play(int id) {
    if (id < 0 || id >= static_cast<int>(Clips.size()) || !Clips[static_cast<std::size_t>(id)]) return;
    if (!soundOn()) return;
    AudioSource::playClipAtPoint(Clips[static_cast<std::size_t>(id)], transform().position());
}

}  // namespace sextet::vindrel
