/*
 * Runs the obstacle drops as one routine. start() picks the state from the stored tutorial
 * preference, and update() starts the routine once the state is playing. The routine fills the
 * pools, then alternates between dropping the drawn obstacle and waiting. The game-over broadcast
 * only sets a flag, which the routine reads after each gap, so a run that ends during a wait drops
 * nothing more.
 */
#include "games/dovrak/obstacle_generator.hpp"

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/render/renderer.hpp"
#include "games/dovrak/stored_keys.hpp"
#include "games/dovrak/speed_controllers.hpp"
#include "games/dovrak/tutorial_controller.hpp"

namespace sextet::dovrak {

void ObstacleGenerator::start() {
    listener_ = Events::GameOverEvent.connect([this] { isGameOver = true; });
    isTutShown = kTutorialPref.get();
    if (isTutShown != 0) {
        state = State::tutorial;
        Log::debug("Dovrak: tutorial first, no obstacles until it is done");
    } else {
        state = State::playing;
    }
}

void ObstacleGenerator::onDisable() { listener_.disconnect(); }

void ObstacleGenerator::update() {
    if (state == State::tutorial && !TutorialController::isRunning) state = State::playing;
    // tutorialEnded is the latch that keeps later frames from starting a second routine.
    if (state == State::playing && !tutorialEnded) {
        tutorialEnded = true;
        startRoutine(generate());
    }
}

void ObstacleGenerator::createPools() {
    objectPoolers[kSpikeLeft].init(obstacles.spikeLeft, 3);
    objectPoolers[kSpikeRight].init(obstacles.spikeRight, 3);
    objectPoolers[kSpikeBoth].init(obstacles.spikeBoth, 3);
    objectPoolers[kSpikeCenter].init(obstacles.spikeCenter, 2);
    objectPoolers[kBlocks].init(obstacles.blocks, 3);
}

int ObstacleGenerator::drawId() {
    return drawObstacleId(queue_, maxObstacleId, [](int a, int b) { return Random::range(a, b); });
}

Routine ObstacleGenerator::generate() {
    createPools();
    queue_ = SpecialQueue{};
    spikeId = drawId();
    co_await WaitSeconds{kFirstDropDelay};
    spikesGenerated = 1;
    while (!isGameOver) {
        Spawn(spikeId);
        // The next id is drawn before the wait because dropGap() reads the queue that drawId() has
        // just updated.
        spikeId = drawId();
        co_await WaitSeconds{dropGap(queue_, SpeedController::Speed)};
        spikesGenerated += 1;
        // With the threshold at 40, the count reaches 41 after the 40th drop. The 41st id is
        // already drawn by then, so the 42nd drop is the first that can be kBlocks.
        if (spikesGenerated > threshold && maxObstacleId == kBlocks) maxObstacleId = kBlocks + 1;
    }
}

void ObstacleGenerator::Spawn(int id) {
    auto pool = objectPoolers.find(id);
    if (pool == objectPoolers.end()) return;
    GameObject* copy = pool->second.get();
    if (!copy) return;
    copy->transform().setPosition(kDropPosition);
    const int index = copy->name() == "Enemy1(Clone)" ? 1 : 0;
    const Color c = GetColorSpawn(index);
    for (Transform* child : copy->transform().children())
        if (auto* r = child->gameObject().getComponent<Renderer>()) r->material().setColor(c);
    copy->setActive(true);
}

}  // namespace sextet::dovrak
