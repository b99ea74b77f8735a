// The scene "Game_Lintaro": camera, game manager, screen controls, level label, win panel and
// tutorial, with the values a scene editor would set.
#include <memory>

#include "engine/audio/audio.hpp"
#include "engine/core/core.hpp"
#include "engine/camera/camera.hpp"
#include "engine/render/effects.hpp"
#include "engine/ui/ui.hpp"
#include "games/lintaro/rules/board.hpp"
#include "games/lintaro/game_manager.hpp"
#include "games/lintaro/keyboard.hpp"
#include "games/lintaro/menu.hpp"
#include "games/lintaro/tutorial.hpp"
#include "games/lintaro/look.hpp"
#include "shell/menu/menu.hpp"
#include "shell/user.hpp"
#include "shell/components/pause_card.hpp"

namespace sextet::lintaro {
namespace {

constexpr Color kBackground{0.04f, 0.05f, 0.1f, 1};
constexpr Color kDim{1, 1, 1, 0.7f};
constexpr Color kArrowColor{0.2f, 0.23f, 0.36f, 0.95f};

Camera& buildCamera() {
    GameObject& go = GameObject::create("Main Camera");
    go.setTag("MainCamera");
    go.transform().setPosition({0, 0, -10});
    auto& cam = go.addComponent<Camera>();
    cam.orthographic = true;
    cam.orthographicSize = 5;
    cam.backgroundColor = kBackground;
    // Graphics quality picks the bloom: full, the one-pass mobile one, or none.
    switch (User::Instance().graphicSettings) {
        case GraphicSettings::High: go.addComponent<Bloom>().intensity = 0.4f; break;
        case GraphicSettings::Medium: go.addComponent<MobileBloom>().intensity = 0.4f; break;
        case GraphicSettings::Low: break;
    }
    return cam;
}

// Wires what needs no canvas. `winPanel` is still unset on return, and buildScene fills it in once
// the canvas exists.
GameManager& buildGameManager(Camera& camera) {
    GameObject& go = GameObject::create("GameManager");
    go.setTag("GameController");
    auto& gm = go.addComponent<GameManager>();
    // Pushed in type order, so each template's index equals its piece type. Keep that order.
    for (int type = 0; type < kPieceTypeCount; ++type) gm.pieceTemplates.push_back(makePieceTemplate(type));
    gm.camera = &camera;
    auto& sound = go.addComponent<AudioSource>();
    sound.clip = AudioClip::click();
    sound.volume = 0.5f;
    gm.turnSound = &sound;
    gm.solveClip = AudioClip::chime(660.0f);
    return gm;
}

// Builds one level arrow with the look both share. The sign of `offset` depends on the anchor: the
// left arrow passes x 60 and the right one -60, which moves each inward from its own corner.
ui::Button& arrowButton(GameObject& canvas, const std::string& name, const std::string& label, Vec2 anchor,
                        Vec2 offset, std::function<void()> onClick) {
    ui::Button& b = ui::makeButton(canvas, name, label, std::move(onClick));
    ui::place(b.gameObject(), anchor, offset, {220, 180});
    if (auto* img = b.getComponent<ui::Image>()) img->color = kArrowColor;
    if (auto* t = b.gameObject().transform().find("Text")) t->gameObject().getComponent<ui::Text>()->fontSize = 96;
    b.gameObject().addComponent<ui::CanvasGroup>();   // faded while the arrow cannot step
    return b;
}

// Everything sits under the backdrop, so switching that one object shows or hides the whole pause
// menu. The buttons reach the game only through `menu`.
void buildMenuPanel(GameObject& canvas, Menu& menu) {
    GameObject& backdrop = ui::makePanel(canvas, "menuPanel", {}, ui::theme::backdrop);
    GameObject& panel = ui::makePanel(backdrop, "Panel", {{0.12f, 0.36f}, {0.88f, 0.64f}});
    ui::Text& title = ui::makeText(panel, "Title", "Paused", 80);
    title.bold = true;
    ui::place(title.gameObject(), ui::kTop, {0, -50}, {700, 120});
    // The handlers capture a Ref by value and test it on each click, so one that outlives the menu
    // does nothing instead of using a dead pointer.
    Ref<Menu> m = &menu;
    auto& resume = ui::makeButton(panel, "ButtonResume", "Resume", [m] { if (m) m->MenuButton(); });
    ui::place(resume.gameObject(), ui::kCenter, {0, 30}, {560, 140});
    auto& star = ui::makeButton(panel, "ButtonStar", "Rate", [m] { if (m) m->StarButton(); });
    // Rate spans x -280 to -20 and Exit 20 to 280, so together they match the 560 width of Resume
    // with a 40 unit gap between them.
    ui::place(star.gameObject(), ui::kBottom, {-150, 60}, {260, 130});
    auto& exit = ui::makeButton(panel, "ButtonExit", "Exit", [m] { if (m) m->ExitButton(); });
    ui::place(exit.gameObject(), ui::kBottom, {150, 60}, {260, 130});
}

// Besides placing the controls, this fills `leftArrow`, `rightArrow` and `levelCaption` in the
// menu, which has to exist already.
void buildControls(GameObject& canvas, Menu& menu) {
    Ref<Menu> m = &menu;
    ui::Button& menuButton = ui::makeButton(canvas, "ButtonMenu", "II", [m] { if (m) m->MenuButton(); });
    ui::place(menuButton.gameObject(), ui::kTopLeft, {40, -60}, {150, 150});
    if (auto* img = menuButton.getComponent<ui::Image>()) img->color = kArrowColor;
    menu.leftArrow = &arrowButton(canvas, "ButtonLeft", "<", ui::kBottomLeft, {60, 70}, [m] { if (m) m->LeftButton(); });
    menu.rightArrow =
        &arrowButton(canvas, "ButtonRight", ">", ui::kBottomRight, {-60, 70}, [m] { if (m) m->RightButton(); });
    ui::Text& caption = ui::makeText(canvas, "LevelCaption", "", 56, kDim);
    caption.bold = true;
    ui::place(caption.gameObject(), ui::kTop, {0, -75}, {600, 120});
    menu.levelCaption = &caption;
    // The keys, between the arrows where the title stood: enough for a desktop player.
    ui::Text& hint = ui::makeText(canvas, "KeysHint", "Arrows/WASD: select\nSpace/Enter: turn\nPgUp/PgDn: level", 40,
                                  Color(1, 1, 1, 0.55f));
    ui::place(hint.gameObject(), ui::kBottom, {0, 125}, {520, 170});
}

// A banner over the top controls, so the finished picture stays in full view while it fades in.
ui::CanvasGroup& buildWinPanel(GameObject& canvas) {
    // The full-size root is transparent and only carries the group, so fading it fades the card
    // and both texts together.
    GameObject& root = ui::makePanel(canvas, "WinPanel", {}, Color(0, 0, 0, 0));
    root.getComponent<ui::Image>()->raycastTarget = false;   // taps are off while it shows anyway
    auto& group = root.addComponent<ui::CanvasGroup>();
    // The panel stays active but starts invisible. With `interactable` and `blocksRaycasts` off as
    // well, it cannot catch taps meant for the controls beneath it.
    group.alpha = 0;
    group.interactable = false;
    group.blocksRaycasts = false;
    // Right of the pause button; the level caption under it steps aside while it shows.
    GameObject& card = ui::makePanel(root, "Card", {{0.2f, 0.855f}, {0.96f, 0.975f}});
    card.getComponent<ui::Image>()->raycastTarget = false;
    ui::Text& title = ui::makeText(card, "TextWin", "Solved!", 104);
    title.bold = true;
    ui::place(title.gameObject(), ui::kCenter, {0, 28}, {780, 130});
    ui::Text& sub = ui::makeText(card, "TextNext", "Next level", 46, kDim);
    ui::place(sub.gameObject(), ui::kCenter, {0, -68}, {780, 70});
    return group;
}

// Builds the panel and the component that drives it. The panel is not hidden here: Tutorial::start
// decides that from the profile.
Tutorial& buildTutorial(GameObject& canvas) {
    GameObject& backdrop = ui::makePanel(canvas, "TutorialPanel", {}, ui::theme::backdrop);
    GameObject& panel = ui::makePanel(backdrop, "Panel", {{0.08f, 0.34f}, {0.92f, 0.68f}});
    ui::Text& title = ui::makeText(panel, "Title", "How to play", 76);
    title.bold = true;
    ui::place(title.gameObject(), ui::kTop, {0, -50}, {800, 110});
    ui::Text& body = ui::makeText(panel, "Body",
                                  "Tap a piece to turn it.\nJoin every glowing arm\nto the arm of its neighbour.", 54);
    ui::place(body.gameObject(), ui::kCenter, {0, 10}, {860, 260});
    // The component lives on its own object, not under the backdrop, so hiding the panel does not
    // deactivate the component, and showing() can still be asked.
    auto& tutorial = GameObject::create("Tutorial").addComponent<Tutorial>();
    tutorial.tutorialPanel = &backdrop;
    Ref<Tutorial> t = &tutorial;
    auto& close = ui::makeButton(panel, "ButtonClose", "Got it", [t] { if (t) t->buttonClose(); });
    ui::place(close.gameObject(), ui::kBottom, {0, 60}, {460, 140});
    return tutorial;
}

// Takes the three components by reference, so it can run only after all of them are built. It also
// creates the cursor frame that it hands to the new component.
void buildKeyboard(GameManager& gm, Menu& menu, Tutorial& tutorial) {
    auto& keys = GameObject::create("Keyboard").addComponent<KeyboardPlay>();
    keys.gameManager = &gm;
    keys.menu = &menu;
    keys.tutorial = &tutorial;
    keys.cursorFrame = &makeCursorFrame();
}

// Builds the scene in dependency order: the camera for the game manager, the manager for the menu,
// then the canvas and the panels that point back to them. The `canvas` children are made in a
// fixed sequence too, so moving a call changes their sibling order.
void buildScene(Scene&) {
    Camera& camera = buildCamera();
    GameManager& gm = buildGameManager(camera);

    GameObject& menuObject = GameObject::create("Menu");
    Menu& menu = menuObject.addComponent<Menu>();
    menu.gameManager = &gm;
    auto& music = menuObject.addComponent<AudioSource>();
    music.clip = AudioClip::musicLoop(3);
    music.loop = true;
    music.volume = 0.35f;
    menu.music = &music;

    GameObject& canvas = ui::makeCanvas("Canvas");
    // Alpha is 0, so this text stays unseen until something raises it.
    ui::Text& label = ui::makeText(canvas, "TextLevel", "#1", 220, Color(1, 1, 1, 0));
    label.bold = true;
    label.shadow = true;
    ui::place(label.gameObject(), ui::kCenter, {0, 0}, {1000, 300});
    buildControls(canvas, menu);
    gm.winPanel = &buildWinPanel(canvas);
    buildMenuPanel(canvas, menu);
    // The argument is evaluated first, so the tutorial panel joins the canvas after the pause
    // panel and before the keyboard object is made.
    buildKeyboard(gm, menu, buildTutorial(canvas));
    shell::makePauseCard();
}

}  // namespace
}  // namespace sextet::lintaro

void register_lintaro_scenes() {
    // Passes the builder itself, not a built scene, so no scene objects are created at
    // registration.
    sextet::SceneManager::registerScene("Game_Lintaro", sextet::lintaro::buildScene);
    sextet::menu::registerGame(
        {.order = 5,
         .title = "Lintaro",
         .color = {0.58f, 0.42f, 0.97f, 1},
         .bestScore = [] { return "Level " + std::to_string(sextet::User::Instance().levelUnlock + 1); },
         .controls = "  Lintaro  click a piece, or move the outline with the arrows (W/A/S/D) and press\n"
                     "           Space/Enter: turn it   PageUp/PageDown or < >: change the level   P: pause\n"});
}
