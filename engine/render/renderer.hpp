#pragma once
// Components that put something on screen: meshes, sprites, 3D text. Each works without a
// window (the null backend draws nothing); the GL backend collects them every frame.
#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/render/draw2d.hpp"
#include "engine/render/fadable.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"

namespace sextet {

namespace detail {
class DrawList;
struct TextMeshCache;
}

class Renderer : public Component, public Fadable {
public:
    Renderer();
    // The material as shared with other renderers; changing it changes them all.
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void setSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own material: on first use a copy of the shared one is made (like the
    // engines the games were written for), so per-object colours leave the others alone.
    Material& material();
    // Makes that copy now, ahead of the first change: a renderer that will be recoloured in
    // play takes its own material as it is made, so the change later allocates nothing.
    void makeMaterialOwn() { material(); }

    int sortingOrder = 0;   // sprites, text and effects: higher draws later (on top)

    void setFadeAlpha(float a) override { fade_ = a; }
    float fadeAlpha() const override { return fade_; }

    // Hands this frame's geometry to the backend; called only while active and enabled.
    virtual void submit(detail::DrawList& list) const = 0;

protected:
    const Material& materialOrDefault() const;
    std::shared_ptr<Material> material_;
    bool ownsMaterial_ = false;
    float fade_ = 1;
};

class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<const Mesh> m, std::shared_ptr<Material> mat = nullptr);
    std::shared_ptr<const Mesh> mesh;
    void submit(detail::DrawList& list) const override;
};

enum class SpriteShape { Square, Rounded, Circle };

// A flat coloured (or textured) shape in the object's local xy plane, drawn after the solid
// geometry in sorting order.
class SpriteRenderer : public Renderer {
public:
    Color color = Color::white();
    SpriteShape shape = SpriteShape::Square;
    Vec2 size{1, 1};              // local units
    float cornerRadius = 0.15f;   // Rounded, local units
    std::shared_ptr<Texture> texture;
    bool flipX = false, flipY = false;
    void submit(detail::DrawList& list) const override;
};

// A soft halo behind the SpriteRenderer of the same object (or a unit square without one).
class SpriteGlow : public Component {
public:
    Color glowColor{1, 1, 1, 0.8f};
    float glowSize = 0.3f;   // local units beyond the sprite's edge
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                        LowerLeft, LowerCenter, LowerRight };

// Text in the object's local xy plane, reading along +x, facing -z. The font's em is
// characterSize x fontSize / 10 local units (a line is about 1.2 em). Glyphs are rasterised
// at a size picked from how large the text shows on screen.
class TextMesh : public Renderer {
public:
    TextMesh();
    ~TextMesh() override;
    std::string text;
    float characterSize = 1;
    int fontSize = 10;
    Color color = Color::white();
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAlign alignment = TextAlign::Center;
    bool bold = false;
    void submit(detail::DrawList& list) const override;

private:
    std::unique_ptr<detail::TextMeshCache> cache_;
};

// An object with a MeshRenderer of a built-in shape and a lit material of colour `c`.
GameObject& createPrimitive(PrimitiveType type, const std::string& name = "Primitive",
                            const Color& c = Color::white(), Transform* parent = nullptr);

}  // namespace sextet
