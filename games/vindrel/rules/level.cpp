/*
 * Answers questions about the level table: speed, points needed, when a level is left, progress,
 * and which scores to store. Nothing is kept between calls; the caller passes in the level index
 * and the counts.
 */
#include "games/vindrel/rules/level.hpp"

#include <algorithm>

namespace sextet::vindrel {

const char* sideName(LevelSides s) {
    switch (s) {
        case LevelSides::Left: return "Left";
        case LevelSides::Right: return "Right";
        case LevelSides::Up: return "Up";
        case LevelSides::Down: return "Down";
    }
    return "?";
}

const LevelInfo* levelAt(LevelTable levels, int index) {
    // Null means an empty table only. Otherwise the index is clamped: with 5 levels, -1 gives
    // level 0 and 9 gives level 4.
    if (levels.empty()) return nullptr;
    const int last = static_cast<int>(levels.size()) - 1;
    return &levels[static_cast<std::size_t>(std::clamp(index, 0, last))];
}

std::int32_t levelSpeed(LevelTable levels, std::int32_t mode, int points, int lastLevel) {
    const LevelInfo* first = levelAt(levels, 0);
    if (!first) return 1;
    std::int32_t speed = first->Speed;
    if (mode == static_cast<std::int32_t>(GameMode::PickUp)) {
        // The last match wins, so the table must be in rising order of PointsNeeded. With needs of
        // 5, 10 and 20, 12 points give the second level's speed.
        for (const LevelInfo& l : levels)
            if (l.PointsNeeded < points) speed = l.Speed;
    } else if (mode == static_cast<std::int32_t>(GameMode::Free)) {
        speed = levelAt(levels, lastLevel)->Speed;
    }
    return speed;
}

bool haveMoreLevels(LevelTable levels, int lastLevel) { return lastLevel + 1 < static_cast<int>(levels.size()); }

std::int32_t nextScoreNeeded(LevelTable levels, int lastLevel) {
    const LevelInfo* l = levelAt(levels, lastLevel);
    return l ? l->PointsNeeded : 0;
}

std::int32_t lastScoreNeeded(LevelTable levels, int lastLevel) {
    const LevelInfo* l = levelAt(levels, lastLevel > 0 ? lastLevel - 1 : 0);
    return l ? l->PointsNeeded : 0;
}

bool leavesLevelByItems(LevelTable levels, int lastLevel, int points) {
    // The need must be passed, not just met: a need of 10 is left at 11.
    return haveMoreLevels(levels, lastLevel) && points > levelAt(levels, lastLevel)->PointsNeeded;
}

bool leavesLevelByScore(LevelTable levels, int lastLevel, int progressiveScore) {
    return haveMoreLevels(levels, lastLevel) && progressiveScore > levelAt(levels, lastLevel)->ProgressiveNeeded;
}

float progressFill(int pointByLevel, int nextScoreByLevel) {
    if (nextScoreByLevel == 0) return 0;
    // Integer division keeps whole percents: 1 of 3 gives 33, so 0.33. A surplus is capped at 1.
    return std::min(1.0f, static_cast<float>(pointByLevel * 100 / nextScoreByLevel) / 100.0f);
}

std::int32_t itemsForLevel(LevelTable levels, int lastLevel) {
    const std::int32_t next = nextScoreNeeded(levels, lastLevel);
    // Since a need must be passed, a first level needing 5 takes 6 items; if the second needs 12,
    // leaving it takes 12 - 5 = 7 more.
    return lastLevel > 0 ? next - lastScoreNeeded(levels, lastLevel) : next + 1;
}

int timedStepPoints(float draw) { return static_cast<int>(draw); }

// After the first play the cached previous score is written as the last one and the new score
// takes its place in the cache. With 7 cached, a score of 12 and a stored best of 12, 7 is written
// and the best stays.
ScoreStorage storeScores(int playTimes, int cacheLastScore, int storedLast, int storedBest, int score) {
    ScoreStorage out;
    out.cacheScore = score;
    if (playTimes > 1) {
        out.writeLast = true;
        out.lastToWrite = cacheLastScore;
        out.cacheLastScore = score;
    } else {
        out.cacheLastScore = storedLast;
    }
    out.writeBest = storedBest < score;
    return out;
}

}  // namespace sextet::vindrel
