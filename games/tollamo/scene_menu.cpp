// The upgrade menu: the item button (card, name, icon, level, damage, price strip, hint
// markers) and the scrolling row that holds the tap upgrade's button and one per ball.
#include <string>

#include "engine/ui/ui.hpp"
#include "games/tollamo/look.hpp"
#include "games/tollamo/menu_scroller.hpp"
#include "games/tollamo/scene_parts.hpp"
#include "games/tollamo/upgrade_menu.hpp"

namespace sextet::tollamo {
namespace {

using namespace ui;

// Builds the upgrade row in code: one function assembles a complete card, and the row builder uses
// it for the first card and gives the same template to UpgradeMenu. A card carries its picture,
// its Button and its MenuButton on one object, and the builders fill the MenuButton's references
// while they create the labels, the price strip and the hints. Input runs from the Button's events
// through listeners into MenuButton, while the purchase amount button calls UpgradeMenu directly.
// The card size and spacing also decide the row's width, its scroll limit and the key step.
constexpr Vec2 kButtonSize{300, 360};
constexpr float kSpacing = 5;
constexpr float kRowStart = 24;

// The bubble straddles the card's top edge: it starts 40 above it and, being 58 tall, reaches 18
// down into the card. The object is returned, not the image, so its holder can switch bubble and
// text together.
GameObject& hint(GameObject& card, const std::string& name, const std::string& text) {
    Image& bubble = makeImage(card, name, look::kPositive, {220, 58});
    place(bubble.gameObject(), kTop, {0, 40}, {220, 58});
    bubble.cornerRadius = 29;
    label(bubble.gameObject(), "Text", text, 34, look::kInk, kCenter, {0, 0}, {220, 58}, true);
    return bubble.gameObject();
}

void buildStrip(GameObject& card, MenuButton& button) {
    Image& strip = makeImage(card, "BuyStrip", look::kGold, {270, 84});
    place(strip.gameObject(), kBottom, {0, 16}, {270, 84});
    strip.cornerRadius = 26;
    Text& icon = label(strip.gameObject(), "Icon", "", 40, look::kInk, kLeft, {20, 0}, {60, 70}, true);
    Text& cost = label(strip.gameObject(), "Cost", "", 44, look::kInk, ui::kRight, {-16, 0}, {180, 70}, true);
    // A long price shrinks to its 180 units instead of spilling out to the left.
    cost.bestFit = true;
    cost.align = TextAlign::Right;
    button.bottomButtonImage = &strip;
    button.bottomButtonIcon = &icon;
    button.CostTxt = &cost;
    button.bottomButtonColorActive = look::kGold;
    button.bottomButtonColorNotActive = look::kGoldDim;
    button.bottomButtonIconColorActive = look::kInk;
    button.bottomButtonIconColorNotActive = {0.25f, 0.25f, 0.3f, 1};
}

void buildButton(GameObject& root) {
    RectTransform& r = rectOf(root);
    r.place({0, 0.5f}, {kRowStart, 0}, kButtonSize);
    Image& card = root.addComponent<Image>();
    card.color = look::kCard;
    card.cornerRadius = 30;
    card.shadow = true;
    Button& b = root.addComponent<Button>();
    b.colors.disabledColor = {0.8f, 0.8f, 0.85f, 1};   // a card stays readable while unaffordable
    auto& button = root.addComponent<MenuButton>();
    button.thisButton = &b;

    // Measured down from the card's top, the name takes 14 to 64, the icon 66 to 136 and the
    // damage number 202 to 250; the strip starts at 360 - 16 - 84 = 260. A taller line therefore
    // means moving those below it.
    button.buttonName = &label(root, "Name", "Tap", 40, Color::white(), kTop, {0, -14}, {280, 50}, true);
    // buildUpgradeMenu finds this child by the name "Icon" to add the finger, so the two names
    // must stay equal.
    Image& icon = makeImage(root, "Icon", look::kGold, {70, 70});
    place(icon.gameObject(), kTop, {0, -66}, {70, 70});
    icon.shape = Image::Shape::Disc;
    button.buttonIcon = &icon;
    button.levelTxt = &label(root, "Level", "", 32, look::kSoftText, kTop, {0, -138}, {280, 40});
    label(root, "DamageCaption", "Damage", 26, look::kSoftText, kTop, {0, -176}, {280, 30});
    Text& damage = label(root, "Damage", "", 42, Color::white(), kTop, {0, -202}, {280, 48}, true);
    damage.bestFit = true;
    button.DamageTxt = &damage;
    button.damageColorActive = Color::white();
    button.damageColorNotActive = look::kTabOff;
    buildStrip(root, button);
    button.tutorialBuy = &hint(root, "TutorialBuy", "Free! \xE2\x96\xBC");
    button.tutorialUpgrade = &hint(root, "TutorialUpgrade", "Upgrade \xE2\x96\xBC");

    // The listeners test the Ref at each call, so an event that comes after the MenuButton is gone
    // does nothing.
    Ref<MenuButton> ref(button);
    b.onPress.addListener([ref] {
        if (ref) ref->OnHold(true);
    });
    b.onRelease.addListener([ref] {
        if (ref) ref->OnHold(false);
    });
    b.onClick.addListener([ref] {
        if (ref) ref->OnTap();
    });
}

}  // namespace

Template menuButtonTemplate() { return {"Tollamo/MenuButton", buildButton}; }

void buildUpgradeMenu(GameObject& panel) {
    GameObject& row = GameObject::create("UpgradeMenu", &panel.transform());
    RectTransform& r = rectOf(row);
    const int items = 1 + static_cast<int>(look::kBalls.size());
    // Each card takes 300 + 2 * 5 = 310 units, with 24 spare at both ends. Five balls would give
    // six items and 48 + 6 * 310 = 1908.
    const float width = kRowStart * 2 + items * (kButtonSize.x + 2 * kSpacing);
    r.place({0, 0.5f}, {0, -14}, {width, kButtonSize.y});
    auto& scroller = row.addComponent<MenuScroller>();
    scroller.rectTransform = &r;
    // The offset that brings the row's right end to the edge of a 1080 wide view: -828 for a row
    // of 1908.
    scroller.maxXPosition = 1080 - width;
    scroller.keyStep = kButtonSize.x + 2 * kSpacing;
    auto& menu = row.addComponent<UpgradeMenu>();
    menu.spaceBetweenButtons = kSpacing;
    menu.buttonTemplate = menuButtonTemplate();
    GameObject& first = instantiate(menu.buttonTemplate, &row.transform());
    first.setName("TapButton");
    // The tap upgrade's icon: a finger on the gold disc.
    if (Transform* icon = first.transform().find("Icon"))
        makeText(icon->gameObject(), "Finger", "\xE2\x98\x9D", 46, look::kInk).bold = true;
    menu.firstButton = first.getComponent<MenuButton>();
    menu.rectTransform = &r;

    Text& keys = makeText(panel, "ScrollHint",
                          "Drag or \xE2\x97\x80 \xE2\x96\xB6 choose \xC2\xB7 B or Enter buys (hold: more) \xC2\xB7 "
                          "\xE2\x96\xBC x1 x10 max",
                          26, look::kSoftText);
    place(keys.gameObject(), kBottom, {0, 6}, {1040, 30});

    // How many levels a purchase buys, in the panel's top corner above the cards.
    Ref<UpgradeMenu> ref(menu);
    Button& amount = makeButton(panel, "BuyAmount", "Buy x1", [ref] {
        if (ref) ref->cycleBuyAmount();
    });
    place(amount.gameObject(), kTopRight, {-24, -4}, {190, 44});
    auto* img = amount.gameObject().getComponent<Image>();
    img->color = look::kCardSelected;
    img->cornerRadius = 22;
    // Unlike the icon lookup above, this one is unchecked: it relies on makeButton having made a
    // child named "Text".
    Text* amountText = amount.gameObject().transform().find("Text")->gameObject().getComponent<Text>();
    amountText->fontSize = 28;
    amountText->color = look::kGold;
    menu.buyAmountText = amountText;
}

}  // namespace sextet::tollamo
