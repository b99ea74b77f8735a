#pragma once
// A scene with one of everything the renderer draws, at known places and in known colours,
// so screenshots can be checked pixel by pixel.
#include <string>

#include "engine/camera/camera.hpp"
#include "engine/core/core.hpp"
#include "engine/render/render.hpp"

namespace sextet::test {

inline const Color kSky{0.1f, 0.2f, 0.55f, 1};
inline const Vec3 kCubeAt{0, 2, 0};
inline const Vec3 kSphereAt{-1.6f, -1.2f, 0};
inline const Vec3 kSpriteAt{1.6f, -1.2f, 0};
inline const Rect kPanel{20, 820, 240, 110};   // screen pixels, lower-left origin

// Draws a white panel with a dark title, as screen widgets would.
struct PanelDrawer : System {
    int order() const override { return SystemPhase::kWidgets; }
    void render() override {
        Draw2D::roundedRect(kPanel, 24, Color::white());
        Draw2D::text("Sextet", kPanel, 48, Color(0.1f, 0.1f, 0.1f, 1), TextAlign::Center, TextVAlign::Middle, true);
    }
};

inline void buildTestScene(Scene&) {
    auto& camObj = GameObject::create("Main Camera");
    camObj.setTag("MainCamera");
    camObj.transform().setPosition({0, 0, -10});
    auto& cam = camObj.addComponent<Camera>();
    cam.backgroundColor = kSky;

    auto& sun = GameObject::create("Sun");
    sun.transform().setRotation(euler(50, -30, 0));
    sun.addComponent<Light>();

    auto& cube = createPrimitive(PrimitiveType::Cube, "Cube", Color(0.9f, 0.1f, 0.1f));
    cube.transform().setPosition(kCubeAt);
    cube.transform().setLocalScale(Vec3(2));
    cube.transform().setRotation(euler(15, 25, 0));

    auto& sphere = createPrimitive(PrimitiveType::Sphere, "Sphere", Color(0.1f, 0.85f, 0.2f));
    sphere.transform().setPosition(kSphereAt);
    sphere.transform().setLocalScale(Vec3(1.8f));

    auto& sprite = GameObject::create("Sprite");
    sprite.transform().setPosition(kSpriteAt);
    auto& sr = sprite.addComponent<SpriteRenderer>();
    sr.shape = SpriteShape::Circle;
    sr.size = {1.8f, 1.8f};
    sr.color = Color(1, 0.9f, 0.1f);
    sprite.addComponent<SpriteGlow>().glowColor = Color(1, 0.6f, 0.1f, 0.8f);

    auto& label = GameObject::create("Label");
    label.transform().setPosition({0, -3.6f, 0});
    auto& text = label.addComponent<TextMesh>();
    text.text = "3D TEXT";
    text.characterSize = 0.8f;
    text.bold = true;

    auto& sparks = GameObject::create("Sparks");
    sparks.transform().setPosition({-2.0f, -3.8f, -2});   // clear of every probed pixel
    auto& fx = sparks.addComponent<ParticleSystem>();
    fx.startColor = Color(1, 1, 0.6f);
    fx.loop = true;

    Engine::get().system<PanelDrawer>();
}

// Pixel of a world point in a top-down image of the screen.
inline Vec2i pixelOf(const Vec3& world) {
    Vec3 s = Camera::main()->worldToScreenPoint(world);
    return {static_cast<int>(s.x), Screen::height() - 1 - static_cast<int>(s.y)};
}

}  // namespace sextet::test
