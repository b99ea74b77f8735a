#pragma once
// A brick shooter's worst case on the 3D world, for the physics benchmarks: boxes sliding
// toward the turret and small trigger balls flying the other way, in seven columns, each ball
// casting three short rays every physics step, with the trigger contacts where they meet.
// The lane is 144 units long at scale 1 (500 boxes, 900 balls); objects wrap around its ends.
#include <vector>

#include "engine/core/core.hpp"
#include "engine/physics3d/physics3d.hpp"

namespace sextet::bench {

inline constexpr int kColumns = 7;

struct RaySpec {
    Vec3 direction;
    float length;
};
inline constexpr RaySpec kRays[] = {{{0, 0, 1}, 0.4f}, {{-1, 0, 0}, 0.1f}, {{1, 0, 0}, 0.1f}};

// What the lane's balls saw, for the benchmarks' counters.
struct LaneCounts {
    long rays = 0, hits = 0, enters = 0, exits = 0;
};
inline LaneCounts laneCounts;
inline float laneLength = 144.0f;

// Keeps a moving object inside the lane by moving it one lane length back.
inline void wrap(Transform& t) {
    Vec3 p = t.position();
    if (p.z < 0.0f) t.setPosition({p.x, p.y, p.z + laneLength});
    else if (p.z >= laneLength) t.setPosition({p.x, p.y, p.z - laneLength});
}

class LaneBox : public Component {
protected:
    void fixedUpdate() override { wrap(transform()); }
};

class LaneBall : public Component {
protected:
    void fixedUpdate() override {
        const Vec3 p = transform().position();
        RaycastHit hit;
        for (const RaySpec& r : kRays) laneCounts.hits += Physics::raycast(p, r.direction, r.length, hit);
        laneCounts.rays += 3;
        wrap(transform());
    }
    void onTriggerEnter(Collider&) override { ++laneCounts.enters; }
    void onTriggerExit(Collider&) override { ++laneCounts.exits; }
};

// Builds the lane at `scale` times its length, same density, in the active scene; returns
// the balls' transforms. Boxes in rows two units apart, balls a little over one apart.
inline std::vector<Transform*> buildLane(int scale) {
    laneLength = 144.0f * scale;
    for (int i = 0; i < 500 * scale; ++i) {
        GameObject& go = GameObject::create("Box");
        go.transform().setPosition({(i % kColumns) - 0.5f, 0.5f, 2.0f * (i / kColumns)});
        go.addComponent<BoxCollider>().size = Vec3(0.9f);
        go.addComponent<Rigidbody>().setVelocity({0, 0, -3.5f});
        go.addComponent<LaneBox>();
    }
    std::vector<Transform*> balls;
    for (int i = 0; i < 900 * scale; ++i) {
        GameObject& go = GameObject::create("Ball");
        go.transform().setPosition({(i % kColumns) - 0.5f, 0.5f, 0.3f + 1.1f * (i / kColumns)});
        auto& c = go.addComponent<SphereCollider>();
        c.radius = 0.1f;
        c.isTrigger = true;
        go.addComponent<Rigidbody>().setVelocity({0, 0, 10});
        go.addComponent<LaneBall>();
        balls.push_back(&go.transform());
    }
    return balls;
}

}  // namespace sextet::bench
