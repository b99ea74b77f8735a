// The level table, the palettes, the materials, and the obstacle holders with their variants.
#include <array>
#include <map>
#include <string>

#include "engine/audio/audio.hpp"
#include "engine/core/core.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/texture.hpp"
#include "games/vindrel/auto_rotate.hpp"
#include "games/vindrel/deactivate_in_time.hpp"
#include "games/vindrel/item_pick_up.hpp"
#include "games/vindrel/look.hpp"
#include "games/vindrel/obstacle.hpp"
#include "games/vindrel/obstacle_collision.hpp"
#include "games/vindrel/obstacle_dynamic.hpp"
#include "games/vindrel/obstacle_root.hpp"
#include "games/vindrel/obstacles_manager.hpp"
#include "games/vindrel/scene_parts.hpp"
#include "games/vindrel/streak_manager.hpp"

namespace sextet::vindrel {

using namespace layout;

namespace {

constexpr Color kBoxColor{0.86f, 0.88f, 0.93f, 1};

// Shades of the six faces of a block (-x, +x, -y, +y, -z facing the camera, +z), one texel
// each: the faces differ whatever the light, the fog or the quality.
constexpr float kFaceShade[6] = {0.62f, 0.62f, 0.5f, 0.8f, 1.0f, 0.42f};
constexpr float kEdgeWidth = 0.1f;   // world units

std::shared_ptr<Texture> shadeStrip() {
    auto tex = Texture::create(6, 1);
    for (int i = 0; i < 6; ++i) tex->setPixel(i, 0, Color32(Color(kFaceShade[i], kFaceShade[i], kFaceShade[i], 1)));
    tex->mipmaps = false;   // a quarter-size copy in low quality would blend the faces
    tex->wrap = TextureWrap::Clamp;
    tex->apply();
    return tex;
}

// Adds a box from `lo` to `hi` (six flat faces) to a mesh, every face sampling texel `shade`,
// or its own face's texel when `shade` is negative.
void addBox(std::vector<MeshVertex>& v, std::vector<std::uint32_t>& idx, Vec3 lo, Vec3 hi, int shade) {
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side) {
            const int face = axis * 2 + side;
            const Vec2 uv{(static_cast<float>(shade < 0 ? face : shade) + 0.5f) / 6.0f, 0.5f};
            Vec3 n(0);
            n[axis] = side ? 1.0f : -1.0f;
            const int a = (axis + 1) % 3, b = (axis + 2) % 3;
            const auto base = static_cast<std::uint32_t>(v.size());
            for (int corner = 0; corner < 4; ++corner) {
                Vec3 p;
                p[axis] = side ? hi[axis] : lo[axis];
                p[a] = (corner == 1 || corner == 2) ? hi[a] : lo[a];
                p[b] = corner >= 2 ? hi[b] : lo[b];
                v.push_back({p, n, uv});
            }
            idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
}

}  // namespace

std::shared_ptr<const Mesh> shadedCube() {
    static const std::shared_ptr<const Mesh> cube = [] {
        std::vector<MeshVertex> v;
        std::vector<std::uint32_t> idx;
        addBox(v, idx, Vec3(-0.5f), Vec3(0.5f), -1);
        return std::make_shared<const Mesh>(std::move(v), std::move(idx), true);
    }();
    return cube;
}

// The twelve edges of a unit cube as bars kEdgeWidth across in the world, for a block of
// `size` (the block's scale would otherwise stretch them); one mesh per block size.
std::shared_ptr<const Mesh> edgeFrame(Vec3 size) {
    static std::map<std::array<float, 3>, std::shared_ptr<const Mesh>> made;
    auto& mesh = made[{size.x, size.y, size.z}];
    if (mesh) return mesh;
    const Vec3 half = Vec3(kEdgeWidth * 0.5f) / size;
    std::vector<MeshVertex> v;
    std::vector<std::uint32_t> idx;
    for (int axis = 0; axis < 3; ++axis)
        for (float s1 : {-0.5f, 0.5f})
            for (float s2 : {-0.5f, 0.5f}) {
                Vec3 c(0);
                c[(axis + 1) % 3] = s1;
                c[(axis + 2) % 3] = s2;
                Vec3 lo = c - half, hi = c + half;
                lo[axis] = -0.5f - half[axis];
                hi[axis] = 0.5f + half[axis];
                addBox(v, idx, lo, hi, 4);
            }
    mesh = std::make_shared<const Mesh>(std::move(v), std::move(idx), true);
    return mesh;
}

SceneMaterials makeMaterials() {
    SceneMaterials m;
    m.wallHorizontal = Material::create(palette::cyan, Shading::Unlit);
    m.wallVertical = Material::create(palette::magenta, Shading::Unlit);
    // Lit faces with a bright rim: the blocks' edges read at speed.
    // The ambient light is white: base colours stay low so the lit faces still differ.
    m.obstacles = Material::create(Color(0.5f, 0.07f, 0.26f), Shading::Lit);
    m.obstacles->setColor("_RimColor", Color(1.0f, 0.75f, 0.92f));
    m.obstacles->setColor("_EmissionColor", Color(0.05f, 0.0f, 0.02f));
    m.obstacles->setFloat("_RimPower", 2.2f);
    m.obstacles->mainTexture = shadeStrip();
    m.obstacleEdges = Material::create(edgeColor(Color(0.5f, 0.07f, 0.26f)), Shading::Unlit);
    m.player = Material::create(kBoxColor, Shading::Lit);
    m.player->setColor("_RimColor", palette::cyan);
    m.player->setFloat("_RimPower", 2.0f);
    m.playerEdges = Material::create(palette::cyan, Shading::Unlit);
    m.item = Material::create(palette::gold, Shading::Unlit);
    return m;
}

std::vector<Stylish::Palette> makePalettes() {
    auto p = [](Color player, Color rim, Color floor, Color side, Color obstacles, Color item, Color text) {
        Stylish::Palette out;
        out.PlayerColor = player;
        out.PlayerRimColor = rim;
        out.WallHorizontal = floor;
        out.WallHorizontalRim = floor;
        out.WallVertical = side;
        out.WallVerticalRim = side;
        out.Obstacles = obstacles;
        out.ItemColor = item;
        out.LevelText = text;
        out.FillImageColor = text;
        out.FillImageColorBottom = Color(text.r * 0.35f, text.g * 0.35f, text.b * 0.35f, 1);
        return out;
    };
    // The box is white on every level: no palette's blocks, walls or gems share it.
    const Color white = kBoxColor;
    return {
        p(white, palette::cyan, palette::cyan, palette::magenta, Color(0.5f, 0.07f, 0.26f), palette::gold, palette::cyan),
        p(white, palette::gold, Color(1.0f, 0.55f, 0.1f), Color(0.55f, 0.25f, 1.0f), Color(0.1f, 0.45f, 0.55f),
          Color(0.6f, 1.0f, 0.3f), Color(1.0f, 0.65f, 0.2f)),
        p(white, Color(0.4f, 1, 0.5f), Color(0.3f, 1.0f, 0.45f), Color(0.15f, 0.55f, 1.0f), Color(0.55f, 0.45f, 0.08f),
          Color(1.0f, 0.3f, 0.8f), Color(0.4f, 1.0f, 0.55f)),
        p(white, Color(1, 0.3f, 0.3f), Color(1.0f, 0.2f, 0.3f), Color(1.0f, 0.75f, 0.2f), Color(0.35f, 0.16f, 0.55f),
          Color(0.3f, 1.0f, 0.9f), Color(1.0f, 0.35f, 0.4f)),
        p(white, Color(0.8f, 0.5f, 1), Color(0.75f, 0.4f, 1.0f), Color(0.2f, 1.0f, 0.8f), Color(0.55f, 0.22f, 0.08f),
          palette::gold, Color(0.8f, 0.55f, 1.0f)),
    };
}

std::vector<LevelInfo> makeLevels() {
    struct Row {
        const char* name;
        const char* sub;
        int speed, points, progressive, obstacles;
        bool newLevel;
        float voice;   // the cue's pitch
    };
    const Row rows[] = {
        {"LEVEL 1", "WARM UP", 2, 5, 220, 0, false, 523.0f},
        {"LEVEL 2", "", 3, 12, 520, 0, false, 587.0f},
        {"LEVEL 3", "NEW COLOURS", 3, 20, 900, 0, true, 659.0f},
        {"LEVEL 4", "", 4, 30, 1400, 1, false, 698.0f},
        {"LEVEL 5", "HYPER", 5, 42, 2000, 1, true, 784.0f},
        {"LEVEL 6", "", 6, 56, 2800, 1, false, 880.0f},
        {"LEVEL 7", "OVERDRIVE", 7, 72, 3800, 1, true, 988.0f},
        {"LEVEL 8", "LIGHT SPEED", 8, 90, 5000, 1, true, 1047.0f},
    };
    std::vector<LevelInfo> levels;
    for (const Row& r : rows) {
        LevelInfo l;
        l.Name = r.name;
        l.SubName = r.sub;
        l.Speed = r.speed;
        l.PointsNeeded = r.points;
        l.ProgressiveNeeded = r.progressive;
        l.ObstaclesLevel = r.obstacles;
        l.isNewLevel = r.newLevel;
        l.m_AudioClip = AudioClip::chime(r.voice);
        levels.push_back(std::move(l));
    }
    return levels;
}

namespace {

// A deadly block between two corners of the cross-section (x0, y0) - (x1, y1): a cube whose
// faces are shaded apart, ringed by bright edges, so its shape reads at speed in any quality.
GameObject& block(GameObject& variant, const SceneMaterials& m, float x0, float y0, float x1, float y1) {
    GameObject& part = GameObject::create("Part", &variant.transform());
    part.transform().setLocalPosition({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f, 0});
    const Vec3 size{x1 - x0, y1 - y0, kPartDepth};
    part.transform().setLocalScale(size);
    part.addComponent<MeshRenderer>(shadedCube(), m.obstacles);
    GameObject& edges = GameObject::create("Edges", &part.transform());
    edges.addComponent<MeshRenderer>(edgeFrame(size), m.obstacleEdges);
    auto& box = part.addComponent<BoxCollider>();
    box.isTrigger = true;
    part.addComponent<ObstacleCollision>();
    return part;
}

GameObject& variant(GameObject& root, const std::string& name, int id) {
    GameObject& v = GameObject::create(name, &root.transform());
    v.addComponent<Obstacle>().ID = id;
    return v;
}

constexpr float H = kHalf;

// The static variants: each leaves a clear way on at least one wall.
void staticVariants(GameObject& root, const SceneMaterials& m) {
    // 0: posts in the four corners, a breather after sequences.
    GameObject& posts = variant(root, "Posts", 0);
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            block(posts, m, sx < 0 ? -H : H - 0.9f, sy < 0 ? -H : H - 0.9f, sx < 0 ? -H + 0.9f : H, sy < 0 ? -H + 0.9f : H);

    // 1 and 2: the left or right half of floor and ceiling; never one right after the other.
    GameObject& left = variant(root, "HalfLeft", 1);
    block(left, m, -H, -H, 0.2f, -H + 1.1f);
    block(left, m, -H, H - 1.1f, 0.2f, H);
    auto& l = *left.getComponent<Obstacle>();
    l.ApplyRejects = true;
    l.Rejects = {2};
    GameObject& right = variant(root, "HalfRight", 2);
    block(right, m, -0.2f, -H, H, -H + 1.1f);
    block(right, m, -0.2f, H - 1.1f, H, H);
    auto& r = *right.getComponent<Obstacle>();
    r.ApplyRejects = true;
    r.Rejects = {1};

    // 3: a floor slab; may open the floor-and-sides sequence.
    GameObject& floor = variant(root, "Floor", 3);
    block(floor, m, -H, -H, H, -H + 1.2f);
    auto& f = *floor.getComponent<Obstacle>();
    f.UseSequence = true;
    f.Sequence = {4, 3, 4, 0};
    f.Possibilities = 3;
    f.ExtraSpaceTime = 2;

    // 4: both side walls.
    GameObject& sides = variant(root, "Sides", 4);
    block(sides, m, -H, -H, -H + 1.2f, H);
    block(sides, m, H - 1.2f, -H, H, H);

    // 5: two crossing pillars; they share an id and always come together.
    GameObject& a = variant(root, "PillarA", 5);
    block(a, m, -H, -H, -0.6f, H - 1.4f);
    GameObject& b = variant(root, "PillarB", 5);
    block(b, m, 0.6f, -H + 1.4f, H, H);
}

// The moving variants.
void movingVariants(GameObject& root, const SceneMaterials& m) {
    // 6: a bar sweeping from one side wall to the other along the floor.
    GameObject& sweep = variant(root, "Sweeper", 6);
    GameObject& bar = block(sweep, m, -H, -H, -H + 2.0f, -H + 1.0f);
    auto& d = sweep.addComponent<ObstacleDynamic>();
    DynamicInfo info;
    info.Transform = &bar;
    info.Position.Enable = true;
    info.Position.To = {H - 1.0f, -H + 0.5f, 0};
    info.Position.Lerp = 2.5f;
    info.Position.Delay = 0.15f;
    d.Objects.push_back(info);
    sweep.getComponent<Obstacle>()->ExtraSpaceTime = 3;

    // 7: a spinning cross through the middle; the corners stay clear.
    GameObject& spin = variant(root, "Spinner", 7);
    GameObject& hub = GameObject::create("Hub", &spin.transform());
    for (float angle : {0.0f, 90.0f}) {
        GameObject& arm = block(hub, m, -H + 0.35f, -0.3f, H - 0.35f, 0.3f);
        arm.transform().setLocalEulerAngles({0, 0, angle});
    }
    auto& s = spin.addComponent<ObstacleDynamic>();
    DynamicInfo turn;
    turn.Transform = &hub;
    turn.Rotation.Enable = true;
    turn.Rotation.AutoRotate = true;
    turn.Rotation.To = {0, 0, 1.5f};
    turn.Rotation.Lerp = 1.0f;
    s.Objects.push_back(turn);
    auto& o = *spin.getComponent<Obstacle>();
    o.ApplyRejects = true;
    o.Rejects = {6};
    o.ExtraSpaceTime = 3;
}

// Every copy is a one-shot burst that removes itself through destroyWhenDone, so nothing has to
// keep track of it.
Template explosionTemplate() {
    return Template{"Explosion", [](GameObject& root) {
                        auto& p = root.addComponent<ParticleSystem>();
                        p.startColor = Color(1.0f, 0.45f, 0.8f, 1);
                        p.burstCount = 60;
                        p.startSize = 0.35f;
                        p.startSpeed = 9;
                        p.startLifetime = 0.9f;
                        p.blend = BlendMode::Additive;
                        p.destroyWhenDone = true;
                    }};
}

void pickupEffect(GameObject& root, ObstacleRoot& holder) {
    GameObject& fx = GameObject::create("PickupEffect", &root.transform());
    auto& p = fx.addComponent<ParticleSystem>();
    p.playOnAwake = false;
    p.startColor = palette::gold;
    p.burstCount = 28;
    p.startSize = 0.22f;
    p.startSpeed = 5;
    p.startLifetime = 0.45f;
    p.blend = BlendMode::Additive;
    fx.addComponent<DeactivateInTime>().Time = 0.2f;
    holder.PickupEffect = &fx;
}

Template holderTemplate(const std::string& name, const SceneMaterials& m, bool withStatic) {
    return Template{name, [m, withStatic](GameObject& root) {
                        auto& holder = root.addComponent<ObstacleRoot>();
                        const float reach = H - kItemInset;
                        holder.HorizontalLimit = {-reach, reach};
                        holder.VerticalLimit = {-reach, reach};
                        holder.explosion = explosionTemplate();
                        holder.ItemTemplate = makeItemTemplate(m);
                        if (withStatic) staticVariants(root, m);
                        movingVariants(root, m);
                        pickupEffect(root, holder);
                    }};
}

}  // namespace

// The position in this list matters, so a new holder kind belongs at the end.
std::vector<Template> makeHolderTemplates(const SceneMaterials& m) {
    return {holderTemplate("Holder", m, true), holderTemplate("HolderMoving", m, false)};
}

Template makeItemTemplate(const SceneMaterials& m) {
    return Template{"Item", [m](GameObject& root) {
                        auto& box = root.addComponent<BoxCollider>();
                        box.size = {0.9f, 0.9f, kPartDepth};
                        box.isTrigger = true;
                        root.addComponent<ItemPickUp>();
                        GameObject& gem = GameObject::create("Gem", &root.transform());
                        gem.transform().setLocalScale(Vec3(0.42f));
                        gem.addComponent<MeshRenderer>(Mesh::cube(), m.item);
                        gem.addComponent<AutoRotate>().Speed = 220;
                        gem.transform().setLocalEulerAngles({35, 0, 45});
                    }};
}

}  // namespace sextet::vindrel
