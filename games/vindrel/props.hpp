#pragma once
// Small effect pieces: the pick-up combo label, colour-cycling props, timed hides and a
// sound list.
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/render/animator.hpp"
#include "engine/render/renderer.hpp"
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

class ColorChanger final : public Component {
public:
    std::vector<Color> ColorArray;
    bool StartInAwake = true;
    float Lerp = 5;
    float ColorRate = 3;
    Color TargetColor = Color::white();
    Ref<MeshRenderer> m_MeshRender;

protected:
    void onEnable() override;
    void lateUpdate() override;

private:
    Routine pick();
    bool picking_ = false;
};

class DeactivateInTime final : public Component {
public:
    float Time = 1;
    bool FadeImage = false;

protected:
    void onEnable() override;

private:
    Routine hide();
};

class PlayAudio final : public Component {
public:
    std::vector<ClipRef> Clips;
    void Play(int id);   // an index past the list plays nothing
};

}  // namespace sextet::vindrel
