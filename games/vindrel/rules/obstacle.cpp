/*
 * Decides which obstacle variant comes next, how long the spawner waits, where an item may sit,
 * and whether a box enters a moving part's path. SelectNext either steps through a running
 * sequence or makes a fresh draw, which may open a new sequence. Its memory is the SelectionState
 * passed in, where CurrentSequence is an index while isInSequence is set and a countdown
 * otherwise. Randomness and the free-space test arrive as callbacks, so results depend on the
 * caller's sources.
 */
#include "games/vindrel/rules/obstacle.hpp"

#include <algorithm>

namespace sextet::vindrel {
namespace {

// Erases the first match only: {3, 3, 5} without 3 becomes {3, 5}, and an absent id changes
// nothing.
void removeOne(std::vector<std::int32_t>& ids, std::int32_t id) {
    auto it = std::find(ids.begin(), ids.end(), id);
    if (it != ids.end()) ids.erase(it);
}

std::int32_t nextNormal(SelectionState& state, const ObstacleRule* last, const std::vector<std::int32_t>& all,
                        const RandomRange& range) {
    auto& candidates = state.candidates;
    candidates.assign(all.begin(), all.end());
    if (last) {
        if (last->ApplyRejects)
            for (std::int32_t id : last->Rejects) removeOne(candidates, id);
        // Applies even when ApplyRejects is off, so a table with a single id yields kNoVariant
        // right after that id was shown.
        removeOne(candidates, last->ID);
    }
    if (candidates.empty()) return kNoVariant;
    return candidates[static_cast<std::size_t>(range(0, static_cast<int>(candidates.size())))];
}

std::int32_t nextSequence(SelectionState& state, const ObstacleRule& last, const std::vector<std::int32_t>& all,
                          const RandomRange& range) {
    // An empty sequence list could not be entered; it counts as a refused draw.
    if (range(0, std::max(1, last.Possibilities)) != 0 || last.Sequence.empty())
        return nextNormal(state, &last, all, range);
    state.SequenceArray.assign(last.Sequence.begin(), last.Sequence.end());
    state.CurrentSequence = 0;
    state.isInSequence = true;
    return state.SequenceArray[0];
}

}  // namespace

std::int32_t SelectNext(SelectionState& state, const ObstacleRule* last, const std::vector<std::int32_t>& all,
                        const RandomRange& range) {
    if (state.isInSequence) {
        // For {4, 7, 9}, nextSequence returned 4, the next call returns 7, and the one after
        // reaches index 2 and returns 0.
        state.CurrentSequence += 1;
        // The last entry of a sequence list is never played: the holder after it shows id 0.
        if (state.CurrentSequence >= static_cast<std::int32_t>(state.SequenceArray.size()) - 1) {
            state.CurrentSequence = 0;
            state.isInSequence = false;
            return 0;
        }
        return state.SequenceArray[static_cast<std::size_t>(state.CurrentSequence)];
    }
    if (state.CanSequence() && last && last->UseSequence) return nextSequence(state, *last, all, range);
    return nextNormal(state, last, all, range);
}

float spawnWait(float base, int score, float extraSpaceTime, bool pooled) {
    // With base 3, score 10 gives 2 s, and from score 20 on the floor of 1 s holds; the extra time
    // is added after the floor.
    float w = std::max(base - static_cast<float>(score) / 10.0f, base / 3.0f);
    if (pooled) w += extraSpaceTime / 10.0f;
    return w;
}

Vec3 itemPosition(ItemWall wall, const WallLimits& limits, float z, const std::function<float(float, float)>& drawIn) {
    switch (wall) {
        case ItemWall::Left: return {limits.horizontal.x, drawIn(limits.vertical.x, limits.vertical.y), z};
        case ItemWall::Right: return {limits.horizontal.y, drawIn(limits.vertical.x, limits.vertical.y), z};
        case ItemWall::Up: break;
    }
    return {drawIn(limits.horizontal.x, limits.horizontal.y), limits.vertical.y, z};
}

std::optional<Vec3> placeItem(const WallLimits& limits, float z, const RandomRange& range,
                              const std::function<float(float, float)>& drawIn,
                              const std::function<bool(const Vec3&)>& isFree) {
    for (int i = 0; i < kItemTries; ++i) {
        const Vec3 p = itemPosition(static_cast<ItemWall>(range(0, 3)), limits, z, drawIn);
        if (isFree(p)) return p;
    }
    return std::nullopt;
}

float timeToNextItem(std::span<const float> itemDepths, float boxZ, float spawnZ, float unitsPerSecond) {
    // Written as a negation so that a NaN speed also returns -1.
    if (!(unitsPerSecond > 0)) return -1;
    float nearest = spawnZ;
    for (float z : itemDepths)
        if (z > boxZ + kJustTaken) nearest = std::min(nearest, z);
    return std::max(0.0f, nearest - boxZ) / unitsPerSecond;
}

bool sweepReaches(const PartSweep& sweep, const Vec3& center, const Vec3& half) {
    const Vec3 lo = center - half, hi = center + half;
    if (hi.z < sweep.min.z || lo.z > sweep.max.z) return false;
    if (!sweep.turns)
        return hi.x >= sweep.min.x && lo.x <= sweep.max.x && hi.y >= sweep.min.y && lo.y <= sweep.max.y;
    // The point of the box nearest the pivot, across the tunnel.
    const float nx = std::clamp(sweep.pivot.x, lo.x, hi.x), ny = std::clamp(sweep.pivot.y, lo.y, hi.y);
    // Both offsets are zero when the pivot lies inside the box across the tunnel, so a positive
    // radius then counts as reached.
    const float dx = nx - sweep.pivot.x, dy = ny - sweep.pivot.y;
    return dx * dx + dy * dy < sweep.radius * sweep.radius;
}

}  // namespace sextet::vindrel
