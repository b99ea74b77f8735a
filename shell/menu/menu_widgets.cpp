/*
 * Builds the main menu's screen widgets in code and hands the manager references to the ones it
 * has to change later. buildMenuWidgets runs the builders from the bottom layer to the top: title
 * bar, dock with the play buttons, then the panels. Button handlers call straight into the
 * manager, while m.focus collects the buttons that the keys can reach, one list per panel. Two
 * small components then run each frame: SelectedGameLeaderboard copies the carousel's selection to
 * the leaderboard button, and PlayButtonFade shows or hides a play button. The carousel's boxes
 * must exist before this runs, because the play buttons look up their videos by name.
 */
#include "shell/menu/menu_widgets.hpp"

#include <algorithm>
#include <string>

#include "engine/render/particles.hpp"
#include "engine/render/video.hpp"
#include "engine/services/config.hpp"
#include "shell/menu/activ_button.hpp"
#include "shell/menu/display_name_button.hpp"
#include "shell/components/builders.hpp"
#include "shell/menu/manager_main_menu.hpp"
#include "shell/menu/menu.hpp"
#include "shell/menu/menu_focus.hpp"
#include "shell/menu/move_box_game_menu.hpp"

namespace sextet::menu {
namespace {

const Color kGold{1.0f, 0.84f, 0.3f, 1};
const Color kSoft{0.78f, 0.82f, 0.95f, 1};
// Cards and their backdrops hide what is behind them: nothing readable shows through.
const Color kCard{0.11f, 0.13f, 0.22f, 1};
const Color kBackdrop{0.02f, 0.03f, 0.08f, 0.985f};
// The same values as the camera's background in menu_scene.cpp, so the bar blends into the empty
// scene; change the two together.
const Color kBar{0.05f, 0.06f, 0.13f, 1};

// Every menu button clicks (silent while the profile's sound is off).
ui::Button& clickingButton(GameObject& parent, const std::string& name, const std::string& label,
                           std::function<void()> onClick) {
    ui::Button& b = ui::makeButton(parent, name, label, std::move(onClick));
    // Sound and ring are added here, so a button that comes from another builder, such as the
    // leaderboard one below, needs both calls made by hand.
    shell::addClickSound(b);
    addFocusRing(b);
    return b;
}

// The bar is made before the texts and buttons so that they lie over it. It spans the top
// kTopBarShare of the canvas, the upper fifth.
void buildTitleBar(GameObject& canvas, ManagerMainMenu& m) {
    // The box above the selected one only peeks out from under the bar.
    // Opaque, so the box above the selected one never shows under the title.
    GameObject& bar = ui::makePanel(canvas, "TopBar", {{0, 1 - kTopBarShare}, {1, 1}}, kBar);
    // Lets a press on the bar reach the carousel, which ignores presses that land on a widget.
    if (auto* img = bar.getComponent<ui::Image>()) img->raycastTarget = false;
    ui::Text& title = ui::makeText(canvas, "Title", "SEXTET", 128, Color::white());
    title.bold = true;
    title.shadow = true;
    // Offsets run to the widget's top edge: the title covers 100 to 270 units down and the buttons
    // 110 to 260, so both are centred at 185.
    ui::place(title.gameObject(), ui::kTop, {0, -100}, {1000, 170});   // level with the two buttons
    ui::Text& tagline = ui::makeText(canvas, "Tagline", "six games, one thumb", 46, kSoft);
    ui::place(tagline.gameObject(), ui::kTop, {0, -265}, {1000, 60});
    // A line of its own under the tagline, clear of its descenders, still inside the bar.
    ui::Text& bonus = ui::makeText(canvas, "BonusText", "", 40, kGold);
    bonus.bold = true;
    // The tagline ends at 325 units down and this line covers 336 to 382, which leaves 11 units
    // between them.
    ui::place(bonus.gameObject(), ui::kTop, {0, -336}, {1000, 46});   // inside the bar
    m.bonusText = bonus;

    // Handlers hold the manager by plain reference. It is a component on this same canvas, so it
    // has to live as long as the buttons below it.
    ui::Button& settings = clickingButton(canvas, "ButtonSettings", "\u2699", [&m] { m.PanelSettings(); });
    m.focus.settings = settings;
    ui::place(settings.gameObject(), ui::kTopRight, {-110, -110}, {150, 150});
    // The label is found by its child name "Text"; without such a child the font size stays as the
    // builder set it.
    if (auto* label = settings.gameObject().transform().find("Text"))
        if (auto* t = label->gameObject().getComponent<ui::Text>()) t->fontSize = 84;

    shell::ButtonLiderboard& board = shell::makeLeaderboardButton(canvas, "ButtonLiderboard", "Brakka", "\u2605");
    if (auto* b = board.getComponent<ui::Button>()) {
        shell::addClickSound(*b);
        addFocusRing(*b);
        m.focus.leaderboard = *b;
    }
    ui::place(board.gameObject(), ui::kTopLeft, {110, -110}, {150, 150});
    if (auto* label = board.gameObject().transform().find("Text"))
        if (auto* t = label->gameObject().getComponent<ui::Text>()) t->fontSize = 84;
    // Sits on the button's own object and rewrites its board id whenever the carousel's selection
    // changes.
    board.gameObject().addComponent<SelectedGameLeaderboard>().button = board;

    // Under the star button (which ends 260 units down, its focus ring 12 more), left of the
    // tagline's words.
    shell::FpsDisplay& fps = shell::makeFpsDisplay(canvas);
    // Starts 10 units below the end of the focus ring at 272 and runs down to 322.
    ui::place(fps.gameObject(), ui::kTopLeft, {110, -282}, {240, 40});
}

// Fills the dock and stacks one play button per game on a single spot. PlayButtonFade shows
// whichever of them is interactable, so the stack looks like one button that changes with the
// selection.
void buildPlayArea(GameObject& canvas, ManagerMainMenu& m) {
    GameObject& dock = ui::makePanel(canvas, "Dock", {{0.04f, 0.015f}, {0.96f, 0.25f}}, {0.09f, 0.1f, 0.19f, 1.0f});
    if (auto* img = dock.getComponent<ui::Image>()) img->raycastTarget = false;   // drags start anywhere
    // Top to bottom, each in its own band (offsets are to the widgets' top and bottom edges):
    // the title, its best score, PLAY, the hint.
    GameObject& nameHolder = GameObject::create("ButtonName", &dock.transform());
    ui::place(nameHolder, ui::kTop, {0, -14}, {900, 100});
    ui::Text& name = ui::makeText(nameHolder, "NameGame", "Name Game", 76, Color::white());
    name.bold = true;
    name.shadow = true;
    m.buttonName = nameHolder;
    m.nameGame = name;
    ui::Text& best = ui::makeText(dock, "BestScore", "", 44, kGold);
    ui::place(best.gameObject(), ui::kTop, {0, -112}, {900, 50});
    m.bestText = best;

    ui::Text& hint = ui::makeText(dock, "DragHint", "drag, scroll or use the arrow keys to pick a game", 34, kSoft);
    ui::place(hint.gameObject(), ui::kBottom, {0, 14}, {960, 46});

    // This note and the quit hint share the band from 0.265 to 0.315 of the height, just above the
    // dock's top edge at 0.25. The quit hint is built later and is wider, so it covers this one if
    // both are shown. Both start hidden.
    GameObject& soon = ui::makePanel(canvas, "ComingSoon", {{0.15f, 0.265f}, {0.85f, 0.315f}}, kCard);
    ui::Text& soonText = ui::makeText(soon, "Text", "", 46, kGold);
    ui::rectOf(soonText.gameObject()).stretch();
    soonText.bold = true;
    m.soonText = soonText;
    m.comingSoon = soon;
    soon.setActive(false);

    GameObject& quit = ui::makePanel(canvas, "QuitHint", {{0.06f, 0.265f}, {0.94f, 0.315f}}, kCard);
    ui::Text& quitText = ui::makeText(quit, "Text", "Press Escape twice quickly to quit", 42, Color::white());
    ui::rectOf(quitText.gameObject()).stretch();
    quitText.bold = true;
    m.quitHint = quit;
    quit.setActive(false);

    // Runs over the games only: the carousel's last box, at index gameCount(), has no play button.
    // Entry i of m.focus.play belongs to game i because the buttons are added in that order.
    for (int i = 0; i < gameCount(); ++i) {
        std::string suffix = std::to_string(i);
        // A game whose scene is not in this build still gets its button (play then logs and
        // stays), but says so.
        const bool built = SceneManager::isRegistered(sceneOfGame(i));
        // Each play button calls buttonPlay() without an index, so the handler has to take the
        // game from the current selection, not from the button.
        ui::Button& play = clickingButton(dock, "ButtonPlay_" + suffix, built ? "PLAY" : "COMING SOON",
                                          [&m] { m.buttonPlay(); });
        // Covers 178 to 328 units down from the dock's top, 16 below the end of the best score at
        // 162.
        ui::place(play.gameObject(), ui::kTop, {0, -178}, {560, 150});
        if (auto* img = play.getComponent<ui::Image>()) img->color = built ? ui::theme::positive : ui::theme::switchOff;
        // Starts off, and with alpha 0 below, so that the stacked buttons do not all flash up
        // before the first update.
        play.interactable = false;
        m.focus.play.emplace_back(play);
        ActivButton& activ = play.gameObject().addComponent<ActivButton>();
        activ.bt = play;
        // Needs the carousel to be built already, as buildScene does. A game that draws its own
        // preview has a "Preview" child in place of "Video", so its activ.video stays unset.
        if (GameObject* video = GameObject::find("BoxGame_" + suffix + "/Video"))
            activ.video = video->getComponent<VideoPlayer>();
        PlayButtonFade& fade = play.gameObject().addComponent<PlayButtonFade>();
        fade.button = play;
        // The group fades the button together with its label and lets PlayButtonFade switch off
        // its raycasts.
        fade.group = play.gameObject().addComponent<ui::CanvasGroup>();
        fade.group->alpha = 0;
    }
}

// A full-width row of a card, centred at height y. Rows 170 apart leave 20 units between these
// 150-unit buttons.
ui::Button& panelButton(GameObject& panel, const std::string& name, const std::string& label, float y,
                        std::function<void()> onClick) {
    ui::Button& b = clickingButton(panel, name, label, std::move(onClick));
    ui::place(b.gameObject(), ui::kCenter, {0, y}, {640, 150});
    return b;
}

void panelTitle(GameObject& panel, const std::string& text) {
    ui::Text& t = ui::makeText(panel, "Header", text, 76, Color::white());
    t.bold = true;
    ui::place(t.gameObject(), ui::kTop, {0, -90}, {760, 110});
}

// Hands the row's three buttons back to buildSettings, which needs them for the panel's focus
// list.
struct VolumeRow {
    ui::Button& onOff;
    ui::Button& down;
    ui::Button& up;
};

// On/off, then the level in steps: the row keeps the width of the buttons under it.
VolumeRow buildVolumeRow(GameObject& panel, ManagerMainMenu& m, float y) {
    ui::Button& volume = panelButton(panel, "ButtonVolume", "Volume On", y, [&m] { m.ButtonVolume(); });
    // Replaces the full-width placing done by panelButton. The row's parts are then on/off from
    // -320 to -20, minus from -4 to 96, level from 96 to 220 and plus from 220 to 320, which
    // together span the 640 units of the other buttons.
    ui::place(volume.gameObject(), ui::kCenter, {-170, y}, {300, 150});
    // The manager gets the button's own label, so it can rewrite the "Volume On" text when the
    // sound is switched.
    if (auto* label = volume.gameObject().transform().find("Text")) m.volumeText = label->gameObject().getComponent<ui::Text>();
    ui::Button& down = clickingButton(panel, "ButtonVolumeDown", "-", [&m] { m.VolumeLevelDown(); });
    ui::place(down.gameObject(), ui::kCenter, {46, y}, {100, 150});
    ui::Text& level = ui::makeText(panel, "VolumeLevel", "100%", 50, Color::white());
    level.bold = true;
    ui::place(level.gameObject(), ui::kCenter, {158, y}, {124, 150});
    m.volumeLevelText = level;
    ui::Button& up = clickingButton(panel, "ButtonVolumeUp", "+", [&m] { m.VolumeLevelUp(); });
    ui::place(up.gameObject(), ui::kCenter, {270, y}, {100, 150});
    return {volume, down, up};
}

void buildSettings(GameObject& canvas, ManagerMainMenu& m) {
    GameObject& backdrop = ui::makePanel(canvas, "panelSettings", {}, kBackdrop);
    GameObject& panel = ui::makePanel(backdrop, "Card", {{0.12f, 0.15f}, {0.88f, 0.85f}}, kCard);
    panelTitle(panel, "Settings");
    // Only with a leaderboard server is there a name to choose (the button hides otherwise).
    const bool online = !ServiceConfig::get().leaderboard.server.empty();
    // Made with an empty handler because the real one captures a component that can only be added
    // once the button exists.
    ui::Button& name = panelButton(panel, "ButtonName", "Name", 425, [] {});
    auto& nameButton = name.gameObject().addComponent<DisplayNameButton>();
    if (auto* label = name.gameObject().transform().find("Text")) nameButton.label = label->gameObject().getComponent<ui::Text>();
    name.onClick.addListener([&nameButton] { nameButton.next(); });   // both live on the button
    const VolumeRow volume = buildVolumeRow(panel, m, 255);
    ui::Button& graphics = panelButton(panel, "ButtonGraphics", "Graphics", 85, [&m] { m.PanelGraphics(); });
    ui::Button& privacy = panelButton(panel, "ButtonPrivacy", "Privacy", -85, [&m] { m.ButtonPopup(); });
    ui::Button& links = panelButton(panel, "ButtonLinks", "Links", -255, [&m] { m.PanelLinks(); });
    ui::Button& close = panelButton(panel, "ButtonExit", "Close", -425, [&m] { m.ExitPanel(); });
    if (auto* img = close.getComponent<ui::Image>()) img->color = ui::theme::switchOff;
    m.panelSettings = backdrop;
    // The list pairs the backdrop, which tells whether the panel is shown, with the buttons in
    // their order from top to bottom. The name button goes to the front only when it can be used;
    // otherwise the keys start at the volume switch.
    MenuFocus::List list{backdrop, {volume.onOff, volume.down, volume.up, graphics, privacy, links, close}};
    if (online) list.buttons.insert(list.buttons.begin(), name);
    m.focus.panels.push_back(std::move(list));
}

// One quality choice. The three choices share a handler without arguments, so GraphicButton() has
// to find out by itself which one was pressed.
ui::Button& graphicsButton(GameObject& panel, ManagerMainMenu& m, const char* name, const char* label, float y) {
    // The label is left empty because this text is destroyed below and a new one is made after the
    // bar, which places it above the bar in the drawing order.
    ui::Button& b = panelButton(panel, name, "", y, [&m] { m.GraphicButton(); });
    GameObject& go = b.gameObject();
    go.setTag("bGraphics");
    if (auto* img = go.getComponent<ui::Image>()) img->color = ui::theme::panel;
    // The colour marks the choice: the button's own children carry it.
    if (auto* old = go.transform().find("Text")) Object::destroy(old->gameObject());
    ui::Image& bar = ui::makeImage(go, "Image", Color::white(), {600, 12});
    ui::place(bar.gameObject(), ui::kBottom, {0, 18}, {560, 10});
    ui::Text& text = ui::makeText(go, "Text", label, 60, Color::white());
    text.bold = true;
    GameObject& sparkle = GameObject::create("Particle System", &go.transform());
    ParticleSystem& ps = sparkle.addComponent<ParticleSystem>();
    ps.playOnAwake = false;   // only its colour follows the choice on a screen widget
    return b;
}

// The focus list follows the screen from top to bottom, at heights 170, 0, -170 and -340. Back
// leads to the settings panel instead of closing the menu's panels.
void buildGraphics(GameObject& canvas, ManagerMainMenu& m) {
    GameObject& backdrop = ui::makePanel(canvas, "panelGraphics", {}, kBackdrop);
    GameObject& panel = ui::makePanel(backdrop, "Card", {{0.12f, 0.27f}, {0.88f, 0.73f}}, kCard);
    panelTitle(panel, "Graphics");
    ui::Button& high = graphicsButton(panel, m, "ButtonHigh", "High", 170);
    ui::Button& medium = graphicsButton(panel, m, "ButtonMedium", "Medium", 0);
    ui::Button& low = graphicsButton(panel, m, "ButtonLow", "Low", -170);
    ui::Button& back = panelButton(panel, "ButtonBack", "Back", -340, [&m] { m.ReturnToSettings(); });
    if (auto* img = back.getComponent<ui::Image>()) img->color = ui::theme::switchOff;
    m.panelGraphics = backdrop;
    m.focus.panels.push_back({backdrop, {high, medium, low, back}});
}

// The consent card. Accept and the corner cross go to separate manager methods, so closing the
// card is not the same as accepting it.
void buildPopup(GameObject& canvas, ManagerMainMenu& m) {
    GameObject& backdrop = ui::makePanel(canvas, "panelPopup", {}, kBackdrop);
    // Low enough that the sign-in note under the title bar stays clear of it on the first start.
    GameObject& panel = ui::makePanel(backdrop, "Card", {{0.07f, 0.19f}, {0.93f, 0.73f}}, kCard);
    panelTitle(panel, "Your privacy");
    ui::Text& body = ui::makeText(panel, "Body",
                                  "We show optional rewarded videos. Slide right to allow "
                                  "personalised adverts, or leave it left to keep them generic. "
                                  "You can change this any time in Settings.",
                                  44, kSoft);
    ui::place(body.gameObject(), ui::kCenter, {0, 170}, {800, 330});
    ui::Text& no = ui::makeText(panel, "LabelNo", "Generic", 40, kSoft);
    no.bold = true;
    // Spans -425 to -205 while the slider spans -150 to 150, so each label keeps 55 units clear of
    // it.
    ui::place(no.gameObject(), ui::kCenter, {-315, -110}, {220, 60});
    ui::Text& yes = ui::makeText(panel, "LabelYes", "Personal", 40, kSoft);
    yes.bold = true;
    ui::place(yes.gameObject(), ui::kCenter, {315, -110}, {220, 60});
    m.labelGeneric = no;
    m.labelPersonal = yes;
    // With whole numbers from 0 to 1 the slider is a two-way switch: 0 on the left is generic, 1
    // on the right is personal. It starts at 0, so personalised adverts need a deliberate move.
    ui::Slider& slider = ui::makeSlider(panel, "SliderAccept", 0, 1, 0);
    slider.wholeNumbers = true;
    ui::place(slider.gameObject(), ui::kCenter, {0, -110}, {300, 100});
    m.sliderAccept = slider;
    ui::Button& accept = panelButton(panel, "ButtonAccept", "Accept", -330, [&m] { m.ButtonAccept(); });
    if (auto* img = accept.getComponent<ui::Image>()) img->color = ui::theme::positive;
    ui::Button& close = clickingButton(panel, "ButtonExitPopup", "\u2715", [&m] { m.ButtonExitPopup(); });
    ui::place(close.gameObject(), ui::kTopRight, {-70, -70}, {110, 110});
    ui::Text& keys = ui::makeText(panel, "KeysHint", "Left/Right: choose   Enter: accept   Esc: close", 32, kSoft);
    ui::place(keys.gameObject(), ui::kCenter, {0, -470}, {800, 50});
    m.panelPopup = backdrop;
    m.focus.panels.push_back({backdrop, {}});   // its keys are the manager's: the slider and accept
}

// The policy pages of the consent (PopupLinks, in their configured order) and the studio's
// pages (ButtonSocial), one card.
void buildLinks(GameObject& canvas, ManagerMainMenu& m) {
    GameObject& backdrop = ui::makePanel(canvas, "panelLinks", {}, kBackdrop);
    GameObject& panel = ui::makePanel(backdrop, "Card", {{0.08f, 0.1f}, {0.92f, 0.9f}}, kCard);
    panelTitle(panel, "Links");
    auto& links = panel.addComponent<shell::PopupLinks>();
    auto& social = panel.addComponent<shell::ButtonSocial>();
    // The link handlers copy these Refs and test them before each call, so a click does nothing
    // when the Ref is empty.
    Ref<shell::PopupLinks> l(links);
    Ref<shell::ButtonSocial> s(social);
    struct Row {
        const char* name;
        const char* label;
        std::function<void()> open;
    };
    // The number in Button_N picks the page and the label is only text, so a change to the
    // configured order needs the labels here changed to match. The rows also set the order of the
    // keys.
    const Row rows[] = {
        {"LinkConsent", "Adverts and consent", [l] { if (l) l->Button_0(); }},
        {"LinkAurora", "Aurora privacy", [l] { if (l) l->Button_1(); }},
        {"LinkBoreal", "Boreal privacy", [l] { if (l) l->Button_2(); }},
        {"LinkCobalt", "Cobalt privacy", [l] { if (l) l->Button_3(); }},
        {"LinkDorado", "Dorado privacy", [l] { if (l) l->Button_4(); }},
        {"LinkAnalytics", "Analytics privacy", [l] { if (l) l->Button_5(); }},
        {"LinkPrivacy", "Our privacy policy", [l] { if (l) l->Button_6(); }},
        {"LinkSocial", "Follow us", [s] { if (s) s->ButtonFacebook(); }},
        {"LinkRateUs", "Rate us", [s] { if (s) s->ButtonRateUs(); }},
    };
    // Rows from under the title down, centre to centre.
    float y = 490;
    MenuFocus::List list{backdrop, {}};
    for (const Row& row : rows) {
        ui::Button& b = clickingButton(panel, row.name, row.label, row.open);
        ui::place(b.gameObject(), ui::kCenter, {0, y}, {700, 100});
        list.buttons.emplace_back(b);
        y -= 116;
    }
    ui::Button& back = clickingButton(panel, "ButtonLinksBack", "Back", [&m] { m.ReturnFromLinks(); });
    // After nine rows y is 490 - 9 * 116 = -554, so this button is centred at -574. It reaches up
    // to -514, 26 units below the last row's bottom edge at -488.
    ui::place(back.gameObject(), ui::kCenter, {0, y - 20}, {520, 120});
    if (auto* img = back.getComponent<ui::Image>()) img->color = ui::theme::switchOff;
    list.buttons.emplace_back(back);
    m.panelLinks = backdrop;
    m.focus.panels.push_back(std::move(list));
}

}  // namespace

// Collects the ids in the order of registeredGames(), the order in which the carousel numbers its
// boxes, so a box index is also an index into ids_. Reserving the longest length up front lets
// later selections copy an id without a new allocation.
void SelectedGameLeaderboard::start() {
    std::size_t longest = 0;
    for (const GameEntry* game : registeredGames()) {
        ids_.push_back(ServiceConfig::get().leaderboardId(game->title));
        longest = std::max(longest, ids_.back().size());
    }
    if (button) button->liderboardID.reserve(longest);
}

void SelectedGameLeaderboard::update() {
    // shownIndex_ starts at -1, which matches no box, so the first update fills in the id even for
    // box 0.
    if (!button || shownIndex_ == MoveBoxGameMenu::indexGameBox) return;
    shownIndex_ = MoveBoxGameMenu::indexGameBox;   // taken when the selection changes
    // The "More soon" box lies one past the last id: with six games its index 6 fails this test
    // and the button keeps the id it had.
    if (shownIndex_ >= 0 && shownIndex_ < static_cast<int>(ids_.size()))
        button->liderboardID = ids_[static_cast<std::size_t>(shownIndex_)];
}

// At 6 alpha per second a full fade takes about 0.17 seconds. Unscaled time keeps it running when
// the game's time scale is 0. Raycasts follow the button at once, not the fade, so a button on its
// way out cannot catch a tap meant for another in the stack.
void PlayButtonFade::update() {
    if (!button || !group) return;
    float target = button->interactable ? 1.0f : 0.0f;
    group->alpha = Mathf::moveTowards(group->alpha, target, fadeSpeed * Time::unscaledDeltaTime());
    group->blocksRaycasts = button->interactable;
}

// The order of these calls is the stacking order, so a panel that must cover another has to come
// after it. Each builder appends its focus list, and the reversal at the end gives popup, links,
// graphics, settings. Call it once per manager, as a second run would append to the lists again.
void buildMenuWidgets(GameObject& canvas, ManagerMainMenu& m) {
    buildTitleBar(canvas, m);
    buildPlayArea(canvas, m);
    buildSettings(canvas, m);
    buildGraphics(canvas, m);
    buildLinks(canvas, m);
    buildPopup(canvas, m);
    // Built bottom to top: the keys go to the topmost shown panel.
    std::reverse(m.focus.panels.begin(), m.focus.panels.end());
}

}  // namespace sextet::menu
