/*
 * Drives small components from messages, from being enabled and from the clock. The combo label
 * counts points that arrive within a window reaching to the next item, and a routine hides it
 * later. The colour piece picks random targets in a routine and eases the material towards them in
 * lateUpdate. The timed hide can fade before it deactivates its object, and the sound list plays a
 * clip by index.
 */
#include "games/vindrel/props.hpp"

#include <algorithm>

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "games/vindrel/event_bus.hpp"
#include "games/vindrel/game_manager.hpp"
#include "games/vindrel/obstacles_manager.hpp"
#include "games/vindrel/fader.hpp"

namespace sextet::vindrel {

// ---- combo ----------------------------------------------------------------------------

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
    // A negative answer counts as no next item and leaves TimeToCombo alone. With 0.5 there, an
    // item 2 seconds away gives 2.25, and one 0.1 seconds away still gives 0.5.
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
        // The timer of the previous pick-up would otherwise hide the label too soon after this
        // one.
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

// ---- colour cycling -------------------------------------------------------------------

void ColorChanger::onEnable() {
    if (!m_MeshRender) m_MeshRender = getComponent<MeshRenderer>();
    // pick() draws an index from the list, so it must not start on an empty one.
    if (StartInAwake && !ColorArray.empty()) startRoutine(pick());
}

Routine ColorChanger::pick() {
    // Until this second has passed there is no target, and picking_ keeps lateUpdate off the
    // material.
    co_await WaitSeconds{1.0f};
    for (;;) {
        TargetColor = ColorArray[static_cast<std::size_t>(Random::range(0, static_cast<int>(ColorArray.size())))];
        picking_ = true;
        co_await WaitSeconds{ColorRate};
    }
}

void ColorChanger::lateUpdate() {
    if (!picking_ || !m_MeshRender) return;
    Material& m = m_MeshRender->material();
    // With a Lerp of 5 at 60 frames a second, about 8% of the remaining difference goes each
    // frame, so the change slows as it nears the target.
    const Color c = lerp(m.color(), TargetColor, sextet::Time::deltaTime() * Lerp);
    m.setColor("_Color", c);
    m.setColor("_RimColor", c);
}

// ---- timed hide -----------------------------------------------------------------------

void DeactivateInTime::onEnable() {
    // The last hide may have faded the object to 0, so each enable starts again from full alpha.
    if (FadeImage) faderOf(gameObject()).SetAlpha(1);
    startRoutine(hide());
}

// The fade lasts as long as the second wait, so the object goes inactive as it ends: 1 + 1 = 2
// seconds by default.
Routine DeactivateInTime::hide() {
    co_await WaitSeconds{1.0f};
    if (FadeImage) faderOf(gameObject()).FadeTo(0, Time);
    co_await WaitSeconds{Time};
    gameObject().setActive(false);
}

// ---- sounds ---------------------------------------------------------------------------

void PlayAudio::Play(int id) {
    if (id < 0 || id >= static_cast<int>(Clips.size()) || !Clips[static_cast<std::size_t>(id)]) return;
    if (!soundOn()) return;
    AudioSource::playClipAtPoint(Clips[static_cast<std::size_t>(id)], transform().position());
}

}  // namespace sextet::vindrel
