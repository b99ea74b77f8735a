#include "engine/camera/camera.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"

namespace sextet {

namespace {

// Enabled cameras in the order they were enabled; sorted by depth only when asked.
std::vector<Camera*>& registry() {
    static std::vector<Camera*> cameras;
    return cameras;
}

void unregister(Camera* c) { std::erase(registry(), c); }

Vec2 screenSize() {
    return {static_cast<float>(std::max(Screen::width(), 1)), static_cast<float>(std::max(Screen::height(), 1))};
}

// Keeps a point on the camera plane from dividing by zero; the sign still tells front from back.
float safeDepth(float z) {
    constexpr float kTiny = 1e-7f;
    if (std::fabs(z) >= kTiny) return z;
    return z < 0.0f ? -kTiny : kTiny;
}

}  // namespace

Camera::~Camera() { unregister(this); }

void Camera::onEnable() {
    if (std::find(registry().begin(), registry().end(), this) == registry().end()) registry().push_back(this);
}

void Camera::onDisable() { unregister(this); }

Camera* Camera::main() {
    for (Camera* c : registry())
        if (c->compareTag("MainCamera")) return c;
    for (Camera* c : registry())
        if (c->name() == "Main Camera") return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::enabledCameras() { return registry(); }

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out = registry();
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

float Camera::aspect() const {
    if (Screen::width() <= 0 || Screen::height() <= 0) return 1.0f;
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

Vec2 Camera::halfExtentsAt(float depth) const {
    float halfHeight = orthographic ? orthographicSize : depth * std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    return {halfHeight * aspect(), halfHeight};
}

Mat4 Camera::viewMatrix() const {
    // The inverse of the camera's rotation and position; scale plays no part in the view.
    Quat inv = glm::conjugate(glm::normalize(transform().rotation()));
    Mat4 view = glm::mat4_cast(inv);
    view = glm::translate(view, -transform().position());
    return view;
}

Mat4 Camera::projectionMatrix() const { return customProjection_ ? custom_ : builtInProjection(); }

void Camera::setProjectionMatrix(const Mat4& projection) {
    custom_ = projection;
    customProjection_ = true;
}

void Camera::resetProjectionMatrix() { customProjection_ = false; }

Mat4 Camera::builtInProjection() const {
    if (orthographic) {
        float h = orthographicSize, w = orthographicSize * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(fieldOfView * Mathf::Deg2Rad, aspect(), nearClipPlane, farClipPlane);
}

// Camera-space points of a viewport point on the near and far planes of the custom matrix.
namespace {
std::pair<Vec3, Vec3> unprojectBoth(const Mat4& projection, const Vec2& viewport) {
    const Mat4 inv = glm::inverse(projection);
    const float nx = viewport.x * 2.0f - 1.0f, ny = viewport.y * 2.0f - 1.0f;
    Vec4 n = inv * Vec4(nx, ny, -1.0f, 1.0f);
    Vec4 f = inv * Vec4(nx, ny, 1.0f, 1.0f);
    return {Vec3(n) / n.w, Vec3(f) / f.w};
}
}  // namespace

Vec3 Camera::viewportThroughMatrix(const Vec3& world) const {
    const Vec4 cam = viewMatrix() * Vec4(world, 1.0f);
    Vec4 clip = custom_ * cam;
    const float w = safeDepth(clip.w);
    return {0.5f + 0.5f * clip.x / w, 0.5f + 0.5f * clip.y / w, cam.z};
}

Vec3 Camera::worldThroughMatrix(const Vec3& p) const {
    auto [n, f] = unprojectBoth(custom_, {p.x, p.y});
    // The point of the line through both planes at the asked depth along the view axis.
    const float dz = f.z - n.z;
    const Vec3 cam = std::fabs(dz) > 1e-12f ? n + (f - n) * ((p.z - n.z) / dz) : n;
    const Transform& t = transform();
    return t.position() + glm::normalize(t.rotation()) * cam;
}

Ray Camera::rayThroughMatrix(const Vec2& p) const {
    auto [n, f] = unprojectBoth(custom_, p);
    const Quat r = glm::normalize(transform().rotation());
    const Vec3 dir = f - n;
    const float len = glm::length(dir);
    return {transform().position() + r * n, len > 0.0f ? r * (dir / len) : transform().forward()};
}

Vec3 Camera::worldToViewportPoint(const Vec3& world) const {
    if (customProjection_) return viewportThroughMatrix(world);
    const Transform& t = transform();
    Vec3 v = glm::conjugate(glm::normalize(t.rotation())) * (world - t.position());
    // Orthographic extents do not depend on depth; perspective ones grow with it (and flip
    // behind the camera, as a perspective divide does).
    Vec2 half = halfExtentsAt(orthographic ? 1.0f : safeDepth(v.z));
    return {0.5f + 0.5f * v.x / half.x, 0.5f + 0.5f * v.y / half.y, v.z};
}

Vec3 Camera::viewportToWorldPoint(const Vec3& p) const {
    if (customProjection_) return worldThroughMatrix(p);
    Vec2 half = halfExtentsAt(p.z);
    Vec3 v{(p.x * 2.0f - 1.0f) * half.x, (p.y * 2.0f - 1.0f) * half.y, p.z};
    const Transform& t = transform();
    return t.position() + glm::normalize(t.rotation()) * v;
}

Ray Camera::viewportPointToRay(const Vec2& p) const {
    if (customProjection_) return rayThroughMatrix(p);
    // Rays start on the near plane, as picking expects, and never behind it.
    Vec3 origin = viewportToWorldPoint({p.x, p.y, nearClipPlane});
    if (orthographic) return {origin, transform().forward()};
    Vec3 dir = origin - transform().position();
    float len = glm::length(dir);
    return {origin, len > 0.0f ? dir / len : transform().forward()};
}

Vec3 Camera::screenToViewportPoint(const Vec3& s) const {
    Vec2 size = screenSize();
    return {s.x / size.x, s.y / size.y, s.z};
}

Vec3 Camera::viewportToScreenPoint(const Vec3& v) const {
    Vec2 size = screenSize();
    return {v.x * size.x, v.y * size.y, v.z};
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const { return viewportToScreenPoint(worldToViewportPoint(world)); }

Vec3 Camera::screenToWorldPoint(const Vec3& s) const { return viewportToWorldPoint(screenToViewportPoint(s)); }

Ray Camera::screenPointToRay(const Vec2& s) const {
    Vec3 v = screenToViewportPoint({s.x, s.y, 0.0f});
    return viewportPointToRay({v.x, v.y});
}

}  // namespace sextet
