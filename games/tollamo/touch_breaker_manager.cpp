/*
 * Turns presses into damage on nearby circles and keeps the tap's damage in step with its level.
 * Each frame's new presses go to ClickBreak, which compares them with circle centres projected to
 * the screen. A level change is noticed only at the end of the frame, by CheckLevelIncrease; until
 * then value and both getters still answer for savedLevel.
 */
#include "games/tollamo/touch_breaker_manager.hpp"

#include "engine/input/input.hpp"
#include "engine/camera/camera.hpp"
#include "games/tollamo/advert_pause.hpp"
#include "games/tollamo/circles_manager.hpp"
#include "games/tollamo/hit_circle.hpp"
#include "games/tollamo/power_ups.hpp"
#include "games/tollamo/splash_circle_effect.hpp"
#include "games/tollamo/upgrade_menu.hpp"

namespace sextet::tollamo {

void TouchBreakerManager::start() {
    // Converts the field in place, so it must run only once: a second pass would take pixels for
    // hundredths.
    clickDistanceMinimumValue = tapRadiusPixels(clickDistanceMinimumValue, Screen::height());
    value = Number(0, 0);
    snapshot_.reserve(64);
    startRoutine(CheckLevelIncrease());
}

void TouchBreakerManager::update() {
    if (gameFrozen()) return;   // under an advert or the pause card no finger reaches the field
    // The primary pointer (the mouse, or the first finger) by its press, which also catches a
    // click whose press and release fall in the same frame; further fingers by their touches.
    const bool primaryPressed = Input::getMouseButtonDown(0);
    const Vec2 primary = Input::mousePosition();
    if (primaryPressed && !Input::pointerOverWidget()) ClickBreak(primary);
    for (const Touch& t : Input::touches()) {
        if (t.phase != TouchPhase::Began) continue;
        // The first finger also arrives as the mouse, so its touch is skipped here, even when the
        // press was on a widget.
        if (primaryPressed && t.position == primary) continue;
        ClickBreak(t.position);
    }
}

void TouchBreakerManager::ClickBreak(Vec2 pos) {
    CirclesManager* cm = CirclesManager::instance();
    const Camera* cam = Camera::main();
    if (!cm || !cam) return;
    // Loops over a copy, since damage dealt in the loop may change the manager's list.
    snapshot_.assign(cm->circles.begin(), cm->circles.end());
    for (HitCircle* circle : snapshot_) {
        if (circle->gameObject().isDestroying()) continue;
        const Vec3 centre = circle->transform().position();
        const Vec3 screen = cam->worldToScreenPoint(centre);
        if (distance(Vec2(screen), pos) >= clickDistanceMinimumValue) continue;
        const Number hit = value.Multiply(Number(static_cast<float>(touchMultiplier()), 0));
        spawnEffect(hitEffect, centre);
        circle->TakeDamage(hit);
    }
}

Number TouchBreakerManager::getCurrentLevelDamageNumber() const { return tapDamage(damageLine(), savedLevel); }

Number TouchBreakerManager::getNextLevelPriceNumber() const { return tapPrice(priceLine(), savedLevel); }

Routine TouchBreakerManager::CheckLevelIncrease() {
    for (;;) {
        co_await WaitEndOfFrame{};
        if (level == savedLevel) continue;
        // Set before the menu refresh, whose tap price is computed from savedLevel.
        savedLevel = level;
        value = tapDamage(damageLine(), level);
        if (UpgradeMenu* menu = UpgradeMenu::instance()) menu->CalculateAllButtonsProperties();
    }
}

}  // namespace sextet::tollamo
