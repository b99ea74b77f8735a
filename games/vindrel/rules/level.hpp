#pragma once
// Speeds, thresholds, the progress bar and the stored scores of a run. No runtime header here.
#include <cstdint>
#include <span>

#include "games/vindrel/rules/types.hpp"

namespace sextet::vindrel {

using LevelTable = std::span<const LevelInfo>;

// Every lookup below tolerates an empty table (speed 1, thresholds 0) and an index past its
// end (the last entry), so a bad table never reads outside it.
const LevelInfo* levelAt(LevelTable levels, int index);

// The tunnel speed: PickUp takes the last entry (in table order) whose PointsNeeded is below
// the item count, Free the current entry, any other mode entry 0.
std::int32_t levelSpeed(LevelTable levels, std::int32_t mode, int points, int lastLevel);

// A further entry follows `lastLevel`.
bool haveMoreLevels(LevelTable levels, int lastLevel);

// PointsNeeded of the current entry, and of the previous one (entry 0 on the first level).
std::int32_t nextScoreNeeded(LevelTable levels, int lastLevel);
std::int32_t lastScoreNeeded(LevelTable levels, int lastLevel);

// True when the item count `points` leaves the current entry (PickUp).
bool leavesLevelByItems(LevelTable levels, int lastLevel, int points);
// True when the timed score leaves the current entry (Free).
bool leavesLevelByScore(LevelTable levels, int lastLevel, int progressiveScore);

// Fill of the progress bar: whole percent of the items counted since the last level-up, as
// 0..1 (0 when the step is 0; integer division truncates towards zero; full past the step).
float progressFill(int pointByLevel, int nextScoreByLevel);

// The items a level asks for: a level is left at PointsNeeded + 1 items, so the first one
// takes PointsNeeded + 1 and each later one the difference of its threshold and the last.
std::int32_t itemsForLevel(LevelTable levels, int lastLevel);

// One timed step of the Free mode: a draw in min..max, truncated towards zero.
int timedStepPoints(float draw);

// What a game over writes. The last score lags one run: the first run after the scene loads
// is never stored as last score.
struct ScoreStorage {
    int cacheScore = 0;        // the run's score for the results screen
    int cacheLastScore = 0;    // held back until the next game over
    bool writeLast = false;    // store `lastToWrite` under the mode's last-score key
    int lastToWrite = 0;
    bool writeBest = false;    // store the run's score under the mode's best-score key
};
ScoreStorage storeScores(int playTimes, int cacheLastScore, int storedLast, int storedBest, int score);

}  // namespace sextet::vindrel
