/*
 * Generates the geometry of the built-in primitives and prepares the triangles and bounds of
 * meshes in general. Each make function collects vertices and indices in a Builder and moves them
 * into a Mesh, whose constructor calls finish() to settle the winding and then the bounding box;
 * set() sends replacement geometry down the same path. Winding is derived from the vertex normals,
 * so a builder must get its normals right but may list corners either way round. The built-in
 * shapes are made on first request and shared from then on.
 */
#include "engine/render/mesh.hpp"

#include <array>
#include <cmath>

namespace sextet {
namespace {

// Shared by both constructors, so ids rise in creation order; counting starts at 1, which leaves 0
// unassigned.
std::uint64_t nextMeshId = 1;

struct Builder {
    std::vector<MeshVertex> v;
    std::vector<std::uint32_t> i;

    // Normalizes n, which must therefore not be zero, and returns the new vertex's index for use
    // in tri().
    std::uint32_t vertex(Vec3 p, Vec3 n, Vec2 uv) {
        v.push_back({p, glm::normalize(n), uv});
        return static_cast<std::uint32_t>(v.size() - 1);
    }
    void tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) { i.insert(i.end(), {a, b, c}); }
    // A flat face from four corners in order around its outline.
    void face(const std::array<Vec3, 4>& p, Vec3 n) {
        auto a = vertex(p[0], n, {0, 0});
        auto b = vertex(p[1], n, {1, 0});
        auto c = vertex(p[2], n, {1, 1});
        auto d = vertex(p[3], n, {0, 1});
        // Both triangles share the a-c diagonal, which is why the corners must follow the outline;
        // in a crossed order they would not cover the rectangle.
        tri(a, b, c);
        tri(a, c, d);
    }
    void flatTri(Vec3 a, Vec3 b, Vec3 c, Vec3 n) {
        // C++ leaves the order of these three calls open, so the vertices may be stored in any
        // order; each index still lands in its own argument's place.
        tri(vertex(a, n, {0, 0}), vertex(b, n, {1, 0}), vertex(c, n, {0.5f, 1}));
    }
};

// In a left-handed world seen through an unmirrored camera a face is front-facing when its
// corners run counter-clockwise on screen, which is when the right-handed cross product of
// its edges points away from the outward normal. Builders list corners in either order;
// this pass makes every triangle agree.
void orientTriangles(std::vector<MeshVertex>& v, std::vector<std::uint32_t>& idx) {
    // Every index must be below v.size(). One or two indices left over at the end are not touched.
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        const Vec3& a = v[idx[t]].position;
        const Vec3& b = v[idx[t + 1]].position;
        const Vec3& c = v[idx[t + 2]].position;
        // Only the sign of the dot product matters, so the sum needs no division or normalizing.
        Vec3 n = v[idx[t]].normal + v[idx[t + 1]].normal + v[idx[t + 2]].normal;
        // The cube's +x face starts with edges (0,1,0) and (0,1,1), whose cross product (1,0,0)
        // agrees with the normal, so two corners are swapped. The -x face lists its corners the
        // same way, but its normal is (-1,0,0), so it stays as it is.
        if (glm::dot(glm::cross(b - a, c - a), n) > 0) std::swap(idx[t + 1], idx[t + 2]);
    }
}

Mesh makeCube() {
    Builder b;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float s : {-1.0f, 1.0f}) {
            Vec3 n(0), u(0), w(0);
            n[axis] = s;
            // The two other axes span the face, wrapping round: for axis 2 they are 0 and 1.
            u[(axis + 1) % 3] = h;
            w[(axis + 2) % 3] = h;
            Vec3 c = n * h;
            b.face({c - u - w, c + u - w, c + u + w, c - u + w}, n);
        }
    return Mesh(std::move(b.v), std::move(b.i), true);
}

Mesh makeSphere(int rings = 16, int segments = 24) {
    Builder b;
    for (int r = 0; r <= rings; ++r) {
        float phi = Mathf::PI * static_cast<float>(r) / rings;
        // Runs to segments inclusive: the last column repeats the first position with u = 1
        // instead of 0, so the texture does not run backwards across the seam. The defaults give
        // 17 * 25 = 425 vertices.
        for (int s = 0; s <= segments; ++s) {
            float theta = 2 * Mathf::PI * static_cast<float>(s) / segments;
            Vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            b.vertex(n * 0.5f, n, {static_cast<float>(s) / segments, 1 - static_cast<float>(r) / rings});
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            auto a = static_cast<std::uint32_t>(r * (segments + 1) + s);
            auto c = a + static_cast<std::uint32_t>(segments + 1);
            // A pole's whole row falls on one point, so the triangle with two corners there has no
            // area and is left out at either end. The defaults give 2 * 16 * 24 - 48 = 720
            // triangles.
            if (r != 0) b.tri(a, c, a + 1);
            if (r != rings - 1) b.tri(a + 1, c, c + 1);
        }
    return Mesh(std::move(b.v), std::move(b.i), true);
}

Mesh makeQuad() {
    Builder b;
    b.face({Vec3(-0.5f, -0.5f, 0), Vec3(0.5f, -0.5f, 0), Vec3(0.5f, 0.5f, 0), Vec3(-0.5f, 0.5f, 0)}, -kForward);
    return Mesh(std::move(b.v), std::move(b.i), false);
}

Mesh makeDisc(int segments = 48) {
    Builder b;
    auto centre = b.vertex({0, 0, 0}, -kForward, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
        float t = 2 * Mathf::PI * static_cast<float>(s) / segments;
        Vec2 p(std::cos(t) * 0.5f, std::sin(t) * 0.5f);
        b.vertex({p.x, p.y, 0}, -kForward, p + Vec2(0.5f));
    }
    for (int s = 0; s < segments; ++s)
        b.tri(centre, centre + 1 + static_cast<std::uint32_t>(s), centre + 2 + static_cast<std::uint32_t>(s));
    return Mesh(std::move(b.v), std::move(b.i), false);
}

Mesh makeCylinder(int segments = 32) {
    Builder b;
    for (int s = 0; s < segments; ++s) {
        float t0 = 2 * Mathf::PI * static_cast<float>(s) / segments;
        float t1 = 2 * Mathf::PI * static_cast<float>(s + 1) / segments;
        Vec3 n0(std::cos(t0), 0, std::sin(t0)), n1(std::cos(t1), 0, std::sin(t1));
        float u0 = static_cast<float>(s) / segments, u1 = static_cast<float>(s + 1) / segments;
        // The sides carry radial normals, equal where neighbouring segments meet, so they shade
        // smoothly. The caps below add their own vertices, because the rim needs a vertical normal
        // there.
        auto a = b.vertex(n0 * 0.5f + Vec3(0, -1, 0), n0, {u0, 0});
        auto c = b.vertex(n1 * 0.5f + Vec3(0, -1, 0), n1, {u1, 0});
        auto d = b.vertex(n1 * 0.5f + Vec3(0, 1, 0), n1, {u1, 1});
        auto e = b.vertex(n0 * 0.5f + Vec3(0, 1, 0), n0, {u0, 1});
        b.tri(a, c, d);
        b.tri(a, d, e);
        for (float y : {-1.0f, 1.0f}) {
            Vec3 n(0, y, 0);
            b.flatTri(Vec3(0, y, 0), n0 * 0.5f + Vec3(0, y, 0), n1 * 0.5f + Vec3(0, y, 0), n);
        }
    }
    return Mesh(std::move(b.v), std::move(b.i), true);
}

// Turns the normal away from `inside`, which must lie behind the face's plane; the three corners
// must not be in line, or there is no normal to scale.
Vec3 faceNormal(Vec3 a, Vec3 b, Vec3 c, Vec3 inside) {
    Vec3 n = glm::normalize(glm::cross(b - a, c - a));
    return glm::dot(n, a - inside) < 0 ? -n : n;
}

Mesh makeSpike() {
    Builder b;
    const Vec3 apex(0, 0.5f, 0);
    const std::array<Vec3, 4> base{Vec3(-0.5f, -0.5f, -0.5f), Vec3(0.5f, -0.5f, -0.5f),
                                   Vec3(0.5f, -0.5f, 0.5f), Vec3(-0.5f, -0.5f, 0.5f)};
    const Vec3 inside(0, -0.25f, 0);
    for (int k = 0; k < 4; ++k) {
        Vec3 p0 = base[k], p1 = base[(k + 1) % 4];
        // For k = 0 the cross product is (0,-0.5,1) and its dot product with p0 - inside is
        // negative, so it is flipped to point up and towards -z.
        b.flatTri(p0, p1, apex, faceNormal(p0, p1, apex, inside));
    }
    b.face(base, {0, -1, 0});
    return Mesh(std::move(b.v), std::move(b.i), true);
}

Mesh makePrism() {
    Builder b;
    const std::array<Vec3, 3> tri{Vec3(-0.5f, -0.5f, 0), Vec3(0.5f, -0.5f, 0), Vec3(0, 0.5f, 0)};
    const Vec3 back(0, 0, 0.5f), front(0, 0, -0.5f);
    // The centroid of the triangle, at y = (-0.5 - 0.5 + 0.5) / 3, so it lies behind all three
    // sides.
    const Vec3 inside(0, -1.0f / 6.0f, 0);
    b.flatTri(tri[0] + front, tri[1] + front, tri[2] + front, -kForward);
    b.flatTri(tri[0] + back, tri[1] + back, tri[2] + back, kForward);
    for (int k = 0; k < 3; ++k) {
        Vec3 p0 = tri[k], p1 = tri[(k + 1) % 3];
        Vec3 n = faceNormal(p0 + front, p1 + front, p1 + back, inside);
        b.face({p0 + front, p1 + front, p1 + back, p0 + back}, n);
    }
    return Mesh(std::move(b.v), std::move(b.i), true);
}

Mesh makePlane() {
    Builder b;
    b.face({Vec3(-5, 0, -5), Vec3(5, 0, -5), Vec3(5, 0, 5), Vec3(-5, 0, 5)}, kUp);
    return Mesh(std::move(b.v), std::move(b.i), false);
}

}  // namespace

Mesh::Mesh() : id_(nextMeshId++) {}

Mesh::Mesh(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices, bool closed)
    : vertices_(std::move(vertices)), indices_(std::move(indices)), id_(nextMeshId++), closed_(closed) {
    finish();
}

void Mesh::set(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices, bool closed) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    closed_ = closed;
    // The id stays the same, so the version is what shows that the contents were replaced.
    ++version_;
    finish();
}

void Mesh::finish() {
    orientTriangles(vertices_, indices_);
    if (vertices_.empty()) return;
    // Starting from a real vertex rather than zero keeps the origin out of the box when the mesh
    // lies away from it; the return above guards this access.
    min_ = max_ = vertices_[0].position;
    for (const auto& v : vertices_) {
        min_ = glm::min(min_, v.position);
        max_ = glm::max(max_, v.position);
    }
}

std::shared_ptr<const Mesh> Mesh::builtin(PrimitiveType type) {
    static std::array<std::shared_ptr<const Mesh>, 8> cache;
    // The enum value is the index, so it must stay below the array's 8 slots; a new primitive
    // needs a larger array as well as a case below.
    auto& slot = cache[static_cast<std::size_t>(type)];
    if (!slot) {
        switch (type) {
        case PrimitiveType::Cube: slot = std::make_shared<Mesh>(makeCube()); break;
        case PrimitiveType::Sphere: slot = std::make_shared<Mesh>(makeSphere()); break;
        case PrimitiveType::Quad: slot = std::make_shared<Mesh>(makeQuad()); break;
        case PrimitiveType::Disc: slot = std::make_shared<Mesh>(makeDisc()); break;
        case PrimitiveType::Cylinder: slot = std::make_shared<Mesh>(makeCylinder()); break;
        case PrimitiveType::Spike: slot = std::make_shared<Mesh>(makeSpike()); break;
        case PrimitiveType::Prism: slot = std::make_shared<Mesh>(makePrism()); break;
        case PrimitiveType::Plane: slot = std::make_shared<Mesh>(makePlane()); break;
        }
    }
    return slot;
}

std::shared_ptr<const Mesh> Mesh::smallSphere() {
    // With 6 rings and 10 segments this has 77 vertices and 100 triangles.
    static const auto mesh = std::make_shared<const Mesh>(makeSphere(6, 10));
    return mesh;
}

}  // namespace sextet
