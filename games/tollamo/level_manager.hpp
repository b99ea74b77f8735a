#pragma once
// The game level and the ball levels; watches the circles, raises the level when the last
// one breaks (spawning the next batch first) and reports it to the leaderboard.
#include <string>
#include <vector>

#include "engine/core/core.hpp"
#include "games/common/scene_singleton.hpp"
#include "games/tollamo/rules/number.hpp"

namespace sextet {
class Leaderboard;
}

namespace sextet::tollamo {

class LevelManager final : public SceneSingleton<LevelManager> {
public:
    static constexpr int kTargetFrameRate = 60;

    int level = 1;
    std::vector<int> ballLevels;   // by ball index; 0 = not bought
    Number levelCompletionCurrentValue;
    Number totalCircleValue;
    Number levelCompletionLerperNumber;   // remaining / total
    bool tutorialHitCircleSet = false;

    void CheckLevelIncrease();
    void OverrideTotalCircleValues();

protected:
    void awake() override;
    void start() override;
    void update() override { CheckLevelIncrease(); }

private:
    Leaderboard* leaderboard_ = nullptr;
    std::string leaderboardId_;   // looked up once
};

}  // namespace sextet::tollamo
