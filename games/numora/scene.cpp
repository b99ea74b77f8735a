// Builds the scene "Game_Numora" and the board the menu's demo shares: the values a scene
// editor would set.
#include <algorithm>
#include <string>

#include "engine/audio/audio.hpp"
#include "engine/core/core.hpp"
#include "engine/ui/ui.hpp"
#include "games/numora/board_view.hpp"
#include "games/numora/end_panel.hpp"
#include "games/numora/game_manager.hpp"
#include "games/numora/keyboard.hpp"
#include "games/numora/numora.hpp"
#include "games/numora/scene_camera.hpp"
#include "games/numora/scene_parts.hpp"
#include "games/numora/swipe_controls.hpp"
#include "shell/components/pause_card.hpp"
#include "shell/menu/menu.hpp"
#include "shell/user.hpp"

namespace sextet::numora {
namespace {

// Carries the labels buildHud makes back to buildGameScene, which passes them to the board.
struct Hud {
    ui::Text* modeText = nullptr;
    ui::Text* score = nullptr;
    ui::Text* best = nullptr;
};

// Gives the game's buttons one look, used by both the row under the title and the end panel. The
// colour and corner radius are set on the Image of the button's own object, so makeButton must
// have put one there. A caller that wants another colour sets it afterwards, as "Keep going" does.
ui::Button& styledButton(GameObject& parent, const std::string& name, const std::string& label,
                         std::function<void()> onClick, Vec2 anchor, Vec2 position, Vec2 size) {
    ui::Button& b = ui::makeButton(parent, name, label, std::move(onClick));
    ui::place(b.gameObject(), anchor, position, size);
    b.gameObject().getComponent<ui::Image>()->color = look::kButtonColor;
    b.gameObject().getComponent<ui::Image>()->cornerRadius = 22;
    return b;
}

// Makes the box and its label but returns the label, since that is the part whose text changes.
// The label is a child of the box and stretches with it, so moving or resizing the box needs no
// change to the text.
ui::Text& scoreBox(GameObject& parent, const std::string& name, Vec2 position) {
    ui::Image& box = ui::makeImage(parent, name + "Box", look::kScoreBoxColor, {260, 120});
    ui::place(box.gameObject(), ui::kTopRight, position, {260, 120});
    box.cornerRadius = 20;
    // Not best-fit: the board gives both boxes one size, so the figures line up.
    ui::Text& t = ui::makeText(box.gameObject(), name, "", 44);
    t.bold = true;
    t.wrap = false;
    ui::rectOf(t.gameObject()).stretch(16, 0, 16, 0);
    return t;
}

// Lays out the page around the board and wires its buttons. The score pop is attached to the board
// here, while the other labels go back in the Hud, so the board must exist before this runs.
Hud buildHud(GameObject& canvas, GameManager& board) {
    Hud hud;
    ui::Text& title = ui::makeText(canvas, "Title", "Numora", 88, look::kInkColor);
    title.bold = true;
    title.align = TextAlign::Left;
    ui::place(title.gameObject(), ui::kTopLeft, {60, -150}, {420, 140});
    // The boxes are 260 wide and 280 apart, which leaves a gap of 20 between them.
    hud.score = &scoreBox(canvas, "scoreLabel", {-340, -160});
    hud.best = &scoreBox(canvas, "scoreBest", {-60, -160});

    ui::Text& hint = ui::makeText(canvas, "Hint", "Join equal numbers to reach 2048", 44, look::kInkColor);
    ui::place(hint.gameObject(), ui::kTopLeft, {60, -320}, {960, 70});
    hint.align = TextAlign::Left;

    // The "+N" of a merging move rises from the top of the score box and fades, in the free
    // strip above it, so the label it adds to stays readable.
    ui::Text& pop = ui::makeText(canvas, "ScorePop", "", 48, look::kInkColor);
    pop.bold = true;
    // Shares the score box's x and width, so the two stay lined up; move them together.
    ui::place(pop.gameObject(), ui::kTopRight, {-340, -88}, {260, 70});
    pop.gameObject().setActive(false);
    board.scorePop = &pop;
    // Repeats the y given to place() above; the two values must change together.
    board.popBaseY = -88;

    // The callbacks outlive this function, so they copy the Ref instead of capturing the board
    // parameter by reference. They test it first, and a press with an empty Ref does nothing.
    Ref<GameManager> ref(board);
    constexpr Vec2 kButton{216, 110};
    // The row steps by 248, a 216 wide button plus a gap of 32. Four buttons take 3 * 248 + 216 =
    // 960, the width of the hint above, so a wider button or a fifth one needs new positions.
    styledButton(canvas, "ButtonMenu", "Menu", [ref] { if (ref) ref->ButtonExit(); },
                 ui::kTopLeft, {60, -440}, kButton);
    styledButton(canvas, "ButtonUndo", "Undo", [ref] { if (ref) ref->ButtonUndo(); },
                 ui::kTopLeft, {308, -440}, kButton);
    styledButton(canvas, "ButtonNewGame", "New game", [ref] { if (ref) ref->ButtonNewGame(); },
                 ui::kTopLeft, {556, -440}, kButton);
    ui::Button& mode = styledButton(canvas, "ModeButton", "Mode 5x5", [ref] { if (ref) ref->ModeButton(); },
                                    ui::kTopLeft, {804, -440}, kButton);
    // Relies on makeButton naming its label child "Text"; the font size loop below looks the
    // labels up by the same name.
    hud.modeText = mode.gameObject().transform().find("Text")->gameObject().getComponent<ui::Text>();
    // One label size along the row (best-fit alone would give each word its own size).
    for (const char* name : {"ButtonMenu", "ButtonUndo", "ButtonNewGame", "ModeButton"})
        if (Transform* label = canvas.transform().find(std::string(name) + "/Text"))
            label->gameObject().getComponent<ui::Text>()->fontSize = 32;

    ui::Text& keys = ui::makeText(canvas, "Controls", "Swipe or use the arrow keys; Backspace or Ctrl+Z undoes a move",
                                  36, look::kInkColor);
    // Lowers the alpha alone, so the line keeps the ink colour but looks fainter than the hint.
    keys.color.a = 0.7f;
    ui::place(keys.gameObject(), ui::kBottom, {0, 90}, {980, 70});
    return hud;
}

// The end panel: a dimmed page with a card holding the heading and the three (or four) choices.
void buildEndPanel(GameObject& canvas, GameManager& board) {
    // Has the same red, green and blue as look::kPageColor, with an alpha that lets the board show
    // through. The values are written out here, so a new page colour must be copied by hand; the
    // card does the same with kBoardColor.
    GameObject& panel = ui::makePanel(canvas, "menuPanel", {}, Color{0.98f, 0.973f, 0.937f, 0.82f});
    GameObject& card = ui::makePanel(panel, "Card", {{0.08f, 0.27f}, {0.92f, 0.73f}}, Color{0.733f, 0.678f, 0.627f, 0.97f});
    ui::Text& heading = ui::makeText(card, "Title", "No moves left", 96, Color::white());
    heading.bold = true;
    heading.bestFit = true;
    ui::place(heading.gameObject(), ui::kTop, {0, -70}, {820, 140});
    // The final score on a loss; "Keep going" takes its place on a win.
    ui::Text& final = ui::makeText(card, "Score", "", 64, Color::white());
    ui::place(final.gameObject(), ui::kTop, {0, -240}, {760, 120});

    Ref<GameManager> ref(board);
    // Has the same position and height as the score text, so the two must not be shown together.
    ui::Button& keep = styledButton(card, "ButtonKeepGoing", "Keep going",
                                    [ref] { if (ref) ref->ButtonKeepGoing(); }, ui::kTop, {0, -240}, {560, 120});
    keep.gameObject().getComponent<ui::Image>()->color = ui::theme::positive;
    // Rows are 150 apart and 120 high, leaving 30 between them: -240, -390, -540, -690.
    styledButton(card, "ButtonNewGame", "New game", [ref] { if (ref) ref->ButtonNewGame(); },
                 ui::kTop, {0, -390}, {560, 120});
    styledButton(card, "ButtonMode", "Change board size", [ref] { if (ref) ref->ModeButton(); },
                 ui::kTop, {0, -540}, {560, 120});
    // Undo and Exit share the last row. Their centres are 290 apart and each is 270 wide, so with
    // the gap of 20 they span 560, the width of the buttons above.
    styledButton(card, "ButtonUndo", "Undo", [ref] { if (ref) ref->ButtonUndo(); }, ui::kTop, {-145, -690},
                 {270, 120});
    styledButton(card, "ButtonExit", "Exit", [ref] { if (ref) ref->ButtonExit(); }, ui::kTop, {145, -690},
                 {270, 120});
    // Shown over the card's top edge when this game raised the best score.
    ui::Image& mark = ui::makeImage(card, "NewBest", ui::theme::positive, {300, 80});
    ui::place(mark.gameObject(), ui::kTop, {0, 40}, {300, 80});
    // Half the height of 80, which makes the ends fully round.
    mark.cornerRadius = 40;
    ui::Text& markText = ui::makeText(mark.gameObject(), "Text", "New best!", 44, Color::white());
    markText.bold = true;
    ui::rectOf(markText.gameObject()).stretch(0, 0, 0, 0);
    // The component sits on the panel itself and receives the parts that differ between endings.
    // The badge and "Keep going" are passed as whole objects, the score and heading as texts.
    auto& end = panel.addComponent<EndPanel>();
    end.newBest = &mark.gameObject();
    end.score = &final;
    end.title = &heading;
    end.keepGoing = &keep.gameObject();
    board.endPanel = &end;
}

}  // namespace

// Builds the part that the game scene and the menu demo have in common. Both backgrounds are made
// whatever the board size, under one root and with the same offset. The camera may be null, as it
// is by default for the demo.
GameManager& buildBoard(Transform* parent, float offsetX, GameObject* camera) {
    GameObject& root = GameObject::create("GameManager", parent);
    look::makeBoardBackground(root.transform(), "Grid", 4, offsetX, look::kOrderGrid);
    GameObject& x5 = look::makeBoardBackground(root.transform(), "Grid_x5", 5, offsetX, look::kOrderGridX5);
    // The component is constructed before the fields below are set, so its constructor cannot rely
    // on them.
    auto& board = root.addComponent<GameManager>();
    board.Grid_x5 = &x5;
    board.sceneCamera = camera;
    board.Tile = look::tileTemplate();
    board.sounds = &root.addComponent<AudioSource>();
    return board;
}

namespace {

// The order follows what each step needs: the camera goes into the board, the board into the
// controls and button callbacks, and the finished labels back into the board. The board has no
// parent and no offset here, unlike in the menu.
void buildGameScene(Scene&) {
    GameObject& camera = makeSceneCamera(look::kPageColor);
    GameManager& board = buildBoard(nullptr, 0, &camera);
    // The swipe before the keys, as a frame plays them.
    board.gameObject().addComponent<SwipeControls>().board = &board;
    board.gameObject().addComponent<KeyboardControls>().board = &board;
    GameObject& canvas = ui::makeCanvas("Canvas");
    const Hud hud = buildHud(canvas, board);
    board.ModeButtonText = hud.modeText;
    board.scoreLabel = hud.score;
    board.scoreBest = hud.best;
    buildEndPanel(canvas, board);
    shell::makePauseCard();
}

}  // namespace
}  // namespace sextet::numora

void register_numora_scenes() {
    using namespace sextet;
    SceneManager::registerScene("Game_Numora", numora::buildGameScene);
    Resources::registerTemplate(numora::look::tileTemplate());
    // Passes no camera, so the demo board's sceneCamera is null.
    Resources::registerTemplate({"Numora/MenuDemo", [](GameObject& root) {
                                     numora::addNumoraMenuDemo(&root.transform());
                                 }});
    menu::registerGame(
        {.order = 4,
         .title = "Numora",
         .color = {0.33f, 0.84f, 0.47f, 1},
         .preview = numora::addMenuPreview,
         .bestScore = [] {
             // Read when the callback runs, not at registration, so a later record is picked up.
             // With 5000 on 4x4 and 7200 on 5x5 the line is made from 7200.
             const User& u = User::Instance();   // the better of the two board sizes
             return menu::bestLine(std::max(u.highScoreNumoraX4, u.highScoreNumoraX5));
         },
         .controls = "  Numora   drag, or the arrow keys: slide the tiles; Ctrl+Z or Backspace: undo one move\n"});
}
