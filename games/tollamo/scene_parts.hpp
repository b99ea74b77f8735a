#pragma once
// The pieces scene.cpp assembles "Game_Tollamo" from.
#include <string>

#include "engine/core/core.hpp"
#include "engine/ui/ui.hpp"

namespace sextet::tollamo {

class AdvertPause;
class CirclesManager;
class FieldMargins;
class GUIEngine;
class PointsManager;
class PowerUpsManager;
class UpgradeMenu;

// A label placed at a point of its parent (anchor and pivot there), then offset and sized.
ui::Text& label(GameObject& parent, const std::string& name, const std::string& text, float size, Color color,
                Vec2 anchor, Vec2 position, Vec2 box, bool bold = false);

// World: camera, field walls and bounds, the circle spawner, the balls.
Template hitCircleTemplate();
Template hitSplashTemplate();
Template breakSplashTemplate();
void buildCamera();
// The field's frame and the background strips around it (their widgets are set later).
FieldMargins& buildField(CirclesManager& circles);
void buildBalls();
// The gold ring behind the circle that Space taps; hidden until a key is used.
GameObject& buildKeyRing();

// Screen: the top bar, the collect row, the two menu panels and the tabs. The top bar and the
// bottom panels are canvases of their own, whose unchanging look the renderer keeps from frame
// to frame in a texture of its band; the labels that change as the game runs (pool, points,
// the level bar) are on a canvas above both, so a change no longer redraws the panels.
struct ScreenColumns {
    GameObject& top;      // the top bar
    GameObject& bottom;   // collect row, menu panels, tabs, key hints
    GameObject& live;     // labels over both
};
void buildHud(const ScreenColumns& columns, GUIEngine& gui);
GameObject& buildUpgradePanel(GameObject& column);
GameObject& buildPowerUpPanel(GameObject& column);
void buildTabs(GameObject& column, GUIEngine& gui);
// Keyboard play on the frame's object, with its ring and the line that names the keys.
void buildKeyboardPlay(GameObject& column, GUIEngine& gui, GameObject& ring);

// Rewarded videos: the boosters, the advert manager with its reward effects, the booster
// cards (their menu on `menuHolder`, which stays active), the idle collect dialog, the notice.
PowerUpsManager& buildPowerUps(GameObject& managers);
// The advert manager's object also holds the pause of the game under its videos.
AdvertPause& buildAdverts();
void buildBoosterCards(GameObject& panel, GameObject& menuHolder, const PowerUpsManager& boosters);
void buildCollectDialog(GameObject& canvas, PointsManager& points);
void buildToast(GameObject& canvas);

// The upgrade menu's button and the scrolling row that holds one per item.
Template menuButtonTemplate();
void buildUpgradeMenu(GameObject& panel);

}  // namespace sextet::tollamo
