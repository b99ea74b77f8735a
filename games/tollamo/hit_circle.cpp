/*
 * Carries a circle through spawning, damage and breaking, and through the same again when a pooled
 * copy is shown. Both start and beginIfShownAgain lead to begin, which loads the points and starts
 * the spawn and tutorial routines. Each hit ends in TakeDamage, which lowers value, pays
 * PointsManager and sets off the scale and colour steps that update carries on. update also
 * redraws the label and colour from value, so other code only has to change the number.
 */
#include "games/tollamo/hit_circle.hpp"

#include <array>
#include <string>

#include "engine/physics2d/physics2d.hpp"
#include "engine/render/draw2d.hpp"
#include "games/tollamo/ball.hpp"
#include "games/tollamo/circles_manager.hpp"
#include "games/tollamo/level_manager.hpp"
#include "games/tollamo/points_manager.hpp"
#include "games/tollamo/power_ups.hpp"
#include "games/tollamo/rules/play.hpp"
#include "games/tollamo/splash_circle_effect.hpp"
#include "shell/user.hpp"

namespace sextet::tollamo {

namespace {

// The width of a label in units of its line height, from the bold font's advance of each
// character (measured once; labels hold digits, a point, a space and suffix letters).
float labelWidth(std::string_view text) {
    static const std::array<float, 128> advance = [] {
        std::array<float, 128> a{};
        constexpr float kSize = 100;
        for (int c = 32; c < 127; ++c) a[static_cast<size_t>(c)] = Font::measure(std::string(1, static_cast<char>(c)), kSize, true).x / kSize;
        return a;
    }();
    float w = 0;
    // The mask keeps the index inside the 128 entries, whatever the byte; control characters add
    // no width.
    for (char c : text) w += advance[static_cast<unsigned char>(c) & 127];
    return w;
}

}  // namespace

void HitCircle::awake() {
    damageTaken = Number(0, 0);
    value = Number(0, 0);
    colorLerper = Number(0, 0);
}

void HitCircle::start() {
    if (valueText) labelCharacterSize_ = valueText->characterSize;
    // Taken before begin, whose spawn animation shrinks the transform to zero.
    startingScale = transform().localScale();
    begin();
}

// A pooled circle shown again for a new round holds no points until it begins.
void HitCircle::onEnable() {
    // The first enable comes before start, which begins the circle itself; only later ones need
    // this reset.
    if (!started()) return;
    damageTaken = value = colorLerper = Number(0, 0);
    tutorialCircle = isSpawning = false;
    lerpVal = 0;
    // A circle hidden in the middle of an animation keeps a smaller scale, and SpawnAnimation
    // takes the scale it finds as the full size.
    transform().setLocalScale(startingScale);
    if (valueText) valueText->color = normalTextColor;
    shownAgain_ = true;
}

void HitCircle::beginIfShownAgain() {
    if (!shownAgain_) return;
    shownAgain_ = false;
    begin();
}

void HitCircle::begin() {
    LoadCircle(true);
    startRoutine(SpawnAnimation());
    startRoutine(CheckTutorialCircle());
}

int HitCircle::gameLevel() const {
    const LevelManager* lm = LevelManager::instance();
    return lm ? lm->level : 1;
}

void HitCircle::LoadCircle(bool onStart, const Number& saved) {
    const Number full = circleValue(baseValue, baseValueType, gameLevel(), levelIncreaseMultiplier);
    if (onStart) value = full;
    else value.Sum(saved, false, true);
    // The level's full value is kept even when a lower saved value was loaded, so the colour ramp
    // still shows the damage already done.
    startingValue = full;
}

void HitCircle::update() {
    // A hit takes its first step at once, so the frame check keeps update from advancing the
    // animation twice in that frame.
    if (hitScaleFactor_ >= 0 && hitScaleFrame_ != Time::frameCount()) stepHitScale();
    stepHitColor();
    if (tutorialCircle) {
        if (valueText) {
            valueText->text = kTapMeText;
            valueText->fontSize = TapMeTutorialCharacterSize;
        }
        if (sprite) sprite->color = tutorialColor;
    } else {
        showLabel();
        UpdateSpriteColor();
    }
    if (!value.equals(baseValue, 0) || gameLevel() > 1) tutorialCircle = false;
}

void HitCircle::showLabel() {
    if (!valueText) return;
    const std::string_view s = value.numberString();
    valueText->fontSize = originalCharacterSize;
    if (valueText->text == s) return;
    valueText->text.assign(s);
    fitLabel();
}

// A long number shrinks to stay inside its disc; a short one keeps the size it was built with.
void HitCircle::fitLabel() {
    if (!valueText || labelCharacterSize_ <= 0) return;
    const float lineHeight = labelCharacterSize_ * static_cast<float>(valueText->fontSize) / 10;
    const float width = labelWidth(valueText->text) * lineHeight;
    const float room = labelDiameter * labelFill;
    // The room is 0.96 * 0.8 = 0.768, so a label 1.536 wide gets half the built size. Starting
    // from the built size each time keeps shrinking from adding up and lets a shorter number grow
    // back.
    valueText->characterSize = width > room ? labelCharacterSize_ * room / width : labelCharacterSize_;
}

void HitCircle::UpdateSpriteColor() {
    if (!sprite) return;
    Color c;
    if (damageColor({baseSpriteColor, mid1Color, mid2Color, mid3Color}, startingValue, value, c, lerpVal))
        sprite->color = c;
}

void HitCircle::ballContact(Collision2D& c) {
    if (const Ball* ball = c.gameObject().getComponent<Ball>()) getDamageFromBall(*ball);
}

void HitCircle::getDamageFromBall(const Ball& ball) {
    TakeDamage(ball.value.Multiply(Number(static_cast<float>(powerMultiplier()), 0)));
}

void HitCircle::TakeDamage(Number HitVal) {
    // A circle broken earlier in this frame (two balls in one step) pays nothing twice.
    if (isDestroying() || gameObject().isDestroying() || !gameObject().activeInHierarchy()) return;
    // During the spawn the routines must go on: stopping them would leave the circle at a partial
    // scale with isSpawning set. A hit then still does damage but shows only the colour flash.
    if (!isSpawning) {
        stopAllRoutines();   // a pending tutorial check
        HitScaleAnimation();
    }
    // The bonus multiplies the damage itself, before applyHit works out what is paid and whether
    // the circle breaks.
    HitVal.value *= static_cast<float>(User::Instance().bonusPoint);
    HitColorAnimation();
    const HitOutcome outcome = applyHit(value, HitVal);
    if (PointsManager* pm = PointsManager::instance()) {
        pm->AddPoints(outcome.paid, true, false);
        pm->countIncome(outcome.paid);
    }
    if (outcome.broken) Die();
}

void HitCircle::Die() {
    if (CirclesManager* cm = CirclesManager::instance()) cm->RemoveCircle(*this);
    else Object::destroy(gameObject());
    spawnEffect(DestructionEffect, transform().position());
}

void HitCircle::onDestroy() {
    if (CirclesManager* cm = CirclesManager::instance()) cm->forget(*this);
}

Routine HitCircle::SpawnAnimation() {
    isSpawning = true;
    Transform& tr = transform();
    const Vec3 full = tr.localScale();
    tr.setLocalScale({0, 0, 0});
    co_await WaitSeconds{Random::range(0.0f, kSpawnDelayMax)};
    for (float f = 0; f < 1;) {
        f += Time::deltaTime() / kSpawnSeconds;
        tr.setLocalScale(lerp(Vec3{0, 0, 0}, full, f));
        co_await WaitNextFrame{};
    }
    // The last step can carry f past 1, so the exact size is set before hits may scale the circle.
    tr.setLocalScale(full);
    isSpawning = false;
}

// Down to 0.9 of the size over 0.1 s and back, a step a frame; the first step comes with the hit.
void HitCircle::HitScaleAnimation() {
    // A new hit restarts from the shrinking leg, whichever leg was running.
    hitScaleLeg_ = 0;
    hitScaleFactor_ = 0;
    hitScaleFrame_ = Time::frameCount();
    stepHitScale();
}

void HitCircle::stepHitScale() {
    const Vec3 target = startingScale * kHitScale;
    // A frame of 0.02 s adds 0.2 to the factor; the leg ends once the factor passes 1.
    hitScaleFactor_ += Time::deltaTime() / kHitScaleSeconds;
    const float f = hitScaleFactor_;
    transform().setLocalScale(hitScaleLeg_ == 0 ? lerp(startingScale, target, f) : lerp(target, startingScale, f));
    if (f <= 1) return;
    if (hitScaleLeg_ == 0) {
        hitScaleLeg_ = 1;
        hitScaleFactor_ = 0;
    } else {
        hitScaleFactor_ = -1;
    }
}

void HitCircle::HitColorAnimation() {
    if (valueText) valueText->color = hitTextColor;
    hitColorLeft_ = kHitColorSeconds;
}

void HitCircle::stepHitColor() {
    if (hitColorLeft_ <= 0) return;
    // At 60 frames a second the 0.03 s falls to about 0.013 and then below zero, so the second
    // step restores the colour.
    hitColorLeft_ -= Time::deltaTime();
    if (hitColorLeft_ <= 0 && valueText) valueText->color = normalTextColor;
}

Routine HitCircle::CheckTutorialCircle() {
    co_await WaitSeconds{kTutorialCheckDelay};
    LevelManager* lm = LevelManager::instance();
    // The flag in LevelManager is shared, so the first circle to pass this check takes the
    // tutorial look and the rest find it set. A hit after the spawn stops this routine before it
    // gets here.
    if (lm && value.equals(baseValue, 0) && !lm->tutorialHitCircleSet) {
        lm->tutorialHitCircleSet = true;
        tutorialCircle = true;
    }
}

}  // namespace sextet::tollamo
