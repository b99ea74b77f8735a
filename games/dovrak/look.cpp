/*
 * Drives scene decoration from state owned elsewhere: the blocks' positions, the shared falling
 * speed and the tutorial's current level. ConnectorLink works in lateUpdate, so it stretches to
 * where the blocks stand after the frame's updates. SpeedLines and AutoHide reset themselves in
 * onEnable, so enabling them again starts them afresh.
 */
#include "games/dovrak/look.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "games/dovrak/player.hpp"
#include "games/dovrak/speed_controllers.hpp"
#include "games/dovrak/tutorial_controller.hpp"

namespace sextet::dovrak {

void ConnectorLink::lateUpdate() {
    if (!player) return;
    const auto& blocks = player->playerTransform;
    if (!blocks.Left() || !blocks.Right()) return;
    const Vec3 l = blocks.Left()->transform().position();
    const Vec3 r = blocks.Right()->transform().position();
    // Centre distance less one block width: centres at -2.2 and 2.2 with width 0.6 leave 3.8. At
    // rest, -0.3 and 0.3 leave nothing, and the floor of 0.02 keeps the scale positive.
    const float gap = std::max(0.02f, (r.x - l.x) - blockWidth);
    transform().setPosition({(l.x + r.x) * 0.5f, l.y, 0.05f});
    transform().setLocalScale({gap, thickness, thickness});
}

void SpeedLines::onEnable() {
    stopped_ = false;
    listener_ = Events::GameOverEvent.connect([this] { stopped_ = true; });
}

void SpeedLines::onDisable() { listener_.disconnect(); }

void SpeedLines::update() {
    if (stopped_) return;
    const float dy = SpeedController::Speed * parallax * Time::deltaTime();
    const float span = top - bottom;
    for (auto& line : lines) {
        if (!line) continue;
        Transform& t = line->transform();
        Vec3 p = t.position();
        p.y -= dy;
        // Adding the span instead of jumping to top keeps the overshoot, so the lines stay evenly
        // spaced: between -6 and 7, a line at -6.1 reappears at 6.9.
        if (p.y < bottom) p.y += span;
        t.setPosition(p);
    }
}

void TutorialHints::update() {
    clock_ += Time::deltaTime();
    using Level = TutorialController::Level;
    const bool running = tutorial && TutorialController::isRunning;
    const Level level = running ? tutorial->currentLevel : Level::none;
    const bool left = running && (level == Level::left || level == Level::both);
    const bool right = running && (level == Level::right || level == Level::both);
    // The factor swings between 0.3 and 1, so an alpha of 0.16 pulses from 0.048 to 0.16.
    const float pulse = alpha * (0.65f + 0.35f * std::sin(clock_ * 5.0f));
    for (auto [image, lit] : {std::pair{leftHalf, left}, std::pair{rightHalf, right}}) {
        if (!image) continue;
        image->gameObject().setActive(lit);
        image->color.a = pulse;
    }
}

void AutoHide::onEnable() { shownFor_ = 0; }

void AutoHide::update() {
    shownFor_ += Time::deltaTime();
    if (shownFor_ >= seconds || Input::getMouseButtonDown(0)) gameObject().setActive(false);
}

}  // namespace sextet::dovrak
