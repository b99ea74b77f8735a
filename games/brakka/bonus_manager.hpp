#pragma once
// The bonus effects: the flags the turret, the balls and the box field read, their timers
// (one counting down at a time, in a fixed order), the shrinking name of the latest effect and
// the clear-all sweep.
#include "engine/audio/audio.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/render/renderer.hpp"
#include "games/common/scene_singleton.hpp"

namespace sextet::brakka {

enum class BonusKind { DoubleShot = 0, Quad = 1, Slow = 2, Speed = 3, ClearAll = 4 };
inline constexpr int kBonusKinds = 5;

class BonusManager final : public SceneSingleton<BonusManager> {
public:
    // The scene's bonus manager (null while none lives).
    static BonusManager* INSTANCE() { return instance(); }

    static bool bonusVector;          // double shot
    static bool bonusDamageBall;      // quad damage
    static bool bonusSlow;
    static bool bonusSpeedBall;       // balls fly faster
    static bool bonusDestroyAllBox;   // clear-all
    static bool bonusTextShow;        // the effect's name is showing
    static float slowOn;              // box speed while slowed, fixed when the manager starts

    // Ball speed while the speed effect runs, as a share of the normal 10 units a second.
    static constexpr float kFastBalls = 1.6f;

    float timeActiveBonusVector = 5, timeActiveBonusQuad = 5, timeActiveBonusSlow = 5, timeActiveBonusSpeedBall = 5;
    float timeActiveBonusVectorOrigin = 5, timeActiveBonusQuadOrigin = 5, timeActiveBonusSlowOrigin = 5,
          timeActiveBonusSpeedBallOrigin = 5;
    Ref<GameObject> bonusText;
    Ref<TextMesh> textMesh;
    Ref<GameObject> sweeper;   // "DestroyBox"
    ClipRef pickUpClip;

    static constexpr Vec3 kSweeperRest{1.5f, 1.68f, -8};
    static constexpr float kSweepStep = 2;   // units a frame at 60 fps: 14 frames from rest

    void setBonusVector();
    void setBonusDamageBall();
    void setBonusSlow();
    void setBonusSpeedBall();
    void setBonusDestroyAllBox();
    void start(BonusKind kind);

    static bool getBonusVector() { return bonusVector; }
    static bool getBonusDamageBall() { return bonusDamageBall; }
    static bool getBonusSlow() { return bonusSlow; }
    static bool getBonusSpeedBall() { return bonusSpeedBall; }
    static bool getBonusDestroyAllBox() { return bonusDestroyAllBox; }

    // One step of the clear-all sweep.
    void DestroyAllBox();

    // The speed boxes, pick-ups and floor move with: the slow value while slowed.
    static float laneSpeed();
    static void clearFlags();

protected:
    void start() override;
    void update() override;

private:
    void show(const char* name);
    void countDown();
    void shrinkText();
    void hideName();
};

}  // namespace sextet::brakka
