#pragma once
// Spawns the numbered circles inside the field's bounds and keeps the living ones in order.
#include <vector>

#include "engine/core/core.hpp"
#include "games/common/pool.hpp"
#include "games/common/scene_singleton.hpp"

namespace sextet::tollamo {

class HitCircle;

class CirclesManager final : public SceneSingleton<CirclesManager> {
public:
    Template hitCircleTemplate;
    int CirclesToSpawnEachRound = 12;
    int CirclesToSpawnInFirstPlay = 2;
    float bound_spawnOffset = 0.7f;
    float minSpawnDistanceFromOthers = 1;
    std::vector<HitCircle*> circles;   // living circles in spawn order
    Ref<GameObject> leftBound, rightBound, topBound, bottomBound;
    Ref<GameObject> circleParent;      // where spawned circles go (the field)

    void SpawnCircles(int number);
    void RemoveCircle(HitCircle& circle);
    Vec3 RandomInbound();
    // A circle that goes away without RemoveCircle (a scene unload) leaves the list.
    void forget(HitCircle& circle);

protected:
    void start() override;
    void fixedUpdate() override { beginShownAgain(); }
    void update() override { beginShownAgain(); }

private:
    // The circles: each round shows hidden copies again rather than building new ones.
    void preparePool();
    void beginShownAgain();
    Pool pool_;
    std::vector<Vec3> takenScratch_;
};

}  // namespace sextet::tollamo
