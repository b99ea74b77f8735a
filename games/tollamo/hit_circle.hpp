#pragma once
// One numbered circle of the field: its hit points by level, the spawn and hit animations,
// the "Tap me" tutorial look, the damage colour ramp and the damage from taps and balls.
#include "engine/core/core.hpp"
#include "engine/render/render.hpp"
#include "games/tollamo/rules/number.hpp"

namespace sextet::tollamo {

class Ball;

class HitCircle final : public Component {
public:
    static constexpr float kSpawnDelayMax = 0.7f;
    static constexpr float kSpawnSeconds = 0.3f;
    static constexpr float kTutorialCheckDelay = 0.6f;
    static constexpr float kHitScale = 0.9f;
    static constexpr float kHitScaleSeconds = 0.1f;
    static constexpr float kHitColorSeconds = 0.03f;
    static constexpr const char* kTapMeText = "Tap me";

    Template DestructionEffect;
    Number startingValue;
    Number value;
    Number damageTaken;
    Number colorLerper;
    float baseValue = 5;
    int baseValueType = 0;
    float levelIncreaseMultiplier = 1.5f;
    Ref<TextMesh> valueText;
    Color normalTextColor = Color::white();
    Color hitTextColor = Color::black();
    Color tutorialColor;
    Ref<SpriteRenderer> sprite;
    Color baseSpriteColor, mid1Color, mid2Color, mid3Color;
    Vec3 startingScale{1, 1, 1};
    bool tutorialCircle = false;
    int originalCharacterSize = 7;
    int TapMeTutorialCharacterSize = 7;
    // The label is narrowed to this share of the circle's diameter (its size when longer).
    float labelDiameter = 0.96f;
    float labelFill = 0.8f;
    float lerpVal = 0;
    bool isSpawning = false;

    // Sets the hit points: from the level when `onStart`, else to `saved` (a restored save).
    void LoadCircle(bool onStart, const Number& saved = Number());
    void getDamageFromBall(const Ball& ball);
    void TakeDamage(Number HitVal);
    void Die();
    void UpdateSpriteColor();
    // A pooled circle shown again starts over as a new one would: on the frame after it was
    // shown, before anything else of the step touches it (its manager calls this first).
    void beginIfShownAgain();

protected:
    void awake() override;
    void start() override;
    void onEnable() override;
    void update() override;
    void onDestroy() override;
    void onCollisionEnter2D(Collision2D& c) override { ballContact(c); }
    void onCollisionStay2D(Collision2D& c) override { ballContact(c); }

private:
    void begin();   // a new circle: its hit points, then the spawn animation
    bool shownAgain_ = false;
    Routine SpawnAnimation();
    Routine CheckTutorialCircle();
    // The hit animations run from update rather than as routines: balls hit circles on most
    // physics steps, and a routine started per hit would cost an allocation each time.
    void HitScaleAnimation();
    void HitColorAnimation();
    void stepHitScale();
    void stepHitColor();
    float hitScaleFactor_ = -1;   // the running scale leg's factor, below 0 when none runs
    int hitScaleLeg_ = 0;         // 0: shrinking, 1: growing back
    int hitScaleFrame_ = -1;      // the frame that took its step at the hit
    float hitColorLeft_ = 0;      // seconds of the hit colour left
    void ballContact(Collision2D& c);
    void showLabel();
    void fitLabel();
    int gameLevel() const;
    float labelCharacterSize_ = 0;   // the label's character size as built
};

}  // namespace sextet::tollamo
