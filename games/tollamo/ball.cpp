/*
 * Runs a ball whose level is kept in LevelManager's ballLevels, at ballIndex. awake leaves it
 * hidden and unsimulated; start launches a routine that waits for a level above 0, then shows the
 * ball, shoots it and starts a second routine that follows level changes. That routine copies the
 * level into savedLevel and recomputes value from it. Once active, fixedUpdate corrects speed,
 * heading and distance.
 */
#include "games/tollamo/ball.hpp"

#include "games/tollamo/level_manager.hpp"
#include "games/tollamo/upgrade_menu.hpp"

namespace sextet::tollamo {

void Ball::awake() {
    rigid = getComponent<Rigidbody2D>();
    circleCollider = getComponent<CircleCollider2D>();
    // Taken once, so speed must be set before awake: 6.5 accepts 5.5 to 7.5.
    minVelocity = speed - 1;
    maxVelocity = speed + 1;
    if (spriteRenderer) spriteRenderer->gameObject().setActive(false);
    if (rigid) {
        rigid->setSimulated(false);
        rigid->setFreezeRotation(true);
    }
    value = Number(0, 0);
}

void Ball::start() {
    startingPosition = transform().position();
    startRoutine(ListenForActivation());
}

// Without a manager or with an index outside ballLevels the level is 0, which keeps the ball
// dormant.
int Ball::currentLevel() const {
    const LevelManager* lm = LevelManager::instance();
    if (!lm || ballIndex < 0 || ballIndex >= static_cast<int>(lm->ballLevels.size())) return 0;
    return lm->ballLevels[static_cast<size_t>(ballIndex)];
}

void Ball::IncreaseLevel() {
    LevelManager* lm = LevelManager::instance();
    if (lm && ballIndex >= 0 && ballIndex < static_cast<int>(lm->ballLevels.size()))
        ++lm->ballLevels[static_cast<size_t>(ballIndex)];
}

// Works from savedLevel, which trails a purchase until CheckLevelIncrease next runs;
// damageAtBoughtLevel reads the live level instead.
Number Ball::getCurrentLevelDamageNumber(int mod) const { return ballDamage(damageLine(), savedLevel + mod, ballIndex == 0); }

Number Ball::getNextLevelPriceNumber(int mod) const { return ballPrice(priceLine(), savedLevel, ballIndex == 0, mod); }

Number Ball::damageAtBoughtLevel() const { return ballDamage(damageLine(), currentLevel(), ballIndex == 0); }

void Ball::AssignValues() { value = getCurrentLevelDamageNumber(0); }

void Ball::LoadBall(const Vec3& pos, const Vec2& power) {
    transform().setPosition(pos);
    if (rigid) rigid->setVelocity(power);
}

void Ball::Shot() {
    if (!rigid) return;
    // Redrawn while almost zero, since such a vector has no usable direction to normalize.
    Vec2 dir = Random::insideUnitCircle();
    while (glm::length(dir) < 1e-4f) dir = Random::insideUnitCircle();
    rigid->setVelocity(glm::normalize(dir) * speed);
}

Routine Ball::ListenForActivation() {
    while (currentLevel() <= 0) co_await WaitEndOfFrame{};
    active = true;
    startRoutine(CheckLevelIncrease());
    if (spriteRenderer) spriteRenderer->gameObject().setActive(true);
    if (circleCollider) circleCollider->setEnabled(true);
    if (rigid) rigid->setSimulated(true);
    AssignValues();
    Shot();
}

Routine Ball::CheckLevelIncrease() {
    for (;;) {
        const int level = currentLevel();
        if (level != savedLevel) {
            savedLevel = level;
            AssignValues();
            if (UpgradeMenu* menu = UpgradeMenu::instance()) menu->CalculateAllButtonsProperties();
        }
        co_await WaitEndOfFrame{};
    }
}

void Ball::update() {
    if (value.equals(0, 0)) {
        value.value = 1;
        value.SetTypeString();
    }
}

void Ball::fixedUpdate() {
    if (!active || !rigid) return;
    const float v = glm::length(rigid->velocity());
    if (v < minVelocity || v > maxVelocity) Shot();
    // heading still holds the previous step's result here; it is recomputed at the end, after any
    // new shot.
    if (heading >= 0 && heading <= kVerticalHeading) Shot();
    // Only the position is reset; the ball keeps its velocity.
    if (distance(transform().position(), startingPosition) > kResetDistance) transform().setPosition(startingPosition);
    heading = headingDegrees(rigid->velocity());
}

}  // namespace sextet::tollamo
