// Builds the scene "Game_Tollamo": managers, the world, the screen and the values a scene
// editor would set.
#include "engine/audio/audio.hpp"
#include "engine/core/core.hpp"
#include "engine/ui/ui.hpp"
#include "games/tollamo/advert_pause.hpp"
#include "games/tollamo/circles_manager.hpp"
#include "games/tollamo/field_camera.hpp"
#include "games/tollamo/gui_engine.hpp"
#include "games/tollamo/level_manager.hpp"
#include "games/tollamo/look.hpp"
#include "games/tollamo/points_manager.hpp"
#include "games/tollamo/power_ups.hpp"
#include "games/tollamo/save_manager.hpp"
#include "games/tollamo/scene_parts.hpp"
#include "games/tollamo/sounds.hpp"
#include "games/tollamo/splash_circle_effect.hpp"
#include "games/tollamo/tollamo.hpp"
#include "games/tollamo/touch_breaker_manager.hpp"
#include "shell/components/pause_card.hpp"
#include "shell/menu/menu.hpp"

namespace sextet::tollamo {
namespace {

void buildSounds(GameObject& managers) {
    auto& sounds = managers.addComponent<SoundsManager>();
    GameObject& purchase = GameObject::create("PurchaseSound", &managers.transform());
    auto& buy = purchase.addComponent<AudioSource>();
    buy.clip = AudioClip::chime(740);
    buy.volume = 0.6f;
    GameObject& click = GameObject::create("ClickSound", &managers.transform());
    auto& tick = click.addComponent<AudioSource>();
    tick.clip = AudioClip::click();
    tick.volume = 0.7f;
    GameObject& rise = GameObject::create("LevelUpSound", &managers.transform());
    auto& fanfare = rise.addComponent<AudioSource>();
    fanfare.clip = AudioClip::chime(990);
    fanfare.volume = 0.7f;
    // The list carries no labels, so position tells the sounds apart: purchase is 0, click 1 and
    // level-up 2. Add a new sound at the end to keep these indices.
    sounds.audioSources = {&buy, &tick, &fanfare};
}

// One saved slot per circle of the largest batch.
constexpr int kCircleSlots = 12;

// The managers come first: the level is in place before the circle spawner's first frame.
PointsManager& buildManagers() {
    GameObject& managers = GameObject::create("GameManagers");
    auto& levels = managers.addComponent<LevelManager>();
    // Sized from the ball table now, because saving and restoring stop at the shorter of this list
    // and the key list. Left empty, it would make both skip every ball level.
    levels.ballLevels.assign(look::kBalls.size(), 0);
    PointsManager& points = managers.addComponent<PointsManager>();
    auto& touch = managers.addComponent<TouchBreakerManager>();
    // The tap level of a fresh game; SaveManager replaces it when it restores.
    touch.level = 1;
    touch.hitEffect = hitSplashTemplate();
    buildPowerUps(managers);
    // The ball count comes from the same table as ballLevels, so keys and levels line up. Circles
    // beyond the last slot are not written by a save, so a larger batch needs a larger
    // kCircleSlots.
    managers.addComponent<SaveManager>().setSlots(static_cast<int>(look::kBalls.size()), kCircleSlots);
    managers.addComponent<EffectPools>();
    buildSounds(managers);
    return points;
}

// Everything sits in a portrait column, so wide windows keep the layout together.
GameObject& columnOn(const char* canvasName, int sortingOrder) {
    // Both anchors sit at the horizontal middle and span the full height, so sizeDelta means a
    // fixed width of 1080 units and no change to the stretched height.
    GameObject& canvas = ui::makeCanvas(canvasName, sortingOrder);
    GameObject& column = GameObject::create("Column", &canvas.transform());
    ui::RectTransform& r = ui::rectOf(column);
    r.setAnchors({0.5f, 0}, {0.5f, 1});
    r.sizeDelta = {1080, 0};
    return column;
}

// Needs buildManagers to have run, since it dereferences the PowerUpsManager instance for the
// booster cards.
void buildScreen(PointsManager& points) {
    const ScreenColumns columns{columnOn("TopCanvas", 0), columnOn("Canvas", 0), columnOn("LiveCanvas", 1)};
    GameObject& column = columns.bottom;
    GameObject& gui = GameObject::create("GUIEngine", &column.transform());
    auto& engine = gui.addComponent<GUIEngine>();
    buildHud(columns, engine);
    GameObject& upgrades = buildUpgradePanel(column);
    buildUpgradeMenu(upgrades);
    GameObject& powerUps = buildPowerUpPanel(column);
    buildBoosterCards(powerUps, gui, *PowerUpsManager::instance());
    // Upgrades are menu 0 and power-ups menu 1. The list is filled before the tabs and the
    // keyboard play are handed the engine.
    engine.Menus_Objects = {&upgrades, &powerUps};
    buildTabs(column, engine);
    buildKeyboardPlay(column, engine, buildKeyRing());

    // Order 10 puts the dialogs and the toast above the game's canvases, which use 0 and 1.
    GameObject& top = ui::makeCanvas("DialogCanvas", 10);
    GameObject& dialogColumn = GameObject::create("Column", &top.transform());
    ui::RectTransform& d = ui::rectOf(dialogColumn);
    d.setAnchors({0.5f, 0}, {0.5f, 1});
    d.sizeDelta = {1080, 0};
    buildCollectDialog(dialogColumn, points);
    buildToast(dialogColumn);
}

// The order of the steps matters: the managers come before the screen that uses them, and the
// field's margins are completed last, because the widgets they point to exist only after
// buildScreen.
void buildGameScene(Scene&) {
    PointsManager& points = buildManagers();
    AdvertPause& advertPause = buildAdverts();
    buildCamera();
    GameObject& spawner = GameObject::create("CirclesManager");
    FieldMargins& margins = buildField(spawner.addComponent<CirclesManager>());
    buildBalls();
    buildScreen(points);
    // The paths repeat the names given to the canvases, the column and the widgets. Renaming one
    // of those objects means changing its path here too, as the object found is dereferenced at
    // once.
    auto rectAt = [](const char* path) { return &ui::rectOf(*GameObject::find(path)); };
    margins.topBar = rectAt("TopCanvas/Column/TopBar");
    margins.collectRow = rectAt("Canvas/Column/CollectRow");
    margins.topGap = rectAt("TopCanvas/Column/FieldGapTop");
    margins.bottomGap = rectAt("Canvas/Column/FieldGapBottom");
    advertPause.pauseCard = &shell::makePauseCard();
}

}  // namespace
}  // namespace sextet::tollamo

void register_tollamo_scenes() {
    using namespace sextet;
    // The builder is handed over as a function and not called here, so registering creates none of
    // the scene's objects. The circle and splash templates work alike: each pairs a name with a
    // function that fills in a root object.
    SceneManager::registerScene("Game_Tollamo", tollamo::buildGameScene);
    Resources::registerTemplate(tollamo::hitCircleTemplate());
    Resources::registerTemplate(tollamo::menuButtonTemplate());
    Resources::registerTemplate(tollamo::hitSplashTemplate());
    Resources::registerTemplate(tollamo::breakSplashTemplate());
    // No best line: the game keeps no best score in the profile.
    menu::registerGame(
        {.order = 1,
         .title = "Tollamo",
         .color = {0.98f, 0.74f, 0.18f, 1},
         .controls = "  Tollamo  click circles to tap them; drag the lower third to scroll the upgrades; click a\n"
                     "           card to buy, hold it for more   Space: tap the ringed circle   Tab: next circle\n"
                     "           C/Up: collect   Left/Right: choose a card   B/Enter: buy (hold for more) or watch\n"
                     "           a booster video   Down: buy x1, x10 or max   1/2/3 or PageUp/PageDown: tabs; in\n"
                     "           the welcome C/Enter: collect, 2: collect x2 with a video\n"});
}
