// The screen of "Game_Tollamo": level, progress bar and points at the top; the pool and the
// Collect button above the menus; the upgrade and power-up panels; the tabs at the bottom.
#include <string>

#include "engine/ui/ui.hpp"
#include "games/tollamo/gui_engine.hpp"
#include "games/tollamo/keyboard.hpp"
#include "games/tollamo/look.hpp"
#include "games/tollamo/number_text_effect.hpp"
#include "games/tollamo/points_manager.hpp"
#include "games/tollamo/scene_parts.hpp"
#include "games/tollamo/sounds.hpp"

namespace sextet::tollamo {
namespace {

using namespace ui;

// Heights in canvas units, from the top and from the bottom of the screen.
constexpr float kTopBar = 330;
// The lower strips stack from the foot of the screen: tabs 0 to 130, menu panel 130 to 560,
// collect row 560 to 680. Positions below are sums of these constants, so a changed height moves
// everything above it.
constexpr float kTabs = 130;
constexpr float kMenuPanel = 430;
constexpr float kCollectRow = 120;

Image& bar(GameObject& parent, const std::string& name, Color color, Vec2 anchor, Vec2 position, Vec2 size) {
    Image& img = makeImage(parent, name, color, size);
    place(img.gameObject(), anchor, position, size);
    // Half the height as radius gives fully round ends.
    img.cornerRadius = size.y / 2;
    return img;
}

// Makes a strip as wide as its parent: the anchors span the full width, so a sizeDelta.x of 0 adds
// nothing to it. The pivot lies on the lower edge, which makes `bottom` the distance from the
// parent's foot to the strip's foot.
GameObject& panelStrip(GameObject& column, const std::string& name, float bottom, float height) {
    GameObject& p = makePanel(column, name, {}, look::kPanel);
    RectTransform& r = rectOf(p);
    r.setAnchors({0, 0}, {1, 0});
    r.pivot = {0.5f, 0};
    r.anchoredPosition = {0, bottom};
    r.sizeDelta = {0, height};
    return p;
}

void buildSoundButton(GameObject& top) {
    Button& b = makeButton(top, "AudioSettingsButton", "Turn Off");
    place(b.gameObject(), kTopRight, {-36, -40}, {230, 84});
    auto* img = b.gameObject().getComponent<Image>();
    img->cornerRadius = 42;
    Text* txt = b.gameObject().transform().find("Text")->gameObject().getComponent<Text>();
    txt->fontSize = 34;
    txt->color = look::kInk;
    // The component sits on the button's own object and recolours what the button already has. The
    // label starts as "Turn Off", the same words as the component's onStr.
    auto& audio = b.gameObject().addComponent<AudioSettingsButton>();
    audio.img = img;
    audio.txt = txt;
    audio.on = look::kGold;
    audio.off = look::kTabOff;
    Ref<AudioSettingsButton> ref(audio);
    b.onClick.addListener([ref] {
        if (ref) ref->clickMute();
    });
}

// A band of the column without a look of its own, where the live labels of a panel sit.
GameObject& band(GameObject& column, const std::string& name, Vec2 anchor, float position, float height) {
    GameObject& b = GameObject::create(name, &column.transform());
    RectTransform& r = rectOf(b);
    // anchor.y serves as both anchor and pivot height, so a band with 1 hangs from the top and one
    // with 0 stands on the bottom; anchor.x is ignored. A band given the same edge and height as a
    // panel lets its labels use that panel's offsets.
    r.setAnchors({0, anchor.y}, {1, anchor.y});
    r.pivot = {0.5f, anchor.y};
    r.anchoredPosition = {0, position};
    r.sizeDelta = {0, height};
    return b;
}

// The track is on the still canvas and the fill on the live one, so both must keep the same size
// and offset to lie exactly over each other.
void buildProgressBar(GameObject& top, GameObject& live, GUIEngine& gui) {
    const Vec2 size{1000, 30};
    bar(top, "LevelBar", {1, 1, 1, 0.12f}, kTop, {0, -140}, size);
    Image& fill = bar(live, "LevelFill", look::kPositive, kTop, {0, -140}, size);
    RectTransform& r = rectOf(fill.gameObject());
    // Moving the pivot to the left end makes the fill grow rightwards when scaled. The position is
    // recomputed for the new pivot: x = -1000 / 2 = -500 and y = -140 - 15 = -155, the middle of
    // the track.
    r.pivot = {0, 0.5f};
    r.anchoredPosition = {-size.x / 2, -140 - size.y / 2};
    // An x scale of 0 is an empty bar; 0.25 would show 250 of the 1000 units.
    fill.gameObject().transform().setLocalScale({0, 1, 1});
    gui.levelFillBar = &r;
}

// The coin never changes and stays on the top bar, while the number and the gain beside it go to
// the live band. Measured from the middle, the coin ends at -213 and the number's box runs from
// -210 to 250.
void buildPoints(GameObject& top, GameObject& live, GUIEngine& gui, NumberTextEffect& effect) {
    Image& coin = makeImage(top, "Coin", look::kGold, {74, 74});
    coin.shape = Image::Shape::Disc;
    place(coin.gameObject(), kTop, {-250, -205}, {74, 74});
    label(coin.gameObject(), "Mark", "\xE2\x97\x8F", 40, {0.85f, 0.6f, 0.1f, 1}, kCenter, {0, 0}, {74, 74}, true);
    Text& points = label(live, "PointsText", "0", 100, Color::white(), kTop, {20, -178}, {460, 130}, true);
    // Long amounts shrink from size 100 down to 40 at the least to stay within 460 units.
    points.bestFit = true;
    points.minFontSize = 40;
    points.shadow = true;
    gui.pointsText = &points;
    Text& plus = label(live, "PlusTextEffect", "", 54, look::kPositive, kTop, {390, -198}, {300, 90}, true);
    plus.align = TextAlign::Left;
    effect.plusTextEffect = &plus;
}

}  // namespace

// Defined outside the unnamed namespace because the menu and power-up builders call it too.
ui::Text& label(GameObject& parent, const std::string& name, const std::string& text, float size, Color color,
                Vec2 anchor, Vec2 position, Vec2 box, bool bold) {
    return ui::makeLabel(parent, name, text, size, color, anchor, position, box, bold);
}

// Splits each area in two: backgrounds and buttons go to the top and bottom columns, changing
// labels to bands on the live column. The references are stored in gui, which is how the running
// game reaches them.
void buildHud(const ScreenColumns& columns, GUIEngine& gui) {
    GameObject& top = makePanel(columns.top, "TopBar", {}, look::kPanel);
    RectTransform& r = rectOf(top);
    r.setAnchors({0, 1}, {1, 1});
    r.pivot = {0.5f, 1};
    r.sizeDelta = {0, kTopBar};
    // The background between the top bar and the field (FieldMargins sizes it to the view).
    Image& topGap = makeImage(columns.top, "FieldGapTop", look::kBackground, {0, 0});
    RectTransform& tg = rectOf(topGap.gameObject());
    tg.setAnchors({0, 1}, {1, 1});
    tg.pivot = {0.5f, 1};
    tg.anchoredPosition = {0, -kTopBar};
    // The strip starts with no height and, with its pivot on the upper edge, extends downwards
    // from the bar when it is sized.
    tg.sizeDelta = {0, 0};
    // Has the same top edge and height as TopBar, so offsets match between the two canvases.
    GameObject& live = band(columns.live, "TopBarLive", kTop, 0, kTopBar);
    Text& level = label(live, "LevelText", "Level", 56, Color::white(), kTopLeft, {44, -40}, {500, 84}, true);
    level.align = TextAlign::Left;
    gui.levelText = &level;
    buildSoundButton(top);
    buildProgressBar(top, live, gui);
    // The effect has to exist before buildPoints, which stores the gain label in it.
    auto& effect = top.addComponent<NumberTextEffect>();
    buildPoints(top, live, gui, effect);
    // Both lines end at 286 + 44 = 330, flush with the bar's lower edge.
    Text& income = label(live, "IncomeText", "", 32, look::kPositive, kTopLeft, {44, -286}, {420, 44}, true);
    income.align = TextAlign::Left;
    gui.incomeText = &income;
    Text& boosters = label(live, "BoostersText", "", 32, look::kGold, kTopRight, {-44, -286}, {580, 44}, true);
    boosters.align = TextAlign::Right;
    gui.boostersText = &boosters;
    gui.levelUpColor = look::kGold;

    GameObject& row = panelStrip(columns.bottom, "CollectRow", kTabs + kMenuPanel, kCollectRow);
    rectOf(row).sizeDelta = {0, kCollectRow};
    Image& bottomGap = makeImage(columns.bottom, "FieldGapBottom", look::kBackground, {0, 0});
    RectTransform& bg = rectOf(bottomGap.gameObject());
    bg.setAnchors({0, 0}, {1, 0});
    bg.pivot = {0.5f, 0};
    // The lower gap starts at 130 + 430 + 120 = 680, on top of the collect row, and extends
    // upwards because its pivot is at its foot.
    bg.anchoredPosition = {0, kTabs + kMenuPanel + kCollectRow};
    bg.sizeDelta = {0, 0};
    // Covers the same 560 to 680 as CollectRow; the two must be moved together or the pool text
    // leaves its row.
    GameObject& rowLive = band(columns.live, "CollectRowLive", kBottom, kTabs + kMenuPanel, kCollectRow);
    Text& pool = label(rowLive, "CollectorPoolText", "Pool  ", 48, look::kSoftText, kLeft, {44, 0}, {560, 90}, true);
    pool.align = TextAlign::Left;   // sized for the longest amount: fitting it anew at every hit costs
    gui.collectorPoolText = &pool;
    Button& collect = makeButton(row, "CollectButton", "Collect");
    // On a canvas 1080 wide the button starts at 1080 - 36 - 340 = 704, clear of the pool text's
    // box, which ends at 604.
    place(collect.gameObject(), ui::kRight, {-36, 0}, {340, 96});
    auto* img = collect.gameObject().getComponent<Image>();
    img->color = look::kGold;
    img->cornerRadius = 48;
    img->shadow = true;
    collect.gameObject().transform().find("Text")->gameObject().getComponent<Text>()->color = look::kInk;
    collect.colors.disabledColor = {0.55f, 0.55f, 0.6f, 0.6f};
    auto& handler = collect.gameObject().addComponent<CollectButton>();
    Ref<CollectButton> ref(handler);
    collect.onClick.addListener([ref] {
        if (ref) ref->OnClick();
    });
    gui.collectButton = &collect;
}

// This panel and the power-up panel take the same place, 130 to 560, so only one should be shown
// at a time; both are left active here.
GameObject& buildUpgradePanel(GameObject& column) {
    return panelStrip(column, "UpgradeMenuPanel", kTabs, kMenuPanel);
}

GameObject& buildPowerUpPanel(GameObject& column) {
    GameObject& p = panelStrip(column, "PowerUpsMenuPanel", kTabs, kMenuPanel);
    label(p, "Heading", "Watch a short video for a boost", 36, look::kSoftText, kTop, {0, -22}, {900, 56});
    return p;
}

// The index ties three things together: the table row, the menu that a click opens and the gui
// fields that receive the image and text. Reordering the table means changing both if-chains as
// well.
void buildTabs(GameObject& column, GUIEngine& gui) {
    GameObject& strip = panelStrip(column, "Tabs", 0, kTabs);
    struct Tab {
        const char* name;
        const char* text;
        float x;
    };
    const Tab tabs[] = {{"UpgradeTab", "Upgrades", -350}, {"PowerUpsTab", "Power-ups", 0}, {"MenuTab", "Menu", 350}};
    Ref<GUIEngine> ref(gui);
    for (int i = 0; i < 3; ++i) {
        Button& b = makeButton(strip, tabs[i].name, tabs[i].text);
        // Centres 350 apart with tabs 330 wide leave gaps of 20.
        place(b.gameObject(), kCenter, {tabs[i].x, 0}, {330, 100});
        auto* img = b.gameObject().getComponent<Image>();
        img->cornerRadius = 30;
        Text* txt = b.gameObject().transform().find("Text")->gameObject().getComponent<Text>();
        txt->fontSize = 42;
        txt->color = look::kInk;
        // i is captured by value, so each listener keeps its own tab's number after the loop has
        // moved on.
        b.onClick.addListener([ref, i] {
            if (!ref) return;
            if (i == 0) ref->Activate_Upgrade_Menu();
            else if (i == 1) ref->Activate_Powerups_Menu();
            else ref->Activate_Settings_Menu();
        });
        if (i == 0) {
            gui.upgradeMenuButton = img;
            gui.upgradeMenuButtonTxt = txt;
        } else if (i == 1) {
            gui.powerupsMenuButton = img;
            gui.powerUpsMenuButtonTxt = txt;
        } else {
            gui.settingsMenuButton = img;
            // Despite its name this field takes the tab's Text, which is why the two
            // settingsMenuImage colours below equal the text colours of the other tabs.
            gui.settingsMenuButtonImage = txt;
        }
    }
    gui.ActiveColor = look::kGold;
    gui.NotActiveColor = look::kCard;
    gui.ActiveColorText = look::kInk;
    gui.NotActiveColorText = look::kSoftText;
    gui.settingsMenuImageActive = look::kInk;
    gui.settingsMenuImageNotActive = look::kSoftText;
}

void buildKeyboardPlay(GameObject& column, GUIEngine& gui, GameObject& ring) {
    // Added to gui's own object, while the hint below goes into the column.
    auto& keys = gui.gameObject().addComponent<KeyboardPlay>();
    keys.gui = &gui;
    keys.ring = &ring;
    keys.cardSelected = look::kCardSelected;
    // In the strip between the collect row and the field's foot; the card and booster keys
    // are named on their panels.
    Text& hint = label(column, "KeysHint", "Space tap \xC2\xB7 Tab next circle \xC2\xB7 C collect \xC2\xB7 1 2 3 tabs", 30,
                       look::kSoftText, kBottom, {0, kTabs + kMenuPanel + kCollectRow + 12}, {1040, 42});
    hint.color.a = 0.8f;
}

}  // namespace sextet::tollamo
