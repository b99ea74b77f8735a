/*
 * Moves a shop carousel along x, where 0 shows the first slot and -last the final one. In drive(),
 * a press records where finger and carousel were, a hold follows the finger, and any position
 * between slots eases toward the nearest. The arrow steps shift the same x by one slot, and
 * parkOthers() sends unselected items to the row behind.
 */
#include "games/brakka/shop_carousel.hpp"

#include <cmath>

#include "engine/core/gameobject.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/camera/camera.hpp"
#include "engine/render/renderer.hpp"
#include "games/brakka/rules/shop.hpp"

namespace sextet::brakka {
namespace {

// The finger's world x at the carousel's depth, through the main camera.
float fingerX(const Transform& carousel) {
    Camera* cam = Camera::main();
    if (!cam) return 0;
    const float depth = carousel.position().z - cam->transform().position().z;
    return cam->screenToWorldPoint({Input::mousePosition().x, Input::mousePosition().y, depth}).x;
}

}  // namespace

void ShopCarousel::drive(bool ours, float last, float height) {
    Transform& t = transform();
    if (Input::getMouseButtonDown(0)) {
        tempPos = t.position();
        tempX = Vec3(fingerX(t), 0, 0);
    }
    if (Input::getMouseButton(0) && ours) {
        // Keeps the grab offset, so the carousel does not jump to the finger. Pressed at 1 with
        // the carousel at -5, the offset is 6, and a finger at 0 gives -6.
        float x = fingerX(t) - (tempX.x - tempPos.x);
        if (x <= -last) x = -last;
        else if (x >= 0) x = 0;
        t.setPosition({x, height, 0});
    }
    Vec3 p = t.position();
    // Each frame closes a share of the gap: with a 0.02 second frame, 4% of it.
    if (std::fmod(p.x, kSlotSpacing) != 0) {
        p.x = Mathf::lerp(p.x, -nearestSlot(-p.x, last), 2 * Time::deltaTime());
        t.setPosition(p);
    }
}

void ShopCarousel::showArrows(bool previous, bool next) {
    if (arrow[0]) arrow[0]->setActive(previous);
    if (arrow[1]) arrow[1]->setActive(next);
}

void ShopCarousel::findParked(std::string_view tag) {
    if (taggedFound_) return;
    // Set before the search, so an empty result also counts and later items are not picked up.
    taggedFound_ = true;
    for (const auto& o : gameObject().scene().objects())
        if (!o->isDestroying() && o->compareTag(tag)) tagged_.emplace_back(o.get());
}

void ShopCarousel::parkOthers(std::string_view tag, const GameObject* chosen, float y, float z) {
    findParked(tag);
    for (const Ref<GameObject>& item : tagged_) {
        GameObject* go = item.get();
        if (!go || !go->activeInHierarchy() || go == chosen) continue;
        Transform& t = go->transform();
        t.setPosition({t.position().x, y, z});
    }
}

void ShopCarousel::ButtonMoveLeft() { transform().translate({kSlotSpacing, 0, 0}, true); }
void ShopCarousel::ButtonMoveRight() { transform().translate({-kSlotSpacing, 0, 0}, true); }

Color colourOf(const Ref<GameObject>& go) {
    if (!go) return Color::clear();
    auto* r = go->getComponent<MeshRenderer>();
    return r && r->sharedMaterial() ? r->sharedMaterial()->color() : Color::clear();
}

void setColour(GameObject& go, const Color& c) {
    if (auto* r = go.getComponent<MeshRenderer>()) r->material().setColor(c);
}

void tipTowardCamera(Transform& t, Vec3 base) {
    // Setting the angles afresh keeps repeated calls from adding up.
    t.setEulerAngles(base);
    t.rotate({-14, 0, 0});
}

}  // namespace sextet::brakka
