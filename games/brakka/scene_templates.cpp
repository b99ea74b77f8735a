// Templates of the Brakka scenes: boxes, markers, pick-ups, bursts, balls and the 14
// characters with their five guns.
#include <string>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/renderer.hpp"
#include "games/brakka/ball_script.hpp"
#include "games/brakka/bonuses.hpp"
#include "games/brakka/box_feedback.hpp"
#include "games/brakka/box_script.hpp"
#include "games/brakka/number_label.hpp"
#include "games/brakka/player.hpp"
#include "games/brakka/rules/price_lists.hpp"
#include "games/brakka/scene_parts.hpp"
#include "games/brakka/tags.hpp"

namespace sextet::brakka {
namespace {

std::shared_ptr<Material> lit(Color c, float gloss = 0.45f) {
    auto m = Material::create(c);
    m->setFloat("_Glossiness", gloss);
    m->setColor("_RimColor", Color(1, 1, 1, 0.18f));
    return m;
}

std::shared_ptr<Material> glow(Color c) { return Material::create(c, Shading::Unlit); }

GameObject& part(PrimitiveType type, const std::string& name, const std::shared_ptr<Material>& m, Transform& parent,
                 Vec3 position, Vec3 scale, Vec3 euler = {0, 0, 0}) {
    GameObject& go = GameObject::create(name, &parent);
    go.addComponent<MeshRenderer>(Mesh::builtin(type), m);
    go.transform().setLocalPosition(position);
    go.transform().setLocalScale(scale);
    go.transform().setLocalEulerAngles(euler);
    return go;
}

// The Rigidbody keeps its default settings; the turret switches its own to kinematic afterwards.
void makeBody(GameObject& go, int layer) {
    go.layer = layer;
    go.addComponent<Rigidbody>();
}

// ---- Characters --------------------------------------------------------------------------

struct CharacterLook {
    Color body;
    Color trim;
    PrimitiveType bodyShape;
    PrimitiveType headShape;
};

// Rows are in character order, because buildCharacterModel picks them by index. A larger
// kCharacterCount without new rows still compiles and leaves default-valued looks at the end.
constexpr CharacterLook kLooks[kCharacterCount] = {
    {{0.20f, 0.55f, 1.00f, 1}, {0.95f, 0.97f, 1.00f, 1}, PrimitiveType::Cube, PrimitiveType::Sphere},
    {{0.95f, 0.30f, 0.32f, 1}, {1.00f, 0.86f, 0.30f, 1}, PrimitiveType::Cylinder, PrimitiveType::Sphere},
    {{0.25f, 0.80f, 0.45f, 1}, {0.10f, 0.25f, 0.16f, 1}, PrimitiveType::Cube, PrimitiveType::Cube},
    {{0.62f, 0.36f, 0.95f, 1}, {0.98f, 0.80f, 1.00f, 1}, PrimitiveType::Sphere, PrimitiveType::Sphere},
    {{1.00f, 0.58f, 0.16f, 1}, {0.25f, 0.15f, 0.08f, 1}, PrimitiveType::Cylinder, PrimitiveType::Cube},
    {{0.10f, 0.72f, 0.72f, 1}, {0.90f, 1.00f, 0.98f, 1}, PrimitiveType::Cube, PrimitiveType::Sphere},
    {{0.98f, 0.45f, 0.72f, 1}, {1.00f, 1.00f, 1.00f, 1}, PrimitiveType::Sphere, PrimitiveType::Cube},
    {{0.95f, 0.78f, 0.22f, 1}, {0.55f, 0.35f, 0.05f, 1}, PrimitiveType::Cube, PrimitiveType::Sphere},
    {{0.22f, 0.24f, 0.30f, 1}, {1.00f, 0.30f, 0.25f, 1}, PrimitiveType::Cylinder, PrimitiveType::Cube},
    {{0.92f, 0.93f, 0.96f, 1}, {0.20f, 0.55f, 1.00f, 1}, PrimitiveType::Sphere, PrimitiveType::Sphere},
    {{0.62f, 0.90f, 0.20f, 1}, {0.15f, 0.30f, 0.05f, 1}, PrimitiveType::Cube, PrimitiveType::Cube},
    {{0.70f, 0.10f, 0.22f, 1}, {1.00f, 0.75f, 0.30f, 1}, PrimitiveType::Cylinder, PrimitiveType::Sphere},
    {{0.35f, 0.88f, 1.00f, 1}, {0.05f, 0.20f, 0.40f, 1}, PrimitiveType::Sphere, PrimitiveType::Cube},
    {{0.45f, 0.25f, 0.70f, 1}, {1.00f, 0.85f, 0.20f, 1}, PrimitiveType::Cube, PrimitiveType::Sphere},
};

Vec3 bodyScale(PrimitiveType shape) {
    // The cylinder mesh is two units tall.
    return shape == PrimitiveType::Cylinder ? Vec3(0.56f, 0.22f, 0.56f) : Vec3(0.56f, 0.46f, 0.5f);
}

// Builds one gun with its barrels side by side. barrels must lie between 1 and kGunCount, since
// barrels - 1 indexes the housing cache.
void buildGun(Transform& guns, int barrels, const std::shared_ptr<Material>& metal,
              const std::shared_ptr<Material>& trim) {
    // A housing depends only on the barrel count, so each size is made once and then shared by all
    // characters; the metal and trim still come from the caller.
    static std::shared_ptr<const Mesh> housings[kGunCount];
    auto& housing = housings[barrels - 1];
    // The width grows by one barrel spacing per barrel plus a margin of 0.08: three barrels give
    // 0.53. Scaling the vertices instead of the transform keeps the muzzles below it undistorted.
    if (!housing) housing = scaledMesh(PrimitiveType::Cube, {0.15f * static_cast<float>(barrels) + 0.08f, 0.16f, 0.22f});
    // The housing is the gun's own renderer, so its direct children stay the muzzles.
    GameObject& gun = GameObject::create("Gun_" + std::to_string(barrels), &guns);
    gun.addComponent<MeshRenderer>(housing, metal);
    constexpr float spread = 0.15f;
    for (int i = 0; i < barrels; ++i) {
        // Centres the row on the gun: four barrels sit at -0.225, -0.075, 0.075 and 0.225, and a
        // single one at 0.
        const float x = (static_cast<float>(i) - static_cast<float>(barrels - 1) * 0.5f) * spread;
        GameObject& muzzle = GameObject::create("Muzzle_" + std::to_string(i + 1), &gun.transform());
        muzzle.transform().setLocalPosition({x, 0, 0.34f});
        // The quarter turn about x lays the cylinder along z. Two units tall at scale 0.15, it
        // runs from 0.03 to 0.33 in the gun's space, so its rear end is hidden in the housing,
        // whose front is at 0.11.
        part(PrimitiveType::Cylinder, "Barrel", metal, muzzle.transform(), {0, 0, -0.16f}, {0.1f, 0.15f, 0.1f}, {90, 0, 0});
        part(PrimitiveType::Cylinder, "Tip", trim, muzzle.transform(), {0, 0, -0.02f}, {0.12f, 0.03f, 0.12f}, {90, 0, 0});
    }
}

// The turret guards the whole near end of the lane: a box reaching that line, in any column,
// ends the run (a turret of one column's width could sit out every other column).
void addGuard(GameObject& turret) {
    // The guard is a child with a collider of its own, so it needs the Player layer set here as
    // well; that layer is what lets it meet boxes.
    GameObject& guard = GameObject::create("Guard", &turret.transform());
    guard.layer = layers::Player;
    guard.transform().setLocalPosition({0, 0.45f, 0.1f});
    auto& line = guard.addComponent<BoxCollider>();
    line.isTrigger = true;
    // Sixteen units wide and centred on the turret, it reaches 8 to each side, so it still spans
    // the lane when the turret stands at one edge.
    line.size = {2.0f * 8, 0.9f, 0.4f};
}

}  // namespace

// Works on a copy of the vertices, leaving the shared built-in mesh as it was. Only positions are
// scaled; the indices and the closed flag carry over unchanged.
std::shared_ptr<const Mesh> scaledMesh(PrimitiveType type, Vec3 scale) {
    const auto& source = *Mesh::builtin(type);
    std::vector<MeshVertex> vertices = source.vertices();
    for (MeshVertex& v : vertices) v.position *= scale;
    return std::make_shared<Mesh>(std::move(vertices), source.indices(), source.closed());
}

// Built on the first call and kept for the life of the process. Callers share the same material
// objects, so changing one shows on everything that uses it.
const Materials& materials() {
    static const Materials m = [] {
        Materials out;
        const Color bands[] = {look::band1, look::band2, look::band3, look::band4};
        // A band and the burst of the same index take the same colour, so the fragments of a box
        // match its face; the burst is unlit.
        for (int i = 0; i < 4; ++i) {
            out.band[i] = lit(bands[i], 0.55f);
            out.burst[i] = glow(bands[i]);
        }
        out.flash = glow({1.0f, 0.97f, 0.92f, 1});
        return out;
    }();
    return m;
}

void buildCharacterModel(GameObject& root, int index) {
    // Only the look wraps round: index 14 gets the colours and shapes of character 0, yet the
    // checks below use the raw index and still add antennas and a crown. A negative index is not
    // allowed.
    const CharacterLook& l = kLooks[index % kCharacterCount];
    auto body = lit(l.body, 0.6f);
    auto trim = lit(l.trim, 0.5f);
    auto metal = lit({0.30f, 0.32f, 0.38f, 1}, 0.8f);
    auto eye = glow({1, 1, 1, 1});
    Transform& t = root.transform();
    // The parts stack up from y = 0: the base is 0.06 high, a cube body spans 0.07 to 0.53, and
    // the head spans 0.51 to 0.85, overlapping the body slightly so no gap shows.
    part(PrimitiveType::Cylinder, "Base", trim, t, {0, 0.03f, 0}, {0.78f, 0.03f, 0.78f});
    part(l.bodyShape, "Body", body, t, {0, 0.3f, 0}, bodyScale(l.bodyShape));
    const float headY = 0.68f;
    part(l.headShape, "Head", body, t, {0, headY, 0}, Vec3(0.34f));
    for (float side : {-1.0f, 1.0f}) {
        // Positive z is the front: the eyes sit at 0.15, close to the head's surface at 0.17, on
        // the side where the guns point.
        part(PrimitiveType::Sphere, "Eye", eye, t, {side * 0.08f, headY + 0.03f, 0.15f}, Vec3(0.08f));
        if (index >= 4) part(PrimitiveType::Cylinder, "Antenna", trim, t, {side * 0.1f, headY + 0.22f, 0}, {0.03f, 0.09f, 0.03f});
    }
    if (index >= 6)   // the dearest ones wear a crown of spikes
        for (int i = 0; i < 3; ++i)
            part(PrimitiveType::Spike, "Crown", lit(look::gold, 0.9f), t,
                 {(static_cast<float>(i) - 1) * 0.1f, headY + 0.2f, 0}, {0.08f, 0.14f, 0.08f});
    // The names "Gun" and "Gun_1" onwards form the path by which the guns are found, so renaming
    // either breaks those lookups.
    GameObject& guns = GameObject::create("Gun", &t);
    guns.transform().setLocalPosition({0, 0.3f, 0.36f});
    // Every gun is built at the same spot and none is hidden here; showing only the chosen one is
    // left to the user of the model.
    for (int barrels = 1; barrels <= kGunCount; ++barrels) buildGun(guns.transform(), barrels, metal, trim);
}

void buildBallModel(GameObject& root, int index) {
    // All balls start with this one material, so tinting it in place would tint every ball that
    // still holds it.
    static const auto white = glow(Color::white());
    // The cases below swap the mesh on this renderer instead of adding a child, which keeps the
    // ball a single renderer.
    auto& r = root.addComponent<MeshRenderer>(Mesh::smallSphere(), white);
    // With a ball radius of 0.13 this is 0.26: the cube's edge becomes 0.208, and the prism is
    // 0.26 wide and 0.286 high.
    const float d = layout::ballRadius * 2;
    switch (index) {
        case 1:
            r.mesh = Mesh::cube();
            root.transform().setLocalScale(Vec3(d * 0.8f));
            break;
        case 2:
            r.mesh = Mesh::prism();
            root.transform().setLocalScale({d, d * 1.1f, d});
            break;
        // Any index other than 1 or 2, including one out of range, ends up as the sphere.
        default: root.transform().setLocalScale(Vec3(d)); break;
    }
}

Template ballTemplate(int index) {
    // The index is captured by value because the builder runs after this function has returned.
    return {"Brakka/" + ballName(index), [index](GameObject& root) {
                root.setName(ballName(index));
                makeBody(root, layers::Ball);
                buildBallModel(root, index);
                auto& sphere = root.addComponent<SphereCollider>();
                sphere.isTrigger = true;
                // The model scales the root itself, so this radius shrinks with it: 0.5 * 0.26
                // gives the sphere ball its 0.13.
                sphere.radius = 0.5f;   // of the model's unit size
                root.addComponent<BallScript>();
            }};
}

Template burstTemplate() {
    return {"BoxBurst", [](GameObject& root) {
                auto& p = root.addComponent<ParticleSystem>();
                p.burstCount = 18;
                p.startSpeed = 3.6f;
                p.startLifetime = 0.5f;
                p.startSize = 0.17f;
                p.drag = 3.0f;
                p.gravity = 5.0f;
                p.shapeRadius = 0.3f;
                p.blend = BlendMode::Additive;
                root.addComponent<AudioSource>();
                // Made when the first burst is built and shared by all later ones.
                static const ClipRef pop = AudioClip::blip(520.0f, 0.07f);
                root.addComponent<DestroyBoxEffect>().clip = pop;
            }};
}

Template boxTemplate() {
    return {"Box", [](GameObject& root) {
                root.setTag(std::string(tags::Box));
                makeBody(root, layers::Box);
                root.addComponent<BoxCollider>().size = Vec3(layout::boxSize);
                const Materials& m = materials();
                // The visible cube is a child with its own scale, so the root stays at unit scale
                // and the collider and label sizes are plain world units.
                GameObject& body = part(PrimitiveType::Cube, "Body", m.band[0], root.transform(), {0, 0, 0},
                                        Vec3(layout::boxSize));
                auto& label = makeNumberLabel(root, layout::boxSize);
                auto& box = root.addComponent<BoxScript>();
                // Bands and bursts are handed over in the same order; swapping entries in one set
                // alone would make a box burst in another band's colour.
                box.c1 = m.band[0], box.c2 = m.band[1], box.c3 = m.band[2], box.c4 = m.band[3];
                box.e1 = m.burst[0], box.e2 = m.burst[1], box.e3 = m.burst[2], box.e4 = m.burst[3];
                // Has to be set before the feedback below copies it.
                box.rendererMain = body.getComponent<MeshRenderer>();
                box.number = &label;
                box.effectBox = burstTemplate();
                auto& feedback = root.addComponent<BoxFeedback>();
                feedback.box = &box;
                feedback.body = box.rendererMain;
                feedback.flash = m.flash;
                feedback.halfDepth = layout::boxSize * 0.5f;
                // Must equal the scale given to the body part above, just as halfDepth, 0.47, is
                // half of it; all of them derive from boxSize and change together.
                feedback.bodyScale = Vec3(layout::boxSize);
            }};
}

// An invisible trigger that travels with a row. It carries the same script as a box but sets no
// renderer, label, materials or burst, so BoxScript has to work with those left at their defaults.
Template markerTemplate() {
    return {"EmptyBox", [](GameObject& root) {
                root.setTag(std::string(tags::EmptyBox));
                makeBody(root, layers::Marker);
                auto& c = root.addComponent<BoxCollider>();
                c.size = Vec3(0.2f);
                c.isTrigger = true;
                root.addComponent<BoxScript>();
            }};
}

Template bonusTemplate() {
    return {"Bonus", [](GameObject& root) {
                root.setTag(std::string(tags::BonusP));
                makeBody(root, layers::Bonus);
                root.addComponent<BoxCollider>().size = Vec3(0.5f);
                // Shared by all pick-ups, and created when the first one is built.
                static const auto gem = glow(look::gem);
                static const auto core = lit({1, 1, 1, 1}, 0.9f);
                root.addComponent<BonusScript>();
                // The visible parts hang under a child that carries RotateBonus, apart from the
                // root with its body and collider.
                GameObject& model = GameObject::create("Model", &root.transform());
                model.addComponent<RotateBonus>();
                part(PrimitiveType::Cube, "Gem", gem, model.transform(), {0, 0, 0}, Vec3(0.34f), {0, 0, 45});
                // Shifted towards the lens: the core reaches z = -0.2 while the gem's face lies at
                // -0.17, so it shows through the front.
                part(PrimitiveType::Sphere, "Core", core, model.transform(), {0, 0, -0.1f}, Vec3(0.2f));
            }};
}

// Must run before anything asks Resources for a character or ball by name. Registering only stores
// the builders; the objects are made when a template is used.
void registerBrakkaTemplates() {
    static const ClipRef shot = AudioClip::click();
    for (int i = 0; i < kCharacterCount; ++i) {
        Resources::registerTemplate({"Brakka/" + characterName(i), [i](GameObject& root) {
                                         root.setName(characterName(i));
                                         root.setTag(std::string(tags::Player));
                                         makeBody(root, layers::Player);
                                         // makeBody has already added the body, which this line
                                         // relies on.
                                         root.getComponent<Rigidbody>()->setKinematic(true);
                                         auto& c = root.addComponent<BoxCollider>();
                                         c.size = {0.8f, 0.9f, 0.6f};
                                         // Raises the box so that it spans -0.05 to 0.85 in
                                         // height, ending level with the top of the head.
                                         c.center = {0, 0.4f, 0.1f};
                                         buildCharacterModel(root, i);
                                         // Added here and not in the shared model builder, so a
                                         // figure built from the model alone has no trigger across
                                         // the lane.
                                         addGuard(root);
                                         root.addComponent<AudioSource>();
                                         auto& player = root.addComponent<Player>();
                                         // The three ball kinds are wired by hand, while the loop
                                         // below follows kBallCount; a further kind would need a
                                         // field on Player as well.
                                         player.ball_0 = ballTemplate(0);
                                         player.ball_1 = ballTemplate(1);
                                         player.ball_2 = ballTemplate(2);
                                         player.effectBox = burstTemplate();
                                         player.shotClip = shot;
                                     }});
    }
    for (int i = 0; i < kBallCount; ++i) Resources::registerTemplate(ballTemplate(i));
}

}  // namespace sextet::brakka
