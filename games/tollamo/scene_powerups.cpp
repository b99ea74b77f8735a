// The rewarded-video side of "Game_Tollamo": the advert manager and its reward effects, the
// idle collect dialog, the power-up panel's booster cards, and the notice line.
#include <cstdio>
#include <string>

#include "ads/ad_manager.hpp"
#include "engine/ui/ui.hpp"
#include "games/tollamo/advert_calls.hpp"
#include "games/tollamo/advert_pause.hpp"
#include "games/tollamo/collect_menu.hpp"
#include "games/tollamo/look.hpp"
#include "games/tollamo/points_manager.hpp"
#include "games/tollamo/power_ups.hpp"
#include "games/tollamo/power_ups_menu.hpp"
#include "games/tollamo/save_manager.hpp"
#include "games/tollamo/scene_parts.hpp"
#include "games/tollamo/stored_keys.hpp"
#include "games/tollamo/toast.hpp"

namespace sextet::tollamo {
namespace {

using namespace ui;

// Assembles the widgets and callbacks around rewarded videos. The booster cards and the dialog's
// x2 button pass a press to their menu component, while the advert manager's callbacks carry the
// reward back to the boosters or the points and then save. Those callbacks look the managers up
// when they run, so they need no particular build order, but buildPowerUps must come before
// buildBoosterCards, which reads the multipliers it sets. The pill-shaped button made first here
// is shared by the cards and the dialog, and callers may recolour it afterwards.
Button& pillButton(GameObject& parent, const std::string& name, const std::string& text, Color color, Vec2 anchor,
                   Vec2 position, Vec2 size, std::function<void()> onClick) {
    Button& b = makeButton(parent, name, text, std::move(onClick));
    place(b.gameObject(), anchor, position, size);
    auto* img = b.gameObject().getComponent<Image>();
    img->color = color;
    img->cornerRadius = size.y / 2;
    img->shadow = true;
    Text* t = b.gameObject().transform().find("Text")->gameObject().getComponent<Text>();
    t->color = look::kInk;
    t->fontSize = 38;
    return b;
}

// Makes a card in its idle state: the running badge and the extend button exist but are switched
// off, and the returned PowerUpsButton holds the references needed to change that. The caller's
// callback serves both buttons.
PowerUpsButton& boosterCard(GameObject& panel, const std::string& name, const std::string& title,
                            const std::string& idleText, float x, int multiplier, ADManager::Slot slot,
                            std::function<void()> onClick) {
    GameObject& card = makePanel(panel, name, {}, look::kCard);
    // In a panel 430 tall the card fills 54 to 344 from the foot, the key hint ends at 48 and the
    // heading begins at 352, so there is little room to grow.
    place(card, kBottom, {x, 54}, {500, 290});   // between the heading and the key hint
    label(card, "Title", title, 44, Color::white(), kTop, {0, -20}, {480, 60}, true);
    Text& time = label(card, "TimeLeft", idleText, 32, look::kSoftText, kTop, {0, -90}, {470, 90});
    auto& button = card.addComponent<PowerUpsButton>();
    button.timeLeftText = &time;
    button.slot = slot;
    Image& badge = makeImage(card, "Running", look::kPositive, {100, 52});
    place(badge.gameObject(), kTopRight, {-14, 14}, {100, 52});
    badge.cornerRadius = 26;
    // Sixteen characters hold any int: the longest text, "x-2147483648", takes 12 and the closing
    // zero.
    char times[16];
    std::snprintf(times, sizeof times, "x%d", multiplier);
    label(badge.gameObject(), "Text", times, 34, look::kInk, kCenter, {0, 0}, {100, 52}, true);
    badge.gameObject().setActive(false);
    button.runningBadge = &badge.gameObject();
    // Boost and extend share one rectangle, so only one of them should be active at a time.
    // onClick is copied into both; moving it into the first would leave the second with an empty
    // callback.
    Button& boost = pillButton(card, "Boost", "\xE2\x96\xB6 Watch to boost", look::kGold, kBottom, {0, 24}, {440, 92}, onClick);
    Button& extend =
        pillButton(card, "Extend", "\xE2\x96\xB6 Watch to extend", look::kPositive, kBottom, {0, 24}, {440, 92}, onClick);
    extend.gameObject().setActive(false);
    button.boostButton = &boost.gameObject();
    button.extendButton = &extend.gameObject();
    return button;
}

}  // namespace

// The card texts say "twice as hard" and "5 minutes" in fixed words, matching the 2 and the 300
// here, so a change to either number needs new texts in buildBoosterCards. The badge follows by
// itself, as it prints boostMultiplier. Each booster has its own storage key.
PowerUpsManager& buildPowerUps(GameObject& managers) {
    auto& pu = managers.addComponent<PowerUpsManager>();
    pu.touchBooster = {2, 300, 0, kTouchBoosterKey};
    pu.powerBooster = {2, 300, 0, kPowerBoosterKey};
    pu.cashBooster = {2, 300, 0, kCashBoosterKey};
    return pu;
}

namespace {

// A reward is saved at once: the periodic save stands still while the video is on screen.
void saveReward() {
    // Without a SaveManager the reward still counts in memory but is not written here.
    if (SaveManager* save = SaveManager::instance()) save->LevelSave();
}

}  // namespace

AdvertPause& buildAdverts() {
    GameObject& go = GameObject::create("ADManager");
    auto& ads = go.addComponent<ADManager>();
    ads.rewardTouch = [] {
        // The booster is activated before the save, so that the save can include it.
        if (PowerUpsManager* pu = PowerUpsManager::instance()) pu->touchBooster.Activate();
        saveReward();
    };
    ads.rewardPower = [] {
        if (PowerUpsManager* pu = PowerUpsManager::instance()) pu->powerBooster.Activate();
        saveReward();
    };
    ads.rewardCollectx2 = [] {
        // The reward is paid first and does not depend on the dialog: if that is already gone, the
        // points still arrive and are saved.
        if (PointsManager* pm = PointsManager::instance()) pm->CollectIdleReward();
        if (CollectMenu* dialog = CollectMenu::instance()) dialog->hide();
        saveReward();
    };
    // Before the restore a reward would be overwritten by the saved boosters and pools.
    ads.canReward = [] {
        // The reward callbacks skip a missing manager silently, which would lose the reward, so
        // the answer is yes only when both managers exist and the restore is done.
        const SaveManager* save = SaveManager::instance();
        return save && save->restored && PowerUpsManager::instance() && PointsManager::instance();
    };
    ads.notice = [](const std::string& text) {
        if (Toast* toast = Toast::instance()) toast->show(text);
    };
    return go.addComponent<AdvertPause>();
}

void buildBoosterCards(GameObject& panel, GameObject& menuHolder, const PowerUpsManager& boosters) {
    // The menu sits on menuHolder, not on the panel, so switching the panel off does not switch
    // the menu off with it. It is created before the cards because their callbacks capture its
    // Ref.
    auto& menu = menuHolder.addComponent<PowerUpsMenu>();
    Ref<PowerUpsMenu> ref(menu);
    // Centres at -265 and 265 with cards 500 wide leave a gap of 30 in the middle.
    menu.touchBoosterButton = &boosterCard(panel, "TouchBooster", "Touch booster", "Taps hit twice as hard for 5 minutes",
                                           -265, boosters.touchBooster.boostMultiplier, ADManager::Slot::Touch, [ref] {
                                               if (ref) ref->OnTouchBoosterButtonClick();
                                           });
    menu.powerBoosterButton = &boosterCard(panel, "PowerBooster", "Power booster", "Balls hit twice as hard for 5 minutes",
                                           265, boosters.powerBooster.boostMultiplier, ADManager::Slot::Power, [ref] {
                                               if (ref) ref->OnPowerBoosterButtonClick();
                                           });
    label(panel, "KeysHint", "\xE2\x97\x80 \xE2\x96\xB6 choose a booster \xC2\xB7 B or Enter watches its video", 26,
          look::kSoftText, kBottom, {0, 14}, {1000, 34});
}

void buildCollectDialog(GameObject& canvas, PointsManager& points) {
    // The backdrop is the root of the dialog and carries CollectMenu, so switching this one object
    // shows or hides everything. PointsManager receives it below as startCollectMenu.
    GameObject& dim = makePanel(canvas, "CollectMenu", {}, theme::backdrop);
    GameObject& card = makePanel(dim, "Card", {{0.07f, 0.30f}, {0.93f, 0.70f}}, look::kPanel);
    label(card, "Title", "Welcome back!", 72, Color::white(), kTop, {0, -50}, {880, 100}, true);
    Text& away = label(card, "Caption", "While you were away your balls earned", 40, look::kSoftText, kTop, {0, -160},
                       {880, 60});
    Text& amount = label(card, "Points", "0", 120, look::kGold, kTop, {0, -225}, {880, 150}, true);
    amount.bestFit = true;
    Text& rate = label(card, "Rate", "", 38, look::kSoftText, kTop, {0, -385}, {880, 56});
    label(card, "KeysHint", "C or Enter collects \xC2\xB7 2 collects x2 with a video", 30, look::kSoftText, kBottom,
          {0, 196}, {880, 44})
        .color.a = 0.8f;
    auto& dialog = dim.addComponent<CollectMenu>();
    dialog.pointsText = &amount;
    dialog.awayLabel = &away;
    dialog.rateLabel = &rate;
    Ref<CollectMenu> ref(dialog);
    Button& collect = pillButton(card, "Collect", "Collect", look::kCard, kBottom, {-215, 60}, {380, 110}, [ref] {
        if (ref) ref->OnCollect();
    });
    Text* collectText = collect.gameObject().transform().find("Text")->gameObject().getComponent<Text>();
    // pillButton gives its label the dark ink made for bright buttons; on the dark card colour it
    // has to be replaced, and only after that call.
    collectText->color = Color::white();
    collect.colors.disabledColor = {0.7f, 0.7f, 0.75f, 0.75f};   // resting, still readable
    dialog.collectButton = &collect;
    dialog.collectLabel = collectText;
    Button& x2 = pillButton(card, "CollectX2", "\xE2\x96\xB6 Collect x2", look::kGold, kBottom, {215, 60}, {380, 110},
                            [ref] {
                                if (ref) ref->OnCollect2X();
                            });
    dialog.collectX2Button = &x2;
    dialog.x2Label = x2.gameObject().transform().find("Text")->gameObject().getComponent<Text>();
    // Keeps the button's starting words by reading them from the label, so the text is written in
    // one place. This must follow the x2Label assignment.
    dialog.x2Text = dialog.x2Label->text;
    points.startCollectMenu = &dim;
    dim.setActive(false);
}

void buildToast(GameObject& canvas) {
    GameObject& holder = GameObject::create("Toast", &canvas.transform());
    // With the top bar 330 tall, the notice begins 30 below it.
    place(holder, kTop, {0, -360}, {760, 96});
    Image& bg = holder.addComponent<Image>();
    bg.color = {0.02f, 0.03f, 0.08f, 0.9f};
    bg.cornerRadius = 48;
    bg.raycastTarget = false;
    auto& toast = holder.addComponent<Toast>();
    toast.label = &label(holder, "Text", "", 40, Color::white(), kCenter, {0, 0}, {740, 90}, true);
    toast.group = &holder.addComponent<CanvasGroup>();
    // The image's own raycastTarget covers just the background; the group extends this to the
    // label, so touches on the notice reach what lies beneath.
    toast.group->blocksRaycasts = false;
}

}  // namespace sextet::tollamo
