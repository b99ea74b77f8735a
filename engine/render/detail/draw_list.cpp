/*
 * Gathers quads as runs of four vertices and groups them into items that share order, depth, blend
 * mode and texture. beginItem() opens an item; addQuad() and addBillboard() then work out corner
 * positions and hand them to emit(), which counts the quad into the last item. An item must
 * therefore be open before quads are added.
 */
#include "engine/render/detail/draw_list.hpp"

namespace sextet::detail {

// The vectors keep their capacity, so refilling the list to a similar size needs no new
// allocation.
void DrawList::clear() {
    meshes.clear();
    vertices.clear();
    items.clear();
}

void DrawList::reserve(std::size_t quads, std::size_t itemCount, std::size_t meshDraws) {
    vertices.reserve(4 * quads);
    items.reserve(itemCount);
    meshes.reserve(meshDraws);
}

void DrawList::beginItem(int order, float depth, BlendMode blend, std::uint32_t texture, bool glyphItem) {
    // An item that received no quads is dropped when the next one begins; the last item of the
    // list can still be empty.
    if (!items.empty() && items.back().quadCount == 0) items.pop_back();
    QuadItem it;
    it.order = order;
    it.depth = depth;
    // Quad items are never stored as Opaque; such a request becomes Alpha.
    it.blend = blend == BlendMode::Opaque ? BlendMode::Alpha : blend;
    it.texture = texture;
    it.glyphs = glyphItem;
    it.firstQuad = static_cast<std::uint32_t>(quadCount());
    items.push_back(it);
}

void DrawList::emit(const Vec3 corners[4], const QuadSpec& q) {
    Color32 c(q.color);
    Vec2 full = q.half + q.extra;
    // This corner order must match the one in addQuad() and addBillboard(), or positions and uv
    // would no longer belong together.
    const Vec2 signs[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int k = 0; k < 4; ++k) {
        QuadVertex v;
        v.position = corners[k];
        // uv spans the shape itself; the margin extrapolates it
        Vec2 t = (signs[k] * full / glm::max(q.half, Vec2(1e-6f))) * 0.5f + 0.5f;
        v.uv = {q.uv.x + t.x * q.uv.width, q.uv.y + t.y * q.uv.height};
        // With half 10 and extra 2 the local position runs from -12 to 12 and t from -0.1 to 1.1,
        // so the shape's edge stays at 10.
        v.local = signs[k] * full;
        v.half = q.half;
        v.params = {q.radius, static_cast<float>(q.mode), q.outline, q.feather};
        v.color[0] = c.r;
        v.color[1] = c.g;
        v.color[2] = c.b;
        v.color[3] = c.a;
        v.clip = q.clip;
        vertices.push_back(v);
    }
    if (!items.empty()) items.back().quadCount++;
}

void DrawList::addQuad(const Mat4& model, const QuadSpec& q) {
    Vec2 full = q.half + q.extra;
    Vec3 corners[4];
    const Vec2 signs[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int k = 0; k < 4; ++k) {
        Vec2 p = q.center + signs[k] * full;
        corners[k] = Vec3(model * Vec4(p.x, p.y, 0, 1));
    }
    emit(corners, q);
}

void DrawList::addBillboard(const Vec3& center, const QuadSpec& q) {
    Vec2 full = q.half + q.extra;
    Vec3 corners[4];
    const Vec2 signs[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int k = 0; k < 4; ++k)
        corners[k] = center + view.right * (signs[k].x * full.x) + view.up * (signs[k].y * full.y);
    emit(corners, q);
}

}  // namespace sextet::detail
