// Where the menu's pieces land on screen, at the sizes players run it: what covers what.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/draw2d.hpp"
#include "engine/services/detail/services_system.hpp"
#include "tests/menu/menu_fixture.hpp"

namespace sextet::menu::test {
namespace {

// Takes the frame's 2D commands after everything drew them and before a backend would.
struct DrawCapture final : System {
    // One past the widget phase, so that take() finds the commands the widgets added this frame;
    // an earlier place would leave them out of `commands`.
    int order() const override { return SystemPhase::kWidgets + 1; }
    // The assignment drops the previous list, so after a step `commands` describes the last
    // rendered frame, not a sum over several.
    void render() override { commands = Draw2D::take(); }
    std::vector<Draw2DCommand> commands;
};

struct Size { int width, height; };
// The first two share the 9:16 shape at different scales; 400x700 is slightly wider (0.571 against
// 0.5625), so a layout that merely scales is also tried off that shape.
constexpr Size kSizes[] = {{1080, 1920}, {540, 960}, {400, 700}};

// Builds its own harness instead of using MenuFixture because the screen size has to be in the
// options when the harness is constructed. The harness must exist before the reset and the
// preference, and both must come before the scene loads. The caller owns the result, so a loop
// gets a new menu for each size.
std::unique_ptr<Harness> bootMenu(Size size, bool consentAnswered) {
    sextet::test::HarnessOptions options;
    options.screenWidth = size.width;
    options.screenHeight = size.height;
    auto h = std::make_unique<Harness>(options);
    resetMenuForTests();
    if (consentAnswered) Prefs::setInt("HasPlayed10", 1);
    // EXPECT and not ASSERT: a fatal assertion returns void, which a function with a return value
    // can't do.
    EXPECT_TRUE(h->loadScene("MainMenu"));
    h->step();
    return h;
}

// A missing object is recorded as a failure and gives an empty rectangle, so the rest of the test
// still runs and reports.
Rect screenRectOf(GameObject* go) {
    EXPECT_NE(go, nullptr);
    return go ? ui::rectOf(*go).screenRect() : Rect{};
}

bool overlap(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

std::string at(Size s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

TEST(MenuLayout, TheSignInNoteSitsUnderTheTitleBarClearOfTheHintAndTheConsentCard) {
    for (Size size : kSizes) {
        for (bool answered : {true, false}) {
            auto h = bootMenu(size, answered);
            detail::Toast& toast = detail::services()->toast();
            // The note isn't expected right after boot; the test steps until it shows and gives up
            // at the limit of 60, since its box means nothing before then.
            ASSERT_TRUE(h->stepUntil([&] { return toast.visible(); }, 60)) << at(size);
            const Rect note = toast.box();
            const Rect bar = screenRectOf(h->findAny("TopBar"));
            // Screen y grows upwards, so "under" means the note's top edge is at or below the
            // bar's bottom edge. Half a pixel is left for rounding.
            EXPECT_LE(note.yMax(), bar.yMin() + 0.5f) << at(size) << ": under the bar, not over the title";
            EXPECT_FALSE(overlap(note, screenRectOf(h->findAny("DragHint")))) << at(size);
            EXPECT_FALSE(overlap(note, screenRectOf(h->findAny("ButtonName")))) << at(size);
            // The consent card is up on a first start alone, so its rectangle is checked in that
            // round and the note has to clear it as well as the hint and the name button.
            if (!answered) {
                Transform* card = h->findAny("panelPopup")->transform().find("Card");
                ASSERT_NE(card, nullptr);
                EXPECT_FALSE(overlap(note, screenRectOf(&card->gameObject()))) << at(size) << ": first start";
            }
        }
    }
}

TEST(MenuLayout, TheLeaderboardCardHidesTheMenuBehindIt) {
    auto h = bootMenu({540, 960}, true);
    auto& capture = h->engine().system<DrawCapture>();
    h->step(3);   // signed in
    h->tap(ui::rectOf(*h->findAny("ButtonLiderboard")).screenCenter());
    // One more frame after the tap, so that the captured commands come from a frame drawn with the
    // leaderboard open.
    h->step();
    ASSERT_TRUE(Leaderboard::instance().leaderboardVisible());
    const Vec2 screen(540, 960);
    int cards = 0;
    for (const Draw2DCommand& c : capture.commands) {
        if (c.kind != Draw2DCommand::Kind::RoundedRect || c.layer != detail::kOverlayLayer) continue;
        if (c.rect.size() == screen) continue;   // the dimming backdrop may let the menu show
        ++cards;
        EXPECT_EQ(c.color.a, 1.0f) << "the card is opaque";
    }
    // Requiring exactly one card also keeps the opacity check from passing merely because the loop
    // matched nothing.
    EXPECT_EQ(cards, 1);
}

// The line a label takes on screen: its measured text where its alignment puts it.
Rect lineOf(ui::Text& t) {
    const Rect box = ui::rectOf(t.gameObject()).screenRect();
    const Vec2 size = Font::measure(t.text, t.drawnFontSize(), t.bold);
    EXPECT_GT(t.drawnFontSize(), 0.0f) << t.text << " was drawn";
    return {box.center().x - size.x * 0.5f, box.center().y - size.y * 0.5f, size.x, size.y};
}

ui::Text& textOf(Harness& h, const std::string& name) {
    GameObject* go = h.findAny(name);
    EXPECT_NE(go, nullptr) << name;
    // The label may sit on the named object itself, as a component, or on a child called "Text";
    // the object itself is tried first.
    if (auto* t = go->getComponent<ui::Text>()) return *t;
    return *go->transform().find("Text")->gameObject().getComponent<ui::Text>();
}

// Labels that come and go read on one line inside their card or bar, clear of their
// neighbours.
TEST(MenuLayout, TheQuitHintAndTheBonusLineFitWhereTheyStand) {
    for (Size size : kSizes) {
        auto h = bootMenu(size, true);
        User::Instance().bonusPoint = 2;
        h->key(Key::Escape);   // the quit hint
        ASSERT_TRUE(h->findAny("QuitHint")->activeInHierarchy());
        ui::Text& hint = textOf(*h, "QuitHint");
        const Rect card = screenRectOf(h->findAny("QuitHint"));
        // The width is that of the text set on a single line, so fitting inside the card means it
        // needs no wrapping.
        EXPECT_LE(lineOf(hint).width, card.width) << at(size) << ": \"" << hint.text << "\" on one line";
        EXPECT_LE(lineOf(hint).height, card.height) << at(size);

        ui::Text& bonus = textOf(*h, "BonusText");
        ASSERT_EQ(bonus.text, "Bonus Score: 2");
        const Rect line = lineOf(bonus);
        const Rect tagline = lineOf(textOf(*h, "Tagline"));
        // Scales with the height: 11.5 pixels at 1920, 5.8 at 960 and 4.2 at 700.
        const float gap = 0.006f * static_cast<float>(size.height);   // about 12 units of the 1920 layout
        EXPECT_GE(tagline.yMin() - line.yMax(), gap) << at(size) << ": the bonus line keeps clear of the tagline";
        EXPECT_GE(line.yMin(), screenRectOf(h->findAny("TopBar")).yMin()) << at(size) << ": inside the bar";
    }
}

// The arrows stand in front of the boxes; the box above shows its label at its bottom edge.
TEST(MenuLayout, TheArrowsKeepClearOfTheLabelOfTheBoxAbove) {
    for (Size size : kSizes) {
        auto h = bootMenu(size, true);
        // Moves from box 0 to box 1 and lets the carousel come to rest, so that box 0 is the one
        // above and positions no longer change while they are measured.
        h->key(Key::Down);
        h->stepSeconds(4.0);
        ASSERT_EQ(MoveBoxGameMenu::indexGameBox, 1);
        Camera* cam = Camera::main();
        // Projects the two ends of a vertical extent and sorts them, so the pair is low then high
        // whichever way the projection runs.
        auto span = [&](const Vec3& centre, float halfHeight) {
            const float top = cam->worldToScreenPoint(centre + Vec3(0, halfHeight, 0)).y;
            const float bottom = cam->worldToScreenPoint(centre - Vec3(0, halfHeight, 0)).y;
            return std::pair{std::min(top, bottom), std::max(top, bottom)};
        };
        const auto arrow = span(h->findAny("ArrowUp")->transform().position(), 0.21f);   // the arrow's prism
        GameObject* above = h->find("BoxGame_0");
        ASSERT_NE(above, nullptr);
        const auto label = span(above->transform().find("Title")->position(), 0.55f * 0.5f);   // one line of text
        // Compares heights alone: arrow 100..120 and label 130..150 pass, while any shared height
        // fails even if the two are apart sideways.
        EXPECT_TRUE(arrow.second < label.first || label.second < arrow.first)
            << at(size) << ": arrow " << arrow.first << ".." << arrow.second << ", label " << label.first << ".."
            << label.second;
    }
}

}  // namespace
}  // namespace sextet::menu::test
