// Builds "MainMenu": the carousel of game boxes in 3D, and the menu's widgets over it.
#include <vector>

#include "engine/core/core.hpp"
#include "engine/camera/camera.hpp"
#include "engine/render/render.hpp"
#include "engine/ui/ui.hpp"
#include "shell/menu/activ_button.hpp"
#include "shell/menu/carousel_rules.hpp"
#include "shell/menu/manager_main_menu.hpp"
#include "shell/menu/menu.hpp"
#include "shell/menu/menu_widgets.hpp"
#include "shell/menu/move_box_game_menu.hpp"

namespace sextet::menu {
namespace {

// The last box, below the games: no game, no preview.
const char* const kMoreSoonLabel = "MORE SOON";
const Color kMoreSoonColor{0.42f, 0.45f, 0.54f, 1};

const Vec3 kBoxSize{5.4f, 3.5f, 1.0f};
const Color kBackground{0.05f, 0.06f, 0.13f, 1};

const Vec2 kPreviewSize{4.8f, 2.2f};
// The box is 1 deep, so its front face is at z -0.5; -0.52 puts the preview just in front of it,
// where the box cannot hide it. Its height runs from -0.75 to 1.45, leaving the bottom edge to the
// title.
const Vec3 kPreviewCentre{0, 0.35f, -0.52f};

// The unit cube stretched to a size; normals of an axis-aligned box survive the stretch.
std::shared_ptr<const Mesh> boxMesh(const Vec3& size) {
    const Mesh& cube = *Mesh::cube();
    // A copy is stretched, so the cube other code draws keeps its size.
    std::vector<MeshVertex> v = cube.vertices();
    for (auto& vert : v) vert.position *= size;
    return std::make_shared<Mesh>(std::move(v), cube.indices(), true);
}

void buildCamera() {
    GameObject& cam = GameObject::create("Main Camera");
    cam.setTag("MainCamera");
    // Low and close: the selected box sits in the upper half, above the dock with its play button.
    cam.transform().setPosition({kParkX, -1.0f, -11.0f});
    Camera& c = cam.addComponent<Camera>();
    c.fieldOfView = 60;
    c.backgroundColor = kBackground;
    GameObject& light = GameObject::create("Directional Light");
    light.transform().setRotation(euler(40, -25, 0));
    light.addComponent<Light>().intensity = 1.05f;
    RenderSettings::ambientLight = Color(0.32f, 0.34f, 0.45f, 1);
}

// A game's box, or the "More soon" box when `game` is null.
void buildBox(Transform& carousel, int index, const GameEntry* game, const std::shared_ptr<const Mesh>& mesh) {
    const Color color = game ? game->color : kMoreSoonColor;
    GameObject& box = GameObject::create("BoxGame_" + std::to_string(index), &carousel);
    box.setTag("BoxGame");
    box.transform().setLocalPosition({kParkX, -kBoxSpacing * static_cast<float>(index), kParkZ});
    auto material = Material::create(color);
    material->setColor("_RimColor", lerp(color, Color::white(), 0.55f));
    box.addComponent<MeshRenderer>(mesh, material);

    GameObject& title = GameObject::create("Title", &box.transform());
    title.transform().setLocalPosition({0, -1.15f, -0.52f});
    TextMesh& text = title.addComponent<TextMesh>();
    text.text = game ? game->label : kMoreSoonLabel;
    text.characterSize = 0.55f;
    text.bold = true;
    text.color = Color::white();

    if (!game) return;
    if (game->preview) {
        GameObject& area = GameObject::create("Preview", &box.transform());
        area.transform().setLocalPosition(kPreviewCentre);
        game->preview(area.transform(), kPreviewSize);
        return;
    }
    GameObject& preview = GameObject::create("Video", &box.transform());
    preview.transform().setLocalPosition(kPreviewCentre);
    VideoPlayer& video = preview.addComponent<VideoPlayer>();
    video.size = kPreviewSize;
    video.tint = lerp(color, Color::white(), 0.25f);
    video.previewSeed = index;
    video.playOnAwake = false;
    preview.addComponent<Video>();
}

// Arrows are placed in world space with no parent, so they stay put while the carousel's root
// moves. Both use the same prism, turned by zRotation.
void buildArrow(const char* name, float y, float zRotation) {
    GameObject& arrow = GameObject::create(name);
    arrow.setTag("strzalki");
    arrow.transform().setPosition({kParkX, y, -1.2f});
    GameObject& image = GameObject::create("Image", &arrow.transform());
    image.transform().setLocalRotation(euler(0, 0, zRotation));
    // Only the image is stretched; the particles hang from the arrow beside it and keep their
    // proportions.
    image.transform().setLocalScale({0.7f, 0.42f, 0.2f});
    image.addComponent<MeshRenderer>(Mesh::prism(), Material::create(Color::white(), Shading::Unlit));
    GameObject& sparks = GameObject::create("Particles", &arrow.transform());
    ParticleSystem& ps = sparks.addComponent<ParticleSystem>();
    ps.loop = true;
    ps.rateOverTime = 10;
    ps.startSize = 0.12f;
    ps.startSpeed = 0.8f;
    ps.startLifetime = 0.9f;
    ps.shapeRadius = 0.35f;
}

void buildCarousel() {
    GameObject& root = GameObject::create("Carousel");
    root.addComponent<MoveBoxGameMenu>();
    auto mesh = boxMesh(kBoxSize);
    const std::vector<const GameEntry*> games = registeredGames();
    for (std::size_t i = 0; i <= games.size(); ++i)
        buildBox(root.transform(), static_cast<int>(i), i < games.size() ? games[i] : nullptr, mesh);
    // The up arrow sits lower than the down one: the box above shows its label at its
    // bottom edge, right where a mirrored arrow would stand.
    buildArrow("ArrowUp", 1.75f, 0);
    buildArrow("ArrowDown", -2.3f, 180);
}

void buildScene(Scene&) {
    buildCamera();
    buildCarousel();
    GameObject& canvas = ui::makeCanvas("Canvas");
    // The manager has to exist before the widgets, whose builder takes it as an argument.
    ManagerMainMenu& manager = canvas.addComponent<ManagerMainMenu>();
    buildMenuWidgets(canvas, manager);
}

}  // namespace

void registerMainMenuScene() { SceneManager::registerScene("MainMenu", buildScene); }

}  // namespace sextet::menu
