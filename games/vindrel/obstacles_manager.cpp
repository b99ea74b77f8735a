/*
 * Spawns the obstacle holders of a run, spaces them and tracks what the next choice depends on. A
 * start event clears the tunnel, fills it with holders as if spawning had long been under way, and
 * starts a loop that adds the rest; a fail event stops that loop. Holders and items come from
 * pools used as rings, or are instantiated when pooling is off. Each holder, on being enabled,
 * calls back into SelectNext and SetLastObstacle, and the last obstacle in turn affects the next
 * wait.
 */
#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "games/vindrel/event_bus.hpp"
#include "games/vindrel/game_manager.hpp"
#include "games/vindrel/item_pick_up.hpp"
#include "games/vindrel/obstacle.hpp"
#include "games/vindrel/obstacle_root.hpp"
#include "games/vindrel/obstacles_manager.hpp"
#include "games/vindrel/stored_keys.hpp"

namespace sextet::vindrel {

using namespace events;

namespace {
// Added to each wait in both FillTunnel and spawnLoop; the two must agree or the prefilled holders
// would be spaced differently from the spawned ones.
constexpr float kLoopFrame = 1.0f / 60.0f;
int randomRange(int a, int b) { return Random::range(a, b); }
}  // namespace

void ObstaclesManager::awake() {
    m_GameManager = GameManager::findOrCreate();
    const GameMode mode = stored::readGameMode();
    selection.DefaultSpaceBetweenSequences =
        selection.CurrentSequence - (mode == GameMode::Free ? SpaceBetweenSequences : SpaceBetweenSequencesInfinity);
    ids_.reserve(16);
    selection.candidates.reserve(16);
    if (ObstacleTemplates.empty()) Log::error("Vindrel: the obstacle manager has no holder template; nothing spawns");
}

void ObstaclesManager::start() {
    if (!UsePoolMethod || ObstacleTemplates.empty()) return;
    // Twice the limit, at least one: maxObstacles 5 makes 10 holders. The pool is built from the
    // first template alone, so the obstacle level has no effect on pooled holders.
    const int count = std::max(1, 2 * maxObstacles);
    holders_.init(ObstacleTemplates[0], count, count);
    for (const Ref<GameObject>& copy : holders_.objects()) {
        if (!copy) continue;
        if (SpawnObstacles) copy->transform().setParent(&SpawnObstacles->transform(), false);
        auto* root = copy->getComponent<ObstacleRoot>();
        // Makes Destroy hide the holder; destroying it would leave a hole in the ring.
        if (root) root->pooled = true;
        // Each variant takes an item as it is shown: room for it now.
        copy->forEachComponentInChildren<Obstacle>(
            [](Obstacle& o) { o.transform().reserveChildren(o.transform().children().size() + 1); }, true);
        // A copy without an ObstacleRoot still takes a slot, as null, and SpawnOne returns nothing
        // on its turn.
        PoolArray.emplace_back(root);
    }
    // Without a template the item pool stays empty, GetItem returns null and variants show without
    // items.
    if (!ItemTemplate) return;
    items_.init(ItemTemplate, kItemPoolSize, kItemPoolSize);
    for (const Ref<GameObject>& item : items_.objects()) {
        if (!item) continue;
        if (ItemParent) item->transform().setParent(&ItemParent->transform(), false);
        if (auto* pick = item->getComponent<ItemPickUp>()) pick->pooled = true;
        PoolItemArray.emplace_back(item);
    }
}

void ObstaclesManager::onEnable() {
    auto& bus = EventBus::Global();
    bus.AddListener(this, &ObstaclesManager::OnStartPlay);
    bus.AddListener(this, &ObstaclesManager::OnFailGame);
    bus.AddListener(this, &ObstaclesManager::OnPoint);
}

// Mirrors onEnable, so a disabled manager hears no events and enabling it again does not add a
// second listener.
void ObstaclesManager::onDisable() {
    auto& bus = EventBus::Global();
    bus.RemoveListener(this, &ObstaclesManager::OnStartPlay);
    bus.RemoveListener(this, &ObstaclesManager::OnFailGame);
    bus.RemoveListener(this, &ObstaclesManager::OnPoint);
}

void ObstaclesManager::OnStartPlay(const events::OnStartPlay&) {
    // The order matters. Old holders are hidden first so they can be enabled afresh, the old loop
    // is stopped so two never run together, and isGameOver is cleared before FillTunnel because a
    // holder enabled while it is set picks no variant.
    RemoveAllObstacles();
    stopAllRoutines();
    isGameOver = false;
    if (StartObstacles) startRoutine(spawnLoop(FillTunnel()));
}

void ObstaclesManager::OnFailGame(const events::OnFailGame&) {
    // Only spawning stops here; holders already in the tunnel are left as they are.
    isGameOver = true;
    stopAllRoutines();
}

void ObstaclesManager::OnPoint(const events::OnPoint& e) {
    Score = e.Point;
    selection.onPoint();
}

int ObstaclesManager::LastObstacleID() const { return LastObstacle ? LastObstacle->ID : 0; }

int ObstaclesManager::SelectNext(const std::vector<Obstacle*>& all) {
    ids_.clear();
    // One entry for each variant, so an id shared by several appears several times.
    for (const Obstacle* o : all) ids_.push_back(o->ID);
    const Obstacle* last = LastObstacle.get();
    return vindrel::SelectNext(selection, last, ids_, randomRange);
}

GameObject* ObstaclesManager::GetItem() {
    if (PoolItemArray.empty()) return nullptr;
    // Steps round the ring without asking whether the item is still in use: with three items,
    // index 2 is followed by 0. An item may therefore leave one variant for another.
    CurrentItemObject = (CurrentItemObject + 1) % static_cast<int>(PoolItemArray.size());
    return PoolItemArray[static_cast<std::size_t>(CurrentItemObject)].get();
}

void ObstaclesManager::RemoveAllObstacles() {
    if (UsePoolMethod) {
        for (const auto& root : PoolArray)
            if (root && root->gameObject().activeSelf()) root->Destroy();
        return;
    }
    if (!SpawnObstacles) return;
    for (Transform* child : SpawnObstacles->transform().children())
        if (auto* root = child->gameObject().getComponent<ObstacleRoot>()) root->Destroy();
}

// Gathers the depth of each item still showing on a shown holder and lets timeToNextItem work out
// the time from those, the spawn depth and the current speed. Items beyond the size of depths_ are
// left out.
float ObstaclesManager::nextItemIn(float boxZ) {
    std::size_t n = 0;
    auto add = [&](const ObstacleRoot* root) {
        if (!root || !root->gameObject().activeSelf()) return;
        for (const auto& v : root->AllObstacles)
            if (v && v->gameObject().activeSelf() && v->cacheObject && v->cacheObject->activeSelf() && n < depths_.size())
                depths_[n++] = v->cacheObject->transform().position().z;
    };
    if (UsePoolMethod) {
        for (const auto& root : PoolArray) add(root.get());
    } else if (SpawnObstacles) {
        for (Transform* child : SpawnObstacles->transform().children()) add(child->gameObject().getComponent<ObstacleRoot>());
    }
    const float spawnZ = SpawnObstacles ? SpawnObstacles->transform().position().z : boxZ;
    return timeToNextItem({depths_.data(), n}, boxZ, spawnZ, unitsPerSecond());
}

// Without a game manager the level speed counts as 1.
float ObstaclesManager::currentSpeed() const {
    return SpeedMultiplier * static_cast<float>(m_GameManager ? m_GameManager->GetLevelSpeed() : 1);
}

ObstacleRoot* ObstaclesManager::SpawnOne() {
    const Vec3 at = SpawnObstacles ? SpawnObstacles->transform().position() : Vec3(0, 0, 0);
    Transform* parent = SpawnObstacles ? &SpawnObstacles->transform() : nullptr;
    if (UsePoolMethod) {
        if (PoolArray.empty()) return nullptr;
        CurrentPoolObject = (CurrentPoolObject + 1) % static_cast<int>(PoolArray.size());
        ObstacleRoot* root = PoolArray[static_cast<std::size_t>(CurrentPoolObject)].get();
        if (!root) return nullptr;
        // Taken whether or not it is still in the tunnel: a shown one keeps its variant.
        root->transform().setPosition(at);
        root->transform().setLocalRotation(identityQuat());
        // Enabled last, since that is when the variant is chosen and its item placed by world
        // position; the holder must already stand at the spawn point.
        root->gameObject().setActive(true);
        return root;
    }
    if (ObstacleTemplates.empty()) return nullptr;
    const int last = static_cast<int>(ObstacleTemplates.size()) - 1;
    const int level = m_GameManager ? m_GameManager->currentObstacleLevel : 0;
    if (level > last) Log::warning("Vindrel: no holder template for obstacle level ", level, "; using the last");
    // A level outside the list is clamped: with three templates, level 5 uses index 2.
    GameObject& copy = instantiate(ObstacleTemplates[static_cast<std::size_t>(std::clamp(level, 0, last))], at,
                                   identityQuat(), parent);
    copy.transform().setLocalRotation(identityQuat());
    return copy.getComponent<ObstacleRoot>();
}

float ObstaclesManager::nextWait() const {
    const GameMode mode = m_GameManager ? m_GameManager->m_GameMode : GameMode::PickUp;
    const float base = mode == GameMode::PickUp ? maxWaitBetweenObstacles : maxWaitBetweenObstaclesInfinity;
    // The variant shown last can ask for more room behind it, so this must be called after the
    // spawn it follows.
    const float extra = LastObstacle ? LastObstacle->ExtraSpaceTime : 0.0f;
    return spawnWait(base, Score, extra, UsePoolMethod);
}

// Places the holders that would already be on their way and returns how long the spawn loop should
// wait before its first one.
float ObstaclesManager::FillTunnel() {
    const float speed = unitsPerSecond();
    // Without forward speed there are no distances to lay out, and the division at the end would
    // fail, so the tunnel starts empty.
    if (!(speed > 0)) return nextWait();
    const float spawnZ = SpawnObstacles ? SpawnObstacles->transform().position().z : 0.0f;
    const float boxZ = m_GameManager && m_GameManager->player ? m_GameManager->player->transform().position().z : 0.0f;
    // Nearest first, each one a spawn wait further back, as they would have come.
    float z = boxZ + speed * kFirstArrival;
    for (int placed = 0; z <= spawnZ && placed < maxObstacles; ++placed) {
        ObstacleRoot* root = SpawnOne();
        if (!root) break;
        Vec3 p = root->transform().position();
        // Only the depth changes. The item was placed at the spawn point as a child of its
        // variant, so it moves along.
        p.z = z;
        root->transform().setPosition(p);
        // At speed 20 and a wait of 1 second the next holder stands 20 * (1 + 1/60), about 20.3
        // units, further back.
        z += speed * (nextWait() + kLoopFrame);   // as the spawn loop waits
    }
    // The first position past the spawn point becomes time: z 110 with the spawn at 100 and speed
    // 20 leaves 0.5 seconds. If the count ran out before the spawn point was reached the result is
    // 0.
    return std::max(0.0f, (z - spawnZ) / speed);
}

Routine ObstaclesManager::spawnLoop(float firstWait) {
    co_await WaitSeconds{firstWait};
    for (;;) {
        SpawnOne();
        // The frame the loop waited after each wait is a 60 fps frame: the spawns keep their
        // phase at any frame rate.
        co_await WaitSeconds{nextWait() + kLoopFrame};
        // Without a pool nothing else bounds the number of holders, so the loop pauses until one
        // has gone. Pooled spawning is bounded by the ring.
        if (!UsePoolMethod && SpawnObstacles)
            while (SpawnObstacles->transform().childCount() >= maxObstacles) co_await WaitNextFrame{};
        if (isGameOver) co_return;
    }
}

}  // namespace sextet::vindrel
