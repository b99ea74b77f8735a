// The canvas of "Shop_Brakka".
#include <functional>
#include <string>

#include "engine/ui/ui.hpp"
#include "games/brakka/scene_parts.hpp"
#include "games/brakka/shop_manager.hpp"
#include "games/brakka/shop_parts.hpp"
#include "games/brakka/ui_parts.hpp"

namespace sextet::brakka {
namespace {

// Wraps a handler for a button that may outlive the manager: the lambda holds a Ref, and a press
// after the manager is gone does nothing instead of using a dead object.
std::function<void()> call(ManagerChangePlayer& m, std::function<void(ManagerChangePlayer&)> f) {
    Ref<ManagerChangePlayer> ref(m);
    return [ref, f] {
        if (ref) f(*ref);
    };
}

constexpr auto button = roundButton;

// An invisible strip that tells the manager which carousel a drag starting on it moves.
void dragArea(GameObject& canvas, const std::string& name, float bottom, float top, std::function<void()> onPress) {
    GameObject& area = GameObject::create(name, &canvas.transform());
    // The anchors are fractions of the canvas, so the strip spans the full width and, with a zero
    // sizeDelta, exactly the height between bottom and top. From 0.45 to 0.80 it covers 35% of the
    // canvas height.
    ui::rectOf(area).setAnchors({0, bottom}, {1, top});
    ui::rectOf(area).sizeDelta = {0, 0};
    area.addComponent<ui::Image>().color = Color::clear();
    area.addComponent<ui::Button>().onPress.addListener(std::move(onPress));
}

}  // namespace

// Builds the widgets and stores the ones that change later in the manager's fields, so it has to
// run before the manager reads score, arrow, the buy labels, the captions, notice or flash. The
// two drag strips meet at 0.45, so a press between the carousels falls in no gap.
void buildShopUi(ManagerChangePlayer& m) {
    GameObject& canvas = ui::makeCanvas("Canvas");
    dragArea(canvas, "DragPlayers", 0.45f, 0.80f, call(m, [](auto& x) { x.DragButtonPlayer(); }));
    dragArea(canvas, "DragColors", 0.24f, 0.45f, call(m, [](auto& x) { x.DragButtonColor(); }));

    button(canvas, "ExitButton", "<", call(m, [](auto& x) { x.ExitButton(); }), ui::kTopLeft, {40, -60}, {130, 120},
           Color(1, 1, 1, 0.16f));
    ui::Text& title = ui::makeText(canvas, "Title", "SHOP", 96, look::gold);
    title.bold = true;
    ui::place(title.gameObject(), ui::kTop, {0, -60}, {600, 130});
    ui::Text& bank = ui::makeText(canvas, "score", "0", 60, Color::white());
    bank.bold = true;
    ui::place(bank.gameObject(), ui::kTop, {0, -180}, {700, 90});
    m.score = &bank;

    // Opaque, like the arrows below: the carousel models and the preview's shots pass behind them.
    const Color tab{0.22f, 0.20f, 0.29f, 1};
    // Narrow and high, so the items waiting on either side show whole beside them.
    button(canvas, "PlayerShowButton", "CHARACTERS", call(m, [](auto& x) { x.PlayerShowButton(); }), ui::kTop,
           {-160, -275}, {300, 90}, tab);
    button(canvas, "BallShowButton", "BALLS", call(m, [](auto& x) { x.BallShowButton(); }), ui::kTop, {160, -275},
           {300, 90}, tab);

    const Color arrowColour{0.27f, 0.25f, 0.34f, 1};
    // Each row has one non-zero step, which lets a single handler serve all four arrows: -1 steps
    // back and 1 steps forward, through either the items or the variants.
    const struct {
        const char* name;
        const char* label;
        Vec2 anchor, at;
        int items, variants;
    } arrows[] = {
        {"ArrowPlayerLeft", "<", ui::kLeft, {14, 230}, -1, 0},
        {"ArrowPlayerRight", ">", ui::kRight, {-14, 230}, 1, 0},
        {"ArrowColorLeft", "<", ui::kLeft, {14, -330}, 0, -1},
        {"ArrowColorRight", ">", ui::kRight, {-14, -330}, 0, 1},
    };
    for (int i = 0; i < 4; ++i) {
        const auto& a = arrows[i];
        // Copied out so the handler captures plain ints. The arrows array is local and gone by the
        // time a button is pressed, so capturing a would leave a dangling reference.
        const int items = a.items, variants = a.variants;
        ui::Button& b = button(canvas, a.name, a.label, call(m, [items, variants](auto& x) {
                                   if (items) x.stepItems(items);
                                   if (variants) x.stepVariants(variants);
                               }),
                               a.anchor, a.at, {100, 150}, arrowColour);
        // The row order of the table fixes the index: 0 and 1 are the left and right item arrows,
        // 2 and 3 the left and right variant arrows. Reordering the rows changes which arrow the
        // manager finds at an index.
        m.arrow[static_cast<std::size_t>(i)] = &b.gameObject();
    }

    ui::Button& down = button(canvas, "ButtonToBuyDown", "", call(m, [](auto& x) { x.ButtonToBuyDown(); }),
                              ui::kBottom, {-235, 250}, {440, 190}, look::gold);
    ui::Button& up = button(canvas, "ButtonToBuyUp", "", call(m, [](auto& x) { x.ButtonToBuyUp(); }), ui::kBottom,
                            {235, 250}, {440, 190}, look::accent);
    for (ui::Button* b : {&down, &up}) {
        b->gameObject().setTag("bShop");
        b->setEnabled(false);   // the shop switches them on once it has started
        labelOf(*b).fontSize = 50;
    }
    labelOf(down).color = look::panel;
    // The manager gets the labels, not the buttons. Both start empty, so their text has to be
    // written before they say anything.
    m.buttonToBuyDown = &labelOf(down);
    m.buttonToBuyUp = &labelOf(up);
    ui::Text& keys = ui::makeText(canvas, "Keys", "", 32, Color(1, 1, 1, 0.55f));
    ui::place(keys.gameObject(), ui::kBottom, {0, 80}, {1040, 100});
    m.keysHint = &keys;
    // Each caption shares the x offset and the 440 width of the buy button under it: -235 for the
    // item, 235 for the variant.
    ui::Text& item = ui::makeText(canvas, "ItemCaption", "", 34, Color(1, 1, 1, 0.7f));
    ui::place(item.gameObject(), ui::kBottom, {-235, 375}, {440, 50});
    m.itemCaption = &item;
    ui::Text& variant = ui::makeText(canvas, "VariantCaption", "", 34, Color(1, 1, 1, 0.7f));
    ui::place(variant.gameObject(), ui::kBottom, {235, 375}, {440, 50});
    m.variantCaption = &variant;

    ui::Text& notice = ui::makeText(canvas, "Notice", "Not enough points", 48, Color(1, 0.45f, 0.4f, 1));
    notice.bold = true;
    notice.shadow = true;
    ui::place(notice.gameObject(), ui::kBottom, {0, 460}, {900, 70});
    // The same fading component as the full-screen flash below, here set to 1.5 seconds and a peak
    // of 1, while the flash keeps the component's defaults.
    auto& fade = notice.gameObject().addComponent<ScreenFlash>();
    fade.seconds = 1.5f;
    fade.peak = 1;
    // Hidden from the start; the manager receives the object rather than its text, so it can
    // switch the whole notice on.
    notice.gameObject().setActive(false);
    m.notice = &notice.gameObject();

    ui::Image& flash = ui::makeImage(canvas, "Flash", Color(1, 1, 1, 0.6f));
    ui::rectOf(flash.gameObject()).stretch();
    flash.gameObject().addComponent<ScreenFlash>();
    flash.gameObject().setActive(false);
    m.flash = &flash.gameObject();
}

}  // namespace sextet::brakka
