#pragma once
// The view into the world and the projection between world and screen, in pure math so that
// headless runs and tests can turn taps into world points without a window.
//
// Conventions: a camera looks along its transform's +z with +y up (the world is left-handed);
// its scale is ignored. Screen points are pixels from the lower-left corner of the screen
// (Screen::width() x Screen::height()); their z is the depth along the view axis, in world
// units from the camera. Viewport points are the same in 0..1.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/math/math.hpp"
#include "engine/math/ray.hpp"

namespace sextet {

class Camera : public Component {
public:
    ~Camera() override;

    float fieldOfView = 60.0f;        // vertical, degrees (perspective only)
    bool orthographic = false;
    float orthographicSize = 5.0f;    // half the view height in world units (orthographic only)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
    float depth = 0.0f;               // drawing order: lower depths draw first

    // The first enabled camera tagged "MainCamera", else the first named "Main Camera".
    static Camera* main();
    // Enabled cameras on active objects, by depth (equal depths in the order they were enabled).
    static std::vector<Camera*> allCameras();
    // The same in the order they were enabled, without a copy (the renderer, every frame).
    static const std::vector<Camera*>& enabledCameras();

    float aspect() const;             // screen width / height; 1 while the screen has no size
    Mat4 viewMatrix() const;          // world -> camera space (x right, y up, z forward)
    Mat4 projectionMatrix() const;    // camera space -> OpenGL clip space (depth -1..1)
    // Replaces the built-in projection until reset, for rendering and for every world <-> screen
    // conversion alike (an upside-down view: builtInProjection() * scale(1, -1, 1)). A
    // mirroring matrix also turns the faces drawn around.
    void setProjectionMatrix(const Mat4& projection);
    void resetProjectionMatrix();
    bool hasCustomProjection() const { return customProjection_; }
    Mat4 builtInProjection() const;   // the one fieldOfView/orthographic and the aspect give

    Vec3 worldToScreenPoint(const Vec3& world) const;
    Vec3 screenToWorldPoint(const Vec3& screenXYAndDepth) const;
    Ray screenPointToRay(const Vec2& screen) const;
    Ray screenPointToRay(const Vec3& screen) const { return screenPointToRay(Vec2(screen)); }

    Vec3 worldToViewportPoint(const Vec3& world) const;
    Vec3 viewportToWorldPoint(const Vec3& viewportXYAndDepth) const;
    Ray viewportPointToRay(const Vec2& viewport) const;
    Vec3 screenToViewportPoint(const Vec3& screen) const;
    Vec3 viewportToScreenPoint(const Vec3& viewport) const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    // Half the view's width and height at `depth` in front of the camera.
    Vec2 halfExtentsAt(float depth) const;
    // The conversions through the custom matrix, for any projection it may hold.
    Vec3 viewportThroughMatrix(const Vec3& world) const;
    Vec3 worldThroughMatrix(const Vec3& viewportXYAndDepth) const;
    Ray rayThroughMatrix(const Vec2& viewport) const;

    Mat4 custom_{1.0f};
    bool customProjection_ = false;
};

}  // namespace sextet
