#pragma once
// The pieces scene.cpp assembles "Game_Tollamo" from.
#include <string>

#include "engine/core/core.hpp"
#include "engine/ui/ui.hpp"

namespace sextet::tollamo {

class CirclesManager;
class GUIEngine;
class UpgradeMenu;

// A label placed at a point of its parent (anchor and pivot there), then offset and sized.
ui::Text& label(GameObject& parent, const std::string& name, const std::string& text, float size, Color color,
                Vec2 anchor, Vec2 position, Vec2 box, bool bold = false);

// World: camera, field walls and bounds, the circle spawner, the balls.
Template hitCircleTemplate();
Template hitSplashTemplate();
Template breakSplashTemplate();
void buildCamera();
void buildField(CirclesManager& circles);
void buildBalls();

// Screen: the top bar, the collect row, the two menu panels and the tabs.
void buildHud(GameObject& column, GUIEngine& gui);
GameObject& buildUpgradePanel(GameObject& column);
GameObject& buildPowerUpPanel(GameObject& column);
void buildTabs(GameObject& column, GUIEngine& gui);

// The upgrade menu's button and the scrolling row that holds one per item.
Template menuButtonTemplate();
void buildUpgradeMenu(GameObject& panel);

}  // namespace sextet::tollamo
