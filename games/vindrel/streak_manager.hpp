#pragma once
// The pick-up combo: items taken in a row within a window raise the combo label.
#include "engine/render/animator.hpp"
#include "engine/ui/graphic.hpp"
#include "games/vindrel/events.hpp"
#include "games/vindrel/rules/effect.hpp"

namespace sextet::vindrel {

class StreakManager final : public Component {
public:
    float TimeToCombo = 0.5f;   // the shortest window; it widens to the next item's arrival
    float TimeToHide = 0.5f;
    Ref<ui::Text> ComboText;
    Ref<Animator> Anim;
    float time = 0;
    int Combo = 0;

    void OnPoint(const events::OnPoint&);
    // Seconds within which the next item continues the combo.
    float window() const;

    static constexpr float kSpacingSlack = 0.25f;   // an item taken late in its holder's pass

protected:
    void onEnable() override;
    void onDisable() override;

private:
    Routine hideLater();
    RoutineHandle hide_;
};

}  // namespace sextet::vindrel
