// "Game_Dovrak": the two blocks at the bottom, walls on both sides, the scoring line across the
// blocks, the kill zone below the screen, the obstacle generator and the screen widgets.
#include <string>

#include "engine/audio/audio.hpp"
#include "engine/core/core.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "engine/render/animator.hpp"
#include "engine/camera/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/renderer.hpp"
#include "games/dovrak/camera_controller.hpp"
#include "games/dovrak/game_manager.hpp"
#include "games/dovrak/input_manager.hpp"
#include "games/dovrak/labels.hpp"
#include "games/dovrak/look.hpp"
#include "games/dovrak/obstacle_generator.hpp"
#include "games/dovrak/obstacles.hpp"
#include "games/dovrak/player.hpp"
#include "games/dovrak/player_script.hpp"
#include "games/dovrak/scene_parts.hpp"
#include "games/dovrak/settings.hpp"
#include "games/dovrak/speed_controllers.hpp"
#include "games/dovrak/tutorial_controller.hpp"
#include "shell/menu/menu.hpp"
#include "shell/user.hpp"
#include "games/dovrak/pause_button.hpp"
#include "shell/components/pause_card.hpp"
#include "engine/ui/ui.hpp"

namespace sextet::dovrak {
namespace {

// Size and centre are in the object's local space, so its scale multiplies them: a unit box on a
// scaled cube fits that cube exactly.
BoxCollider& addBox(GameObject& go, Vec3 size, bool trigger, Vec3 center = {0, 0, 0}) {
    auto& box = go.addComponent<BoxCollider>();
    box.size = size;
    box.center = center;
    box.isTrigger = trigger;
    return box;
}

void buildCamera(GameObject& player) {
    GameObject& rig = GameObject::create("CameraRig");
    // The view is centred on y 0.8 with a half height of 4.8, so it shows y -4.0 to 5.6. The
    // blocks at -3 sit one unit above its lower edge.
    rig.transform().setPosition({0, layout::cameraY, -10});
    rig.addComponent<CameraController>().player = &player;

    GameObject& cam = GameObject::create("Main Camera", &rig.transform());
    cam.setTag("MainCamera");
    // The rig carries the position and the camera stays at its origin, so the controller on the
    // rig and the shake on the camera belong to separate transforms.
    cam.transform().setLocalPosition({0, 0, 0});
    auto& camera = cam.addComponent<Camera>();
    camera.orthographic = true;
    camera.orthographicSize = layout::cameraHalfHeight;
    camera.nearClipPlane = 0.1f;
    camera.farClipPlane = 40.0f;
    camera.backgroundColor = palette::background;
    auto& animator = cam.addComponent<Animator>();
    animator.addState({"Idle", 1.0f, 0});
    animator.addTriggeredState("GameOver", {"GameOver", 0.45f, 1}, "Idle");
    cam.addComponent<CameraShake>();

    GameObject& light = GameObject::create("Light");
    light.transform().setEulerAngles({35, -20, 0});
    light.addComponent<Light>().intensity = 1.05f;
    RenderSettings::ambientLight = Color(0.62f, 0.64f, 0.70f, 1);
}

void buildWalls() {
    for (float side : {-1.0f, 1.0f}) {
        GameObject& wall = createPrimitive(PrimitiveType::Cube, side < 0 ? "WallLeft" : "WallRight", palette::wall);
        wall.setTag("Wall");
        // The cube is one unit wide, so its centre lies half a unit beyond wallInner and its inner
        // face at 2.45. A block steered to 2.2 has its outer collider face at 2.2 + 0.3 = 2.5,
        // which overlaps the wall by 0.05. That overlap is what makes the grinding contact, so the
        // wall, the block size and the edge targets have to change together.
        wall.transform().setPosition({side * (layout::wallInner + 0.5f), 0, 0});
        wall.transform().setLocalScale({1.0f, 30.0f, 1.2f});
        // A trigger, so the blocks' contacts with it are the grinding contacts.
        addBox(wall, {1, 1, 1}, true);
    }
    GameObject& kill = GameObject::create("KillZone");
    kill.transform().setPosition({0, layout::killY, 0});
    // Two units tall around y -8, so its top is at -7, three units below the visible area:
    // obstacles are out of sight before they reach it.
    addBox(kill, {20, 2, 4}, true);
    kill.addComponent<DestroySpikes>();
}

void buildSpeedLines() {
    GameObject& root = GameObject::create("SpeedLines");
    auto& lines = root.addComponent<SpeedLines>();
    constexpr int kLines = 7;
    for (int i = 0; i < kLines; ++i) {
        GameObject& line = GameObject::create("Line", &root.transform());
        auto& sprite = line.addComponent<SpriteRenderer>();
        sprite.color = palette::speedLine;
        sprite.size = {2 * layout::wallInner, 0.06f};
        sprite.sortingOrder = -10;
        // Divides by the number of lines, not by one less: the first line sits at the top and the
        // last a seventh of the range above the bottom, with equal steps between.
        const float y = lines.top - (lines.top - lines.bottom) * static_cast<float>(i) / kLines;
        line.transform().setPosition({0, y, 2.0f});
        lines.lines.emplace_back(line);
    }
}

// The emitter is a child of the block and moves with it. Its position is in the block's local
// space, where 0.5 is the face of the unit cube, so side picks the outer face: -1 for the left
// block, 1 for the right.
ParticleSystem& addSparks(GameObject& block, const std::string& name, float side, float y) {
    GameObject& go = GameObject::create(name, &block.transform());
    go.transform().setLocalPosition({side * 0.5f, y, -0.3f});
    // Sprays up and away from the wall the block grinds on.
    go.transform().setLocalEulerAngles({-60.0f, side < 0 ? 90.0f : -90.0f, 0});
    auto& p = go.addComponent<ParticleSystem>();
    // Silent until PlayerScript plays it on a wall contact; looping then keeps the sparks going
    // until the script stops them.
    p.playOnAwake = false;
    p.loop = true;
    p.startColor = palette::spark;
    p.startSize = 0.09f;
    p.startSpeed = 3.2f;
    p.startLifetime = 0.28f;
    p.rateOverTime = 90;
    p.burstCount = 6;
    p.gravity = 9.0f;
    p.shape = ParticleShape::Cone;
    p.coneAngle = 30;
    p.blend = BlendMode::Additive;
    return p;
}

// Builds one block under the player root. The cube is drawn at 0.6 * 0.9 = 0.54 units, while
// collisions use the full 0.6, so what the player sees is slightly smaller than what can be hit.
GameObject& buildBlock(GameObject& player, const std::string& name, const std::string& tag, float side) {
    GameObject& block = createPrimitive(PrimitiveType::Cube, name, palette::player, &player.transform());
    block.setTag(tag);
    block.transform().setLocalPosition({0, 0, 0});
    block.transform().setLocalScale(Vec3(layout::blockSize * layout::blockDrawn));
    auto& body = block.addComponent<Rigidbody>();
    // Kinematic, so the block goes where its transform is put and is not pushed by contacts or
    // gravity.
    body.setKinematic(true);
    // Undoes the drawn scale: 1 / 0.9 = 1.11 local units times 0.54 is 0.6 in the world. Not a
    // trigger itself; the walls and the scoring zone are.
    addBox(block, Vec3(1.0f / layout::blockDrawn), false);
    auto& script = block.addComponent<PlayerScript>();
    script.sawClip = AudioClip::sawHum(110.0f, 1.0f);
    script.source = &block.addComponent<AudioSource>();
    script.sparksTop = &addSparks(block, "SparksTop", side, 0.3f);
    script.sparksBottom = &addSparks(block, "SparksBottom", side, -0.3f);
    return block;
}

// Builds the player root with its controller, both blocks and the connector. The root sets the
// height, and the blocks start at its origin on top of each other.
PlayerController& buildPlayer() {
    GameObject& player = GameObject::create("Player");
    player.transform().setPosition({0, layout::playerY, 0});
    auto& controller = player.addComponent<PlayerController>();
    controller.explosionTemplate = makeExplosionTemplate();
    controller.explosionClip = AudioClip::explosion();
    controller.source = &player.addComponent<AudioSource>();
    // The order of the children matters: the controller takes the first child as the left block
    // and the second as the right, so the connector has to be created after both.
    buildBlock(player, "LeftBlock", "PlayerLeft", -1.0f);
    buildBlock(player, "RightBlock", "PlayerRight", 1.0f);
    GameObject& link = createPrimitive(PrimitiveType::Cube, "Connector", palette::link, &player.transform());
    auto& connector = link.addComponent<ConnectorLink>();
    connector.player = &controller;
    // The drawn width, not the collider's, as the connector is fitted to what is visible.
    connector.blockWidth = layout::blockSize * layout::blockDrawn;
    controller.connector = &link;
    return controller;
}

// The corner button of a run; the card it opens is the shell's, over every other widget.
void buildPauseButton(GameObject& canvas, GameManager& gm, shell::PauseCard& card) {
    auto& pause = canvas.addComponent<PauseButton>();
    pause.gameManager = &gm;
    pause.pauseCard = &card;
    // The click handler holds a Ref and tests it, so a click after the component is gone does
    // nothing.
    Ref<PauseButton> ref(pause);
    ui::Button& b = ui::makeButton(canvas, "ButtonPause", "II", [ref] { if (ref) ref->Pause(); });
    // Anchored to the top right corner; the negative offsets move the button inward.
    ui::place(b.gameObject(), ui::kTopRight, {-50, -50}, {130, 130});
    if (auto* img = b.getComponent<ui::Image>()) img->color = Color(0.13f, 0.17f, 0.3f, 0.85f);
    pause.button = &b.gameObject();
}

// Creates the objects that run the game and then the widgets. The manager and the tutorial come
// before buildUi because it stores references to both and fills in the manager's panel fields.
void buildManagers(PlayerController& player) {
    GameObject& speed = GameObject::create("SpeedController");
    speed.addComponent<SpeedController>();

    GameObject& generator = GameObject::create("ObstacleGenerator");
    generator.addComponent<ObstacleGenerator>().obstacles = makeObstacleTemplates();

    GameObject& music = GameObject::create("Music");
    auto& musicPlayer = music.addComponent<MusicPlayer>();
    musicPlayer.clip = AudioClip::musicLoop(2);
    musicPlayer.source = &music.addComponent<AudioSource>();

    GameObject& gameplay = GameObject::create("GamePlayManager");
    // PlayerManager expects its InputManager on the same object, so these two components must not
    // be split up.
    gameplay.addComponent<InputManager>();
    auto& driver = gameplay.addComponent<PlayerManager>();
    driver.player = &player;

    // The manager carries the scoring line across the blocks.
    GameObject& manager = GameObject::create("GameManager");
    manager.transform().setPosition({0, layout::playerY, 0});
    // As tall as the blocks, from y -3.3 to -2.7, and 4.9 wide, from wall to wall. Points are
    // given when a part leaves the zone, and by then it has fallen below the blocks and can no
    // longer hit them.
    addBox(manager, {2 * layout::wallInner, layout::blockSize, 4}, true);
    auto& gm = manager.addComponent<GameManager>();

    GameObject& tutorialGo = GameObject::create("Tutorial");
    auto& tutorial = tutorialGo.addComponent<TutorialController>();
    tutorial.gamePlayManager = &gameplay;
    SceneUi widgets = buildUi(gm, tutorial);
    // Only possible after buildUi, which creates the label; the pause button likewise needs the
    // finished canvas.
    tutorial.scoreCounter = widgets.scoreText;
    buildPauseButton(*widgets.canvas, gm, shell::makePauseCard());
}

// The player comes first because the camera rig and the managers both take references to it.
void buildScene(Scene&) {
    PlayerController& player = buildPlayer();
    buildCamera(player.gameObject());
    buildWalls();
    buildSpeedLines();
    buildManagers(player);
}

}  // namespace
}  // namespace sextet::dovrak

// Only registers: nothing is built until the scene manager runs the builder. The function sits
// outside the namespaces but can still name buildScene, which is local to this source.
void register_dovrak_scenes() {
    sextet::SceneManager::registerScene("Game_Dovrak", sextet::dovrak::buildScene);
    // Designated initialisers have to follow the order in which the fields are declared. The best
    // score is a function, so it is read when called and not frozen at registration.
    sextet::menu::registerGame(
        {.order = 3,
         .title = "Dovrak",
         .color = {0.93f, 0.27f, 0.62f, 1},
         .bestScore = [] { return sextet::menu::bestLine(sextet::User::Instance().highScoreDovrak); },
         .controls = "  Dovrak   hold the left/right half, or Left/Right: steer; Space, both arrows or the\n"
                     "           right mouse button: split the blocks   P: pause\n"});
}
