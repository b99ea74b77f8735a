// The canvas of "Game_Brakka": the score at the top, the menu card (title, best and last
// scores, play, upgrades, shop) and the upgrade panel with its two level buttons.
#include <functional>
#include <string>

#include "engine/ui/ui.hpp"
#include "games/brakka/bonus_hud.hpp"
#include "games/brakka/game_manager.hpp"
#include "games/brakka/scene_parts.hpp"
#include "games/brakka/ui_parts.hpp"

namespace sextet::brakka {
namespace {

using Handler = void (GameManager::*)();

// The handler holds a Ref rather than a bare pointer and tests it at each press, so a press that
// finds the manager gone does nothing. The method pointer is bound here once and costs no lookup
// by name.
std::function<void()> call(GameManager& manager, Handler handler) {
    Ref<GameManager> ref(manager);
    return [ref, handler] {
        if (ref) (ref.get()->*handler)();
    };
}

// Passes everything on to roundButton and adds the accent colour as default, so callers name a
// colour only where a button departs from it. The returned reference lets them restyle the label
// afterwards through labelOf.
ui::Button& button(GameObject& parent, const std::string& name, const std::string& label, std::function<void()> onClick,
                   Vec2 anchor, Vec2 position, Vec2 size, Color color = look::accent) {
    return roundButton(parent, name, label, std::move(onClick), anchor, position, size, color);
}

// Creates the text, places it in its box and turns its shadow on. Labels made straight through
// ui::makeText, such as those on the bonus icons, skip this step.
ui::Text& text(GameObject& parent, const std::string& name, const std::string& value, float size, Vec2 anchor,
               Vec2 position, Vec2 box, Color color = look::ink) {
    ui::Text& t = ui::makeText(parent, name, value, size, color);
    ui::place(t.gameObject(), anchor, position, box);
    t.shadow = true;
    return t;
}

// A rounded card holding a two-line score label.
ui::Text& scoreCard(GameObject& parent, const std::string& name, Vec2 position) {
    ui::Text& t = text(parent, name, "", 50, ui::kCenter, position, {400, 170});
    t.bold = true;
    // The card is a child of the text and has the same 400 by 170 box, so a caller that moves or
    // hides the returned text takes the card along.
    auto& back = ui::makeImage(t.gameObject(), "Card", Color(1, 1, 1, 0.08f), {400, 170});
    back.cornerRadius = 30;
    back.gameObject().transform().setAsFirstSibling();
    return t;
}

// Besides drawing the card, this fills the manager's references to the parts it works on later:
// both score texts, the three main buttons, the bands label and the card itself.
void buildMenuCard(GameObject& canvas, GameManager& m) {
    GameObject& card = GameObject::create("gameOver", &canvas.transform());
    ui::rectOf(card).stretch();
    // Dims the standing field behind the menu, so the card reads.
    ui::Image& dim = ui::makeImage(card, "Dim", Color(0.03f, 0.04f, 0.10f, 0.55f));
    ui::rectOf(dim.gameObject()).stretch();
    ui::Text& title = text(card, "Title", "BRAKKA", 170, ui::kTop, {0, -300}, {1000, 220}, look::gold);
    title.bold = true;
    text(card, "Tagline", "Break the boxes before they reach you", 44, ui::kTop, {0, -480}, {1000, 80},
         Color(1, 1, 1, 0.75f));
    // The centres are 440 apart and each card is 400 wide, which leaves a gap of 40 between them.
    // Both start empty, and their text comes later through these references.
    m.highScoreText = &scoreCard(card, "hightScoreText", {-220, 330});
    m.lastScoreText = &scoreCard(card, "lastScoreText", {220, 330});

    ui::Button& play = button(card, "playButton", "PLAY", call(m, &GameManager::restart), ui::kCenter, {0, 60},
                              {640, 200}, look::gold);
    labelOf(play).fontSize = 96;
    labelOf(play).color = look::panel;
    m.playButton = &play.gameObject();
    // This button and the shop button are 300 wide with centres 340 apart. Together they span 640,
    // the width of the play button above, so a change to one size or offset breaks that alignment.
    m.buttonUpgrade = &button(card, "buttonUpgrade", "UPGRADES", call(m, &GameManager::Upgrade), ui::kCenter,
                              {-170, -150}, {300, 140}).gameObject();
    m.buttonShop = &button(card, "buttonShop", "SHOP", call(m, &GameManager::ChangePlayerButton), ui::kCenter,
                           {170, -150}, {300, 140}, Color(0.62f, 0.36f, 0.95f, 1)).gameObject();
    // Built without wording. The label is kept in m.bandsLabel so the text can follow the setting.
    ui::Button& bands = button(card, "BandsButton", "", call(m, &GameManager::ToggleBands), ui::kCenter,
                               {0, -300}, {640, 100}, Color(1, 1, 1, 0.14f));
    labelOf(bands).fontSize = 38;
    m.bandsLabel = &labelOf(bands);
    text(card, "Keys", "Space play   W upgrades   Tab shop   Esc menu\nDrag, or Left and Right, to aim", 36,
         ui::kBottom, {0, 170}, {1000, 120}, Color(1, 1, 1, 0.6f));
    // Handed over still switched on, unlike the game-over moment and the leave question, which are
    // switched off as they are built.
    m.gameOver = &card;
}

// Between a run's end and the menu card: the field stays in view (the turret's burst, the box
// that got through), with the points banked and a new best over it. A tap cuts it short.
void buildGameOverMoment(GameObject& canvas, GameManager& m) {
    // The whole moment is one button stretched over the canvas, and its texts are children of it.
    // That is how a tap at any point can reach SkipMoment.
    ui::Button& moment = ui::makeButton(canvas, "gameOverMoment", "", call(m, &GameManager::SkipMoment));
    ui::rectOf(moment.gameObject()).stretch();
    // The button's image stays but turns fully transparent, so the field shows through. The
    // component is used unchecked, so makeButton has to have put an Image on the object.
    moment.gameObject().getComponent<ui::Image>()->color = Color::clear();
    labelOf(moment).gameObject().setActive(false);
    GameObject& go = moment.gameObject();
    ui::Text& title = text(go, "Title", "GAME OVER", 130, ui::kTop, {0, -360}, {1000, 170}, Color(1, 0.36f, 0.38f, 1));
    title.bold = true;
    ui::Text& points = text(go, "momentPoints", "", 84, ui::kTop, {0, -530}, {1000, 120}, look::gold);
    points.bold = true;
    // The wording is final here, while the points line above starts empty. Each has its own
    // reference, so this line can be shown or hidden apart from the points.
    ui::Text& best = text(go, "momentBest", "New best!", 76, ui::kTop, {0, -650}, {1000, 110}, Color(0.45f, 1, 0.6f, 1));
    best.bold = true;
    go.setActive(false);
    m.gameOverMoment = &go;
    m.momentPoints = &points;
    m.momentBest = &best;
}

// Asked over a run in play before "<" or the back key leave it; the game is frozen meanwhile.
void buildLeaveConfirm(GameObject& canvas, GameManager& m) {
    GameObject& panel = ui::makePanel(canvas, "leaveConfirm", {}, Color(0.02f, 0.03f, 0.08f, 0.7f));
    const Color solid{look::panel.r, look::panel.g, look::panel.b, 1};
    // The card is sized by fractions of the panel, not in units: 0.08 to 0.92 and 0.36 to 0.64
    // give it 84% of the width and 28% of the height, centred. The texts and buttons inside use
    // fixed units.
    GameObject& card = ui::makePanel(panel, "Card", {{0.08f, 0.36f}, {0.92f, 0.64f}}, solid);
    ui::Text& question = text(card, "Question", "Leave this run?", 80, ui::kTop, {0, -70}, {860, 110});
    question.bold = true;
    text(card, "Warning", "Its points are lost", 52, ui::kTop, {0, -170}, {860, 80}, Color(1, 0.6f, 0.55f, 1));
    button(card, "LeaveButton", "LEAVE", call(m, &GameManager::ConfirmLeave), ui::kBottom, {-190, 150},
           {320, 130}, Color(0.9f, 0.3f, 0.32f, 1));
    button(card, "StayButton", "STAY", call(m, &GameManager::StayInRun), ui::kBottom, {190, 150}, {320, 130});
    text(card, "Keys", "Esc or Enter leaves   Space stays", 34, ui::kBottom, {0, 45}, {860, 60}, Color(1, 1, 1, 0.6f));
    // Switched off only after its children are made, so the question is complete the first time it
    // is shown.
    panel.setActive(false);
    m.leaveConfirm = &panel;
}

// Both upgrade buttons are built without text. The manager gets the buttons, their labels and the
// effect lines as separate references and can update each on its own.
void buildUpgradePanel(GameObject& canvas, GameManager& m) {
    GameObject& panel = ui::makePanel(canvas, "panelUpgrade", {}, Color(0.02f, 0.03f, 0.08f, 0.72f));
    // Opaque, so the menu title underneath does not show through the card.
    const Color solid{look::panel.r, look::panel.g, look::panel.b, 1};
    GameObject& card = ui::makePanel(panel, "Card", {{0.06f, 0.24f}, {0.94f, 0.78f}}, solid);
    ui::Text& heading = text(card, "Title", "UPGRADES", 84, ui::kTop, {0, -60}, {800, 120});
    heading.bold = true;
    ui::Text& bank = text(card, "allScore", "", 72, ui::kTop, {0, -190}, {800, 110}, look::gold);
    bank.bold = true;
    m.allScore = &bank;

    // The keys' focus: a ring drawn behind the card they would buy.
    ui::Image& ring = ui::makeImage(card, "FocusRing", Color(1, 1, 1, 0.85f), {388, 468});
    ring.cornerRadius = 46;
    // The ring is decoration and must not take taps meant for the controls around it.
    ring.raycastTarget = false;
    // At 388 by 468 the ring is 28 larger each way than the 360 by 440 buttons, so a rim of 14
    // shows on all sides. It starts at the speed button's position, and it is created before the
    // buttons so that they cover its middle.
    ui::place(ring.gameObject(), ui::kCenter, {-200, 10}, {388, 468});
    ring.gameObject().setActive(false);
    m.upgradeFocus = &ring.gameObject();
    ui::Button& speed = button(card, "buttonSpeedUpGO", "", call(m, &GameManager::SpeedUpButton), ui::kCenter,
                               {-200, 10}, {360, 440}, Color::white());
    ui::Button& power = button(card, "buttonPowerUpGO", "", call(m, &GameManager::PowerUpButton), ui::kCenter,
                               {200, 10}, {360, 440}, Color::white());
    // With fitting and wrapping both off, the labels stay at size 54 and break only where their
    // text does, so the two buttons keep matching as their levels change.
    for (ui::Button* b : {&speed, &power}) {
        ui::Text& label = labelOf(*b);
        label.fontSize = 54;
        label.color = look::panel;
        label.bestFit = false;
        label.wrap = false;
    }
    m.buttonSpeedUpGO = &speed;
    m.buttonPowerUpGO = &power;
    m.levelSpeed = &labelOf(speed);
    m.levelPower = &labelOf(power);
    // The buttons reach down to 10 - 220 = -210 and the focus ring to 10 - 234 = -224. This line
    // is 56 high around -252, so its top is also at -224 and it just clears the ring.
    m.speedEffect = &text(card, "speedEffect", "", 32, ui::kCenter, {-200, -252}, {400, 56}, look::bonusDouble);
    m.powerEffect = &text(card, "powerEffect", "", 32, ui::kCenter, {200, -252}, {400, 56}, look::gold);
    // Unlike the button labels, these stay on one line and shrink to fit their 400 wide box, so a
    // longer effect text does not run into its neighbour.
    for (ui::Text* t : {m.speedEffect.get(), m.powerEffect.get()}) {
        t->wrap = false;
        t->bestFit = true;
    }
    text(card, "Keys", "Left/Right choose   Enter or Space buys   S closes", 34, ui::kBottom, {0, 150}, {900, 60},
         Color(1, 1, 1, 0.6f));
    button(card, "ExitUpgradeButton", "CLOSE", call(m, &GameManager::ExitUpgradeButton), ui::kBottom, {0, 40},
           {400, 110}, Color(1, 1, 1, 0.18f));
    m.panelUpgrade = &panel;
}

// The bonus timers under the score: an icon and a shrinking bar each.
void buildBonusHud(GameObject& canvas) {
    GameObject& row = GameObject::create("BonusHud", &canvas.transform());
    ui::place(row, ui::kTop, {0, -225}, {1000, 100});
    auto& hud = row.addComponent<BonusHud>();
    // The order of the rows sets the slot numbers in the HUD: DoubleShot is 0, Quad 1, Slow 2 and
    // Speed 3. Moving a row moves its bonus to another slot, and a new row also needs the loop's
    // count of 4 raised.
    const struct {
        const char* name;
        const char* icon;
        Color colour;
    } kinds[] = {{"DoubleShot", "2x", look::bonusDouble},
                 {"Quad", "4x", look::bonusQuad},
                 {"Slow", "SLOW", look::bonusSlow},
                 {"Speed", "FAST", look::bonusSpeed}};
    for (std::size_t i = 0; i < 4; ++i) {
        ui::Image& pill = ui::makeImage(row, kinds[i].name, Color(0.02f, 0.03f, 0.08f, 0.75f), {300, 100});
        pill.cornerRadius = 50;
        pill.raycastTarget = false;
        // Each pill gets the same place, the middle of the row, so this loop does not set them
        // side by side.
        ui::place(pill.gameObject(), ui::kCenter, {0, 0}, {300, 100});
        ui::Image& disc = ui::makeImage(pill.gameObject(), "Icon", kinds[i].colour, {88, 88});
        disc.shape = ui::Image::Shape::Disc;
        disc.raycastTarget = false;
        ui::place(disc.gameObject(), ui::kLeft, {6, 0}, {88, 88});
        ui::Text& label = ui::makeText(disc.gameObject(), "Label", kinds[i].icon, 34, look::panel);
        label.bold = true;
        label.wrap = false;
        label.bestFit = true;
        ui::rectOf(label.gameObject()).stretch(6, 0, 6, 0);
        ui::Image& track = ui::makeImage(pill.gameObject(), "Track", Color(1, 1, 1, 0.14f), {170, 26});
        track.cornerRadius = 13;
        track.raycastTarget = false;
        ui::place(track.gameObject(), ui::kRight, {-26, 0}, {170, 26});
        // The bar has the track's size and place and is made after it, so a full bar hides the
        // track and a shrinking one uncovers it.
        ui::Image& bar = ui::makeImage(pill.gameObject(), "Bar", kinds[i].colour, {170, 26});
        bar.cornerRadius = 13;
        bar.type = ui::Image::Type::Filled;
        bar.raycastTarget = false;
        ui::place(bar.gameObject(), ui::kRight, {-26, 0}, {170, 26});
        pill.gameObject().setActive(false);
        // The slot keeps the pill to show or hide, the bar to shrink and the coloured disc. The
        // label and track need no reference because they stay as built.
        hud.slots[i] = {&pill.gameObject(), &bar, &disc};
    }
}

}  // namespace

// Builds the canvas and gives the manager its references. Later children lie over earlier ones, so
// the order of the calls is the stacking order: the upgrade panel must come after the menu card it
// covers, and the leave question comes last to lie over the rest.
void buildGameUi(GameManager& m) {
    GameObject& canvas = ui::makeCanvas("Canvas");
    ui::Text& score = text(canvas, "scoreText", "0", 120, ui::kTop, {0, -70}, {700, 160});
    score.bold = true;
    m.scoreText = &score;
    button(canvas, "ExitButton", "<", call(m, &GameManager::BackButton), ui::kTopLeft, {40, -60}, {130, 120},
           Color(1, 1, 1, 0.16f));
    buildBonusHud(canvas);
    buildGameOverMoment(canvas, m);
    buildMenuCard(canvas, m);
    buildUpgradePanel(canvas, m);
    buildLeaveConfirm(canvas, m);
}

}  // namespace sextet::brakka
