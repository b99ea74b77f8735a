#pragma once
// Small visual helpers of the scene that carry no game rule: the stretchy link between the
// blocks, the falling speed lines, the tutorial's half-screen hints, a banner that hides itself.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/graphic.hpp"
#include "games/dovrak/events.hpp"

namespace sextet::dovrak {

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
