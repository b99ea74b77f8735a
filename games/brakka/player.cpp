#include "games/brakka/player.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "engine/camera/camera.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/renderer.hpp"
#include "games/brakka/ball_pool.hpp"
#include "games/brakka/bonus_manager.hpp"
#include "games/brakka/box_feedback.hpp"
#include "games/brakka/brakka_sounds.hpp"
#include "games/brakka/game_manager.hpp"
#include "games/brakka/rules/turret.hpp"
#include "games/brakka/tags.hpp"
#include "games/brakka/saved_progress.hpp"
#include "shell/user.hpp"

namespace sextet::brakka {

float Player::setBallTime(float multiply) {
    timeSpawnBall = shotInterval(SavedProgress::Instance().speedLevel, multiply);
    return timeSpawnBall;
}

void Player::start() {
    endRightMove = kTurretRight;
    canDestroyPlayer = true;
    nextShoot.restart();
    standardDirection = {0, 0, 10};
    bonusDirectionL = {-2, 0, 10};
    bonusDirectionR = {2, 0, 10};
    setBallTime(1);
    const std::int32_t barrels = SavedProgress::Instance().countShotPlayer;
    const std::string path = "Gun/Gun_" + std::to_string(barrels);
    Transform* gun = transform().find(path);
    spawnBallplace = gun ? &gun->gameObject() : nullptr;
    // Only the chosen gun shows on the turret in play.
    if (Transform* guns = transform().find("Gun"))
        for (Transform* g : guns->children()) g->gameObject().setActive(g == gun);
    if (!gun) Log::warning("Brakka: the turret ", name(), " has no gun at ", path, "; it fires nothing");
    Log::debug("Brakka: turret ", name(), " with ", barrels, " barrels, a shot every ", timeSpawnBall, " s");
}

void Player::update() {
    const bool over = GameManager::isGameOver;
    if (!over) fire();
    if (over) {
        if (canDestroyPlayer) breakApart();
        return;
    }
    // A press that a button took is not a drag.
    if (Input::getMouseButtonDown(0) && !Input::pointerOverWidget()) {
        TempPos = transform().position();
        const Vec3 p = fingerPoint();
        tempX = Vec3(p.x * speedMove, TempPos.y, TempPos.z) - TempPos;
        dragging_ = true;
    }
    if (!Input::getMouseButton(0)) dragging_ = false;
    if (dragging_) move();
    follow();
    steerByKeys();
}

// Every shot that fell due since the last frame, so the rate is the same at any frame rate.
void Player::fire() {
    nextShoot.advance(Time::deltaTime());
    while (nextShoot.take(std::max(timeSpawnBall, kShortestInterval))) {
        const float late = static_cast<float>(nextShoot.late());
        if (BonusManager::getBonusVector()) {
            SpawnBall(bonusDirectionR, late);
            SpawnBall(bonusDirectionL, late);
        } else {
            SpawnBall(standardDirection, late);
            setBallTime(BonusManager::getBonusDamageBall() ? 4.0f : 1.0f);
        }
    }
}

// The finger's screen x, at screen y 0 and at the turret's depth in front of the camera.
Vec3 Player::fingerPoint() const {
    Camera* cam = Camera::main();
    if (!cam) return transform().position();
    const float depth = transform().position().z - cam->transform().position().z;
    return cam->screenToWorldPoint({Input::mousePosition().x, 0, depth});
}

// The drag's place for the turret: 1.5 times the finger's travel from where it stood, within
// the lane; follow() takes it there.
void Player::move() {
    targetPos = fingerPoint();
    followX_ = clampTurretX(targetPos.x * speedMove - tempX.x, endRightMove);
    following_ = true;
}

void Player::follow() {
    if (!following_) return;
    Transform& t = transform();
    Vec3 p = t.position();
    const float dt = Time::deltaTime();
    if (dt <= 0) return;
    p.x += (followX_ - p.x) * (1 - std::exp(-dt / std::max(followSeconds, 1e-4f)));
    if (std::abs(followX_ - p.x) < 1e-3f) {
        p.x = followX_;
        following_ = false;
    }
    t.setPosition({p.x, 0.2f, 0});
}

void Player::steerByKeys() {
    const float axis = Input::getAxisRaw("Horizontal");
    if (axis == 0) return;
    following_ = false;
    Transform& t = transform();
    Vec3 p = t.position();
    p.x = clampTurretX(p.x + axis * keySpeed * Time::deltaTime(), endRightMove);
    t.setPosition(p);
}

void Player::SpawnBall(const Vec3& direction, float late) {
    // At high fire rates the hits' knocks carry the sound; a click a shot would rattle.
    if (User::Instance().volume && shotClip && BrakkaSounds::shotClicks(timeSpawnBall))
        if (auto* source = getComponent<AudioSource>()) source->playOneShot(shotClip, 0.35f);
    if (!spawnBallplace) return;
    for (Transform* muzzle : spawnBallplace->transform().children()) InstantiateBall(muzzle->position(), direction, late);
}

namespace {
// Cuts a template path down to its last part, so a name ending in /Ball_1 matches the saved
// Ball_1. A name without a slash is returned whole.
std::string_view baseName(std::string_view name) {
    const auto slash = name.rfind('/');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}
}  // namespace

const Template& Player::ballTemplate() const {
    const std::string& wanted = SavedProgress::Instance().nameBall;
    for (const Template* t : {&ball_0, &ball_1, &ball_2})
        if (baseName(t->name) == wanted) return *t;
    return ball_0;
}

void Player::InstantiateBall(const Vec3& position, const Vec3& direction, float late) {
    const Template& t = ballTemplate();
    if (!t) return;
    // The speed effect sends the balls faster, so they reach the boxes sooner.
    const float speed = 10.0f * (BonusManager::getBonusSpeedBall() ? BonusManager::kFastBalls : 1.0f);
    const Vec3 velocity = glm::normalize(direction) * speed;
    GameObject& ball = BallPool::launch(t, position + velocity * late);
    // One material of the chosen colour for every ball of the run.
    if (!ballMaterial_) ballMaterial_ = Material::create(SavedProgress::GetColor(SavedProgress::Instance().colorBall), Shading::Unlit);
    if (auto* r = ball.getComponent<MeshRenderer>()) r->setSharedMaterial(ballMaterial_);
    if (auto* body = ball.getComponent<Rigidbody>()) body->setVelocity(velocity);
}

void Player::onCollisionEnter(Collision& collision) { boxReached(collision.gameObject()); }

void Player::onTriggerEnter(Collider& other) { boxReached(other.gameObject()); }

// The first box to reach the turret ends the run and is the one that blinks.
void Player::boxReached(GameObject& box) {
    if (!tags::isBox(box.tag())) return;
    if (!GameManager::isGameOver)
        if (auto* feedback = box.getComponent<BoxFeedback>()) feedback->markCrossed();
    GameManager::isGameOver = true;
}

void Player::breakApart() {
    canDestroyPlayer = false;
    // The position and material are still read below, so this depends on destroy() not removing
    // the object immediately.
    Object::destroy(gameObject());
    if (!effectBox) return;
    GameObject& effect = instantiate(effectBox, transform().position(), identityQuat());
    auto* body = getComponentInChildren<MeshRenderer>();
    if (auto* particles = effect.getComponentInChildren<ParticleSystem>(); particles && body) {
        // The debris takes the turret's material and colour, so it matches the character that was
        // in play.
        particles->setSharedMaterial(body->sharedMaterial());
        if (body->sharedMaterial()) particles->startColor = body->sharedMaterial()->color();
    }
}

}  // namespace sextet::brakka
