#pragma once
// Which obstacle falls next and how long after the previous one. No runtime header here.
#include <array>
#include <functional>

#include "engine/math/math.hpp"

namespace sextet::dovrak {

// Obstacle ids, also the keys of the generator's pools.
inline constexpr int kSpikeLeft = 1;
inline constexpr int kSpikeRight = 2;
inline constexpr int kSpikeBoth = 3;
inline constexpr int kSpikeCenter = 4;
inline constexpr int kBlocks = 5;

inline constexpr float kStartSpeed = 5.5f;     // shared falling speed at start and after a game over
inline constexpr float kFirstDropDelay = 1.8f; // seconds from the start of the generator
inline constexpr float kGap = 1.1f;            // seconds between drops at the start speed
inline constexpr float kLongGap = 1.3f;        // before a centre spike that follows a side spike

// The last two ids drawn: array[0] the newest, array[1] the one before; -1 for none.
struct SpecialQueue {
    std::array<int, 2> array{-1, -1};
    void push(int id) {
        array[1] = array[0];
        array[0] = id;
    }
};

// No two centre spikes in a row, no three equal obstacles in a row.
bool isRejected(const SpecialQueue& queue, int id);

// Draws ids in 1 .. maxObstacleId - 1 until one is allowed, then remembers it.
// `randomRange(min, maxExclusive)` is the random source (the engine's in the game).
int drawObstacleId(SpecialQueue& queue, int maxObstacleId, const std::function<int(int, int)>& randomRange);

// Seconds to wait before dropping the newest id of the queue at the shared speed: the gap in
// distance stays the same as the obstacles fall faster.
float dropGap(const SpecialQueue& queue, float speed);

// Colour of a dropped obstacle's parts by index, as bytes.
Color32 colorSpawn(int index);

}  // namespace sextet::dovrak
