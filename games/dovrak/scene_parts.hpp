#pragma once
// Pieces of the "Game_Dovrak" scene builder (the values a scene editor would hold).
#include "engine/core/gameobject.hpp"
#include "engine/core/resources.hpp"
#include "engine/math/math.hpp"
#include "engine/ui/graphic.hpp"
#include "games/dovrak/obstacle_generator.hpp"

namespace sextet::dovrak {

class GameManager_dovrak;
class PlayerController;
class TutorialController;

namespace palette {
inline constexpr Color background{0.945f, 0.949f, 0.965f, 1};
inline constexpr Color speedLine{0.86f, 0.875f, 0.905f, 1};
inline constexpr Color wall{0.27f, 0.30f, 0.37f, 1};
inline constexpr Color player{0.10f, 0.12f, 0.20f, 1};
inline constexpr Color link{0.35f, 0.40f, 0.52f, 1};
inline constexpr Color spark{1.0f, 0.72f, 0.18f, 1};
inline constexpr Color ink{0.10f, 0.12f, 0.20f, 1};
inline constexpr Color inkSoft{0.42f, 0.46f, 0.56f, 1};
inline constexpr Color hint{0.18f, 0.56f, 1.0f, 0.16f};
inline constexpr Color untinted{0.5f, 0.5f, 0.5f, 1};   // obstacle parts before a drop colours them
}  // namespace palette

// World layout, in world units. The camera shows x -2.7..2.7 on a 9:16 screen.
namespace layout {
inline constexpr float playerY = -3.0f;
inline constexpr float blockSize = 0.6f;
inline constexpr float blockDrawn = 0.9f;   // share of blockSize drawn, so the resting pair reads as two
inline constexpr float wallInner = 2.45f;   // the blocks' outer faces reach 2.5 at the edges
inline constexpr float killY = -8.0f;
inline constexpr float cameraY = 0.8f;
inline constexpr float cameraHalfHeight = 4.8f;
}  // namespace layout

ObstacleGenerator::Obstacles makeObstacleTemplates();
Template makeExplosionTemplate();

struct SceneUi {
    GameObject* canvas = nullptr;
    ui::Text* scoreText = nullptr;
};
// The canvas: score and best labels, tutorial hints, the start banner, the game-over and
// settings panels. Wires the manager's panel fields.
SceneUi buildUi(GameManager_dovrak& manager, TutorialController& tutorial);

}  // namespace sextet::dovrak
