#pragma once
// Drops the obstacles: waits for the tutorial, then one obstacle after another at gaps that
// shrink with the falling speed, from a pool per obstacle kind.
#include <map>

#include "engine/core/component.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/routine.hpp"
#include "games/dovrak/events.hpp"
#include "games/common/pool.hpp"
#include "games/dovrak/rules/obstacle.hpp"

namespace sextet::dovrak {

class ObstacleGenerator final : public Component {
public:
    enum class State : int { tutorial = 0, playing = 1 };
    using SpecialQueue = dovrak::SpecialQueue;

    struct Obstacles {
        Template spikeLeft, spikeRight, spikeBoth, spikeCenter, blocks;
    };

    // Where every obstacle enters, above the top of the screen.
    static constexpr Vec3 kDropPosition{0, 12, 0};

    State state = State::playing;
    int isTutShown = 1;
    Obstacles obstacles;
    std::map<int, Pool> objectPoolers;
    int spikeId = 0;
    bool isGameOver = false;
    bool tutorialEnded = false;
    int maxObstacleId = kBlocks;   // exclusive bound of drawn ids
    int spikesGenerated = 0;
    int threshold = 40;            // obstacles dropped before the swinging blocks join

    Color32 GetColorSpawn(int index) const { return colorSpawn(index); }

protected:
    void start() override;
    void onDisable() override;
    void update() override;

private:
    Routine generate();
    void createPools();
    int drawId();
    void Spawn(int id);
    SpecialQueue queue_;
    Connection listener_;
};

}  // namespace sextet::dovrak
