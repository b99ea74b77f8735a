#pragma once
// Pieces of the "Game_Vindrel" scene builder: the tunnel's measures, and the templates and widgets the builder wires together.
#include <memory>
#include <vector>

#include "engine/core/gameobject.hpp"
#include "engine/core/resources.hpp"
#include "engine/math/math.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "games/vindrel/look.hpp"
#include "games/vindrel/rules/types.hpp"

namespace sextet::vindrel {

class GameManager;

// World layout, in world units. The tunnel is a square of side 2 x kHalf around the z axis;
// obstacles come from kSpawnZ down towards the camera behind the box at z = 0.
namespace layout {
inline constexpr float kHalf = 3.0f;
inline constexpr float kBox = 0.6f;
inline constexpr float kRest = kHalf - kBox * 0.5f;   // the box's centre on its wall
inline constexpr float kWallStart = -14.0f;
inline constexpr float kWallEnd = 175.0f;
inline constexpr float kSpawnZ = 160.0f;
inline constexpr float kCameraBack = -7.0f;
inline constexpr float kCameraLift = 1.45f;   // above the box, towards the tunnel's middle
inline constexpr float kItemInset = 0.45f;    // item centres sit this far off the walls
inline constexpr float kPartDepth = 2.5f;     // obstacles are deep enough to be hit at top speed
}  // namespace layout

// The materials the palettes paint (shared by every renderer that uses them).
struct SceneMaterials {
    std::shared_ptr<Material> wallHorizontal, wallVertical, obstacles, obstacleEdges, player, playerEdges, item;
};
SceneMaterials makeMaterials();

// A unit cube whose faces are shaded apart through the obstacles' texture, and the bright
// edges of a block of the given size.
std::shared_ptr<const Mesh> shadedCube();
std::shared_ptr<const Mesh> edgeFrame(Vec3 size);

// One palette per reachable level count, and a few more.
std::vector<Stylish::Palette> makePalettes();
std::vector<LevelInfo> makeLevels();

// Holder templates: entry 0 holds every variant (the pool copies it); entry 1 the moving and
// tight ones.
std::vector<Template> makeHolderTemplates(const SceneMaterials& m);
Template makeItemTemplate(const SceneMaterials& m);

// The options menu overlay (hidden) above the start prompt.
GameObject& buildOptionsMenu(GameObject& canvas, GameObject& startPrompt);

struct SceneUi {
    Ref<GameObject> canvas;
};
SceneUi buildUi(GameManager& manager, Stylish& style);

}  // namespace sextet::vindrel
