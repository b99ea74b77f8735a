#pragma once
// The plain values the Vindrel rules and components share: modes, walls, level entries and
// wall records. No runtime header here.
#include <cstdint>
#include <memory>
#include <string>

namespace sextet {
class AudioClip;   // level voice lines are held, never played, by the rules
}

namespace sextet::vindrel {

// There is no member with value 0; stored values other than 1 and 2 are refused on read.
enum class GameMode : std::int32_t { PickUp = 1, Free = 2 };

enum class LevelSides : std::int32_t { Left = 0, Right = 1, Up = 2, Down = 3 };

// Up and Down: the box slides along x; Left and Right: along y.
constexpr bool isVerticalSide(LevelSides s) { return s == LevelSides::Up || s == LevelSides::Down; }
const char* sideName(LevelSides s);

// One entry of the level table.
struct LevelInfo {
    std::string Name;
    std::string SubName;             // empty: no second line
    std::int32_t Speed = 1;          // tunnel speed (the obstacles multiply it)
    std::int32_t PointsNeeded = 0;   // PickUp: left when the item count exceeds this
    std::int32_t ProgressiveNeeded = 0;   // Free: left when the timed score exceeds this
    std::int32_t ObstaclesLevel = 0;
    bool isNewLevel = false;         // switches to the next colour palette
    std::shared_ptr<const AudioClip> m_AudioClip;   // voice line 1 s after reaching it; may be empty
};

// One wall of the tunnel.
struct SideInfo {
    LevelSides Side = LevelSides::Down;
    LevelSides Opposite = LevelSides::Up;
    float YOffset = 0;   // the box's x on Left/Right, its y on Up/Down
};

}  // namespace sextet::vindrel
