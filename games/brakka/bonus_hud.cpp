/*
 * Lays out the active bonuses as a centred row each frame, from BonusManager's flags and timers.
 * Flags, times and slots share one index, in the order countDown() tests them, so the first slot
 * shown stands for the timer now running. Slots without a root are skipped.
 */
#include "games/brakka/bonus_hud.hpp"

#include <algorithm>

#include "engine/ui/ui.hpp"
#include "games/brakka/bonus_manager.hpp"

namespace sextet::brakka {

void BonusHud::update() {
    const BonusManager* m = BonusManager::INSTANCE();
    const bool on[4] = {BonusManager::bonusVector, BonusManager::bonusDamageBall, BonusManager::bonusSlow,
                        BonusManager::bonusSpeedBall};
    float left[4] = {0, 0, 0, 0};
    // The flags are static but the timers need an instance; without one, the slots still show,
    // with empty bars.
    if (m) {
        // The floor of 1e-3 guards against dividing by zero; 2.5 seconds left of 5 fills half the
        // bar.
        left[0] = m->timeActiveBonusVector / std::max(m->timeActiveBonusVectorOrigin, 1e-3f);
        left[1] = m->timeActiveBonusQuad / std::max(m->timeActiveBonusQuadOrigin, 1e-3f);
        left[2] = m->timeActiveBonusSlow / std::max(m->timeActiveBonusSlowOrigin, 1e-3f);
        left[3] = m->timeActiveBonusSpeedBall / std::max(m->timeActiveBonusSpeedBallOrigin, 1e-3f);
    }
    int shown = 0;
    for (int i = 0; i < 4; ++i) shown += on[i] ? 1 : 0;
    int at = 0;
    for (int i = 0; i < 4; ++i) {
        Slot& s = slots[static_cast<std::size_t>(i)];
        if (!s.root) continue;
        if (s.root->activeSelf() != on[i]) s.root->setActive(on[i]);
        if (!on[i]) continue;
        // Centred on 0: at a spacing of 320, two slots sit at -160 and 160, three at -320, 0 and
        // 320.
        ui::rectOf(*s.root).anchoredPosition.x = (static_cast<float>(at) - static_cast<float>(shown - 1) * 0.5f) * spacing;
        const bool running = at == 0;
        ++at;
        if (auto* fade = s.root->getComponent<ui::Image>()) fade->color.a = running ? 0.75f : 0.35f;
        if (s.bar) {
            s.bar->fillAmount = std::clamp(left[i], 0.0f, 1.0f);
            s.bar->color.a = running ? 1.0f : 0.4f;
        }
        if (s.icon) s.icon->color.a = running ? 1.0f : 0.45f;
    }
}

}  // namespace sextet::brakka
