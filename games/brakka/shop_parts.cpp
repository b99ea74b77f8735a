/*
 * Animates the shop and keeps its previews in step with the saved progress. Firing muzzles and
 * display points resolve the chosen ball to the same template and paint it from one shared
 * material cache, while the labels over items ask whether the item is owned. Muzzles and labels
 * re-read that state as they run, the display points when they are enabled, so a purchase needs no
 * call into them.
 */
#include "games/brakka/shop_parts.hpp"

#include <algorithm>
#include <string>

#include "engine/core/gameobject.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/math/pacing.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "engine/ui/selectable.hpp"
#include "games/brakka/ball_pool.hpp"
#include "games/brakka/ball_script.hpp"
#include "games/brakka/saved_progress.hpp"

namespace sextet::brakka {
namespace {

SavedProgress& progress() { return SavedProgress::Instance(); }

// The chosen ball's template; the first ball for a name the resources lack.
const Template* chosenBall() {
    // The fallback reads front(), so listBall must hold at least one ball. The returned template
    // can still be null.
    const std::string& name = progress().knowsBall(progress().nameBall) ? progress().nameBall : progress().listBall.front().name;
    return Resources::load("Brakka/" + name);
}

// One material per palette colour for all preview balls.
const std::shared_ptr<Material>& ballMaterial(int colour) {
    static std::shared_ptr<Material> cache[8];
    // Slots 0 to 6 belong to the palette; an index outside, such as -1 or 9, lands in slot 7,
    // which keeps the colour of the first such index.
    auto& m = cache[(colour >= 0 && colour < 7) ? colour : 7];
    if (!m) m = Material::create(SavedProgress::GetColor(colour), Shading::Unlit);
    return m;
}

void paint(GameObject& ball) {
    if (auto* r = ball.getComponent<MeshRenderer>()) r->setSharedMaterial(ballMaterial(progress().colorBall));
}

}  // namespace

void RotateSpawnBall::start() {
    timeSpawnBall = 0.1f;
    timeToBall.restart(timeSpawnBall);
}

void RotateSpawnBall::update() {
    Transform* grand = transform().parent() ? transform().parent()->parent() : nullptr;
    Transform* great = grand ? grand->parent() : nullptr;
    // The expected chain is muzzle, gun, Gun node, character; a shorter one gives no centre to
    // fire away from, so nothing is launched.
    if (!great) return;
    const Vec3 v = great->position() - transform().position();
    timeToBall.advance(Time::deltaTime());
    while (timeToBall.take(timeSpawnBall)) {
        const Template* t = chosenBall();
        if (!t) continue;
        const Vec3 velocity = 10.0f * glm::normalize(-v);
        // A shot that came due earlier starts further along its path: 0.02 s late at speed 10 is
        // 0.2 units out, which keeps the stream evenly spaced.
        GameObject& ball = BallPool::launch(*t, transform().position() + velocity * static_cast<float>(timeToBall.late()));
        paint(ball);
        if (auto* body = ball.getComponent<Rigidbody>()) body->setVelocity(velocity);
    }
}

void CreateNewBallShop::onEnable() {
    // The first enable comes before start(), which does the first build; later ones pick up a ball
    // or colour chosen meanwhile.
    if (started()) rebuild();
}

void CreateNewBallShop::start() { rebuild(); }

// The balls are built again only for another ball; showing the same one again (switching the
// shop's mode back) keeps them and paints them in the chosen colour.
void CreateNewBallShop::rebuild() {
    const Template* t = chosenBall();
    // A destroyed preview ball makes its Ref test false, which forces a full rebuild even for the
    // same template.
    if (t && t == builtFor_ && std::all_of(shown_.begin(), shown_.end(), [](const Ref<GameObject>& b) { return b; })) {
        for (const Ref<GameObject>& ball : shown_) paint(*ball);
        return;
    }
    for (Transform* point : transform().children())
        for (Transform* shown : point->children()) Object::destroy(&shown->gameObject());
    shown_.clear();
    builtFor_ = t;
    if (!t) return;
    for (auto& point : place) {
        if (!point) continue;
        GameObject& ball = instantiate(*t, point->transform().position(), identityQuat(), &point->transform());
        shown_.emplace_back(ball);
        // These copies are only for show: with the script off and the body kinematic, a ball stays
        // on its point.
        if (auto* script = ball.getComponent<BallScript>()) script->setEnabled(false);
        ball.setTag("Ball_Gun");
        paint(ball);
        ball.transform().setLocalScale(ball.transform().localScale() * 1.1f);
        if (auto* body = ball.getComponent<Rigidbody>()) body->setKinematic(true);
    }
}

void ChangeColor::start() { follow(); }

void ChangeColor::update() {
    if (SceneManager::activeSceneName() == "Shop_Brakka") follow();
}

void ChangeColor::follow() {
    Transform* parent = transform().parent();
    if (!parent) return;
    auto* from = parent->gameObject().getComponent<MeshRenderer>();
    auto* to = getComponent<MeshRenderer>();
    if (!from || !to || !from->sharedMaterial()) return;
    const Color c = from->sharedMaterial()->color();
    if (!to->sharedMaterial() || to->sharedMaterial()->color() != c) to->material().setColor(c);
}

void RotatePlayer::update() { transform().rotate({0, 0, stepOver(-3, Time::deltaTime())}); }

void RotateLock::update() {
    const float turn = stepOver(1, Time::deltaTime());
    transform().rotate({turn, turn, 0});
}

void Shop::start() {
    for (GameObject* go : GameObject::findGameObjectsWithTag("bShop")) buttons_.emplace_back(go);
    EnableButtons();
}

void Shop::EnableButtons() {
    std::string names;
    for (auto& b : buttons_) {
        if (!b) continue;
        if (auto* button = b->getComponent<ui::Button>()) button->setEnabled(true);
        names += " " + b->name();
    }
    Log::debug("Brakka shop: ", buttons_.size(), " buttons on:", names);
}

bool ShopItemLook::owned() const {
    const SavedProgress& p = progress();
    switch (kind) {
        case Kind::Character: return p.getCharacterType(name) != TypeOwn::ToBuy;
        case Kind::Ball: return p.getBallType(name) != TypeOwn::ToBuy;
        case Kind::Gun: return p.getGunType(id) != TypeOwn::ToBuy;
        case Kind::Colour: return p.getColorBallType(id) != TypeOwn::ToBuy;
    }
    return true;
}

void ShopItemLook::lateUpdate() {
    if (!target) return;
    transform().setPosition(target->transform().position() + offset);
    const int state = owned() ? 1 : 0;
    // shownState_ starts at -1, so the first pass always applies; later ones act only when
    // ownership changes. The price text is written in the same step, so cost must be set before
    // it.
    if (state == shownState_) return;
    shownState_ = state;
    if (lock) lock->setActive(!state);
    if (price) {
        price->gameObject().setActive(!state);
        price->text = std::to_string(cost);
    }
    // Locked items are dimmed.
    target->forEachComponentInChildren<MeshRenderer>([&](MeshRenderer& r) { r.setFadeAlpha(state ? 1.0f : 0.45f); }, true);
}

void ScreenFlash::onEnable() { left_ = seconds; }

void ScreenFlash::update() {
    // With 0.35 s and a peak of 0.6, 0.175 s left gives an alpha of 0.3. Unscaled time keeps the
    // fade going while game time is stopped.
    left_ -= Time::unscaledDeltaTime();
    if (auto* graphic = getComponent<ui::Graphic>()) graphic->color.a = std::max(0.0f, left_ / seconds) * peak;
    if (left_ <= 0) gameObject().setActive(false);
}

}  // namespace sextet::brakka
