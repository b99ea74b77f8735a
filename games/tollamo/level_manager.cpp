/*
 * Once a frame the values left on the circles are summed and divided by the batch's total to give
 * the share still standing. An empty list means the batch is broken: the next one is spawned, the
 * level goes up and the new level is reported. The total is not refreshed in that frame check;
 * OverrideTotalCircleValues works it out.
 */
#include "games/tollamo/level_manager.hpp"

#include "engine/services/services.hpp"
#include "games/tollamo/circles_manager.hpp"
#include "games/tollamo/hit_circle.hpp"
#include "games/tollamo/rules/play.hpp"

namespace sextet::tollamo {

// The leaderboard and its id are found with the scene, so a level's report in play finds them.
void LevelManager::awake() {
    leaderboard_ = &Leaderboard::instance();
    leaderboardId_ = ServiceConfig::get().leaderboardId("Tollamo");
}

void LevelManager::start() { Application::targetFrameRate = kTargetFrameRate; }

void LevelManager::CheckLevelIncrease() {
    CirclesManager* cm = CirclesManager::instance();
    if (!cm) return;
    levelCompletionCurrentValue = Number(0, 0);
    for (const HitCircle* c : cm->circles) levelCompletionCurrentValue.Sum(c->value);
    levelCompletionLerperNumber = levelCompletionCurrentValue.Divide(totalCircleValue);
    if (!cm->circles.empty()) return;
    cm->SpawnCircles(cm->CirclesToSpawnEachRound);
    ++level;
    if (!leaderboard_) leaderboard_ = &Leaderboard::instance();
    leaderboard_->reportScore(leaderboardId_, level, nullptr);   // the answer does not matter
    Log::debug("Tollamo: level ", level, " reached");
}

void LevelManager::OverrideTotalCircleValues() {
    CirclesManager* cm = CirclesManager::instance();
    if (!cm) return;
    Number per(0, 0);
    // The first circle stands for the whole batch, at its full value for the present level, so
    // damage already taken does not shrink the total.
    if (!cm->circles.empty()) {
        const HitCircle& first = *cm->circles.front();
        per = circleValue(first.baseValue, first.baseValueType, level, first.levelIncreaseMultiplier);
    }
    const int count = level == 1 ? cm->CirclesToSpawnInFirstPlay : cm->CirclesToSpawnEachRound;
    totalCircleValue = per;
    // One value plus count - 1 more: 10 circles worth 3 each give 3 + 27 = 30.
    totalCircleValue.Sum(per.Multiply(Number(static_cast<float>(count - 1), 0)));
}

}  // namespace sextet::tollamo
