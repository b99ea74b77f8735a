#pragma once
// Pieces of the "Game_Dovrak" scene builder (the values a scene editor would hold).
#include "engine/core/gameobject.hpp"
#include "engine/core/resources.hpp"
#include "engine/math/math.hpp"
#include "engine/ui/graphic.hpp"
#include "games/dovrak/obstacle_generator.hpp"

namespace sextet::dovrak {

class GameManager;
class PlayerController;
class TutorialController;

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
SceneUi buildUi(GameManager& manager, TutorialController& tutorial);

}  // namespace sextet::dovrak
