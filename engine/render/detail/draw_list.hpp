#pragma once
// What renderer components hand to a backend for one camera: mesh instances, and quads for
// sprites, 3D text, particles and video previews. Filled without any GL so it can be tested.
#include <cstdint>
#include <vector>

#include "engine/math/math.hpp"
#include "engine/render/material.hpp"

namespace sextet {
class Mesh;
}

namespace sextet::detail {

struct ViewInfo {
    Vec3 position{0, 0, 0};
    Vec3 forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
    Mat4 view{1.0f}, projection{1.0f}, viewProjection{1.0f};
    bool mirrored = false;   // the projection flips the picture (front faces wind clockwise)
    float time = 0;          // seconds, for procedural previews
};

struct MeshDraw {
    const Mesh* mesh;
    const Material* material;
    Mat4 model;
    float alpha = 1;    // fade of the renderer, multiplied with the material colour's alpha
    float depth = 0;    // distance along the view, for sorting transparent draws
};

// How the quad shader colours a quad.
enum class QuadMode : std::uint8_t {
    Shape = 0,      // rounded rectangle or disc by distance field, optionally a ring
    Glyph = 1,      // coverage from the glyph atlas
    Image = 2,      // texture times colour, masked by the rounded shape
    Video = 3,      // animated procedural preview
    Glow = 4,       // soft halo around the shape
    Particle = 5,   // soft round dot
};

struct QuadVertex {
    Vec3 position;
    Vec2 uv;
    Vec2 local;              // position relative to the shape's centre, in shape units
    Vec2 half;               // half size of the shape
    Vec4 params;             // corner radius, mode, ring width, feather
    std::uint8_t color[4];
    Vec4 clip;               // screen rectangle (x0, y0, x1, y1); all zero = none
};

// Glyph placement from an atlas: `box` is the bitmap's rectangle relative to the pen origin on
// the baseline, in atlas pixels with y up.
struct AtlasGlyph {
    Rect uv;
    Rect box;
};

class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    // The size to rasterise text at that will show about `screenPixels` high (em).
    virtual int pixelSizeFor(float screenPixels) const = 0;
    virtual const AtlasGlyph* glyph(std::uint32_t codepoint, int pixelSize, bool bold) = 0;
};

// Quads of one renderer, drawn together; items are sorted by order, then far to near.
struct QuadItem {
    int order = 0;
    float depth = 0;
    BlendMode blend = BlendMode::Alpha;
    std::uint32_t texture = 0;   // Texture id for Image quads; 0 = none
    bool glyphs = false;         // samples the 3D glyph atlas
    std::uint32_t firstQuad = 0, quadCount = 0;
};

struct QuadSpec {
    Vec2 center{0, 0};
    Vec2 half{0.5f, 0.5f};
    Vec2 extra{0, 0};            // margin drawn beyond the shape (feather, glow)
    Rect uv{0, 0, 1, 1};
    Color color;
    float radius = 0, outline = 0, feather = 0;
    QuadMode mode = QuadMode::Shape;
    Vec4 clip{0, 0, 0, 0};
};

class DrawList {
public:
    ViewInfo view;
    GlyphSource* glyphs = nullptr;   // null: 3D text is skipped
    std::vector<MeshDraw> meshes;
    std::vector<QuadVertex> vertices;   // four per quad
    std::vector<QuadItem> items;

    void clear();
    // Room for a busy frame, made once: the lists keep it, so filling them again each frame
    // takes nothing from the heap (the room is only address space until it is used).
    void reserve(std::size_t quads, std::size_t items, std::size_t meshDraws);
    // Opens an item; quads added until the next beginItem belong to it.
    void beginItem(int order, float depth, BlendMode blend, std::uint32_t texture = 0, bool glyphs = false);
    // A quad in the plane of `model` (local xy), two triangles over four vertices.
    void addQuad(const Mat4& model, const QuadSpec& q);
    // A quad facing the camera at `center` in world space, `half` in world units.
    void addBillboard(const Vec3& center, const QuadSpec& q);
    std::size_t quadCount() const { return vertices.size() / 4; }
    float depthOf(const Vec3& world) const { return glm::dot(world - view.position, view.forward); }

private:
    void emit(const Vec3 corners[4], const QuadSpec& q);
};

}  // namespace sextet::detail
