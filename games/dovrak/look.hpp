#pragma once
// How the scene looks, with no game rule in it: the palette, and the small visual helpers (the
// stretchy link between the blocks, the falling speed lines, the tutorial's half-screen hints,
// a banner that hides itself).
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/math/math.hpp"
#include "engine/ui/graphic.hpp"
#include "games/dovrak/events.hpp"

namespace sextet::dovrak {

namespace palette {
inline constexpr Color background{0.945f, 0.949f, 0.965f, 1};
inline constexpr Color speedLine{0.86f, 0.875f, 0.905f, 1};
inline constexpr Color wall{0.27f, 0.30f, 0.37f, 1};
inline constexpr Color player{0.10f, 0.12f, 0.20f, 1};
inline constexpr Color link{0.35f, 0.40f, 0.52f, 1};
inline constexpr Color spark{1.0f, 0.72f, 0.18f, 1};
inline constexpr Color ink{0.10f, 0.12f, 0.20f, 1};
inline constexpr Color inkSoft{0.42f, 0.46f, 0.56f, 1};
inline constexpr Color hint{0.18f, 0.56f, 1.0f, 0.16f};
inline constexpr Color untinted{0.5f, 0.5f, 0.5f, 1};   // obstacle parts before a drop colours them
}  // namespace palette

class PlayerController;
class TutorialController;

// Spans its object between the player's two blocks (x scale = the gap between their faces).
class ConnectorLink final : public Component {
public:
    Ref<PlayerController> player;
    float blockWidth = 0.6f;
    float thickness = 0.12f;

protected:
    void lateUpdate() override;
};

// Thin bars drifting down behind the play field at a share of the falling speed, wrapping
// around, so the pace of the run can be felt; they stop with the run.
class SpeedLines final : public Component {
public:
    std::vector<Ref<GameObject>> lines;
    float parallax = 0.55f;
    float top = 7.0f;
    float bottom = -6.0f;

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    Connection listener_;
    bool stopped_ = false;
};

// Lights the half (or halves) of the screen the current tutorial step asks to hold.
class TutorialHints final : public Component {
public:
    Ref<TutorialController> tutorial;
    Ref<ui::Image> leftHalf;
    Ref<ui::Image> rightHalf;
    float alpha = 0.16f;

protected:
    void update() override;

private:
    float clock_ = 0;
};

// Hides its object after some seconds, or at the first tap.
class AutoHide final : public Component {
public:
    float seconds = 2.5f;

protected:
    void onEnable() override;
    void update() override;

private:
    float shownFor_ = 0;
};

}  // namespace sextet::dovrak
