// The options menu on the start screen: the menu row, the mode choice, the settings, credits,
// the how-to and the quit question.
#include <string>

#include "engine/core/core.hpp"
#include "engine/render/animator.hpp"
#include "engine/ui/ui.hpp"
#include "games/vindrel/keyboard.hpp"
#include "games/vindrel/look.hpp"
#include "games/vindrel/menu_manager.hpp"
#include "games/vindrel/scene_parts.hpp"
#include "games/vindrel/stored_keys.hpp"

namespace sextet::vindrel {
namespace {

using namespace ui;

// Every label on the cards is anchored to the parent's top edge here, so the y offsets in this
// file are negative and grow downwards. Bold is the default; the longer running texts pass false.
Text& text(GameObject& parent, const std::string& name, const std::string& s, float size, Color c, Vec2 pos,
           Vec2 box, bool bold = true) {
    Text& t = makeText(parent, name, s, size, c);
    place(t.gameObject(), kTop, pos, box);
    t.bold = bold;
    return t;
}

// Like text, this anchors to the top edge. It adds only the given action to the button and no
// click sound. The tint is applied only when the button carries an Image.
Button& button(GameObject& parent, const std::string& name, const std::string& label, Vec2 pos, Vec2 size, Color c,
               std::function<void()> onClick) {
    Button& b = makeButton(parent, name, label, std::move(onClick));
    place(b.gameObject(), kTop, pos, size);
    if (auto* img = b.gameObject().getComponent<Image>()) img->color = c;
    return b;
}

// All cards take the same rectangle of the overlay, so two shown together would cover each other.
// That is why each one starts inactive and has to be switched on by its owner.
GameObject& card(GameObject& overlay, const std::string& name) {
    GameObject& c = makePanel(overlay, name, {{0.07f, 0.2f}, {0.93f, 0.82f}}, palette::panel);
    c.setActive(false);
    return c;
}

const Color kAccent{0.1f, 0.75f, 0.9f, 1};
const Color kPlain{0.32f, 0.34f, 0.45f, 1};

void buildModes(GameObject& overlay, MenuManager& m) {
    // The callbacks below outlive this function, so they capture this Ref by value and test it
    // before each use instead of keeping the plain reference m.
    Ref<MenuManager> menu(m);
    GameObject& modes = card(overlay, "GameModeUI");
    text(modes, "Title", "CHOOSE A MODE", 76, palette::cyan, {0, -70}, {860, 110});
    struct Mode {
        const char* name;
        const char* label;
        const char* about;
        GameMode mode;
        float y;
    };
    // The caption goes 165 below its button's y: COLLECT at -230 has its caption at -395, which
    // still leaves room above ENDLESS at -470. Keep that spacing when adding a mode.
    const Mode list[] = {{"ButtonPickUp", "COLLECT", "Score the gems you take", GameMode::PickUp, -230},
                         {"ButtonFree", "ENDLESS", "Score by time and by every block passed", GameMode::Free, -470}};
    for (const Mode& mode : list) {
        // Built with an empty action, because the real handler needs a Ref to the button itself
        // and that can be taken only once the button exists.
        Button& b = button(modes, mode.name, mode.label, {0, mode.y}, {640, 150}, kPlain, {});
        Ref<Button> self(b);
        // Taken out as a plain int for the handler to copy: the list array is local and gone by
        // the time a player presses the button.
        const int id = static_cast<int>(mode.mode);
        b.onClick.add([menu, self, id] {
            if (!menu || !self) return;
            menu->SelectGameModeButton(*self);
            menu->SelectGameMode(id);
        });
        b.colors.disabledColor = Color(1.4f, 1.4f, 1.4f, 1);   // the chosen one stays bright
        text(modes, std::string(mode.name) + "About", mode.about, 36, Color(1, 1, 1, 0.7f), {0, mode.y - 165},
             {860, 60}, false);
        // Filled in the order of the list, so index 0 is COLLECT and index 1 is ENDLESS.
        m.GameModesButtons.emplace_back(b);
    }
    m.NonSelectGMText = &text(modes, "NonSelectGMText", "CHOOSE A MODE FIRST", 44, palette::gold, {0, -720}, {860, 70});
    button(modes, "ButtonGo", "PLAY", {-160, -820}, {300, 140}, kAccent, [menu] {
        if (menu) menu->LoadScene();
    });
    button(modes, "ButtonCloseModes", "BACK", {160, -820}, {300, 140}, kPlain, [menu] {
        if (menu) menu->CloseSelectGM();
    });
    auto& load = modes.addComponent<Animator>();
    // Unscaled time keeps the pop-out independent of the game's time scale.
    load.unscaledTime = true;
    load.addState({"Idle", 0.1f, 0});
    load.addState({"Load", 0.35f, 1, AnimEffect::PopOut});
    m.LoadAnimator = &load;
    // This card goes into its own field and not into Menus, so slot 0 of Menus, the one beside the
    // name PLAY, is not filled by these builders.
    m.GameModeUI = &modes;
}

// Builds the settings from a small table: each row yields a caption, a value text and a CHANGE
// button, and the value text is handed to the manager so it can rewrite it. The slider and BACK
// follow below the rows.
void buildSettings(GameObject& overlay, MenuManager& m) {
    Ref<MenuManager> menu(m);
    GameObject& settings = card(overlay, "OptionsPanel");
    text(settings, "Title", "OPTIONS", 76, palette::cyan, {0, -70}, {860, 110});
    // One row per setting: caption and value on the left, the button that changes it on the right.
    struct Row {
        const char* name;
        const char* caption;
        const char* value;   // until the menu first opens and shows the stored one
        float y;
        std::function<void()> change;
    };
    // Each action asks the manager for the present state at the moment of the click and passes the
    // opposite. With audioOn() true, for example, the click calls ChangeAudio(false). No copy of
    // the state is kept here that could go stale.
    const Row rows[] = {
        {"Quality", "QUALITY", "LOW", -200, [menu] { if (menu) menu->ChangeQuality(!menu->lowQuality()); }},
        {"Audio", "SOUND", "ENABLE", -380, [menu] { if (menu) menu->ChangeAudio(!menu->audioOn()); }},
        {"HoldFlip", "HOLD TO REPEAT FLIP", "OFF", -560, [menu] { if (menu) menu->ChangeHoldFlip(!menu->holdFlip()); }},
    };
    // Collected from top to bottom: the three CHANGE buttons, then the slider, then BACK.
    // addKeyFocus receives them in this order.
    std::vector<Ref<Selectable>> controls;
    for (const Row& r : rows) {
        // A std::string is needed both for joining the object names and for the comparisons below;
        // == on the raw const char* would compare addresses, not letters.
        const std::string name(r.name);
        // bestFit lets a long caption such as HOLD TO REPEAT FLIP shrink into its box. Within a
        // row at y -200 the caption sits at -200, the button at -235 and the value at -270.
        text(settings, name + "Caption", r.caption, 40, Color(1, 1, 1, 0.6f), {-180, r.y}, {480, 60}).bestFit = true;
        Text& value = text(settings, name + "Text", r.value, 60, palette::ink, {-180, r.y - 70}, {400, 80});
        controls.emplace_back(button(settings, "Button" + name, "CHANGE", {220, r.y - 35}, {300, 120}, kPlain, r.change));
        // The last branch takes every name not matched before it, so a fourth row needs its own
        // branch or it would replace HoldFlipText.
        if (name == "Quality") m.QualityText = &value;
        else if (name == "Audio") m.AudioText = &value;
        else m.HoldFlipText = &value;
    }
    text(settings, "VolumeCaption", "VOLUME", 40, Color(1, 1, 1, 0.6f), {0, -740}, {400, 60});
    Slider& volume = makeSlider(settings, "VolumeSlider", 0, 1, 1, [menu](float v) {
        if (menu) menu->Volume(v);
    });
    place(volume.gameObject(), kTop, {0, -830}, {700, 100});
    m.VolumeSlider = &volume;
    // ActiveMenu(-1) names no page, since the slots of Menus run from 0 to 4; the BACK and NO
    // buttons of the other pages use the same call.
    Button& back = button(settings, "ButtonBack", "BACK", {0, -990}, {400, 130}, kAccent, [menu] {
        if (menu) menu->ActiveMenu(-1);
    });
    controls.emplace_back(volume);
    controls.emplace_back(back);
    addKeyFocus(settings, std::move(controls));
    m.Menus[1] = &settings;
}

// Builds a page of plain text with a BACK button. The index must be an existing slot of Menus: it
// is cast to an unsigned type and used without a range check, so a negative value would land far
// outside.
void buildPage(GameObject& overlay, MenuManager& m, int index, const std::string& name, const std::string& title,
               const std::string& body) {
    Ref<MenuManager> menu(m);
    GameObject& page = card(overlay, name);
    text(page, "Title", title, 76, palette::cyan, {0, -70}, {860, 110});
    Text& t = text(page, "Body", body, 40, palette::ink, {0, -200}, {820, 600}, false);
    // Top alignment makes the body start right below the title, however short the text is.
    t.valign = TextVAlign::Top;
    Button& back = button(page, "ButtonBack", "BACK", {0, -850}, {400, 130}, kAccent, [menu] {
        if (menu) menu->ActiveMenu(-1);
    });
    addKeyFocus(page, {Ref<Selectable>(back)});
    m.Menus[static_cast<std::size_t>(index)] = &page;
}

void buildQuit(GameObject& overlay, MenuManager& m) {
    Ref<MenuManager> menu(m);
    GameObject& page = card(overlay, "QuitPanel");
    text(page, "Title", "LEAVE VINDREL?", 76, palette::magenta, {0, -200}, {860, 110});
    Button& yes = button(page, "ButtonQuitYes", "YES", {-160, -450}, {300, 140}, Color(0.9f, 0.25f, 0.5f, 1), [menu] {
        if (menu) menu->Quit();
    });
    Button& no = button(page, "ButtonQuitNo", "NO", {160, -450}, {300, 140}, kPlain, [menu] {
        if (menu) menu->ActiveMenu(-1);
    });
    addKeyFocus(page, {Ref<Selectable>(yes), Ref<Selectable>(no)}, 1);   // NO first: Return stays safe
    m.Menus[4] = &page;
}

}  // namespace

// Builds the overlay with its manager, then the menu row, then the pages, and returns the overlay
// switched off. The pages write into slots of Menus, so the resize has to come before the calls
// that build them.
GameObject& buildOptionsMenu(GameObject& canvas, GameObject& startPrompt) {
    // Opaque: the start prompt underneath must not show through the menu.
    GameObject& overlay = makePanel(canvas, "OptionsMenu", {}, Color(0.01f, 0.005f, 0.03f, 1));
    auto& m = overlay.addComponent<MenuManager>();
    Ref<MenuManager> menu(m);
    Ref<GameObject> self(overlay);
    // The position in this list is the page's index in Menus: 1 OPTIONS, 2 CREDITS, 3 INFO, 4
    // QUIT. Reordering the names means changing the indices used by the page builders too.
    m.MenuNames = {"PLAY", "OPTIONS", "CREDITS", "INFO", "QUIT"};
    m.Menus.resize(5);
    text(overlay, "Heading", "VINDREL", 110, palette::cyan, {0, -300}, {1000, 150});
    GameObject& row = GameObject::create("MenuRow", &overlay.transform());
    place(row, kCenter, {0, 120}, {1000, 200});
    Text& name = makeText(row, "MenuNameText", "PLAY", 96, palette::ink);
    name.bold = true;
    m.MenuNameText = &name;
    // The animator sits on the row, which holds only the menu name. The arrow buttons are children
    // of the overlay, so the pulse does not scale them.
    auto& change = row.addComponent<Animator>();
    change.unscaledTime = true;
    change.addState({"Idle", 0.1f, 0});
    change.addState({"change", 0.25f, 1, AnimEffect::ScalePulse, 0.2f});
    m.ButtonSelectAnim = &change;
    // The arrows and the buttons below use makeButton directly because they are placed from the
    // centre, while the local helper anchors to the top.
    Button& back = makeButton(overlay, "ButtonPrevious", "<", [menu] {
        if (menu) menu->ChangeMenu(false);
    });
    place(back.gameObject(), kCenter, {-400, 120}, {160, 160});
    Button& next = makeButton(overlay, "ButtonNext", ">", [menu] {
        if (menu) menu->ChangeMenu(true);
    });
    place(next.gameObject(), kCenter, {400, 120}, {160, 160});
    Button& select = makeButton(overlay, "ButtonSelect", "SELECT", [menu] {
        if (menu) menu->LoadOption();
    });
    place(select.gameObject(), kCenter, {0, -120}, {520, 150});
    if (auto* img = select.gameObject().getComponent<Image>()) img->color = kAccent;
    // Closing only hides the overlay; its manager and pages stay in place for the next opening.
    Button& close = makeButton(overlay, "ButtonCloseOptions", "CLOSE", [self] {
        if (self) self->setActive(false);
    });
    place(close.gameObject(), kCenter, {0, -320}, {400, 130});
    Text& keys = makeText(overlay, "KeysHint", "Keys: ARROWS choose,  ENTER select,  BACKSPACE back,  TAB close",
                          34, Color(1, 1, 1, 0.6f));
    place(keys.gameObject(), kBottom, {0, 120}, {1040, 60});

    buildModes(overlay, m);
    buildSettings(overlay, m);
    buildPage(overlay, m, 2, "CreditsPanel", "CREDITS",
              "Vindrel, a game of the Sextet compilation.\n\nCode, shapes, colours and sounds are made in code by the "
              "Sextet team.");
    buildPage(overlay, m, 3, "InfoPanel", "HOW TO PLAY",
              "Slide along the wall: hold the lower left or lower right of the screen, or press LEFT / RIGHT (A / D)."
              "\n\nFlip to the opposite wall: tap the upper screen, or press UP, DOWN, W, S or SPACE.\n\nPush into a corner to "
              "climb onto the next wall.\n\nCOLLECT: take the gems. ENDLESS: survive; every block passed scores.");
    buildQuit(overlay, m);

    auto& keysDriver = canvas.addComponent<MenuKeys>();   // awake while the menu is hidden
    keysDriver.overlay = &overlay;
    keysDriver.startPrompt = &startPrompt;
    overlay.setActive(false);
    return overlay;
}

}  // namespace sextet::vindrel
