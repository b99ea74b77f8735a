/*
 * Turns renderer components into draw list entries and manages their materials. Each submit()
 * reads the transform, material and fade, then queues a mesh instance or one sorted item made of
 * quads. Materials are shared until material() is called, which gives the renderer its own copy.
 * Text keeps its last layout between frames and redoes it when an input to the layout changes.
 */
#include "engine/render/renderer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/gameobject.hpp"
#include "engine/core/screen.hpp"
#include "engine/render/detail/draw_list.hpp"
#include "engine/render/detail/text_layout.hpp"
#include "engine/render/render_system.hpp"

namespace sextet {

Renderer::Renderer() { joinEnabledList(detail::rendererList()); }

void Renderer::setSharedMaterial(std::shared_ptr<Material> m) {
    material_ = std::move(m);
    // Clearing the flag makes the next material() call clone again, so the newly shared material
    // isn't edited by accident.
    ownsMaterial_ = false;
}

Material& Renderer::material() {
    // With no material a new one is made, a shared one is cloned, and an owned one is returned as
    // it is.
    if (!material_) material_ = Material::create();
    else if (!ownsMaterial_) material_ = material_->clone();
    ownsMaterial_ = true;
    return *material_;
}

const Material& Renderer::materialOrDefault() const {
    // One constant default serves renderers without a material, so drawing needn't create one for
    // them.
    static const Material fallback;
    return material_ ? *material_ : fallback;
}

MeshRenderer::MeshRenderer(std::shared_ptr<const Mesh> m, std::shared_ptr<Material> mat) : mesh(std::move(m)) {
    // ownsMaterial_ stays false, so a material passed here counts as shared and the first
    // material() call clones it.
    material_ = std::move(mat);
}

void MeshRenderer::submit(detail::DrawList& list) const {
    if (!mesh || mesh->indices().empty()) return;
    const Mat4& model = transform().localToWorldMatrix();
    // Mesh and material go in as plain pointers, so both must outlive the use of the list. Column
    // 3 of the matrix is the object's world position.
    list.meshes.push_back({mesh.get(), &materialOrDefault(), model, fade_, list.depthOf(Vec3(model[3]))});
}

void SpriteRenderer::submit(detail::DrawList& list) const {
    const Mat4& model = transform().localToWorldMatrix();
    const Material& mat = materialOrDefault();
    Color c = color * mat.color();
    c.a *= fade_;
    list.beginItem(sortingOrder, list.depthOf(Vec3(model[3])), mat.blend, texture ? texture->id() : 0);

    detail::QuadSpec q;
    q.half = size * 0.5f;
    // Radii are capped at the smaller half extent: a 1x1 circle gets 0.5, a 2x1 one becomes a
    // capsule, and a rounded 0.2x1 sprite is cut from 0.15 to 0.1.
    q.radius = shape == SpriteShape::Circle  ? std::min(q.half.x, q.half.y)
               : shape == SpriteShape::Rounded ? std::min({cornerRadius, q.half.x, q.half.y})
                                               : 0.0f;
    // The glow copies the sprite's extents and radius, and is queued first within the same item so
    // that the sprite covers its middle.
    if (auto* glow = getComponent<SpriteGlow>(); glow && glow->isActiveAndEnabled() && glow->glowSize > 0) {
        detail::QuadSpec g = q;
        g.mode = detail::QuadMode::Glow;
        g.extra = Vec2(glow->glowSize);
        g.feather = glow->glowSize;
        g.color = glow->glowColor;
        g.color.a *= fade_;
        list.addQuad(model, g);
    }
    q.mode = texture ? detail::QuadMode::Image : detail::QuadMode::Shape;
    q.color = c;
    // Start and extent of the image: flipX starts at 1 with width -1, so u runs from 1 to 0.
    q.uv = {flipX ? 1.0f : 0.0f, flipY ? 1.0f : 0.0f, flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f};
    list.addQuad(model, q);
}

namespace detail {
// The fields before `layout` are the inputs it was built from. Colour and anchor are applied at
// submit, so changing them needs no new layout.
struct TextMeshCache {
    std::string text;
    int pixelSize = 0;
    bool bold = false;
    TextAlign align = TextAlign::Center;
    TextLayout layout;
};
}  // namespace detail

// Room for a label's text and its glyphs, made with the label: a number that changes is laid
// out again in place.
TextMesh::TextMesh() : cache_(std::make_unique<detail::TextMeshCache>()) {
    constexpr std::size_t kCharsAhead = 32;
    cache_->text.reserve(kCharsAhead);
    cache_->layout.glyphs.reserve(kCharsAhead);
    cache_->layout.lineWidths.reserve(1);
}
// Defined here because destroying the unique_ptr needs the complete TextMeshCache type.
TextMesh::~TextMesh() = default;

namespace {
// How many screen pixels `worldHeight` at `at` spans, seen from the list's camera.
float projectedHeight(const detail::ViewInfo& view, const Vec3& at, float worldHeight) {
    Vec4 a = view.viewProjection * Vec4(at, 1);
    Vec4 b = view.viewProjection * Vec4(at + view.up * worldHeight, 1);
    // A point at or behind the camera plane has no usable perspective divide, so the height counts
    // as 0.
    if (a.w <= 1e-6f || b.w <= 1e-6f) return 0;
    // Normalised device y spans 2 units over the screen, hence the half: a difference of 0.2 on
    // 1000 pixels is 100 pixels.
    return std::fabs(b.y / b.w - a.y / a.w) * 0.5f * static_cast<float>(Screen::height());
}
}  // namespace

void TextMesh::submit(detail::DrawList& list) const {
    if (text.empty() || !list.glyphs) return;
    float lineHeight = characterSize * static_cast<float>(fontSize) / 10.0f;
    const Vec3 scale = transform().lossyScale();
    int px = list.glyphs->pixelSizeFor(
        projectedHeight(list.view, transform().position(), lineHeight * std::fabs(scale.y)));
    auto& cache = *cache_;
    if (cache.text != text || cache.pixelSize != px || cache.bold != bold || cache.align != alignment) {
        cache.text = text;
        cache.pixelSize = px;
        cache.bold = bold;
        cache.align = alignment;
        detail::layoutInto(cache.layout, text, px, bold, alignment);
    }
    const auto& layout = cache.layout;
    int a = static_cast<int>(anchor);
    // This relies on TextAnchor listing rows of three: MiddleCenter is 4, so column 1 and row 1
    // shift the text left by half its width and up by half its height.
    Vec2 origin(-layout.width * 0.5f * static_cast<float>(a % 3), layout.height * 0.5f * static_cast<float>(a / 3));
    // Converts layout pixels to local units, so the raster size affects sharpness and not the
    // text's size: a line height of 1 at 40 pixels gives 0.025 per pixel.
    float toLocal = lineHeight / static_cast<float>(px);

    const Mat4& model = transform().localToWorldMatrix();
    const Material& mat = materialOrDefault();
    Color c = color * mat.color();
    c.a *= fade_;
    list.beginItem(sortingOrder, list.depthOf(Vec3(model[3])), mat.blend, 0, true);
    for (const auto& g : layout.glyphs) {
        const detail::AtlasGlyph* ag = list.glyphs->glyph(g.codepoint, px, bold);
        // Glyphs without a visible box need no quad; the positions of the others already come from
        // the layout.
        if (!ag || ag->box.width <= 0) continue;
        Vec2 lo = origin + Vec2(g.x + ag->box.x, g.baseline + ag->box.y);
        detail::QuadSpec q;
        q.half = Vec2(ag->box.width, ag->box.height) * 0.5f * toLocal;
        q.center = (lo + Vec2(ag->box.width, ag->box.height) * 0.5f) * toLocal;
        q.uv = ag->uv;
        q.mode = detail::QuadMode::Glyph;
        q.color = c;
        list.addQuad(model, q);
    }
}

GameObject& createPrimitive(PrimitiveType type, const std::string& name, const Color& c, Transform* parent) {
    GameObject& go = GameObject::create(name, parent);
    // The mesh is shared between primitives, but each call makes a new material.
    go.addComponent<MeshRenderer>(Mesh::builtin(type), Material::create(c));
    return go;
}

}  // namespace sextet
