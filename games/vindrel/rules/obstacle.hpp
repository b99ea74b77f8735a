#pragma once
// Which variant an obstacle holder shows, how long the spawner waits, and where an item goes.
// No runtime header here.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "engine/math/math.hpp"

namespace sextet::vindrel {

// The selection values of one obstacle variant (set by the scene).
struct ObstacleRule {
    std::int32_t ID = 0;
    float ExtraSpaceTime = 0;          // pooled spawning waits ExtraSpaceTime / 10 s more after it
    bool UseSequence = false;          // a sequence may start after it
    std::vector<std::int32_t> Sequence;
    std::int32_t Possibilities = 2;    // a sequence starts with probability 1 / Possibilities
    bool ApplyRejects = false;
    std::vector<std::int32_t> Rejects; // ids that may not follow it
};

// `range(min, maxExclusive)` is the random source (the engine's in the game).
using RandomRange = std::function<int(int, int)>;

// The manager's sequence state; it carries over from run to run.
struct SelectionState {
    std::vector<std::int32_t> SequenceArray;
    std::int32_t CurrentSequence = 0;   // position while a sequence runs, else a countdown of point events
    bool isInSequence = false;
    std::int32_t DefaultSpaceBetweenSequences = 0;
    std::vector<std::int32_t> candidates;   // scratch, kept to spare allocations

    bool CanSequence() const { return CurrentSequence <= DefaultSpaceBetweenSequences; }
    // A point message: the countdown moves on while no sequence runs.
    void onPoint() {
        if (!isInSequence) CurrentSequence -= 1;
    }
};

// The id to show next among the variants' ids `all` (duplicates kept), after `last` (null
// when there is none). 0 ends a sequence; with every id rejected the result is -1 (nothing
// is shown).
std::int32_t SelectNext(SelectionState& state, const ObstacleRule* last, const std::vector<std::int32_t>& all,
                        const RandomRange& range);

inline constexpr std::int32_t kNoVariant = -1;

// The spawner's wait after one holder: max(b - score / 10, b / 3) plus the shown variant's
// extra time when pooled.
float spawnWait(float base, int score, float extraSpaceTime, bool pooled);

// Seconds until the next item reaches the box: the nearest of the items still coming
// (`itemDepths`, those at least kJustTaken beyond the box), or, with none in the tunnel,
// one that would spawn now; -1 with no speed.
float timeToNextItem(std::span<const float> itemDepths, float boxZ, float spawnZ, float unitsPerSecond);
inline constexpr float kJustTaken = 2.0f;   // an item this close to the box is the one being taken

// Item placement on the Left, Right or Up wall (never the floor) at depth z.
enum class ItemWall { Left = 0, Right = 1, Up = 2 };
struct WallLimits {
    Vec2 horizontal{0, 0};   // min, max of x
    Vec2 vertical{0, 0};     // min, max of y
};
// `drawWall` gives 0..2, `drawIn(min, max)` a real in min..max (both bounds included).
Vec3 itemPosition(ItemWall wall, const WallLimits& limits, float z, const std::function<float(float, float)>& drawIn);

// The room a moving part needs over its whole travel, in its holder's space: a box from one
// end of the travel to the other, or, for a part that turns about the tunnel's axis, the
// round it turns in (a pivot, a radius, and the box's depth).
struct PartSweep {
    bool turns = false;
    Vec3 min{0, 0, 0}, max{0, 0, 0};
    Vec2 pivot{0, 0};
    float radius = 0;
};
// Whether the box `center` +- `half` reaches into the sweep.
bool sweepReaches(const PartSweep& sweep, const Vec3& center, const Vec3& half);

// An item must not sit where a moving part will pass: its own half size and a little room,
// so a box taking it is never in the part's way. Standing parts keep the wider kItemClearance.
inline constexpr float kSweepClearance = 0.55f;

inline constexpr int kItemTries = 12;
inline constexpr float kItemClearance = 2.0f;   // half size of the free box an item needs

// Up to kItemTries positions; the first one `isFree` accepts, or nothing.
std::optional<Vec3> placeItem(const WallLimits& limits, float z, const RandomRange& range,
                              const std::function<float(float, float)>& drawIn,
                              const std::function<bool(const Vec3&)>& isFree);

}  // namespace sextet::vindrel
