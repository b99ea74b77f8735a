#pragma once
// The box: reads the touch zones (and the arrow keys, A/D), slides along its wall, flips to
// the opposite one, and squashes and stretches as it moves.
#include <array>
#include <span>

#include "engine/render/animator.hpp"
#include "games/common/scene_singleton.hpp"
#include "games/vindrel/events.hpp"
#include "games/vindrel/rules/player.hpp"

namespace sextet::vindrel {

class ChangerManager;

class PlayerScale {
public:
    enum class State { Idle = 0, Change = 1, Flip = 2, Move = 3, Death = 4 };

    Vec3 FlipScaleVertical{1, 1, 1};
    Vec3 FlipScaleHorizontal{1, 1, 1};
    Vec3 OnChangeSide{1, 1, 1};
    Vec3 OnMoveHorizontal{1, 1, 1}, OnMoveVertical{1, 1, 1};
    Vec3 OnDeath{1, 1, 1};
    float Lerp = 8.0f;
    float TimeMaintain = 2.5f;
    Vec3 DefaultScale{1, 1, 1};
    Transform* m_Transform = nullptr;
    State m_State = State::Idle;
    Ref<ChangerManager> Changer;

    void Init(Transform& box);
    void OnUpdate();
    void ChangeState(State s) { m_State = s; }
    Vec3 target() const;
};

class PlayerController final : public SceneSingleton<PlayerController, SingletonRule::FoundOnFirstUse> {
public:
    float MoveSpeed = 2.0f;   // per frame, times the time scale
    float FlipLerp = 6.0f;    // units per second
    Vec2 HorizontalClamp{-1, 1};
    Vec2 VerticalClamp{-1, 1};
    bool UseScale = true;
    PlayerScale m_Scale;
    Transform* m_Transform = nullptr;
    float MoveDirection = 0;
    bool CanControl = false;
    Ref<ChangerManager> SideChanger;
    Cadence buttonRate;   // when a held finger or key flips again
    // A held press flips again every 0.2 s (the options' "HOLD TO REPEAT FLIP"); off, a
    // press flips once however long it is held.
    bool HoldRepeatFlip = false;
    bool isRegister = false;
    Ref<Animator> m_Anim;
    Ref<GameObject> Trail;   // follows the wall the box rides (trailOffset)

    float MovementValue() const { return MoveDirection; }
    void DoChanger(bool smooth);
    void SetYOffset(float v);
    void SetYOffsetSmooth(float v);
    void ChangeScaleState(PlayerScale::State state);

    // What pushes towards a corner this physics step: every held touch's zone, then the
    // slide keys.
    std::span<const TouchZone> pushesThisStep();

    void OnStartPlay(const events::OnStartPlay&);
    void OnFailGame(const events::OnFailGame&);
    void OnChangeSide(const events::OnChangeSide& e);
    void OnPoint(const events::OnPoint&) {}

protected:
    void awake() override;
    void start() override;
    void onEnable() override;
    void onDestroy() override;
    void update() override;

private:
    void readInput();
    void Flip();
    Routine intro();
    Routine smoothPlacement(Vec3 target);
    Routine scaleState(PlayerScale::State state);
    RoutineHandle scaleRoutine_;
    std::array<TouchZone, 12> pushes_{};
    std::array<TouchSample, 10> samples_{};
};

}  // namespace sextet::vindrel
