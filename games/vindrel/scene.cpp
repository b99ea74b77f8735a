// "Game_Vindrel" (also "Vindrel", the name the options menu loads): the square tunnel with its
// scrolling neon walls, the corner zones, the box, the camera rig and the managers of a run.
#include <cmath>

#include "engine/audio/audio.hpp"
#include "engine/core/core.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "engine/render/animator.hpp"
#include "engine/camera/camera.hpp"
#include "engine/render/effects.hpp"
#include "engine/render/light.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/renderer.hpp"
#include "games/vindrel/auto_rotate.hpp"
#include "games/vindrel/camera_rig.hpp"
#include "games/vindrel/changer_manager.hpp"
#include "games/vindrel/color_changer.hpp"
#include "games/vindrel/game_manager.hpp"
#include "games/vindrel/look.hpp"
#include "games/vindrel/menu_preview.hpp"
#include "games/vindrel/obstacles_manager.hpp"
#include "games/vindrel/player_controller.hpp"
#include "games/vindrel/scene_parts.hpp"
#include "games/vindrel/shaker.hpp"
#include "games/vindrel/slow_motion.hpp"
#include "games/vindrel/streak_manager.hpp"
#include "shell/components/pause_card.hpp"
#include "shell/menu/menu.hpp"
#include "shell/user.hpp"

namespace sextet::vindrel {
namespace {

using namespace layout;

// Dark glass crossed by a bright band every tile along the tunnel and lit at its long edges.
std::shared_ptr<Texture> wallTexture() {
    constexpr int kSize = 256;
    auto tex = Texture::create(kSize, kSize, Color::black());
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float v = static_cast<float>(y) / kSize, u = static_cast<float>(x) / kSize;
            // Measures the distance to the nearer tile seam, so the band's two halves meet where
            // the texture repeats. The brightness falls to 1/e at 1/140 of a tile, about 1.8 of
            // the 256 texels.
            const float across = 0.8f * std::exp(-std::pow((v < 0.5f ? v : 1 - v) * 140.0f, 2.0f));
            const float edge = std::exp(-std::pow(std::min(u, 1 - u) * 70.0f, 2.0f));
            const float lane = 0.18f * std::exp(-std::pow((u - 0.5f) * 120.0f, 2.0f));
            // Where a band crosses an edge the sum is 0.05 + 0.8 + 0.9 = 1.75, hence the cap at 1.
            // The 0.05 keeps the dark areas just above black, and the grey value leaves the hue to
            // the material.
            const float glow = std::min(1.0f, 0.05f + across + edge * 0.9f + lane);
            tex->setPixel(x, y, Color32(Color(glow, glow, glow, 1)));
        }
    tex->apply();
    return tex;
}

GameObject& wall(const char* name, const std::shared_ptr<Material>& m, Vec3 position, Vec3 angles) {
    GameObject& go = GameObject::create(name);
    go.transform().setPosition(position);
    go.transform().setEulerAngles(angles);
    // The quad's x spans the tunnel's width and its y the whole length, so each caller's angles
    // must turn local y onto the z axis; position is the middle of the wall, not its start.
    go.transform().setLocalScale({2 * kHalf, kWallEnd - kWallStart, 1});
    go.addComponent<MeshRenderer>(Mesh::quad(), m);
    return go;
}

void buildTunnel(const SceneMaterials& m) {
    const float midZ = (kWallStart + kWallEnd) * 0.5f;
    // Floor and ceiling run their texture's v along +z, the side walls along -z; the scales
    // below make every wall scroll towards the camera.
    wall("WallDown", m.wallHorizontal, {0, -kHalf, midZ}, {90, 0, 0});
    wall("WallUp", m.wallHorizontal, {0, kHalf, midZ}, {-90, 0, 180});
    wall("WallLeft", m.wallVertical, {-kHalf, 0, midZ}, {0, -90, 90});
    wall("WallRight", m.wallVertical, {kHalf, 0, midZ}, {0, 90, -90});
    // One tile per 10 units of depth: a 200 unit wall would repeat the texture 20 times, with a
    // bright band every 10 units.
    const float tiles = (kWallEnd - kWallStart) / 10.0f;
    m.wallHorizontal->mainTextureScale = {1, -tiles};
    m.wallVertical->mainTextureScale = {1, tiles};
}

// Neon gates deep in the tunnel, turning slowly and cycling through the palette's colours.
void buildGates() {
    const std::vector<Color> colours{palette::cyan, palette::magenta, palette::gold, Color(0.5f, 0.35f, 1.0f)};
    for (float z : {95.0f, 135.0f}) {
        GameObject& gate = GameObject::create("Gate");
        gate.transform().setPosition({0, 0, z});
        gate.addComponent<AutoRotate>().Speed = z > 100 ? -12.0f : 12.0f;
        auto material = Material::create(palette::cyan, Shading::Unlit);
        for (int side = 0; side < 4; ++side) {
            GameObject& bar = GameObject::create("Bar", &gate.transform());
            bar.transform().setLocalEulerAngles({0, 0, 90.0f * static_cast<float>(side)});
            // The offset is turned by the same angle as the bar, which puts the four bars on the
            // sides of a square: side 1, at 90 degrees, lands at x = -(kHalf - 0.08).
            bar.transform().setLocalPosition(euler(0, 0, 90.0f * static_cast<float>(side)) * Vec3(0, kHalf - 0.08f, 0));
            bar.transform().setLocalScale({2 * kHalf, 0.08f, 0.08f});
            auto& r = bar.addComponent<MeshRenderer>(Mesh::cube(), material);
            auto& cycle = bar.addComponent<ColorChanger>();
            cycle.ColorArray = colours;
            cycle.m_MeshRender = &r;
        }
    }
}

void buildCorners() {
    struct Corner {
        float x, y;
        LevelSides left, right;
    };
    // Pushing along a wall into a corner carries the box round it onto the next wall.
    const Corner corners[] = {{-kRest, -kRest, LevelSides::Left, LevelSides::Down},
                              {kRest, -kRest, LevelSides::Down, LevelSides::Right},
                              {-kRest, kRest, LevelSides::Up, LevelSides::Left},
                              {kRest, kRest, LevelSides::Right, LevelSides::Up}};
    // At the lower right corner, cornerHandover takes a box on Down that pushes right to Right,
    // and one on Right that pushes left back to Down. Swapping the two walls of an entry would
    // make the corner ignore pushes into it and answer pushes away from it.
    for (const Corner& c : corners) {
        GameObject& zone = GameObject::create("CornerZone");
        zone.transform().setPosition({c.x, c.y, 0});
        auto& box = zone.addComponent<BoxCollider>();
        box.size = {0.3f, 0.3f, 2.0f};
        // A trigger reports the overlap without blocking the box, which must still be able to pass
        // through the corner.
        box.isTrigger = true;
        auto& limit = zone.addComponent<SideLimitDetector>();
        limit.LeftChange = c.left;
        limit.RightChange = c.right;
    }
}

GameObject& buildPlayer(const SceneMaterials& m) {
    GameObject& box = GameObject::create("Player");
    box.setTag("Player");
    box.transform().setPosition({0, -kRest, 0});
    // The root carries the size, so the mesh and trail below it inherit it and trailOffset can be
    // given in box units.
    box.transform().setLocalScale(Vec3(kBox));
    auto& body = box.addComponent<Rigidbody>();
    body.setKinematic(true);
    box.addComponent<BoxCollider>();
    GameObject& mesh = GameObject::create("PlayerMesh", &box.transform());
    mesh.addComponent<MeshRenderer>(Mesh::cube(), m.player);
    // Edges in the palette's rim colour: the white box reads as a cube on any wall.
    GameObject::create("Edges", &mesh.transform()).addComponent<MeshRenderer>(edgeFrame(Vec3(kBox)), m.playerEdges);
    auto& intro = mesh.addComponent<Animator>();
    intro.addState({"Idle", 1.0f, 0});
    intro.addState({"InitGame", 0.4f, 1, AnimEffect::PopIn});
    intro.setEnabled(false);
    auto& trail = GameObject::create("Trail", &box.transform()).addComponent<ParticleSystem>();
    trail.transform().setLocalPosition(trailOffset(LevelSides::Down));
    // Half a turn about y points the cone down -z, behind the box.
    trail.transform().setLocalEulerAngles({0, 180, 0});
    trail.loop = true;
    trail.burstCount = 0;
    // At 70 a second and 0.35 s of life, about 25 particles are alive at once, each travelling 5 x
    // 0.35 = 1.75 units.
    trail.rateOverTime = 70;
    trail.startColor = Color(0.35f, 0.95f, 1.0f, 0.8f);
    trail.startSize = 0.2f;
    trail.startSpeed = 5.0f;
    trail.startLifetime = 0.35f;
    trail.shape = ParticleShape::Cone;
    trail.coneAngle = 6;
    trail.blend = BlendMode::Additive;

    auto& controller = box.addComponent<PlayerController>();
    controller.MoveSpeed = 0.095f;
    controller.FlipLerp = 22.0f;
    // The same kRest places the corner zones, so a box sliding along a wall can reach the zone's
    // centre before the clamp stops it.
    controller.HorizontalClamp = {-kRest, kRest};
    controller.VerticalClamp = {-kRest, kRest};
    controller.m_Anim = &intro;
    controller.Trail = &trail.gameObject();
    PlayerScale& s = controller.m_Scale;
    // Sizes are absolute, hence the factor kBox that the root also has. Each stretch is offset by
    // a squeeze: 0.7 x 1.45 is 1.015 and 1.2 x 1.2 x 0.7 is 1.008, so the volume barely changes,
    // except for OnDeath, which shrinks every axis to a tenth.
    s.FlipScaleVertical = {kBox * 0.7f, kBox * 1.45f, kBox};
    s.FlipScaleHorizontal = {kBox * 1.45f, kBox * 0.7f, kBox};
    s.OnChangeSide = {kBox * 1.2f, kBox * 1.2f, kBox * 0.7f};
    s.OnMoveHorizontal = {kBox * 1.15f, kBox * 0.9f, kBox};
    s.OnMoveVertical = {kBox * 0.9f, kBox * 1.15f, kBox};
    s.OnDeath = Vec3(kBox * 0.1f);
    s.TimeMaintain = 0.35f;
    return box;
}

void buildCamera(GameObject& player) {
    GameObject& rig = GameObject::create("CameraRig");
    rig.transform().setPosition({0, -kRest + kCameraLift, kCameraBack});
    // Tilt and shake get a transform of their own between the rig and the camera, so their motions
    // add up through the parents instead of overwriting one another or the rig's position.
    GameObject& tilt = GameObject::create("CameraTilt", &rig.transform());
    GameObject& shake = GameObject::create("CameraShake", &tilt.transform());
    GameObject& cam = GameObject::create("Main Camera", &shake.transform());
    cam.setTag("MainCamera");
    auto& camera = cam.addComponent<Camera>();
    camera.fieldOfView = 72;
    camera.nearClipPlane = 0.2f;
    camera.farClipPlane = 200;
    camera.backgroundColor = palette::background;
    auto& bloom = cam.addComponent<Bloom>();
    bloom.threshold = 0.55f;
    bloom.intensity = 0.9f;

    auto& controller = rig.addComponent<CameraController>();
    controller.Target = &player;
    controller.m_Camera = &camera;
    auto& tilter = tilt.addComponent<CameraTilt>();
    // Needs the PlayerController already on the box, so buildPlayer must run before buildCamera.
    tilter.PlayerC = player.getComponent<PlayerController>();

    auto& shaker = GameObject::create("Shaker").addComponent<Shaker>();
    shaker.ShakeObject = &shake;
    shaker.ShakePresets = {{"Free point", 0.004f, 0.03f, 0.15f, 0},
                             {"Game over", 0.004f, 0.22f, 0.35f, 0},
                             {"Unused", 0.002f, 0.02f, 0.2f, 0},
                             {"Slow motion end", 0.006f, 0.14f, 0.3f, 0},
                             {"Item", 0.004f, 0.05f, 0.15f, 0}};

    GameObject& light = GameObject::create("Light");
    light.transform().setEulerAngles({30, 20, 0});
    light.addComponent<Light>().intensity = 0.6f;
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    // Matching the camera's background lets distant walls dissolve into it.
    RenderSettings::fogColor = palette::background;
    // Linear fog is half strength at 105 units, (105 - 45) / 120, and full at 165, inside the far
    // plane at 200, so geometry is hidden before it is clipped.
    RenderSettings::fogStartDistance = 45;
    RenderSettings::fogEndDistance = 165;
}

void buildEffects() {
    auto& slow = GameObject::create("SlowMotion").addComponent<SlowMotion>();
    // The source sits on the same object as SlowMotion, so the raw pointer lives as long as its
    // user.
    slow.Source = &slow.gameObject().addComponent<AudioSource>();
    slow.SlowInAudio = AudioClip::sawHum(70.0f, 0.5f);
    slow.SlowOutAudio = AudioClip::blip(520.0f, 0.18f);
}

GameManager& buildManagers(GameObject& player, const SceneMaterials& m) {
    GameObject& changer = GameObject::create("ChangerManager");
    // Uses the distance that also sets the clamp and the start position, so all three agree on
    // where the box rests against a wall.
    changer.addComponent<ChangerManager>().Sides = ChangerManager::squareTunnel(kRest);

    GameObject& go = GameObject::create("GameManager");
    auto& gm = go.addComponent<GameManager>();
    gm.Levels = makeLevels();
    gm.player = &player;
    // These are the very materials on the tunnel walls, so a change made through them shows on
    // both walls of a pair.
    gm.LevelMats = {m.wallHorizontal, m.wallVertical};
    gm.pointSound = AudioClip::chime(740.0f);
    gm.progressivePointSound = AudioClip::blip(980.0f, 0.08f);
    for (int i = 0; i < AudioClip::kMusicVariants; ++i) gm.musics.push_back(AudioClip::musicLoop(i));
    go.addComponent<AudioSource>();
    gm.SfxSource = &GameObject::create("Sfx", &go.transform()).addComponent<AudioSource>();
    gm.VoiceSource = &GameObject::create("Voice", &go.transform()).addComponent<AudioSource>();

    GameObject& spawn = GameObject::create("SpawnObtacles");
    spawn.transform().setPosition({0, 0, kSpawnZ});
    GameObject& items = GameObject::create("ItemParent");
    items.setActive(true);
    auto& om = GameObject::create("ObstaclesManager").addComponent<ObstaclesManager>();
    om.ObstacleTemplates = makeHolderTemplates(m);
    om.ItemTemplate = makeItemTemplate(m);
    om.SpawnObstacles = &spawn;
    om.ItemParent = &items;
    return gm;
}

Stylish& buildStyle(const SceneMaterials& m) {
    auto& style = GameObject::create("Stylish").addComponent<Stylish>();
    style.Palettes = makePalettes();
    // The materials handed over are the ones the meshes were built with; replacing one by a copy
    // would leave its meshes out of later palette changes.
    style.WallHorizontalMat = m.wallHorizontal;
    style.WallVerticalMat = m.wallVertical;
    style.ObstaclesMat = m.obstacles;
    style.ObstacleEdgesMat = m.obstacleEdges;
    style.PlayerMat = m.player;
    style.PlayerEdgesMat = m.playerEdges;
    style.ItemMat = m.item;
    return style;
}

void buildScene(Scene&) {
    // The later steps draw on this one set of materials. The player comes before the camera and
    // managers, which keep pointers to it, and the style and game manager come before buildUi,
    // which takes both.
    SceneMaterials m = makeMaterials();
    m.wallHorizontal->mainTexture = m.wallVertical->mainTexture = wallTexture();
    buildTunnel(m);
    buildGates();
    buildCorners();
    GameObject& player = buildPlayer(m);
    buildCamera(player);
    buildEffects();
    Stylish& style = buildStyle(m);
    GameManager& gm = buildManagers(player, m);
    buildUi(gm, style);
    // Palette 0 is applied only after buildStyle has filled in the palettes and materials.
    style.ChangeStyle(0);
    shell::makePauseCard();
}

}  // namespace
}  // namespace sextet::vindrel

void register_vindrel_scenes() {
    sextet::SceneManager::registerScene("Game_Vindrel", sextet::vindrel::buildScene);
    sextet::SceneManager::registerScene("Vindrel", sextet::vindrel::buildScene);
    // The best score is a lambda so that the menu reads the stored value when it asks, not once at
    // registration.
    sextet::menu::registerGame(
        {.order = 2,
         .title = "Vindrel",
         .color = {0.18f, 0.78f, 0.96f, 1},
         .preview = sextet::vindrel::MenuPreview::build,
         .bestScore = [] { return sextet::menu::bestLine(sextet::User::Instance().highScoreVindrel); },
         .controls = "  Vindrel  hold the lower left/right, or Left/Right (A/D): slide; click the upper screen,\n"
                     "           or Up/Down (W/S) or Space: flip to the opposite wall; Space/Enter start a run\n"
                     "           and retry; Tab: options, pause; P: pause\n"});
}
