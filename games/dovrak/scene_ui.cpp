// The screen widgets of the run: score and best labels, tutorial hints, the start banner, and
// the game-over card with its settings card.
#include <string>

#include "engine/core/core.hpp"
#include "engine/render/animator.hpp"
#include "engine/ui/ui.hpp"
#include "games/dovrak/game_manager.hpp"
#include "games/dovrak/stored_keys.hpp"
#include "games/dovrak/labels.hpp"
#include "games/dovrak/look.hpp"
#include "games/dovrak/scene_parts.hpp"
#include "games/dovrak/settings.hpp"
#include "games/dovrak/tutorial_controller.hpp"

namespace sextet::dovrak {
namespace {

using namespace ui;

// Returns the running score label, which buildUi hands on to UIManager and to its caller. The best
// score label needs no such wiring, as its own component holds it.
Text& buildScoreLabels(GameObject& canvas) {
    Text& score = makeLabel(canvas, "ScoreLabel", "0", 170, palette::ink, kTop, {0, -250}, {980, 240}, true);
    // Starts from size 170 and shrinks the text to fit the 980 x 240 box as the score gains
    // digits, but not below 40.
    score.bestFit = true;
    score.minFontSize = 40;

    makeLabel(canvas, "BestCaption", "BEST", 34, palette::inkSoft, kTopLeft, {70, -70}, {240, 50}, true).align =
        TextAlign::Left;
    Text& best = makeLabel(canvas, "BestValue", "0", 60, palette::ink, kTopLeft, {70, -120}, {300, 80}, true);
    best.align = TextAlign::Left;
    best.gameObject().addComponent<HighScoreController>().highscore = &best;
    return score;
}

void buildTutorialHints(GameObject& canvas, TutorialController& tutorial) {
    GameObject& root = GameObject::create("TutorialHints", &canvas.transform());
    // Fills the canvas, so the anchors of the two halves below are fractions of the whole screen.
    rectOf(root).stretch();
    auto& hints = root.addComponent<TutorialHints>();
    hints.tutorial = &tutorial;
    for (float side : {0.0f, 1.0f}) {
        GameObject& half = GameObject::create(side == 0 ? "HintLeft" : "HintRight", &root.transform());
        RectTransform& rt = rectOf(half);
        // Side 0 spans x 0 to 0.5 and side 1 spans 0.5 to 1, the same split as the touch halves;
        // both reach up to 62% of the height.
        rt.setAnchors({side * 0.5f, 0}, {side * 0.5f + 0.5f, 0.62f});
        // With stretched anchors this is added to the anchored size, so each half is 24 units
        // smaller both ways and a gap shows between them.
        rt.sizeDelta = {-24, -24};
        Image& img = half.addComponent<Image>();
        img.color = palette::hint;
        img.cornerRadius = 48;
        // The hints cover much of the screen and must not catch pointer hits meant for something
        // else.
        img.raycastTarget = false;
        makeLabel(half, "Hold", "HOLD", 72, Color(0.18f, 0.56f, 1.0f, 0.85f), kCenter, {0, 0}, {400, 120}, true);
        (side == 0 ? hints.leftHalf : hints.rightHalf) = &img;
    }
}

GameObject& buildStartBanner(GameObject& canvas) {
    GameObject& banner = makePanel(canvas, "StartPanel", {}, theme::panel);
    place(banner, kTop, {0, -470}, {620, 130});
    makeLabel(banner, "Text", "New run", 60, theme::text, kCenter, {0, 0}, {600, 120}, true);
    // The banner takes itself away after 2.5 seconds; the returned object is kept as the manager's
    // start panel.
    banner.addComponent<AutoHide>().seconds = 2.5f;
    auto& pop = banner.addComponent<Animator>();
    pop.addState({"Show", 0.3f, 1, AnimEffect::PopIn});
    return banner;
}

// Places a button by its offset from the middle of the card's top edge, so y is negative going
// down, and replaces the default colour if the button has an image.
Button& cardButton(GameObject& card, const std::string& name, const std::string& text, Vec2 position, Vec2 size,
                   Color color, std::function<void()> onClick) {
    Button& b = makeButton(card, name, text, std::move(onClick));
    place(b.gameObject(), kTop, position, size);
    if (auto* img = b.gameObject().getComponent<Image>()) img->color = color;
    return b;
}

// Fills the settings card with one toggle for each row of the table and a Back button. The opener
// is the component that shows the card, so Back calls that same component to close it.
void buildSettingsCard(GameObject& card, SettingsButtonController& opener) {
    auto& settings = card.addComponent<SettingsController>();
    Ref<SettingsController> s(settings);
    makeLabel(card, "Title", "SETTINGS", 76, theme::text, kTop, {0, -90}, {800, 110}, true);
    struct Row {
        const char* name;
        const char* text;
        const PrefKey<int>* key;
        float y;
        void (SettingsController::*set)(bool);
    };
    // Rows are 150 units apart and 110 tall, which leaves 40 between them. The last column is the
    // member function that receives the new state.
    const Row rows[] = {{"ToggleMusic", "Music", &kMusicPref, -280, &SettingsController::OnMusicToggled},
                        {"ToggleSound", "Sound", &kSoundPref, -430, &SettingsController::OnSoundToggled},
                        {"ToggleTutorial", "Tutorial", &kTutorialPref, -580, &SettingsController::OnTutorialToggled}};
    for (const Row& row : rows) {
        // Both captures are copies: the table and the loop reference are gone once this function
        // returns, while the callback lives on in the toggle. The true passed here is just the
        // state the toggle is created with.
        Toggle& t = makeToggle(card, row.name, row.text, true, [s, set = row.set](bool on) {
            if (s) (s.get()->*set)(on);
        });
        place(t.gameObject(), kTop, {0, row.y}, {720, 110});
        auto& initial = t.gameObject().addComponent<ToggleInitialStateController>();
        // Music and sound differ only in this flag, while the tutorial row names its own key. A
        // new setting would need its key set here as well.
        initial.isMusic = row.key == &kMusicPref;
        if (row.key == &kTutorialPref) initial.pref = &kTutorialPref;
    }
    Ref<SettingsButtonController> o(opener);
    cardButton(card, "ButtonBack", "Back", {0, -930}, {520, 140}, theme::accent, [o] {
        if (o) o->CloseSettings();
    });
}

// Builds the backdrop with two cards on it, score and settings, and stores in the manager the
// panel, labels and badge it has to change later. The buttons reach the manager through a Ref, so
// a click does nothing once it is gone.
void buildGameOver(GameObject& canvas, GameManager& manager) {
    GameObject& panel = makePanel(canvas, "GameOverPanel", {}, theme::backdrop);
    Ref<GameManager> gm(manager);
    // Shared by both cards, so the settings card covers exactly the place of the score card.
    const Anchors cardSpan{{0.07f, 0.2f}, {0.93f, 0.8f}};

    // Laid out from the card's top edge; the card is 0.6 x 1920 = 1152 units tall.
    GameObject& card = makePanel(panel, "ScorePanel", cardSpan);
    manager.scoreCard = &card;
    makeLabel(card, "Title", "GAME OVER", 84, theme::text, kTop, {0, -70}, {800, 120}, true);
    manager.currentScore = &makeLabel(card, "CurrentScore", "Score:\n0", 84, theme::text, kTop, {0, -220}, {800, 230}, true);
    manager.bestScore = &makeLabel(card, "BestScore", "Best Score:\n0", 54, Color(0.75f, 0.8f, 0.92f, 1), kTop,
                               {0, -460}, {800, 150});
    cardButton(card, "ButtonPlay", "Play  (Enter)", {0, -650}, {620, 150}, theme::positive, [gm] {
        if (gm) gm->Play();
    });
    cardButton(card, "ButtonSecondChance", "Second chance", {0, -820}, {620, 130}, theme::accent, [gm] {
        if (gm) gm->SecondChance();
    });
    // Menu and Settings share a row: 290 wide and centred at -165 and 165, they span -310 to -20
    // and 20 to 310. That leaves a gap of 40 and lines up with the 620 wide buttons above.
    cardButton(card, "ButtonExit", "Menu", {-165, -975}, {290, 120}, theme::switchOff, [gm] {
        if (gm) gm->Exit();
    });

    GameObject& settingsCard = makePanel(panel, "SettingsPanel", cardSpan);
    // A plain object that only carries the opener and its two panels; the visible Settings button
    // and the Back button both call it.
    GameObject& openerGo = GameObject::create("SettingsButton", &card.transform());
    auto& opener = openerGo.addComponent<SettingsButtonController>();
    opener.settingsPanel = &settingsCard;
    opener.scorePanel = &card;
    Ref<SettingsButtonController> o(opener);
    cardButton(card, "ButtonSettings", "Settings", {165, -975}, {290, 120}, theme::switchOff, [o] {
        if (o) o->OpenSettings();
    });
    buildSettingsCard(settingsCard, opener);
    // Hidden only after it is fully built, so the score card shows alone until the settings are
    // opened.
    settingsCard.setActive(false);

    // A badge over the card's top edge when the run beat the stored best.
    Image& mark = makeImage(card, "NewBest", theme::positive, {320, 84});
    place(mark.gameObject(), kTop, {0, 42}, {320, 84});
    // Half the height of 84, which makes the ends of the badge round.
    mark.cornerRadius = 42;
    makeLabel(mark.gameObject(), "Text", "New best!", 46, Color::white(), kCenter, {0, 0}, {320, 84}, true);
    mark.gameObject().setActive(false);
    manager.newBestMark = &mark.gameObject();

    // Set on the card and not on the panel, so the backdrop does not pop in with it.
    auto& pop = card.addComponent<Animator>();
    pop.addState({"Show", 0.35f, 1, AnimEffect::PopIn});
    manager.gameOverG = &panel;
}

}  // namespace

// Creates the canvas and everything on it. The score label is built first because UIManager takes
// it, and the canvas is returned so that the caller can add its own widgets.
SceneUi buildUi(GameManager& manager, TutorialController& tutorial) {
    GameObject& canvas = makeCanvas("Canvas");
    SceneUi out;
    out.canvas = &canvas;
    out.scoreText = &buildScoreLabels(canvas);
    auto& labels = canvas.addComponent<UIManager>();
    labels.gameManager = &manager;
    labels.scoreText = out.scoreText;
    buildTutorialHints(canvas, tutorial);
    manager.start = &buildStartBanner(canvas);
    buildGameOver(canvas, manager);
    return out;
}

}  // namespace sextet::dovrak
