/*
 * Draws obstacle ids by rejection against the last two drawn, and derives the wait before the
 * newest one drops from the same queue.
 */
#include "games/dovrak/rules/obstacle.hpp"

namespace sextet::dovrak {

bool isRejected(const SpecialQueue& queue, int id) {
    const int newest = queue.array[0];
    const int before = queue.array[1];
    if (id == kSpikeCenter && newest == kSpikeCenter) return true;
    // An empty queue holds -1 twice, which no drawn id equals, so the first draw always passes.
    return newest == before && id == newest;
}

int drawObstacleId(SpecialQueue& queue, int maxObstacleId, const std::function<int(int, int)>& randomRange) {
    int id = 0;
    do {
        // The range must hold an id the queue allows, or the loop never ends.
        id = randomRange(1, maxObstacleId);
    } while (isRejected(queue, id));
    queue.push(id);
    return id;
}

float dropGap(const SpecialQueue& queue, float speed) {
    // A centre spike right after a side spike needs the blocks to cross the middle: more room.
    const bool crossing = queue.array[0] == kSpikeCenter && queue.array[1] < kSpikeBoth;
    // Speed must not be zero. At 11 the usual gap is 1.1 / 11 * 5.5 = 0.55 s.
    return (crossing ? kLongGap : kGap) / speed * kStartSpeed;
}

Color32 colorSpawn(int index) {
    switch (index) {
    case 0: return {191, 0, 13, 255};
    case 1: return {0, 130, 150, 255};
    case 2: return {255, 0, 0, 255};
    case 3: return {0, 0, 255, 255};
    case 4: return {255, 170, 0, 255};
    case 5: return {0, 255, 0, 255};
    default: return {255, 0, 255, 255};
    }
}

}  // namespace sextet::dovrak
