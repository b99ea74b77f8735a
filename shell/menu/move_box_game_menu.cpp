/*
 * Turns drags and arrow presses into the height of the carousel root, and that height into the
 * selected box. update() reads the pointer and either moves the root at once or sets a target for
 * step(); fixedUpdate() glides to that target, or snaps to a box, and passes the height to
 * TransformZ, which sets the shared selection. Boxes hang below the root at multiples of
 * kBoxSpacing, so raising the root by one spacing selects the next box.
 */
#include "shell/menu/move_box_game_menu.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/screen.hpp"
#include "engine/input/input.hpp"
#include "engine/camera/camera.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/ui.hpp"
#include "shell/menu/carousel_rules.hpp"
#include "shell/menu/menu.hpp"

namespace sextet::menu {

int MoveBoxGameMenu::indexGameBox = 0;
Ref<GameObject> MoveBoxGameMenu::BoxGame;

namespace {
GameObject* findBox(int index) { return GameObject::find("BoxGame_" + std::to_string(index)); }
}  // namespace

// Throws for a box without a renderer; TransformZ logs that and carries on.
Color MoveBoxGameMenu::boxColor(GameObject& box) {
    auto* r = box.getComponent<MeshRenderer>();
    if (!r) throw std::runtime_error("'" + box.name() + "' has no renderer to take a colour from");
    // Read from the material it shares; material() would make it a copy of its own.
    if (const auto& shared = r->sharedMaterial()) return shared->color();
    return Color::white();   // a renderer without a material draws in the default white
}

void MoveBoxGameMenu::start() {
    BoxGame = findBox(indexGameBox);
    strzalki.clear();
    for (GameObject* arrow : GameObject::findGameObjectsWithTag("strzalki")) strzalki.emplace_back(arrow);
    boxes_.clear();
    for (GameObject* box : GameObject::findGameObjectsWithTag("BoxGame")) boxes_.emplace_back(box);
    arrowUp = GameObject::find("ArrowUp");
    arrowDown = GameObject::find("ArrowDown");
    if (BoxGame) changeColor(boxColor(*BoxGame));
    Vec3 p = transform().position();
    // Restores the last selection: with a spacing of 5, index 3 lifts the root to 15, which brings
    // the box hanging at -15 to height 0.
    transform().setPosition({p.x, static_cast<float>(indexGameBox) * kBoxSpacing, p.z});
    length = carouselLength(gameCount() + 1);
}

// Projects the pointer onto the root's depth before the camera, so pointer travel is measured in
// world units there. Without a camera it returns the last point, which keeps a drag still.
Vec3 MoveBoxGameMenu::fingerWorldPoint() const {
    Camera* cam = Camera::main();
    if (!cam) return targetPos;
    const Transform& ct = cam->transform();
    float depth = glm::dot(transform().position() - ct.position(), ct.forward());
    return cam->screenToWorldPoint({0.0f, Input::mousePosition().y, depth});
}

void MoveBoxGameMenu::update() {
    if (Input::getMouseButtonDown(0)) {
        // Only a press on the bare menu grabs the carousel: one on a panel, card, overlay or
        // button belongs to that.
        dragging_ = false;
        if (!Input::pointerOverWidget()) {
            if (int delta = arrowUnder(Input::mousePosition())) {
                step(delta);
            } else {
                dragging_ = true;
                // A drag cancels a glide still under way.
                stepTarget_.reset();
                tempPos = transform().position();
                targetPos = fingerWorldPoint();
                // Remembers the gap between the scaled finger height and the root, so the carousel
                // does not jump when grabbed. With the root at 10 and the finger at 2, the gap is
                // 2 * 1.5 - 10 = -7; moving the finger to 4 gives 6 + 7 = 13.
                tempY = Vec3(tempPos.x, targetPos.y * speedMove, tempPos.z) - tempPos;
            }
        }
    }
    if (!Input::getMouseButton(0)) dragging_ = false;
    if (dragging_) move();
    showArrows();
}

void MoveBoxGameMenu::step(int delta) {
    // Counts from a pending target, so quick presses add up: two steps down from 0 aim at 10.
    const float from = stepTarget_ ? *stepTarget_ : static_cast<float>(indexGameBox) * kBoxSpacing;
    stepTarget_ = std::clamp(from + static_cast<float>(delta) * kBoxSpacing, 0.0f, carouselLength(gameCount() + 1));
}

int MoveBoxGameMenu::arrowUnder(Vec2 screen) const {
    Camera* cam = Camera::main();
    if (!cam) return 0;
    // Generous for a thumb: the arrows are small.
    const float radius = 0.07f * static_cast<float>(Screen::height());
    auto hit = [&](const Ref<GameObject>& arrow) {
        if (!arrow || !arrow->activeInHierarchy()) return false;
        Vec3 s = cam->worldToScreenPoint(arrow->transform().position());
        return s.z > 0 && glm::length(Vec2(s) - screen) <= radius;
    };
    if (hit(arrowUp)) return -1;
    if (hit(arrowDown)) return 1;
    return 0;
}

void MoveBoxGameMenu::showArrows() {
    const int last = gameCount();   // the "More soon" box
    if (arrowUp && arrowUp->activeSelf() != (indexGameBox > 0)) arrowUp->setActive(indexGameBox > 0);
    if (arrowDown && arrowDown->activeSelf() != (indexGameBox < last)) arrowDown->setActive(indexGameBox < last);
}

void MoveBoxGameMenu::move() {
    targetPos = fingerWorldPoint();
    Vec3 p = transform().position();
    transform().setPosition(Vec3(p.x, targetPos.y * speedMove, p.z) - tempY);
    float y = transform().position().y;
    // The ends also write 0 to x and z, so the root has to stand at 0 on both axes.
    if (y >= length) transform().setPosition({0.0f, length, 0.0f});
    else if (y <= 0.0f) transform().setPosition({0.0f, 0.0f, 0.0f});
}

float MoveBoxGameMenu::PositionChange(float posY) const { return menu::PositionChange(posY, length); }

void MoveBoxGameMenu::fixedUpdate() {
    Vec3 p = transform().position();
    if (stepTarget_ && !dragging_) {
        // Covers a share of the remaining distance each step: 24% with a fixed step of 0.02
        // seconds. Within 0.01 it lands exactly on the target, so the snap below finds nothing
        // left to do.
        const float y = Mathf::lerp(p.y, *stepTarget_, kStepRate * Time::fixedDeltaTime());
        const bool arrived = std::fabs(*stepTarget_ - y) < 0.01f;
        transform().setPosition({p.x, arrived ? *stepTarget_ : y, p.z});
        if (arrived) stepTarget_.reset();
    } else if (std::fmod(p.y, kBoxSpacing) != 0.0f) {
        // Also runs during a drag, but move() sets the height from the pointer again at the next
        // update().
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
    // Runs after BoxGame is replaced, so the box selected before goes back to its parked depth and
    // the new one is skipped, then brought forward below.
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

// Tints each arrow's "Image" child through whichever renderer it has, and its other children
// through their particle system's start colour.
void MoveBoxGameMenu::changeColor(const Color& c) {
    for (auto& arrow : strzalki) {
        if (!arrow) continue;
        for (Transform* child : arrow->transform().children()) {
            GameObject& go = child->gameObject();
            if (go.name() == "Image") {
                if (auto* img = go.getComponent<ui::Image>()) img->color = c;
                if (auto* sprite = go.getComponent<SpriteRenderer>()) sprite->color = c;
                // Each arrow takes the colour on a material of its own, leaving any it shares alone.
                if (auto* mesh = go.getComponent<MeshRenderer>()) mesh->material().setColor(c);
            } else if (auto* ps = go.getComponent<ParticleSystem>()) {
                ps->startColor = c;
            }
        }
    }
}

}  // namespace sextet::menu
