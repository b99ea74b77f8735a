// "Game_Brakka": the lane with its scrolling floor and glowing side walls, the row spawner's
// trigger volume, the camera with its two blooms, the managers and the screen widgets.
#include <cmath>
#include <string>

#include "engine/audio/audio.hpp"
#include "engine/core/core.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "engine/camera/camera.hpp"
#include "engine/render/effects.hpp"
#include "engine/render/light.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/texture.hpp"
#include "games/brakka/background.hpp"
#include "games/brakka/ball_pool.hpp"
#include "games/brakka/bonus_manager.hpp"
#include "games/brakka/bonuses.hpp"
#include "games/brakka/brakka_sounds.hpp"
#include "games/brakka/camera_fit.hpp"
#include "games/brakka/danger_strip.hpp"
#include "games/brakka/field_pool.hpp"
#include "games/brakka/game_manager.hpp"
#include "games/brakka/keyboard.hpp"
#include "games/brakka/menu_preview.hpp"
#include "games/brakka/rules/turret.hpp"
#include "games/brakka/scene_parts.hpp"
#include "games/brakka/spawn_box.hpp"
#include "games/brakka/tags.hpp"
#include "games/brakka/saved_progress.hpp"
#include "shell/components/pause_card.hpp"
#include "shell/menu/menu.hpp"
#include "shell/user.hpp"

namespace sextet::brakka {
namespace {

// Only the pairs that mean something meet: balls and boxes, the turret with boxes and
// pick-ups, pick-ups with boxes, markers with the spawner, the sweeper with boxes and pick-ups.
void setupLayers() {
    const int ours[] = {layers::Lane, layers::Box, layers::Marker, layers::Ball, layers::Player,
                        layers::Bonus, layers::Spawner, layers::Sweeper};
    for (int a : ours)
        for (int b : ours)
            if (a != layers::Lane || b != layers::Lane) Physics::setLayerCollision(a, b, false);
    const std::pair<int, int> meet[] = {
        {layers::Ball, layers::Box},      {layers::Player, layers::Box},   {layers::Player, layers::Bonus},
        {layers::Bonus, layers::Box},     {layers::Marker, layers::Spawner}, {layers::Sweeper, layers::Box},
        {layers::Sweeper, layers::Bonus},
    };
    for (auto [a, b] : meet) Physics::setLayerCollision(a, b, true);
}

// "Main Camera" is the rig the widening moves; the lens rides above and behind it, looking
// down the lane, so the whole field shows without the distortion of a wide angle.
void buildCamera() {
    GameObject& rig = GameObject::create("Main Camera");
    rig.transform().setPosition(SpawnBox::kCameraStart);
    GameObject& cam = GameObject::create("Lens", &rig.transform());
    cam.setTag("MainCamera");
    cam.transform().setLocalPosition(layout::lensOffset);
    cam.transform().setEulerAngles({layout::lensPitch, 0, 0});
    auto& camera = cam.addComponent<Camera>();
    auto& fit = cam.addComponent<LaneCameraFit>();
    fit.holdTurretLow = true;
    fit.basePitch = layout::lensPitch;
    fit.baseLens = SpawnBox::kCameraStart + layout::lensOffset;
    camera.nearClipPlane = 0.3f;
    camera.farClipPlane = 90;
    camera.backgroundColor = look::sky;
    auto& bloom = cam.addComponent<Bloom>();
    bloom.threshold = 0.86f;
    bloom.intensity = 0.45f;
    auto& mobile = cam.addComponent<MobileBloom>();
    mobile.threshold = 0.86f;
    mobile.intensity = 0.4f;

    GameObject& light = GameObject::create("Light");
    light.transform().setEulerAngles({50, -25, 0});
    light.addComponent<Light>().intensity = 0.85f;
    RenderSettings::ambientLight = Color(0.42f, 0.44f, 0.52f, 1);
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogColor = look::sky;
    RenderSettings::fogStartDistance = 24;
    RenderSettings::fogEndDistance = 40;
}

GameObject& floorSegment(const std::string& name, float z) {
    static const auto stripes = [] {
        auto m = Material::create(Color::white());
        m->mainTexture = Texture::stripes(look::floorA, look::floorB, 2, true, 64);
        m->mainTextureScale = {layout::segmentLength / 2, 1};
        m->setFloat("_Glossiness", 0.2f);
        return m;
    }();
    GameObject& root = GameObject::create(name);
    root.setTag(std::string(tags::Background));
    root.transform().setPosition({layout::laneLeft, 0, z});
    root.transform().setLocalScale({SpawnBox::kFloorStart, 1, 1});
    root.addComponent<Rigidbody>();
    // The surface starts at the root, so widening grows the floor to the right only.
    GameObject& surface = GameObject::create("Surface", &root.transform());
    surface.addComponent<MeshRenderer>(Mesh::cube(), stripes);
    surface.transform().setLocalPosition({layout::floorWidth * 0.5f, -0.05f, 0});
    surface.transform().setLocalScale({layout::floorWidth, 0.1f, layout::segmentLength});
    return root;
}

void buildLane(GameObject& managers) {
    auto& move = managers.addComponent<MoveBackground>();
    move.background1 = &floorSegment("Background1", MoveBackground::kWrapTo - layout::segmentLength);
    move.background2 = &floorSegment("Background2", MoveBackground::kWrapTo);

    GameObject& ground = createPrimitive(PrimitiveType::Plane, "Ground", look::ground);
    ground.transform().setPosition({1, -0.12f, 15});
    ground.transform().setLocalScale({8, 1, 8});

    // The side walls glow in the colour cycle.
    auto rail = Material::create(Color(1, 0, 0, 1), Shading::Unlit);
    managers.addComponent<ColorBackground>().colorBackground = rail;
    GameObject& stopper = GameObject::create("stoper");
    for (auto [name, x] : {std::pair{"LeftBox", layout::laneLeft - 0.06f}, std::pair{"RightBox", 2.97f + 0.06f}}) {
        GameObject& wall = GameObject::create(name, &stopper.transform());
        wall.transform().setPosition({x, 0.1f, 12});
        wall.addComponent<MeshRenderer>(Mesh::cube(), rail);
        wall.transform().setLocalScale({0.1f, 0.2f, 46});
    }
}

// The turret's guard line, drawn across the lane; its width follows the columns.
void buildDangerStrip() {
    GameObject& go = GameObject::create("DangerStrip");
    go.transform().setPosition({1, 0.012f, kGuardLine - 0.12f});
    auto glowing = Material::create(Color(1, 0.55f, 0.18f, 0.16f), Shading::Unlit);
    glowing->blend = BlendMode::Additive;
    GameObject& band = GameObject::create("Glow", &go.transform());
    band.transform().setLocalScale({1, 0.02f, 0.36f});
    auto& strip = go.addComponent<DangerStrip>();
    strip.glow = &band.addComponent<MeshRenderer>(Mesh::cube(), glowing);
}

void buildSpawner() {
    GameObject& go = GameObject::create("SpawnBox");
    go.layer = layers::Spawner;
    // A marker reaching this volume brings the next row at the spawn depth; the gap between
    // them is the row spacing.
    const float z = 19.0f - layout::rowSpacing - 0.2f;
    go.transform().setPosition({3, 2, z});
    auto& volume = go.addComponent<BoxCollider>();
    volume.isTrigger = true;
    volume.size = {20, 10, 0.2f};
    auto& spawner = go.addComponent<SpawnBox>();
    spawner.box = boxTemplate();
    spawner.emptyBox = markerTemplate();
    spawner.bonus = bonusTemplate();
}

// The sweeper rests behind the turret; the effect's name floats over the lane, facing the lens.
void buildBonusManager(GameObject& managers) {
    GameObject& sweeper = GameObject::create("DestroyBox");
    sweeper.layer = layers::Sweeper;
    sweeper.transform().setPosition(BonusManager::kSweeperRest);
    sweeper.addComponent<Rigidbody>().setKinematic(true);
    sweeper.addComponent<BoxCollider>().size = {16, 6, 1};
    sweeper.addComponent<DestroyBox>();
    auto wave = Material::create(Color(1.0f, 0.85f, 0.35f, 0.35f), Shading::Unlit);
    wave->blend = BlendMode::Additive;
    GameObject& glow = GameObject::create("Wave", &sweeper.transform());
    glow.addComponent<MeshRenderer>(Mesh::cube(), wave);
    glow.transform().setLocalScale({9, 3.5f, 0.3f});
    glow.transform().setLocalPosition({1, 0, 0});

    GameObject& text = GameObject::create("bonusText");
    text.transform().setPosition({1.05f, 2.4f, 7});
    text.transform().setEulerAngles({layout::lensPitch, 0, 0});
    auto& mesh = text.addComponent<TextMesh>();
    mesh.characterSize = 1.1f;
    mesh.bold = true;
    mesh.color = look::gold;
    mesh.sortingOrder = 20;

    managers.addComponent<AudioSource>();
    auto& bonus = managers.addComponent<BonusManager>();
    bonus.bonusText = &text;
    bonus.textMesh = &mesh;
    bonus.sweeper = &sweeper;
    bonus.pickUpClip = AudioClip::chime();
}

// The hits' knocks from high (the last hit before a break) to low (a box of many hits).
void buildSounds(GameObject& managers) {
    GameObject& go = GameObject::create("Sounds", &managers.transform());
    auto& sounds = go.addComponent<BrakkaSounds>();
    sounds.effects = &go.addComponent<AudioSource>();
    for (int i = 0; i < BrakkaSounds::kPitches; ++i)
        sounds.impacts[i] = AudioClip::blip(1100.0f * std::pow(0.85f, static_cast<float>(i)), 0.05f);
    sounds.upgradeClip = AudioClip::chime(990);
    sounds.gameOverClip = AudioClip::explosion(0.9f);
    GameObject& music = GameObject::create("Music", &managers.transform());
    auto& loop = music.addComponent<AudioSource>();
    loop.clip = AudioClip::musicLoop(1);
    loop.loop = true;
    loop.volume = 0.3f;
    sounds.music = &loop;
}

void buildScene(Scene&) {
    setupLayers();
    buildCamera();
    GameObject& managers = GameObject::create("GameManager");
    buildLane(managers);
    buildDangerStrip();
    buildSpawner();
    buildBonusManager(managers);
    managers.addComponent<BallPool>();
    managers.addComponent<FieldPool>();
    buildSounds(managers);
    auto& manager = managers.addComponent<GameManager>();
    managers.addComponent<KeyboardControls>().manager = &manager;
    buildGameUi(manager);
    shell::makePauseCard();
}

}  // namespace
}  // namespace sextet::brakka

void register_brakka_scenes() {
    sextet::brakka::registerBrakkaTemplates();
    sextet::SceneManager::registerScene("Game_Brakka", sextet::brakka::buildScene);
    sextet::brakka::registerShopScene();
    // The menu reads Brakka's own progress file each time it loads, after the profile.
    sextet::menu::registerGame(
        {.order = 0,
         .title = "Brakka",
         .color = {0.96f, 0.38f, 0.27f, 1},
         .preview = sextet::brakka::addMenuPreview,
         .onMenuLoad = [] { sextet::brakka::SavedProgress::Instance().loadUser(); },
         .bestScore = [] { return sextet::menu::bestLine(sextet::User::Instance().highScoreBrakka); },
         .controls = "  Brakka   drag with the mouse, or Left/Right (A/D): move the turret; it fires by itself\n"
                     "           Space/Enter: play   W: upgrades (Left/Right choose, Enter/Space buy)   Tab: shop\n"
                     "           Escape in a run: asks first (Escape or Enter again leaves, Space stays)\n"
                     "  Shop     drag the carousels, or Left/Right items, Up/Down guns or colours; Enter: the\n"
                     "           item's button, Space: the gun's or colour's; Tab switches characters and balls\n"});
}
