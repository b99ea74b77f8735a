#pragma once
// The camera rig: follows the box with the wall's offset, rolls with the wall after a short
// pause, zooms out during slow motion; the tilt holder leans with the slide and nods on
// every wall change.
#include "engine/core/object.hpp"
#include "engine/camera/camera.hpp"
#include "games/vindrel/events.hpp"

namespace sextet::vindrel {

class PlayerController;

class CameraController final : public Component {
public:
    Ref<GameObject> Target;
    float LerpFollow = 7;
    float LerpRot = 10;
    float RateChange = 0.05f;
    float FoVTarget = 160;
    float distance = 0, verticalDif = 0;
    float RateWaitFollow = 0, RateWaitRot = 0;
    Ref<Camera> m_Camera;
    float DefaultFoV = 60;
    bool inZoom = false;
    Vec3 defaultPosition{0, 0, 0}, defaultRotation{0, 0, 0};
    bool isPlay = false;

    // Seconds a slow motion ends with the view on its way back from the zoom.
    static constexpr float kZoomReturn = 1.0f;

    void OnStartPlay(const events::OnStartPlay&) { isPlay = true; }
    void OnFailGame(const events::OnFailGame&) { isPlay = false; }
    void OnChangeSide(const events::OnChangeSide&);
    void OnSlowMotion(const events::OnSlowMotion& e);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

private:
    Routine zoom(float seconds);
};

class CameraTilt final : public Component {
public:
    float smooth = 4;
    float tiltAngle = 6;
    float m_time = 0.2f;
    float DelayDown = 0.4f;
    float DownAmount = 8;
    Ref<PlayerController> PlayerC;

    void OnChangeSide(const events::OnChangeSide&);

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    Routine nod();
};

// Shows the scene upside down: the projection is flipped vertically (and the faces it then
// shows from behind are drawn the other way round).
class InvertCamera final : public Component {
public:
    Ref<Camera> m_Camera;

protected:
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;
};

}  // namespace sextet::vindrel
