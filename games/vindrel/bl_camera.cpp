/*
 * Moves the view with three separate components. bl_CameraController eases the rig toward the
 * target and rolls it to the current wall, which it asks of bl_ChangerManager, while global events
 * set its pauses and zooms. bl_CameraTil leans its own transform with the player's movement and
 * nods after a wall change. bl_InvertCamera mirrors the picture while enabled. The rig follows in
 * lateUpdate, after the frame's updates have run.
 */
#include "games/vindrel/bl_camera.hpp"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/time.hpp"
#include "games/vindrel/bl_changer_manager.hpp"
#include "games/vindrel/bl_event.hpp"
#include "games/vindrel/bl_game_manager.hpp"
#include "games/vindrel/bl_player_controller.hpp"
#include "games/vindrel/effect_rules.hpp"
#include "games/vindrel/player_rules.hpp"

namespace sextet::vindrel {

using namespace bl_GlobalEvents;

void bl_CameraController::awake() {
    if (!m_Camera) m_Camera = getComponentInChildren<Camera>(true);
    if (m_Camera) DefaultFoV = m_Camera->fieldOfView;
    defaultPosition = transform().position();
    defaultRotation = transform().eulerAngles();
    if (Target) {
        // The offsets come from where camera and target stand in the scene, so moving either there
        // changes the view in play.
        distance = transform().position().z - Target->transform().position().z;
        verticalDif = transform().position().y - Target->transform().position().y;
    }
}

// Each listener added here has its removal in onDisable; keep the two lists matched.
void bl_CameraController::onEnable() {
    auto& bus = bl_Event::Global();
    bus.AddListener(this, &bl_CameraController::OnStartPlay);
    bus.AddListener(this, &bl_CameraController::OnFailGame);
    bus.AddListener(this, &bl_CameraController::OnChangeSide);
    bus.AddListener(this, &bl_CameraController::OnSlowMotion);
}

void bl_CameraController::onDisable() {
    auto& bus = bl_Event::Global();
    bus.RemoveListener(this, &bl_CameraController::OnStartPlay);
    bus.RemoveListener(this, &bl_CameraController::OnFailGame);
    bus.RemoveListener(this, &bl_CameraController::OnChangeSide);
    bus.RemoveListener(this, &bl_CameraController::OnSlowMotion);
}

void bl_CameraController::OnChangeSide(const bl_GlobalEvents::OnChangeSide&) {
    // Following and turning pause for different spans: with RateChange 1, position resumes after
    // 0.5 s and rotation after 1 s.
    RateWaitFollow = Time::time() + RateChange / 2;
    RateWaitRot = Time::time() + RateChange;
}

void bl_CameraController::OnSlowMotion(const bl_GlobalEvents::OnSlowMotion& e) {
    // Ends an earlier zoom, whose finish would otherwise clear inZoom in the middle of the new
    // one.
    stopAllRoutines();
    // The view is back to normal by the time the new speed bites.
    startRoutine(zoom(std::max(0.0f, e.Duration - kZoomReturn)));
}

Routine bl_CameraController::zoom(float seconds) {
    inZoom = true;
    // Counted in real time, so slowed game time does not stretch the zoom.
    co_await WaitSecondsRealtime{seconds};
    inZoom = false;
}

void bl_CameraController::lateUpdate() {
    if (!Target) return;
    Transform& rig = transform();
    const float now = Time::time();
    const auto* changer = bl_ChangerManager::instance();
    const LevelSides side = changer ? changer->Side() : LevelSides::Down;
    if (now > RateWaitFollow) {
        const Vec3 goal = isPlay ? followGoal(Target->transform().position(), side, distance, verticalDif)
                                 : defaultPosition;
        rig.setPosition(lerp(rig.position(), goal, Time::deltaTime() * easeFraction(LerpFollow)));
    }
    if (now > RateWaitRot) {
        const Vec3 angles = rig.eulerAngles();
        // In play only the roll gets a new goal; pitch and yaw keep their current angles.
        const Vec3 goal = isPlay ? Vec3(angles.x, angles.y, rollFor(side)) : defaultRotation;
        rig.setRotation(slerp(rig.rotation(), euler(goal), Time::deltaTime() * easeFraction(LerpRot)));
    }
    if (m_Camera) {
        const auto* gm = bl_GameManager::instance();
        const float d = gm ? gm->deltaTime() : Time::unscaledDeltaTime();
        const float fov = m_Camera->fieldOfView;
        // The return runs four times as fast as the zoom: with d at 0.02, a frame closes 2% of the
        // gap to FoVTarget but 8% of the gap to DefaultFoV.
        m_Camera->fieldOfView = inZoom ? Mathf::lerp(fov, FoVTarget, d) : Mathf::lerp(fov, DefaultFoV, 4 * d);
    }
}

// ---- tilt -----------------------------------------------------------------------------

void bl_CameraTil::onEnable() {
    bl_Event::Global().AddListener(this, &bl_CameraTil::OnChangeSide);
}

void bl_CameraTil::onDisable() {
    bl_Event::Global().RemoveListener(this, &bl_CameraTil::OnChangeSide);
}

void bl_CameraTil::update() {
    const float direction = PlayerC ? PlayerC->MovementValue() : 0.0f;
    const Quat goal = euler(0, 0, tiltFor(direction, tiltAngle));
    Transform& t = transform();
    t.setLocalRotation(quatLerp(t.localRotation(), goal, Time::deltaTime() * easeFraction(smooth)));
}

void bl_CameraTil::OnChangeSide(const bl_GlobalEvents::OnChangeSide&) {
    stopAllRoutines();
    if (gameObject().activeInHierarchy()) startRoutine(nod());
}

Routine bl_CameraTil::nod() {
    co_await WaitSeconds{DelayDown};
    // Read after the delay, so the nod builds on the tilt of that moment. Nothing here undoes it;
    // update eases the rotation back to the tilt.
    const Quat from = transform().localRotation();
    const Quat to = from * euler(DownAmount, 0, 0);
    for (float t = 0; t < 1;) {
        t += Time::deltaTime() / m_time;
        transform().setLocalRotation(slerp(from, to, t));
        co_await WaitNextFrame{};
    }
}

// ---- inverted view --------------------------------------------------------------------

void bl_InvertCamera::onEnable() {
    if (!m_Camera) m_Camera = getComponent<Camera>();
    // Applied at once, so the view is mirrored without waiting for the next lateUpdate.
    lateUpdate();
}

// Every frame, so a zoom or a new screen shape carries through.
void bl_InvertCamera::lateUpdate() {
    // Starts from builtInProjection, as flipping the current matrix again would undo the flip
    // every second frame.
    if (m_Camera) m_Camera->setProjectionMatrix(m_Camera->builtInProjection() * glm::scale(Mat4(1.0f), Vec3(1, -1, 1)));
}

void bl_InvertCamera::onDisable() {
    if (m_Camera) m_Camera->resetProjectionMatrix();
}

}  // namespace sextet::vindrel
