/*
 * Checks the built-in shapes against a table of expected bounds, and the geometry that culling and
 * lighting rely on: index ranges, unit normals, winding and closed surfaces. The tests loop over
 * the table or a short list of types, so a new shape needs a row here to be covered. The last test
 * covers the id and version of meshes built by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "engine/render/mesh.hpp"

using namespace sextet;

namespace {

using Key = std::tuple<long, long, long>;
// Rounds to a ten-thousandth of a unit, so that vertices at the same place but with different
// normals or texture coordinates count as one point. For example, 0.50001 and 0.5 both give 5000.
Key keyOf(const Vec3& p) {
    return {std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)};
}

struct Shape {
    PrimitiveType type;
    const char* name;
    Vec3 min, max;
};

// The corners are in local units around the origin. Quad and disc are flat in z and the plane is
// flat in y; the cylinder is 2 units tall, twice its width.
const Shape kShapes[] = {
    {PrimitiveType::Cube, "cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {PrimitiveType::Sphere, "sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {PrimitiveType::Quad, "quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
    {PrimitiveType::Disc, "disc", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
    {PrimitiveType::Cylinder, "cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    {PrimitiveType::Spike, "spike", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {PrimitiveType::Prism, "prism", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {PrimitiveType::Plane, "plane", {-5, 0, -5}, {5, 0, 5}},
};

TEST(Mesh, BuiltinShapesHaveTheirSizesUnitNormalsAndValidIndices) {
    for (const auto& s : kShapes) {
        auto m = Mesh::builtin(s.type);
        EXPECT_EQ(m, Mesh::builtin(s.type)) << s.name << " is shared";
        EXPECT_EQ(m->indices().size() % 3, 0u) << s.name;
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(m->boundsMin()[a], s.min[a], 1e-3f) << s.name;
            EXPECT_NEAR(m->boundsMax()[a], s.max[a], 1e-3f) << s.name;
        }
        for (auto i : m->indices()) ASSERT_LT(i, m->vertices().size()) << s.name;
        for (const auto& v : m->vertices()) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << s.name;
    }
}

// Closed shapes must be watertight with outward faces: culling draws only the outside.
TEST(Mesh, ClosedShapesAreWatertightAndFaceOutward) {
    for (const auto& s : kShapes) {
        auto m = Mesh::builtin(s.type);
        if (!m->closed()) continue;
        const auto& v = m->vertices();
        const auto& idx = m->indices();
        // Comparing with the centre tells outside from inside only where a shape's faces all look
        // away from its middle, as in a convex one. A closed shape with a hollow would need
        // another test.
        Vec3 centre = (m->boundsMin() + m->boundsMax()) * 0.5f;
        std::map<std::pair<Key, Key>, int> edges;
        for (std::size_t t = 0; t < idx.size(); t += 3) {
            Vec3 a = v[idx[t]].position, b = v[idx[t + 1]].position, c = v[idx[t + 2]].position;
            Vec3 cross = glm::cross(b - a, c - a);
            // A triangle with no area has no direction to check, and its collapsed edges would
            // upset the edge count.
            if (glm::length(cross) < 1e-7f) continue;
            Vec3 mid = (a + b + c) / 3.0f;
            // Counter-clockwise on screen in the left-handed world: the cross product points inward.
            EXPECT_LT(glm::dot(cross, mid - centre), 0.0f) << s.name << " triangle " << t / 3;
            EXPECT_GT(glm::dot(v[idx[t]].normal, mid - centre), -1e-4f) << s.name << " normal points inward";
            const Key k[3] = {keyOf(a), keyOf(b), keyOf(c)};
            for (int e = 0; e < 3; ++e) edges[{k[e], k[(e + 1) % 3]}]++;
        }
        // Neighbouring triangles with the same winding walk their common edge in opposite
        // directions. Each edge from p to q therefore needs as many from q to p; a missing one is
        // a hole, and an unequal count is a stray or flipped face.
        for (const auto& [edge, n] : edges) {
            auto back = edges.find({edge.second, edge.first});
            ASSERT_TRUE(back != edges.end()) << s.name << " has an open edge";
            EXPECT_EQ(n, back->second) << s.name;
        }
    }
}

TEST(Mesh, OpenShapesFaceTheDefaultCamera) {
    for (PrimitiveType t : {PrimitiveType::Quad, PrimitiveType::Disc}) {
        auto m = Mesh::builtin(t);
        EXPECT_FALSE(m->closed());
        // The default camera looks along +z, so a face turned towards it has a normal of -z.
        for (const auto& v : m->vertices()) EXPECT_EQ(v.normal, Vec3(0, 0, -1));
    }
}

TEST(Mesh, CustomMeshesGetTheirOwnIdAndAVersionPerChange) {
    Mesh a({{{0, 0, 0}, {0, 0, -1}, {0, 0}}, {{1, 0, 0}, {0, 0, -1}, {1, 0}}, {{0, 1, 0}, {0, 0, -1}, {0, 1}}}, {0, 1, 2}, false);
    Mesh b;
    EXPECT_NE(a.id(), b.id());
    auto before = a.version();
    // The data is unchanged, so the version counts calls to set() and not real differences.
    a.set(a.vertices(), a.indices(), false);
    EXPECT_GT(a.version(), before);
}

}  // namespace
