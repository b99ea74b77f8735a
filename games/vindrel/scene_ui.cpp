// The screen: the live score with its level bar, the level title, the combo label, the start
// prompt with the controls, the results card, and the full-screen wave.
#include <string>

#include "engine/audio/audio.hpp"
#include "engine/core/core.hpp"
#include "engine/render/animator.hpp"
#include "engine/ui/ui.hpp"
#include "games/vindrel/game_manager.hpp"
#include "games/vindrel/keyboard.hpp"
#include "games/vindrel/look.hpp"
#include "games/vindrel/play_audio.hpp"
#include "games/vindrel/progressive_score.hpp"
#include "games/vindrel/scene_parts.hpp"
#include "games/vindrel/shockwave.hpp"
#include "games/vindrel/streak_manager.hpp"
#include "games/vindrel/text_gradient.hpp"
#include "games/vindrel/ui_manager.hpp"

namespace sextet::vindrel {
namespace {

using namespace ui;

// Labels over the moving tunnel carry a shadow, so they read on any wall colour.
Text& label(GameObject& parent, const std::string& name, const std::string& text, float size, Color color,
            Vec2 anchor, Vec2 position, Vec2 box, bool bold = true) {
    Text& t = makeLabel(parent, name, text, size, color, anchor, position, box, bold);
    t.shadow = true;
    return t;
}

// Adds an animator with one flag, "show", that chooses between a Shown and a Hidden state of equal
// length, each with the effect the caller gives. It runs on unscaled time, so a changed time scale
// does not hold up the fade. The start prompt and the results card use it, and the caller stores
// the returned animator for the manager.
Animator& showAnimator(GameObject& go, AnimEffect in, AnimEffect out) {
    auto& a = go.addComponent<Animator>();
    a.unscaledTime = true;
    a.addFlagStates("show", {"Shown", 0.35f, 1, in}, {"Hidden", 0.35f, 1, out});
    return a;
}

// The screen's click sound, set before any button is built.
Ref<PlayAudio>& clicks() {
    // The static outlives a single screen, so buildUi assigns it anew on each call. Returning a
    // reference is what makes that assignment possible.
    static Ref<PlayAudio> sound;
    return sound;
}

// Gives each button two listeners, its own action and the click sound, then places and tints it.
// Buttons made directly with makeButton, such as the full-screen start button, do not get the
// sound.
Button& button(GameObject& parent, const std::string& name, const std::string& text, Vec2 anchor, Vec2 position,
               Vec2 size, Color color, std::function<void()> onClick) {
    Button& b = makeButton(parent, name, text, std::move(onClick));
    // The Ref is copied when the button is built. Setting clicks() later does not reach buttons
    // that already exist, so a button built too early would stay silent. Clip 0 is the single
    // click loaded in buildUi.
    b.onClick.add([sound = clicks()] {
        if (sound) sound->Play(0);
    });
    place(b.gameObject(), anchor, position, size);
    if (auto* img = b.gameObject().getComponent<Image>()) img->color = color;
    return b;
}

// The PickUp score with its bar towards the next level, and the Free mode's score.
void buildScores(GameObject& canvas, GameManager& gm, UIManager& screen, Stylish& style) {
    // Each mode has its own stretched root, so its whole score display can be switched as one
    // object.
    GameObject& pick = GameObject::create("ScorePickUp", &canvas.transform());
    rectOf(pick).stretch();
    GameObject& scoreUi = GameObject::create("ScoreUI", &pick.transform());
    place(scoreUi, kTop, {0, -250}, {620, 36});
    Image& back = scoreUi.addComponent<Image>();
    back.color = Color(1, 1, 1, 0.16f);
    // Half of the bar's height of 36, which rounds the ends fully. The fill uses the same radius
    // so that its outline matches the track.
    back.cornerRadius = 18;
    // The track is only decoration and must not take touches meant for the game.
    back.raycastTarget = false;
    Image& fill = makeImage(scoreUi, "Fill", palette::cyan, {620, 36});
    // Stretching makes the fill follow the size of the track. The bar starts empty through
    // fillAmount 0 and its width is never changed to show progress here.
    rectOf(fill.gameObject()).stretch();
    fill.type = Image::Type::Filled;
    fill.cornerRadius = 18;
    fill.fillAmount = 0;
    fill.gameObject().addComponent<TextGradient>().GradientType = TextGradient::Type::Horizontal;
    // The game manager and the style share this one image, so a replacement has to be set in both
    // places.
    gm.FilledScoreImg = &fill;
    style.FillImage = &fill;
    style.FillImageBack = &back;
    screen.ScoreUI = &scoreUi;

    Text& score = label(pick, "ScoreText", "0", 150, palette::ink, kTop, {0, -110}, {700, 180});
    auto& pulse = score.gameObject().addComponent<Animator>();
    pulse.addState({"Idle", 0.1f, 0});
    // The "point" trigger plays one short pulse and then returns to Idle, ready for the next
    // point.
    pulse.addTriggeredState("point", {"Point", 0.25f, 1, AnimEffect::ScalePulse, 0.25f}, "Idle");
    screen.ScoreText = &score;
    screen.PointScoreAnim = &pulse;

    GameObject& free = GameObject::create("ScoreFree", &canvas.transform());
    rectOf(free).stretch();
    Text& timed = label(free, "ProgresiveText", "0", 150, palette::ink, kTop, {0, -110}, {900, 180});
    free.addComponent<ProgressiveScore>().label = &timed;
    // The order is PickUp first, then Free; keep it when changing either display.
    gm.GameModeScore = {&pick, &free};
}

void buildLevelTitle(GameObject& canvas, GameManager& gm, Stylish& style) {
    Text& title = label(canvas, "LevelText", "LEVEL 1", 120, palette::cyan, kCenter, {0, 430}, {1000, 160});
    Text& sub = label(canvas, "SubLevelText", "", 60, palette::ink, kCenter, {0, 320}, {1000, 90});
    gm.LevelText = &title;
    gm.SubLevelText = &sub;
    // Only the title is handed to the style. The subtitle is not, and keeps the ink colour given
    // above.
    style.LevelText = &title;
}

// Builds the combo label and lets a StreakManager on the same object drive it, which is why no
// manager is passed in. The label and the animator must both be handed to it below.
void buildCombo(GameObject& canvas) {
    GameObject& root = GameObject::create("Combo", &canvas.transform());
    place(root, kCenter, {0, 150}, {800, 140});
    Text& text = label(root, "ComboText", "COMBO x2", 96, palette::gold, kCenter, {0, 0}, {800, 140});
    auto& anim = root.addComponent<Animator>();
    anim.addFlagStates("show", {"Shown", 0.2f, 1, AnimEffect::PopIn}, {"Hidden", 0.2f, 1, AnimEffect::FadeOut});
    // The pulse ends in Shown and not in an idle state, so a combo that grows while the label is
    // visible leaves it visible.
    anim.addTriggeredState("pum", {"Pum", 0.22f, 1, AnimEffect::ScalePulse, 0.3f}, "Shown");
    auto& streak = root.addComponent<StreakManager>();
    streak.ComboText = &text;
    streak.Anim = &anim;
}

// Faint panels over the touch zones, so the prompt shows where to press.
void zoneHints(GameObject& prompt) {
    const Color hint(1, 1, 1, 0.07f);
    // The anchors are fractions of the screen, counted from the bottom left. The flip zone starts
    // at 0.345 and the slide zones end at 0.325, which leaves a narrow gap between them; the
    // halves are parted in the same way at 0.49 and 0.51.
    GameObject& upper = makePanel(prompt, "ZoneFlip", {{0.02f, 0.345f}, {0.98f, 0.99f}}, hint);
    label(upper, "Text", "TAP HERE TO FLIP", 52, Color(1, 1, 1, 0.55f), kBottom, {0, 90}, {900, 80});
    GameObject& left = makePanel(prompt, "ZoneLeft", {{0.02f, 0.01f}, {0.49f, 0.325f}}, hint);
    label(left, "Text", "< SLIDE", 52, Color(1, 1, 1, 0.55f), kCenter, {0, 0}, {450, 80});
    GameObject& right = makePanel(prompt, "ZoneRight", {{0.51f, 0.01f}, {0.98f, 0.325f}}, hint);
    label(right, "Text", "SLIDE >", 52, Color(1, 1, 1, 0.55f), kCenter, {0, 0}, {450, 80});
    // The panels lie over the start button, which fills the prompt. With raycasts off, a tap on a
    // hint goes through to that button and starts the run.
    for (GameObject* z : {&upper, &left, &right})
        if (auto* img = z->getComponent<Image>()) img->raycastTarget = false;
}

// Builds the prompt shown before a run and gives the manager the texts it updates. Everything is a
// child of the prompt, so the one animator stored in BeginAnim fades it all together.
void buildStartPrompt(GameObject& canvas, GameManager& gm, UIManager& screen) {
    Ref<GameManager> manager(gm);
    GameObject& prompt = GameObject::create("StartPrompt", &canvas.transform());
    rectOf(prompt).stretch();
    // The whole screen starts the run.
    Button& tap = makeButton(prompt, "TapToStart", "", [manager] {
        if (manager && manager->isGameOver) manager->StartGame();
    });
    rectOf(tap.gameObject()).stretch();
    // The button's own image doubles as the dimming layer, a quarter black over the tunnel.
    if (auto* img = tap.gameObject().getComponent<Image>()) img->color = Color(0, 0, 0, 0.25f);
    // A scale of 1 keeps the screen-wide button from shrinking when pressed.
    tap.pressedScale = 1;
    zoneHints(prompt);
    label(prompt, "Title", "VINDREL", 170, palette::cyan, kCenter, {0, 330}, {1000, 220});
    Text& tapText = label(prompt, "TapInitText", "TAP TO START", 84, palette::ink, kCenter, {0, 110}, {1000, 120});
    auto& blink = tapText.gameObject().addComponent<Animator>();
    blink.addState({"Pulse", 1.0f, 1, AnimEffect::ScalePulse, 0.08f, true});
    Text& keys = label(prompt, "FlipText", "Keys: LEFT / RIGHT or A / D slide,  UP / DOWN, W / S or SPACE flip,  SPACE starts", 38,
                       Color(1, 1, 1, 0.7f), kCenter, {0, 10}, {1000, 70}, false);
    screen.TapInitText = &tapText;
    screen.FlipText = &keys;
    screen.BeginAnim = &showAnimator(prompt, AnimEffect::FadeIn, AnimEffect::FadeOut);
    screen.StartPrompt = &prompt;
    // Shares its row with the options button: both are at y -300, the mode at x -250 and the
    // button at x 250.
    screen.ModeText = &label(prompt, "ModeText", "MODE: COLLECT", 44, palette::gold, kTop, {-250, -300}, {520, 70});
    screen.PromptBestText = &label(prompt, "PromptBestText", "BEST: 0", 64, palette::gold, kCenter, {0, 200}, {900, 90});
}

// Puts the button inside the prompt, so it appears and fades with it. The overlay must exist
// already, because the click switches it on through the Ref taken here.
void buildOptionsButton(GameObject& canvas, GameObject& prompt, GameObject& options) {
    Ref<GameObject> overlay(options);
    Button& b = button(prompt, "ButtonOptions", "OPTIONS", kTop, {250, -300}, {400, 110}, Color(0.55f, 0.3f, 0.95f, 1),
                       [overlay] {
                           if (overlay) overlay->setActive(true);
                       });
    (void)canvas;
    Text& hint = makeText(prompt, "OptionsKey", "TAB", 30, Color(1, 1, 1, 0.6f));
    place(hint.gameObject(), kTop, {250, -420}, {400, 40});   // just under the button
    (void)b;
}

// Builds a dimming backdrop with the results card on it. The numbers in the texts are
// placeholders; the manager receives pointers to the texts so it can fill them in.
void buildResults(GameObject& canvas, GameManager& gm, UIManager& screen) {
    Ref<GameManager> manager(gm);
    Ref<UIManager> ui(screen);
    GameObject& results = makePanel(canvas, "Results", {}, Color(0, 0, 0, 0.55f));
    GameObject& card = makePanel(results, "Card", {{0.08f, 0.16f}, {0.92f, 0.84f}}, palette::panel);
    label(card, "Title", "GAME OVER", 96, palette::magenta, kTop, {0, -70}, {860, 130});
    label(card, "LevelCaption", "LEVEL", 40, Color(1, 1, 1, 0.6f), kTop, {0, -190}, {400, 60});
    screen.LevelGameOverText = &label(card, "LevelGameOverText", "1", 90, palette::cyan, kTop, {0, -250}, {400, 110});
    screen.GameOverScoreText = &label(card, "GameOverScoreText", "SCORE: 0", 96, palette::ink, kTop, {0, -375},
                                      {860, 130});
    Text& record = label(card, "NewBest", "NEW BEST!", 70, palette::gold, kTop, {0, -505}, {860, 85});
    auto& pulse = record.gameObject().addComponent<Animator>();
    pulse.unscaledTime = true;
    pulse.addState({"Pulse", 0.6f, 1, AnimEffect::ScalePulse, 0.12f, true});
    // Hidden from the start. NewBest refers to the object and not the text, so showing the record
    // line is a matter of activating it, pulse included.
    record.gameObject().setActive(false);
    screen.NewBest = &record.gameObject();
    screen.BestScoreText = &label(card, "BestScoreText", "BEST SCORE: 0", 58, palette::gold, kTop, {0, -590},
                                  {860, 80});
    screen.LastScoreText = &label(card, "LastScoreText", "LAST SCORE: 0", 50, Color(1, 1, 1, 0.75f), kTop,
                                  {0, -675}, {860, 70});
    button(card, "ButtonRetry", "RETRY", kTop, {0, -790}, {600, 150}, Color(0.1f, 0.75f, 0.9f, 1), [ui] {
        if (ui) ui->Retry();
    });
    // SHARE and MENU together match the width of RETRY: 290 wide at x -155 and 155, they reach
    // from -300 to 300 with a gap of 20 between them.
    button(card, "ButtonShare", "SHARE", kTop, {-155, -965}, {290, 120}, Color(0.55f, 0.3f, 0.95f, 1), [ui] {
        if (ui) ui->Share();
    });
    button(card, "ButtonMenu", "MENU", kTop, {155, -965}, {290, 120}, Color(0.32f, 0.34f, 0.45f, 1), [manager] {
        if (manager) manager->Quit();
    });
    // Starts empty. The text may shrink from size 34 down to 10 to stay within its two-line box.
    screen.ShareText = &label(card, "ShareText", "", 34, Color(1, 1, 1, 0.7f), kTop, {0, -1105}, {860, 92}, false);
    screen.ShareText->bestFit = true;   // a long data folder shrinks instead of spilling out
    screen.ShareText->minFontSize = 10;
    // The animator is on the card and not on the backdrop, so the card pops in while the dimming
    // stays still.
    screen.MenuAnim = &showAnimator(card, AnimEffect::PopIn, AnimEffect::FadeOut);
    screen.Results = &results;
    results.setActive(false);
}

// The pause button of a run, and its window: resume, quality, the menu and the volume.
void buildPause(GameObject& canvas, GameManager& gm, UIManager& screen) {
    Ref<GameManager> manager(gm);
    Ref<UIManager> ui(screen);
    // The pause button lives in its own root apart from the window, so the manager can show or
    // hide the two independently.
    GameObject& hud = GameObject::create("PauseHud", &canvas.transform());
    rectOf(hud).stretch();
    GameObject& window = makePanel(canvas, "PauseWindow", {}, Color(0, 0, 0, 0.7f));
    button(hud, "ButtonPause", "II", kTopLeft, {110, -110}, {130, 130}, Color(1, 1, 1, 0.18f), [ui] {
        if (ui) ui->OpenPause();
    });
    GameObject& card = makePanel(window, "Card", {{0.1f, 0.28f}, {0.9f, 0.74f}}, palette::panel);
    label(card, "Title", "PAUSED", 96, palette::cyan, kTop, {0, -80}, {800, 130});
    label(card, "Keys", "TAB or P resumes,  ARROWS and ENTER choose", 34, Color(1, 1, 1, 0.6f), kTop, {0, -192},
          {800, 44}, false);
    Button& resume = button(card, "ButtonResume", "RESUME", kTop, {0, -250}, {560, 150}, Color(0.1f, 0.75f, 0.9f, 1),
                            [ui] {
                                if (ui) ui->ClosePause();
                            });
    Button& quality = button(card, "ButtonQualityToggle", "QUALITY: LOW", kTop, {-105, -430}, {430, 120},
                             Color(0.32f, 0.34f, 0.45f, 1), [ui] {
                                 if (ui) ui->SetQuality();
                             });
    Button& menu = button(card, "ButtonPauseMenu", "MENU", kTop, {225, -430}, {210, 120}, Color(0.32f, 0.34f, 0.45f, 1),
                          [manager] {
                              if (!manager) return;
                              // Pause works as a toggle, so it is called only while the game is
                              // paused. The pause has to end before Quit leaves the run.
                              if (manager->isPause) manager->Pause();
                              manager->Quit();
                          });
    // The caption is a child of the button, so it is looked up there. It is rewritten as the
    // quality changes, and bestFit keeps a longer word inside the button. If no text is found,
    // QualityLabel is left untouched.
    if (auto* t = quality.gameObject().getComponentInChildren<Text>()) {
        t->bestFit = true;
        screen.QualityLabel = t;
    }
    screen.VolumeCaption = &label(card, "VolumeCaption", "VOLUME", 40, Color(1, 1, 1, 0.6f), kTop, {0, -585},
                                  {800, 60});
    Slider& volume = makeSlider(card, "PauseVolume", 0, 1, 1, [ui](float v) {
        if (ui) ui->SetVolume(v);
    });
    place(volume.gameObject(), kTop, {0, -670}, {640, 100});
    screen.PauseVolume = &volume;
    // The list follows the window from top to bottom. No start index is given, unlike the quit
    // page of the options menu, which passes one to begin on NO.
    addKeyFocus(card, {Ref<Selectable>(resume), Ref<Selectable>(quality), Ref<Selectable>(menu), Ref<Selectable>(volume)});
    screen.PauseWindows = {&window};
    screen.PauseHud = &hud;
    // Only the window is hidden here; the root with the pause button is left active.
    window.setActive(false);
}

// Lays a clear image over the whole screen for the Shockwave component to colour and fade. The
// image stays in place between waves, so it must not be a raycast target, or it would take the
// touches of everything beneath it.
void buildWave(GameObject& canvas) {
    GameObject& go = GameObject::create("Showwave", &canvas.transform());
    rectOf(go).stretch();
    Image& img = go.addComponent<Image>();
    img.raycastTarget = false;
    img.color = Color::clear();
    auto& anim = go.addComponent<Animator>();
    anim.unscaledTime = true;
    anim.addState({"Hidden", 0.01f, 0, AnimEffect::FadeOut});
    // The three waves differ only in name and length: 0.3 for little, 0.45 for middle and 0.9 for
    // full. Each one fades out, so the screen is clear again at its end.
    anim.addState({"middle", 0.45f, 1, AnimEffect::FadeOut});
    anim.addState({"little", 0.3f, 1, AnimEffect::FadeOut});
    anim.addState({"full", 0.9f, 1, AnimEffect::FadeOut});
    auto& wave = go.addComponent<Shockwave>();
    wave.m_Image = &img;
    wave.Anim = &anim;
}

}  // namespace

// Builds the whole screen on one canvas and wires the parts to the game manager, the UI manager
// and the style. The order matters twice: the click sound comes before the first button, and the
// start prompt comes before the options menu, which needs it.
SceneUi buildUi(GameManager& gm, Stylish& style) {
    GameObject& canvas = makeCanvas("Canvas");
    auto& screen = canvas.addComponent<UIManager>();
    auto& sounds = canvas.addComponent<PlayAudio>();
    sounds.Clips = {AudioClip::click()};
    clicks() = &sounds;
    buildWave(canvas);
    buildScores(canvas, gm, screen, style);
    buildLevelTitle(canvas, gm, style);
    buildCombo(canvas);
    screen.InstructionText = &label(canvas, "InstructionText", "DODGE THE BLOCKS, GRAB THE GEMS", 54, palette::ink,
                                    kBottom, {0, 260}, {1000, 80});
    buildPause(canvas, gm, screen);
    buildStartPrompt(canvas, gm, screen);
    buildResults(canvas, gm, screen);
    // StartPrompt is set inside buildStartPrompt, so this line must stay after that call.
    GameObject& prompt = *screen.StartPrompt;
    GameObject& options = buildOptionsMenu(canvas, prompt);
    buildOptionsButton(canvas, prompt, options);
    screen.Options = &options;
    return {&canvas};
}

}  // namespace sextet::vindrel
