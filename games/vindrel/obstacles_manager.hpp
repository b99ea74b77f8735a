#pragma once
// The spawner of the tunnel: holders from a pool (or copies of a template) placed at the spawn
// point at a pace that follows the score, the item pool, and the variant choice.
#include <array>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/resources.hpp"
#include "games/common/pool.hpp"
#include "games/common/scene_singleton.hpp"
#include "games/vindrel/events.hpp"
#include "games/vindrel/obstacle.hpp"
#include "games/vindrel/rules/obstacle.hpp"

namespace sextet::vindrel {

class GameManager;
class Obstacle;
class ObstacleRoot;

class ObstaclesManager final : public SceneSingleton<ObstaclesManager, SingletonRule::FoundOnFirstUse> {
public:
    bool StartObstacles = true;
    bool UsePoolMethod = true;
    float SpeedMultiplier = 2.0f;
    int SpaceBetweenSequences = 4;
    int SpaceBetweenSequencesInfinity = 4;
    int maxObstacles = 5;
    float maxWaitBetweenObstacles = 2.0f;
    float maxWaitBetweenObstaclesInfinity = 2.0f;
    int ProgressivePointsPerObstacles = 5;
    std::vector<Template> ObstacleTemplates;
    Template ItemTemplate;
    Ref<GameObject> SpawnObstacles;
    Ref<GameObject> ItemParent;

    Ref<Obstacle> LastObstacle;
    bool isGameOver = true;
    int Score = 0;
    SelectionState selection;
    std::vector<Ref<ObstacleRoot>> PoolArray;
    int CurrentPoolObject = 0;
    std::vector<Ref<GameObject>> PoolItemArray;
    int CurrentItemObject = 0;
    Ref<GameManager> m_GameManager;

    static constexpr int kItemPoolSize = 10;

    int LastObstacleID() const;
    bool CanSequence() const { return selection.CanSequence(); }
    int SelectNext(const std::vector<Obstacle*>& all);
    void SetLastObstacle(Obstacle* o) { LastObstacle = o; }
    GameObject* GetItem();
    void RemoveAllObstacles();
    // One holder at the spawn point, as the spawn routine places them.
    ObstacleRoot* SpawnOne();
    // A run starts with the tunnel already filled as if the spawner had been running, the
    // nearest holder kFirstArrival seconds from the box; returns the seconds until the next
    // holder is due at the spawn point.
    float FillTunnel();

    static constexpr float kFirstArrival = 3.0f;
    // Seconds the spawn routine waits after the holder it just placed.
    float nextWait() const;
    float currentSpeed() const;   // SpeedMultiplier x the level speed
    float unitsPerSecond() const { return currentSpeed() * kTravelFactor; }
    // Seconds until the next item in the tunnel reaches the box at `boxZ` (timeToNextItem).
    float nextItemIn(float boxZ);

    static constexpr float kTravelFactor = 5.0f;   // a holder travels currentSpeed() x this a second

    void OnStartPlay(const events::OnStartPlay&);
    void OnFailGame(const events::OnFailGame&);
    void OnPoint(const events::OnPoint& e);

protected:
    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;

private:
    Routine spawnLoop(float firstWait);
    std::vector<std::int32_t> ids_;   // scratch for SelectNext
    std::array<float, 32> depths_{};  // scratch for nextItemIn
    Pool holders_, items_;
};

}  // namespace sextet::vindrel
