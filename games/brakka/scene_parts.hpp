#pragma once
// Pieces of the Brakka scene builders: the lane's layout, and the templates and models shared
// by the game and the shop (the values a scene editor would hold). The colours are in look.hpp.
#include <memory>
#include <string>

#include "engine/core/gameobject.hpp"
#include "engine/core/resources.hpp"
#include "engine/math/math.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "games/brakka/look.hpp"

namespace sextet::brakka {

class GameManager;

namespace layout {
inline constexpr float boxSize = 0.94f;      // a column is one unit; the rest is the seam
inline constexpr float rowSpacing = 16.0f / 3.0f;  // a bonus placed 4 behind a new row lands between rows
inline constexpr float segmentLength = 30.45f;     // two floor segments wrap from -25 to 35.9
inline constexpr float floorWidth = 1.0f / 0.17f;  // x scale 0.67 covers four columns
inline constexpr float laneLeft = -0.97f;
inline constexpr float ballRadius = 0.13f;
inline constexpr Vec3 lensOffset{0, 6, -1};   // the camera lens, from the rig the widening moves
inline constexpr float lensPitch = 45;
}  // namespace layout

// The shared materials of a scene visit.
struct Materials {
    std::shared_ptr<Material> band[4];
    std::shared_ptr<Material> burst[4];
    std::shared_ptr<Material> flash;   // a box lit up
};
const Materials& materials();

// The 14 character models: body, head and the five guns at "Gun/Gun_1".."Gun/Gun_5", each
// gun's direct children its muzzles. The game's turret and the shop's figures share them.
void buildCharacterModel(GameObject& root, int index);
// The three ball models, a single renderer each.
void buildBallModel(GameObject& root, int index);
// A ball as fired: model, trigger sphere, body and BallScript.
Template ballTemplate(int index);
// The break burst (boxes and the turret).
Template burstTemplate();

// Registers "Brakka/Player_00".."Player_13" and "Brakka/Ball_0".."Ball_2".
void registerBrakkaTemplates();

// The canvas of "Game_Brakka": score, the menu card, the upgrade panel; wires the manager.
void buildGameUi(GameManager& manager);

class ManagerChangePlayer;
// The shop's canvas: bank, modes, drag areas, arrows, the two buttons, the flash; wires the manager.
void buildShopUi(ManagerChangePlayer& manager);
// Registers "Shop_Brakka".
void registerShopScene();

// A built-in shape with its vertices scaled, for a part whose object must stay unit scale.
std::shared_ptr<const Mesh> scaledMesh(PrimitiveType type, Vec3 scale);

// Box, marker and pick-up templates of the row spawner.
Template boxTemplate();
Template markerTemplate();
Template bonusTemplate();

}  // namespace sextet::brakka
