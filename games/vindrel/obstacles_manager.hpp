#pragma once
// Obstacle holders coming down the tunnel, their variants, the deadly parts, the items, and
// the parts that move.
#include <array>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/resources.hpp"
#include "engine/render/particles.hpp"
#include "games/common/pool.hpp"
#include "games/vindrel/events.hpp"
#include "games/vindrel/rules/obstacle.hpp"
#include "games/common/scene_singleton.hpp"

namespace sextet {
class BoxCollider;
}

namespace sextet::vindrel {

class GameManager;
class Obstacle;
class ObstacleDynamic;
class ObstacleRoot;

class ObstaclesManager final : public SceneSingleton<ObstaclesManager, SingletonRule::FoundOnFirstUse> {
public:
    bool StartObstacles = true;
    bool UsePoolMethod = true;
    float SpeedMultiplier = 2.0f;
    int SpaceBetweenSecuences = 4;
    int SpaceBetweenSecuencesInfinity = 4;
    int maxObstacles = 5;
    float maxWaitBetweenObstacles = 2.0f;
    float maxWaitBetweenObstaclesInfinity = 2.0f;
    int ProgresivePointsPerObstacles = 5;
    std::vector<Template> ObstacleTemplates;
    Template ItemTemplate;
    Ref<GameObject> SpawnObtacles;
    Ref<GameObject> ItemParent;

    Ref<Obstacle> LastObstacle;
    bool isGameOver = true;
    int Score = 0;
    SelectionState selection;
    std::vector<Ref<ObstacleRoot>> PoolArray;
    int CurrenPoolObject = 0;
    std::vector<Ref<GameObject>> PoolItemArray;
    int CurrenItemObject = 0;
    Ref<GameManager> m_GameManager;

    static constexpr int kItemPoolSize = 10;

    int LastObstacleID() const;
    bool CanSecuence() const { return selection.CanSecuence(); }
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

// One spawned obstacle: several variants, of which the ones sharing the selected id show.
class ObstacleRoot final : public Component {
public:
    Vec2 HorizontalLimit{-1, 1};
    Vec2 VerticalLimit{-1, 1};
    Template explosion;
    Ref<GameObject> PickupEffect;
    Template ItemTemplate;
    std::vector<Ref<Obstacle>> AllObstacles;
    bool PassPlayer = false;
    Ref<ObstacleRoot> self;
    Ref<Obstacle> ActiveObstacle;
    float distance = 0;
    bool pooled = false;

    Obstacle* TheObstacle() const { return ActiveObstacle.get(); }
    void OnPickUp(Transform& item);
    void DoExplosion(const Vec3& at);
    void Destroy();   // retire: hidden when pooled, destroyed otherwise

    static constexpr float kPassDistance = 10.0f;
    static constexpr float kRetireDistance = 1.0f;
    static constexpr float kExplosionLife = 5.0f;

protected:
    void awake() override;
    void onEnable() override;
    void update() override;

private:
    void selectVariant();
    std::vector<Obstacle*> variants_;   // scratch
};

// One variant of a holder. Places an item on a free wall spot each time it is shown.
class Obstacle final : public Component, public ObstacleRule {
public:
    Ref<ObstacleRoot> m_Root;
    Vec3 InstancePosition{0, 0, 0};
    Ref<GameObject> cacheObject;

    // Places the item of this showing if it has none yet (in PickUp mode); the first frame
    // it is active does so at the latest.
    void PlaceItemIfDue();

protected:
    void awake() override;
    void onEnable() override;
    void update() override;

private:
    void placeItem();
    bool needsItem_ = false;
    Ref<ObstacleDynamic> dynamic_;   // the variant's moving parts, if any
};

// A part that ends the run when the box touches it.
class ObstacleCollision final : public Component {
protected:
    void onTriggerEnter(Collider& other) override;
};

// An item: the box takes it by touching it.
class ItemPickUp final : public Component {
public:
    bool pooled = false;

protected:
    void onTriggerEnter(Collider& other) override;
};

// A pose that goes back and forth between where the part was placed and `To`.
struct DynamicPose {
    bool Enable = false;
    Vec3 To{0, 0, 0};
    float Lerp = 12.0f;
    float Delay = 12.0f;
    Transform* m_Transform = nullptr;
    bool isForward = true;
    Vec3 defaultPosition{0, 0, 0};
    Vec3 CurrentPosition{0, 0, 0};
    float rate = 0;
};
struct PositionDynamic : DynamicPose {
    void Init(Transform& t);
    void OnUpdate();
};
struct RotationDynamic : DynamicPose {
    bool AutoRotate = false;
    void Init(Transform& t);
    void OnUpdate();
};
struct ScaleDynamic : DynamicPose {
    void Init(Transform& t);
    void OnUpdate();
};
struct DynamicInfo {
    Ref<GameObject> Transform;
    PositionDynamic Position;
    RotationDynamic Rotation;
    ScaleDynamic Scale;
};

class ObstacleDynamic final : public Component {
public:
    // The room its first showing measures in, made with it (it is shown in the middle of play).
    ObstacleDynamic() {
        sweeps_.reserve(8);
        colliders_.reserve(8);
    }
    std::vector<DynamicInfo> Objects;
    int IndexToTake = 0;
    // Copies the current pose of Objects[IndexToTake] into its To values (a scene-editing aid).
    void GetTo();
    // Whether the world box `center` +- `half` reaches into the room a moving part needs
    // over its whole travel (not only where it stands now).
    bool sweepReaches(const Vec3& center, const Vec3& half) const;

protected:
    void onEnable() override;
    void lateUpdate() override;

private:
    void measureSweeps();
    bool initialised_ = false;
    std::vector<PartSweep> sweeps_;   // in this object's space, measured once
    std::vector<BoxCollider*> colliders_;   // scratch of measureSweeps
};

// Turns a decorative part about its forward axis. Shown again (a pooled item), it starts
// over from the pose it was built with.
class AutoRotate final : public Component {
public:
    float Speed = 10.0f;   // degrees per second

protected:
    void awake() override { built_ = transform().localRotation(); }
    void onEnable() override { transform().setLocalRotation(built_); }
    void lateUpdate() override;

private:
    Quat built_{1, 0, 0, 0};
};

}  // namespace sextet::vindrel
