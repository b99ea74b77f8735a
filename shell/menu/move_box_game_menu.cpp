#include "shell/menu/move_box_game_menu.hpp"

#include <cmath>
#include <stdexcept>

#include "engine/input/input.hpp"
#include "engine/render/camera/camera.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/ui.hpp"
#include "shell/menu/carousel_rules.hpp"

namespace sextet::menu {

int MoveBoxGameMenu::indexGameBox = 0;
Ref<GameObject> MoveBoxGameMenu::BoxGame;

namespace {
GameObject* findBox(int index) { return GameObject::find("BoxGame_" + std::to_string(index)); }
}  // namespace

Color MoveBoxGameMenu::boxColor(GameObject& box) {
    auto* r = box.getComponent<MeshRenderer>();
    if (!r) throw std::runtime_error("'" + box.name() + "' has no renderer to take a colour from");
    return r->material().color();
}

void MoveBoxGameMenu::start() {
    BoxGame = findBox(indexGameBox);
    strzalki.clear();
    for (GameObject* arrow : GameObject::findGameObjectsWithTag("strzalki")) strzalki.emplace_back(arrow);
    boxes_.clear();
    for (GameObject* box : GameObject::findGameObjectsWithTag("BoxGame")) boxes_.emplace_back(box);
    if (BoxGame) changeColor(boxColor(*BoxGame));
    Vec3 p = transform().position();
    transform().setPosition({p.x, static_cast<float>(indexGameBox) * kBoxSpacing, p.z});
    length = kCarouselLength;
}

Vec3 MoveBoxGameMenu::fingerWorldPoint() const {
    Camera* cam = Camera::main();
    if (!cam) return targetPos;
    const Transform& ct = cam->transform();
    float depth = glm::dot(transform().position() - ct.position(), ct.forward());
    return cam->screenToWorldPoint({0.0f, Input::mousePosition().y, depth});
}

void MoveBoxGameMenu::update() {
    if (Input::getMouseButtonDown(0)) {
        tempPos = transform().position();
        targetPos = fingerWorldPoint();
        tempY = Vec3(tempPos.x, targetPos.y * speedMove, tempPos.z) - tempPos;
    }
    if (Input::getMouseButton(0)) move();
}

void MoveBoxGameMenu::move() {
    targetPos = fingerWorldPoint();
    Vec3 p = transform().position();
    transform().setPosition(Vec3(p.x, targetPos.y * speedMove, p.z) - tempY);
    float y = transform().position().y;
    if (y >= length) transform().setPosition({0.0f, length, 0.0f});
    else if (y <= 0.0f) transform().setPosition({0.0f, 0.0f, 0.0f});
}

float MoveBoxGameMenu::PositionChange(float posY) const { return menu::PositionChange(posY, length); }

void MoveBoxGameMenu::fixedUpdate() {
    Vec3 p = transform().position();
    if (std::fmod(p.y, kBoxSpacing) != 0.0f) {
        Vec3 target(p.x, PositionChange(p.y), p.z);
        transform().setPosition(lerp(p, target, 2.0f * Time::fixedDeltaTime()));
    }
    TransformZ(transform().position());
}

void MoveBoxGameMenu::TransformZ(const Vec3& position) {
    float snap = PositionChange(position.y);
    indexGameBox = static_cast<int>(snap / kBoxSpacing);
    try {
        if (!BoxGame) throw std::runtime_error("no box object for index " + std::to_string(indexGameBox));
        changeColor(boxColor(*BoxGame));
    } catch (const std::exception& e) {
        Log::error(e.what());
    }
    BoxGame = findBox(static_cast<int>(snap / kBoxSpacing));
    float depth = selectedDepth(position.y, snap);
    refreshOtherPosytion();
    if (GameObject* box = BoxGame.get()) {
        Vec3 b = box->transform().position();
        box->transform().setPosition({b.x, b.y, depth});
    }
}

void MoveBoxGameMenu::refreshOtherPosytion() {
    for (const auto& ref : boxes_) {
        GameObject* box = ref.get();
        if (!box || box == BoxGame.get()) continue;
        Vec3 b = box->transform().position();
        box->transform().setPosition({kParkX, b.y, kParkZ});
    }
}

void MoveBoxGameMenu::changeColor(const Color& c) {
    for (auto& arrow : strzalki) {
        if (!arrow) continue;
        for (Transform* child : arrow->transform().children()) {
            GameObject& go = child->gameObject();
            if (go.name() == "Image") {
                if (auto* img = go.getComponent<ui::Image>()) img->color = c;
                if (auto* sprite = go.getComponent<SpriteRenderer>()) sprite->color = c;
                if (auto* mesh = go.getComponent<MeshRenderer>()) mesh->material().setColor(c);
            } else if (auto* ps = go.getComponent<ParticleSystem>()) {
                ps->startColor = c;
            }
        }
    }
}

}  // namespace sextet::menu
