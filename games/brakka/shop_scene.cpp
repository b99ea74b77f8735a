// "Shop_Brakka": the characters with their guns and the balls with their colours on two pairs
// of carousels, a stage light behind the selected item, and the shop's widgets.
#include <string>

#include "engine/audio/audio.hpp"
#include "engine/core/core.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "engine/camera/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/ui.hpp"
#include "games/brakka/ball_pool.hpp"
#include "games/brakka/camera_fit.hpp"
#include "games/brakka/item_carousel.hpp"
#include "games/brakka/keyboard.hpp"
#include "games/brakka/rules/shop.hpp"
#include "games/brakka/scene_parts.hpp"
#include "games/brakka/shop_manager.hpp"
#include "games/brakka/shop_parts.hpp"
#include "games/brakka/saved_progress.hpp"
#include "games/brakka/variant_carousel.hpp"
#include "shell/components/pause_card.hpp"

namespace sextet::brakka {
namespace {

// Each call makes a new material, so callers keep the result in a static where parts share it and
// call again where a part needs its own.
std::shared_ptr<Material> shopLit(Color c) {
    auto m = Material::create(c);
    m->setFloat("_Glossiness", 0.7f);
    return m;
}

void buildShopCamera() {
    GameObject& cam = GameObject::create("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 2.9f, -19.5f});
    cam.transform().setEulerAngles({9.5f, 0, 0});
    auto& camera = cam.addComponent<Camera>();
    camera.backgroundColor = Color(0.09f, 0.07f, 0.17f, 1);
    camera.farClipPlane = 60;
    auto& fit = cam.addComponent<LaneCameraFit>();
    // Wide enough for the neighbours on either side, whole with their prices, on any window.
    fit.horizontalHalfAngle = 15;
    fit.minFieldOfView = 30;
    fit.maxFieldOfView = 54;
    GameObject& light = GameObject::create("Light");
    light.transform().setEulerAngles({35, 20, 0});
    light.addComponent<Light>().intensity = 0.95f;
    RenderSettings::ambientLight = Color(0.5f, 0.5f, 0.6f, 1);
}

// The models face up the lane (+z); in the shop they face the camera, their root left free for
// the carousel's own turning.
void faceTheCamera(Transform& root) {
    // Turns each direct child half way round the root's y axis: a part at (0.2, 0.5, 0.3) moves to
    // (-0.2, 0.5, -0.3) and its own rotation turns as well. Deeper parts follow their parents. Run
    // it once, after the model is built, since a second pass would turn the parts back.
    const Quat yaw = euler(0, 180, 0);
    for (Transform* part : root.children()) {
        const Vec3 p = part->localPosition();
        part->setLocalPosition({-p.x, p.y, -p.z});
        part->setLocalRotation(yaw * part->localRotation());
    }
}

// A padlock and a price that hover over a locked item.
ShopItemLook& lockOver(GameObject& item, Transform& parent, ShopItemLook::Kind kind, Vec3 offset) {
    static const auto gold = shopLit(look::gold);
    static const auto steel = shopLit({0.75f, 0.78f, 0.85f, 1});
    // Made under the group and not under the item, so the item's turning, scale and dimming leave
    // the label alone; ShopItemLook copies only the position. The component sits on this outer
    // object because it must keep running while it hides the lock and price below it.
    GameObject& go = GameObject::create("Lock_" + item.name(), &parent);
    auto& lookComp = go.addComponent<ShopItemLook>();
    lookComp.kind = kind;
    lookComp.target = &item;
    lookComp.offset = offset;
    GameObject& lock = GameObject::create("Lock", &go.transform());
    lock.addComponent<RotateLock>();
    GameObject& body = GameObject::create("Body", &lock.transform());
    body.addComponent<MeshRenderer>(Mesh::cube(), gold);
    body.transform().setLocalScale({0.32f, 0.26f, 0.14f});
    GameObject& shackle = GameObject::create("Shackle", &lock.transform());
    shackle.addComponent<MeshRenderer>(Mesh::cylinder(), steel);
    shackle.transform().setLocalPosition({0, 0.2f, 0});
    shackle.transform().setLocalScale({0.2f, 0.09f, 0.06f});
    lookComp.lock = &lock;
    // A sibling of the lock, so RotateLock spins the padlock but not the text.
    GameObject& price = GameObject::create("Price", &go.transform());
    price.transform().setLocalPosition({0, -0.35f, 0});
    auto& text = price.addComponent<TextMesh>();
    text.characterSize = 0.24f;
    text.bold = true;
    text.color = look::gold;
    lookComp.price = &text;
    // The caller still has to set cost, and the name or id that ownership is looked up by, before
    // the first lateUpdate.
    return lookComp;
}

MovePlayers& buildCharacters(GameObject& group) {
    GameObject& root = GameObject::create("Players", &group.transform());
    auto& carousel = root.addComponent<MovePlayers>();
    const auto& list = SavedProgress::Instance().listPlayer;
    for (int k = 0; k < kCharacterCount; ++k) {
        GameObject& c = GameObject::create(characterName(k), &root.transform());
        c.setTag("Shop_player");
        c.transform().setLocalPosition({kSlotSpacing * static_cast<float>(k), 2.85f, -1.75f});
        buildCharacterModel(c, k);
        faceTheCamera(c.transform());
        c.transform().setEulerAngles({-24, 0, 0});
        c.transform().setLocalScale(Vec3(1.5f));
        // buildCharacterModel must give the root a Gun child that holds the guns, with the muzzles
        // as their children; RotateSpawnBall climbs the same three levels to find the character.
        // The guns start hidden, so no preview fires until one is activated.
        for (Transform* gun : c.transform().find("Gun")->children()) {
            gun->gameObject().setActive(false);
            for (Transform* muzzle : gun->children()) {
                muzzle->gameObject().setTag("SpawnBallT");
                muzzle->gameObject().addComponent<RotateSpawnBall>();
            }
        }
        auto& lock = lockOver(c, group.transform(), ShopItemLook::Kind::Character, {0.55f, 0.95f, -0.4f});
        lock.name = characterName(k);
        // Prices are taken by index, so listPlayer must follow the order of characterName().
        lock.cost = list[static_cast<std::size_t>(k)].cost;
    }
    return carousel;
}

MoveColor& buildGunCards(GameObject& group) {
    GameObject& root = GameObject::create("ColorPlayers", &group.transform());
    auto& carousel = root.addComponent<MoveColor>();
    // Distance from the first card to the last; the first sits at 0, so four cards would span
    // three spacings.
    carousel.length = static_cast<float>(kGunCount - 1) * kSlotSpacing;
    static const auto card = shopLit({0.22f, 0.25f, 0.36f, 1});
    static const auto barrel = shopLit({0.75f, 0.78f, 0.86f, 1});
    // Gun ownership is looked up by gun number alone, so one row of cards, priced from Player_0,
    // serves whichever character is shown.
    const auto& list = SavedProgress::Instance().Player_0;
    for (int k = 0; k < kGunCount; ++k) {
        GameObject& g = GameObject::create("Gun_" + std::to_string(k), &root.transform());
        g.setTag("Shop_Gun");
        g.transform().setLocalPosition({kSlotSpacing * static_cast<float>(k), 0.5f, -1.924f});
        // The card's size is in its mesh and the object's scale is left alone, so the barrels
        // below are neither stretched nor moved apart.
        static const auto cardMesh = scaledMesh(PrimitiveType::Cube, {1.2f, 0.32f, 0.2f});
        g.addComponent<MeshRenderer>(cardMesh, card);
        // Children are the barrels, one per barrel of the gun.
        for (int b = 0; b <= k; ++b) {
            GameObject& bar = GameObject::create("Barrel", &g.transform());
            bar.addComponent<MeshRenderer>(Mesh::cylinder(), barrel);
            // Centres the row on the card: k = 2 puts barrels at x -0.2, 0 and 0.2, k = 1 at -0.1
            // and 0.1.
            bar.transform().setLocalPosition({(static_cast<float>(b) - static_cast<float>(k) * 0.5f) * 0.2f, 0.1f, -0.12f});
            bar.transform().setLocalEulerAngles({90, 0, 0});
            bar.transform().setLocalScale({0.11f, 0.12f, 0.11f});
        }
        auto& lock = lockOver(g, group.transform(), ShopItemLook::Kind::Gun, {0.75f, 0.2f, -0.4f});
        lock.id = k;
        lock.cost = list[static_cast<std::size_t>(k)].cost;
    }
    return carousel;
}

MovePlayers& buildBallModels(GameObject& group) {
    GameObject& root = GameObject::create("Ball", &group.transform());
    auto& carousel = root.addComponent<MovePlayers>();
    carousel.ballModels = true;
    carousel.countModel = static_cast<float>(kBallCount - 1) * kSlotSpacing;
    const auto& list = SavedProgress::Instance().listBall;
    for (int k = 0; k < kBallCount; ++k) {
        GameObject& b = GameObject::create(ballName(k), &root.transform());
        b.setTag("Shop_player");
        b.transform().setLocalPosition({kSlotSpacing * static_cast<float>(k), 2.85f, -1.75f});
        buildBallModel(b, k);
        // Multiplies the scale buildBallModel left, so a model's own proportions survive.
        b.transform().setLocalScale(b.transform().localScale() * 3.5f);
        // Each ball gets a material of its own, so recolouring one leaves the others green. The
        // MeshRenderer has to sit on the model's root.
        b.getComponent<MeshRenderer>()->setSharedMaterial(shopLit(Color32(0, 255, 0)));
        auto& lock = lockOver(b, group.transform(), ShopItemLook::Kind::Ball, {0.6f, 0.55f, -0.5f});
        lock.name = ballName(k);
        lock.cost = list[static_cast<std::size_t>(k)].cost;
    }
    return carousel;
}

MoveColor& buildSwatches(GameObject& group) {
    GameObject& root = GameObject::create("ColorBall", &group.transform());
    auto& carousel = root.addComponent<MoveColor>();
    carousel.swatches = true;
    const auto& list = SavedProgress::Instance().listBallColor;
    carousel.length = static_cast<float>(list.size() - 1) * kSlotSpacing;
    for (std::size_t k = 0; k < list.size(); ++k) {
        GameObject& s = GameObject::create("ColorBall_" + std::to_string(k), &root.transform());
        s.setTag("Shop_color");
        s.transform().setLocalPosition({kSlotSpacing * static_cast<float>(k), 0.5f, -1.924f});
        s.transform().setLocalScale(Vec3(0.7f));
        s.addComponent<MeshRenderer>(Mesh::sphere(), shopLit(SavedProgress::GetColor(list[k].color)));
        GameObject& ring = GameObject::create("Ring", &s.transform());
        // White is only the start: ChangeColor copies the swatch's colour, and the ring has its
        // own material to take it.
        ring.addComponent<MeshRenderer>(Mesh::cylinder(), shopLit(Color::white()));
        ring.transform().setLocalScale({1.4f, 0.03f, 1.4f});
        ring.addComponent<ChangeColor>();
        auto& lock = lockOver(s, group.transform(), ShopItemLook::Kind::Colour, {0.55f, 0.35f, -0.5f});
        // The palette index comes from the list entry, not from k: k says where a swatch stands,
        // the id which colour is bought.
        lock.id = list[k].color;
        lock.cost = list[k].cost;
    }
    return carousel;
}

// The chosen ball, three times over, above the stage.
void buildBallDisplay(GameObject& group) {
    GameObject& display = GameObject::create("BallDisplay", &group.transform());
    auto& shop = display.addComponent<CreateNewBallShop>();
    const Vec3 points[] = {{-0.3f, 3.05f, -9.3f}, {0, 3.05f, -9.3f}, {0.3f, 3.05f, -9.3f}};
    for (const Vec3& p : points) {
        // CreateNewBallShop clears everything below the points when it builds for another ball, so
        // nothing else may be parented there. The positions are in world space, nearer the camera
        // than the halo at z -7.6.
        GameObject& point = GameObject::create("Place", &display.transform());
        point.transform().setPosition(p);
        shop.place.emplace_back(point);
    }
}

// A ring of small lights spinning behind the selected item.
void buildStage() {
    static const auto glowing = Material::create(Color(0.55f, 0.45f, 1.0f, 1), Shading::Unlit);
    GameObject& halo = GameObject::create("Halo");
    halo.transform().setPosition({0, 1.35f, -7.6f});
    halo.addComponent<RotatePlayer>();
    for (int i = 0; i < 16; ++i) {
        // Sixteen steps of 22.5 degrees on a radius of 1.25: i = 4 is a quarter turn, at (0,
        // 1.25). The dots are children of the halo, so its one RotatePlayer carries the whole ring
        // round.
        const float a = static_cast<float>(i) / 16 * 2 * Mathf::PI;
        GameObject& dot = GameObject::create("Light", &halo.transform());
        dot.addComponent<MeshRenderer>(Mesh::sphere(), glowing);
        dot.transform().setLocalPosition({std::cos(a) * 1.25f, std::sin(a) * 1.25f, 0});
        dot.transform().setLocalScale(Vec3(0.07f));
    }
}

// Order matters: the carousels come first because the manager refers to them, the manager is
// filled in before buildShopUi gets it, and the arrows reach the carousels only afterwards. Each
// of the two groups holds one mode, with its item carousel and its variant carousel.
void buildShopScene(Scene&) {
    buildShopCamera();
    buildStage();
    GameObject& managerGo = GameObject::create("Manager");
    GameObject& playerSelect = GameObject::create("playerSelect");
    GameObject& ballSelect = GameObject::create("ballSelect");
    MovePlayers& characters = buildCharacters(playerSelect);
    MoveColor& guns = buildGunCards(playerSelect);
    buildBallDisplay(playerSelect);
    MovePlayers& balls = buildBallModels(ballSelect);
    MoveColor& colors = buildSwatches(ballSelect);
    guns.height = colors.height = -3.5f;
    managerGo.addComponent<AudioSource>();
    auto& m = managerGo.addComponent<ManagerChangePlayer>();
    m.playerSelect = &playerSelect;
    m.ballSelect = &ballSelect;
    m.characters = &characters;
    m.balls = &balls;
    m.guns = &guns;
    m.colors = &colors;
    m.buyClip = AudioClip::chime(880);
    m.chooseClip = AudioClip::click();
    managerGo.addComponent<ShopKeys>().manager = &m;
    managerGo.addComponent<Shop>();
    managerGo.addComponent<BallPool>().prewarmCount = 16;
    buildShopUi(m);
    // Nothing before buildShopUi sets the arrows here, so this has to follow it. Both modes share
    // them: 0 and 1 go to the item carousels, 2 and 3 to the variant carousels.
    for (MovePlayers* c : {&characters, &balls}) c->arrow = {m.arrow[0], m.arrow[1]};
    for (MoveColor* c : {&guns, &colors}) c->arrow = {m.arrow[2], m.arrow[3]};
    shell::makePauseCard();
}

}  // namespace

// ChangeColor compares the active scene's name with this same string, so a rename has to change
// both, or the rings stop following after start().
void registerShopScene() { SceneManager::registerScene("Shop_Brakka", buildShopScene); }

}  // namespace sextet::brakka
