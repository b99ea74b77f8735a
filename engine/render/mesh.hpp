#pragma once
// Triangle meshes and the built-in shapes. Sizes follow the usual primitives: a unit cube, a
// sphere of diameter 1, a 1x1 quad and a disc of diameter 1 in the xy plane facing -z (toward
// a default camera), a cylinder of diameter 1 and height 2 along y, a square pyramid and a
// triangular prism of height 1 pointing up +y. Front faces wind counter-clockwise on screen.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/math.hpp"

namespace sextet {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

enum class PrimitiveType { Cube, Sphere, Quad, Disc, Cylinder, Spike, Prism, Plane };

class Mesh {
public:
    Mesh();
    Mesh(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices, bool closed);
    Mesh(const Mesh&) = delete;   // the id names one set of GPU buffers
    Mesh(Mesh&&) = default;
    Mesh& operator=(const Mesh&) = delete;

    const std::vector<MeshVertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    void set(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices, bool closed);

    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }
    // Closed meshes are drawn with back faces culled; open ones (quad, disc) from both sides.
    bool closed() const { return closed_; }
    Vec3 boundsMin() const { return min_; }
    Vec3 boundsMax() const { return max_; }

    // Shared instances of the built-in shapes.
    static std::shared_ptr<const Mesh> builtin(PrimitiveType type);
    static std::shared_ptr<const Mesh> cube() { return builtin(PrimitiveType::Cube); }
    static std::shared_ptr<const Mesh> sphere() { return builtin(PrimitiveType::Sphere); }
    static std::shared_ptr<const Mesh> quad() { return builtin(PrimitiveType::Quad); }
    static std::shared_ptr<const Mesh> disc() { return builtin(PrimitiveType::Disc); }
    static std::shared_ptr<const Mesh> cylinder() { return builtin(PrimitiveType::Cylinder); }
    static std::shared_ptr<const Mesh> spike() { return builtin(PrimitiveType::Spike); }
    static std::shared_ptr<const Mesh> prism() { return builtin(PrimitiveType::Prism); }
    static std::shared_ptr<const Mesh> plane() { return builtin(PrimitiveType::Plane); }   // 10x10 in xz, facing +y
    // A coarse sphere for things a few pixels across (shots, sparks): the same outline there,
    // and a software rasteriser stores every drawn triangle of a frame, so a crowd of fine
    // spheres holds megabytes each frame.
    static std::shared_ptr<const Mesh> smallSphere();

private:
    void finish();

    std::vector<MeshVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
    bool closed_ = true;
    Vec3 min_{0, 0, 0}, max_{0, 0, 0};
};

}  // namespace sextet
