/*
 * Moves the player's two blocks and ends the run when one is hit. On each frame PlayerManager
 * hands the mapped gesture to Move, which only advances the numbers in currentX; fixedUpdate then
 * writes them to the blocks on the physics step. Dead raises the game-over event, which
 * PlayerManager hears and answers by no longer calling Move.
 */
#include "games/dovrak/player.hpp"

#include "games/dovrak/settings.hpp"

#include "engine/core/time.hpp"
#include "engine/math/math.hpp"
#include "games/dovrak/speed_controllers.hpp"
#include "shell/user.hpp"

namespace sextet::dovrak {

namespace {
constexpr float kSmoothingPerSpeed = 0.1f / 6.5f;   // seconds of smoothing per unit of speed

void placeX(const Ref<GameObject>& block, float x) {
    // Physics steps can go on after Dead has destroyed the blocks, and the references are empty
    // too when the object had fewer than two children.
    if (!block) return;
    Transform& t = block->transform();
    t.setPosition({x, t.position().y, 0});
}
}  // namespace

void PlayerController::start() {
    Transform& t = transform();
    if (t.childCount() >= 2) playerTransform.Set(&t.getChild(0)->gameObject(), &t.getChild(1)->gameObject());
    // Read once, so later speed changes leave the smoothing alone: a speed of 5.5 gives about
    // 0.085 seconds.
    timeToMove = SpeedController::Speed * kSmoothingPerSpeed;
    if (!source) source = getComponent<AudioSource>();
}

void PlayerController::Move(InputType input) {
    targetX = targetsFor(input);
    const float dt = Time::deltaTime();
    // Speed carries this block's velocity from one call to the next, and Speed1 the other's;
    // sharing one would make the blocks disturb each other.
    currentX.Left() = Mathf::smoothDamp(currentX.Left(), targetX.Left(), Speed, timeToMove, Mathf::Infinity, dt);
    currentX.Right() = Mathf::smoothDamp(currentX.Right(), targetX.Right(), Speed1, timeToMove, Mathf::Infinity, dt);
}

void PlayerController::fixedUpdate() {
    placeX(playerTransform.Left(), currentX.Left());
    placeX(playerTransform.Right(), currentX.Right());
}

void PlayerController::Dead(int /*index*/) {
    // Both blocks can touch spikes in the same step; the run ends once.
    if (dead_) return;
    dead_ = true;
    Vec3 where = transform().position();
    // Taken before the blocks are destroyed, since the explosion is placed here afterwards;
    // without a left block it falls back to the player's own position.
    if (playerTransform.Left()) where = playerTransform.Left()->transform().position();
    Events::CallGameOver();
    if (playerTransform.Left()) Object::destroy(playerTransform.Left().get());
    if (playerTransform.Right()) Object::destroy(playerTransform.Right().get());
    if (explosionTemplate) instantiate(explosionTemplate, where, identityQuat());
    if (soundAllowed() && source && explosionClip) source->playOneShot(explosionClip, 1.0f);
    if (connector) {
        Object::destroy(connector.get());
        connector = nullptr;
    }
}

void PlayerManager::awake() {
    User::Instance().loadUser();
    if (!input) input = getComponent<InputManager>();
}

void PlayerManager::onEnable() {
    listener_ = Events::GameOverEvent.connect([this] { gameOver = true; });
}

void PlayerManager::onDisable() { listener_.disconnect(); }

void PlayerManager::update() {
    if (gameOver || !player || !input) return;
    player->Move(input->MappedInput());
}

}  // namespace sextet::dovrak
