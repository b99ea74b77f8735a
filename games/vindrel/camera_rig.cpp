/*
 * Eases a camera rig each frame towards a goal chosen from the target, the current wall and
 * whether a run is on. Events only set state for that step: run start and failure switch the goal,
 * a wall change holds movement and roll for a moment, and a slow motion raises the zoom flag for a
 * while. The rest pose and field of view taken in awake() are what the rig returns to outside a
 * run. Two further components work on their own: one leans and nods a holder, the other mirrors
 * the camera's projection vertically.
 */
#include "games/vindrel/camera_rig.hpp"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/time.hpp"
#include "games/vindrel/changer_manager.hpp"
#include "games/vindrel/event_bus.hpp"
#include "games/vindrel/game_manager.hpp"
#include "games/vindrel/player_controller.hpp"
#include "games/vindrel/rules/effect.hpp"
#include "games/vindrel/rules/player.hpp"

namespace sextet::vindrel {

using namespace events;

void CameraController::awake() {
    if (!m_Camera) m_Camera = getComponentInChildren<Camera>(true);
    if (m_Camera) DefaultFoV = m_Camera->fieldOfView;
    defaultPosition = transform().position();
    defaultRotation = transform().eulerAngles();
    if (Target) {
        // The offsets come from the scene placement: a rig at z -10 with the target at z 0 gives a
        // distance of -10.
        distance = transform().position().z - Target->transform().position().z;
        verticalDif = transform().position().y - Target->transform().position().y;
    }
}

void CameraController::onEnable() {
    auto& bus = EventBus::Global();
    bus.AddListener(this, &CameraController::OnStartPlay);
    bus.AddListener(this, &CameraController::OnFailGame);
    bus.AddListener(this, &CameraController::OnChangeSide);
    bus.AddListener(this, &CameraController::OnSlowMotion);
}

void CameraController::onDisable() {
    auto& bus = EventBus::Global();
    bus.RemoveListener(this, &CameraController::OnStartPlay);
    bus.RemoveListener(this, &CameraController::OnFailGame);
    bus.RemoveListener(this, &CameraController::OnChangeSide);
    bus.RemoveListener(this, &CameraController::OnSlowMotion);
}

void CameraController::OnChangeSide(const events::OnChangeSide&) {
    // Movement resumes before the roll: with RateChange at 0.05 the rig holds its position for
    // 0.025 s and its rotation for 0.05 s.
    RateWaitFollow = Time::time() + RateChange / 2;
    RateWaitRot = Time::time() + RateChange;
}

void CameraController::OnSlowMotion(const events::OnSlowMotion& e) {
    // Drops an earlier zoom routine, whose wait could otherwise end first and clear inZoom under
    // the new one. A slow motion of 3 s zooms for 2 s.
    stopAllRoutines();
    // The view is back to normal by the time the new speed bites.
    startRoutine(zoom(std::max(0.0f, e.Duration - kZoomReturn)));
}

Routine CameraController::zoom(float seconds) {
    inZoom = true;
    // Real time, because the slow motion lowers the time scale and a scaled wait would stretch
    // with it.
    co_await WaitSecondsRealtime{seconds};
    inZoom = false;
}

void CameraController::lateUpdate() {
    if (!Target) return;
    Transform& rig = transform();
    const float now = Time::time();
    const auto* changer = ChangerManager::instance();
    const LevelSides side = changer ? changer->Side() : LevelSides::Down;
    if (now > RateWaitFollow) {
        const Vec3 goal = isPlay ? followGoal(Target->transform().position(), side, distance, verticalDif)
                                 : defaultPosition;
        rig.setPosition(lerp(rig.position(), goal, Time::deltaTime() * easeFraction(LerpFollow)));
    }
    if (now > RateWaitRot) {
        const Vec3 angles = rig.eulerAngles();
        // During a run only the roll is replaced, keeping the current pitch and yaw; outside a run
        // the whole rest rotation is the goal.
        const Vec3 goal = isPlay ? Vec3(angles.x, angles.y, rollFor(side)) : defaultRotation;
        rig.setRotation(slerp(rig.rotation(), euler(goal), Time::deltaTime() * easeFraction(LerpRot)));
    }
    if (m_Camera) {
        const auto* gm = GameManager::instance();
        const float d = gm ? gm->deltaTime() : Time::unscaledDeltaTime();
        const float fov = m_Camera->fieldOfView;
        // The way back is four times as quick: with d at 0.02, a view at 60 heading for 160 moves
        // to 62, while one at 160 returning to 60 moves to 152.
        m_Camera->fieldOfView = inZoom ? Mathf::lerp(fov, FoVTarget, d) : Mathf::lerp(fov, DefaultFoV, 4 * d);
    }
}

// ---- tilt -----------------------------------------------------------------------------

void CameraTilt::onEnable() {
    EventBus::Global().AddListener(this, &CameraTilt::OnChangeSide);
}

void CameraTilt::onDisable() {
    EventBus::Global().RemoveListener(this, &CameraTilt::OnChangeSide);
}

void CameraTilt::update() {
    const float direction = PlayerC ? PlayerC->MovementValue() : 0.0f;
    const Quat goal = euler(0, 0, tiltFor(direction, tiltAngle));
    Transform& t = transform();
    t.setLocalRotation(quatLerp(t.localRotation(), goal, Time::deltaTime() * easeFraction(smooth)));
}

void CameraTilt::OnChangeSide(const events::OnChangeSide&) {
    stopAllRoutines();
    if (gameObject().activeInHierarchy()) startRoutine(nod());
}

Routine CameraTilt::nod() {
    co_await WaitSeconds{DelayDown};
    // Read after the delay, so the nod starts from the lean of that moment.
    const Quat from = transform().localRotation();
    const Quat to = from * euler(DownAmount, 0, 0);
    for (float t = 0; t < 1;) {
        // With m_time at 0.2 and frames of 0.02 s, t grows by 0.1 a frame. Nothing here undoes the
        // nod: update() eases towards a goal without pitch and so brings the holder back.
        t += Time::deltaTime() / m_time;
        transform().setLocalRotation(slerp(from, to, t));
        co_await WaitNextFrame{};
    }
}

// ---- inverted view --------------------------------------------------------------------

void InvertCamera::onEnable() {
    if (!m_Camera) m_Camera = getComponent<Camera>();
    lateUpdate();
}

// Every frame, so a zoom or a new screen shape carries through.
void InvertCamera::lateUpdate() {
    // Starts from the built-in projection, not the matrix set last frame, since flipping that one
    // again would turn the view upright every second frame.
    if (m_Camera) m_Camera->setProjectionMatrix(m_Camera->builtInProjection() * glm::scale(Mat4(1.0f), Vec3(1, -1, 1)));
}

void InvertCamera::onDisable() {
    if (m_Camera) m_Camera->resetProjectionMatrix();
}

}  // namespace sextet::vindrel
