// The five obstacle templates and the explosion. Every obstacle is a root that falls (rigid
// body and speed controller) with its coloured parts as direct children; the generator tints
// those children when it drops a copy.
#include <cmath>
#include <string>

#include "engine/core/core.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/renderer.hpp"
#include "games/dovrak/look.hpp"
#include "games/dovrak/obstacles.hpp"
#include "games/dovrak/scene_parts.hpp"
#include "games/dovrak/speed_controllers.hpp"

namespace sextet::dovrak {
namespace {

constexpr float kBarHeight = 0.34f;
constexpr float kToothHeight = 0.42f;
constexpr float kToothWidth = 0.40f;
// The deadly box covers the bar and most of the teeth, not the empty corners between tips.
constexpr float kReach = 0.7f;

void makeFalling(GameObject& root) {
    auto& body = root.addComponent<Rigidbody>();
    body.setKinematic(false);
    auto& fall = root.addComponent<SpikeSpeedController>();
    fall.rigidBody = &body;
    root.addComponent<PooledObstacle>();
}

// A spiked bar spanning x0..x1 of the root: the bar (with the deadly collider) and its teeth,
// all direct children of the root, tinted when dropped.
void addSpikedBar(GameObject& root, const std::string& tag, float x0, float x1) {
    const float width = x1 - x0;
    GameObject& bar = createPrimitive(PrimitiveType::Cube, "Spike", palette::untinted, &root.transform());
    bar.setTag(tag);
    bar.transform().setLocalPosition({(x0 + x1) * 0.5f, kBarHeight * 0.5f, 0});
    bar.transform().setLocalScale({width, kBarHeight, 0.5f});
    const float bottom = -kToothHeight * kReach;
    const float height = kBarHeight - bottom;
    // The collider in the bar's scaled local space.
    auto& box = bar.addComponent<BoxCollider>();
    box.size = {1, height / kBarHeight, 2};
    box.center = {0, (bottom + height * 0.5f - kBarHeight * 0.5f) / kBarHeight, 0};
    bar.addComponent<SpikeController>();

    const int teeth = std::max(1, static_cast<int>(std::lround(width / kToothWidth)));
    const float step = width / static_cast<float>(teeth);
    for (int i = 0; i < teeth; ++i) {
        GameObject& tooth = createPrimitive(PrimitiveType::Prism, "Tooth", palette::untinted, &root.transform());
        tooth.transform().setLocalPosition({x0 + step * (static_cast<float>(i) + 0.5f), -kToothHeight * 0.5f, 0});
        tooth.transform().setLocalEulerAngles({0, 0, 180});   // pointing down
        tooth.transform().setLocalScale({step * 0.92f, kToothHeight, 0.45f});
    }
}

Template spikedTemplate(const std::string& name, std::initializer_list<std::pair<float, float>> spans,
                        const std::string& tag) {
    std::vector<std::pair<float, float>> parts(spans);
    return Template{name, [parts, tag](GameObject& root) {
                        makeFalling(root);
                        for (auto [x0, x1] : parts) addSpikedBar(root, tag, x0, x1);
                    }};
}

// Two teal blocks that swing toward and past each other as they fall: the left one carries
// the swing and has the right one as its child.
Template blocksTemplate() {
    return Template{"Enemy1", [](GameObject& root) {
                        makeFalling(root);
                        // The drop tints the direct child; the grandchild is given the same colour here.
                        const Color teal = Color32(0, 130, 150, 255);
                        constexpr float kSize = 0.7f;
                        constexpr float kSpread = 1.4f;
                        GameObject& left = createPrimitive(PrimitiveType::Cube, "BlockLeft", palette::untinted, &root.transform());
                        left.setTag("SpikeBoth");
                        left.transform().setLocalScale(Vec3(kSize));
                        left.transform().setPosition({-kSpread, 0, 0});
                        left.addComponent<BoxCollider>();
                        left.addComponent<SpikeController>();
                        GameObject& right = createPrimitive(PrimitiveType::Cube, "BlockRight", teal, &left.transform());
                        right.setTag("SpikeBoth");
                        right.transform().setPosition({kSpread, 0, 0});
                        right.addComponent<BoxCollider>();
                        right.addComponent<SpikeController>();
                        left.addComponent<BlockController>();
                    }};
}

}  // namespace

ObstacleGenerator::Obstacles makeObstacleTemplates() {
    const float w = layout::wallInner;
    ObstacleGenerator::Obstacles o;
    // Each leaves exactly one of the four gestures safe: left spike -> right, right spike ->
    // left, both sides -> together in the middle, centre -> split to the edges.
    o.spikeLeft = spikedTemplate("SpikeLeft", {{-w, 1.0f}}, "SpikeOther");
    o.spikeRight = spikedTemplate("SpikeRight", {{-1.0f, w}}, "SpikeOther");
    o.spikeBoth = spikedTemplate("SpikeBoth", {{-w, -0.9f}, {0.9f, w}}, "SpikeBoth");
    o.spikeCenter = spikedTemplate("SpikeCenter", {{-1.55f, 1.55f}}, "SpikeOther");
    o.blocks = blocksTemplate();
    return o;
}

Template makeExplosionTemplate() {
    return Template{"Explosion", [](GameObject& root) {
                        auto& p = root.addComponent<ParticleSystem>();
                        p.playOnAwake = true;
                        p.loop = false;
                        p.duration = 0.2f;
                        p.startColor = palette::player;
                        p.startSize = 0.28f;
                        p.startSpeed = 7.0f;
                        p.startLifetime = 0.9f;
                        p.burstCount = 48;
                        p.drag = 3.0f;
                        p.destroyWhenDone = true;
                        GameObject& flash = GameObject::create("Flash", &root.transform());
                        auto& f = flash.addComponent<ParticleSystem>();
                        f.playOnAwake = true;
                        f.startColor = palette::spark;
                        f.startSize = 0.16f;
                        f.startSpeed = 10.0f;
                        f.startLifetime = 0.5f;
                        f.burstCount = 36;
                        f.blend = BlendMode::Additive;
                        f.destroyWhenDone = true;
                    }};
}

}  // namespace sextet::dovrak
