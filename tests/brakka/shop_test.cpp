// The shop scene: a new player's shop, buying with strictly more points than the price,
// choosing, the carousels' slots by drag, release and keys, ball mode's swatch rule, the
// preview firing, a refused buy, and the way back to the game with the choices kept.
#include <set>

#include "engine/camera/camera.hpp"
#include "engine/storage/storage.hpp"
#include "engine/ui/ui.hpp"
#include "games/brakka/item_carousel.hpp"
#include "games/brakka/rules/shop.hpp"
#include "games/brakka/shop_manager.hpp"
#include "games/brakka/variant_carousel.hpp"
#include "tests/brakka/brakka_fixture.hpp"

namespace sextet::brakka::test {
namespace {


SavedProgress& progress() { return SavedProgress::Instance(); }

class ShopScene : public BrakkaTest {
protected:
    void open() {
        ASSERT_TRUE(h().loadScene("Shop_Brakka"));
        h().step(3);
    }
    ManagerChangePlayer& m() { return *h().findComponent<ManagerChangePlayer>(); }
    MovePlayers& characters() { return *m().characters; }
    MoveColor& guns() { return *m().guns; }
    std::string down() { return m().buttonToBuyDown->text; }
    std::string up() { return m().buttonToBuyUp->text; }
    std::string selected() { return MovePlayers::tempPlayer ? MovePlayers::tempPlayer->name() : ""; }
    std::string variant() { return MoveColor::tempColor ? MoveColor::tempColor->name() : ""; }
    // Steps until both carousels rest on a slot.
    void settle() { h().step(240); }
    // A fresh start with `bank` points, the 10000-point Player_01 selected.
    void openOnALockedCharacter(std::int64_t bank) {
        progress().overallScore = bank;
        progress().saveUser();
        open();
        h().key(Key::Right);
        settle();
    }
    // The screen x that moves a carousel at depth 19.5 by `dx` world units.
    float pixels(float dx) {
        Camera* cam = Camera::main();
        const float depth = 0 - cam->transform().position().z;
        const Vec3 a = cam->screenToWorldPoint({0, 0, depth});
        const Vec3 b = cam->screenToWorldPoint({100, 0, depth});
        return dx / (b.x - a.x) * 100;
    }
};

TEST(BrakkaShopRules, SlotsTiesGoUp) {
    struct Case {
        float offset, last, slot;
    };
    const Case cases[] = {{0, 32.5f, 0},      {1.24f, 32.5f, 0},  {1.25f, 32.5f, 2.5f}, {1.26f, 32.5f, 2.5f},
                          {3.7f, 32.5f, 2.5f}, {3.75f, 32.5f, 5}, {32.5f, 32.5f, 32.5f}, {40, 32.5f, 0},
                          {-1, 10, 0},         {9.9f, 10, 10},    {6.25f, 7.5f, 7.5f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(nearestSlot(c.offset, c.last), c.slot) << c.offset;
}

TEST(BrakkaShopRules, FocusLabelsAndPurchases) {
    EXPECT_FLOAT_EQ(itemFocus(-5, -5), -1.5f);
    EXPECT_FLOAT_EQ(itemFocus(-6.25f, -7.5f), -0.25f);
    EXPECT_FLOAT_EQ(itemFocus(0.5f, 0), -2.0f);
    EXPECT_FLOAT_EQ(variantFocus(-5, 5), -1.5f);
    EXPECT_FLOAT_EQ(variantFocus(-1, 0), -0.5f);
    EXPECT_EQ(ownLabel(TypeOwn::ToBuy, 10000), "Buy\n 10000");
    EXPECT_EQ(ownLabel(TypeOwn::Bought, 5), "Choose");
    EXPECT_EQ(ownLabel(TypeOwn::Chosen, 5), "Selected");
    EXPECT_FALSE(canBuy(10000, 10000));
    EXPECT_TRUE(canBuy(10001, 10000));
    EXPECT_EQ(characterSlot("Player_05"), 5);
    EXPECT_EQ(characterSlot("Player_13"), 13);
    EXPECT_FALSE(characterSlot("Player_14"));
    EXPECT_FALSE(characterSlot("Player_5"));
    EXPECT_FALSE(characterSlot("Hero_05"));
    EXPECT_EQ(ballSlot("Ball_2"), 2);
    EXPECT_FALSE(ballSlot("Ball_3"));
}

TEST_F(ShopScene, ANewPlayersShop) {
    open();
    EXPECT_EQ(selected(), "Player_00");
    EXPECT_EQ(variant(), "Gun_0");
    EXPECT_EQ(down(), "Selected");
    EXPECT_EQ(up(), "Selected");
    EXPECT_EQ(m().score->text, "0");
    h().key(Key::Right);
    settle();
    EXPECT_EQ(selected(), "Player_01");
    EXPECT_EQ(down(), "Buy\n 10000");
    EXPECT_EQ(up(), "Buy Character");
    h().key(Key::Down);
    settle();
    EXPECT_EQ(variant(), "Gun_1");
    EXPECT_EQ(up(), "Buy Character") << "a locked character's gun needs the character first";
    h().key(Key::Left);
    settle();
    EXPECT_EQ(up(), "Buy\n 10000") << "the two-barrel gun on the owned character";
}

TEST_F(ShopScene, BuyingNeedsStrictlyMoreThanThePrice) {
    struct Case {
        std::int64_t bank;
        bool bought;
        std::int64_t left;
    };
    const Case cases[] = {{10000, false, 10000}, {10001, true, 1}};
    for (const auto& c : cases) {
        SetUp();
        openOnALockedCharacter(c.bank);
        h().key(Key::Return);
        EXPECT_EQ(progress().getCharacterType("Player_01") == TypeOwn::Bought, c.bought) << c.bank;
        EXPECT_EQ(progress().overallScore, c.left);
        EXPECT_EQ(m().score->text, std::to_string(c.left));
        if (c.bought) {
            EXPECT_EQ(down(), "Choose");
            EXPECT_TRUE(m().flash->activeSelf()) << "a purchase flashes";
            waitForSaves();
            SavedProgress reread;
            reread.loadUser();
            EXPECT_EQ(reread.getCharacterType("Player_01"), TypeOwn::Bought) << "saved at once";
        }
    }
}

// A Buy the bank cannot pay for is drawn dimmed but still answers: a press (key or mouse)
// shows the note for a moment and takes nothing.
TEST_F(ShopScene, AnUnaffordableBuyIsDimmedAndARefusedOneSaysSo) {
    struct Case {
        bool mouse;
        std::int64_t bank;
        bool refused;
    };
    const Case cases[] = {{false, 0, true}, {true, 0, true}, {false, 10000, true}, {true, 10001, false}};
    for (const auto& c : cases) {
        SetUp();
        openOnALockedCharacter(c.bank);
        ASSERT_EQ(down(), "Buy\n 10000");
        auto* button = m().buttonToBuyDown->transform().parent()->gameObject().getComponent<ui::Button>();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->colors.normalColor != Color::white(), c.refused) << c.bank;
        EXPECT_EQ(m().buttonToBuyDown->color.a < 1, c.refused) << c.bank;
        EXPECT_FALSE(m().notice->activeSelf());
        if (c.mouse) tapWidget("ButtonToBuyDown");
        else h().key(Key::Return);
        EXPECT_EQ(m().notice->activeSelf(), c.refused) << c.bank << (c.mouse ? " mouse" : " key");
        EXPECT_EQ(progress().overallScore, c.refused ? c.bank : c.bank - 10000);
        if (!c.refused) continue;
        EXPECT_EQ(m().notice->getComponent<ui::Text>()->text, "Not enough points");
        h().step(120);
        EXPECT_FALSE(m().notice->activeSelf()) << "the note goes by itself";
    }
}

TEST_F(ShopScene, ChoosingPlayer05DemotesPlayer00AndTheNextRunUsesIt) {
    progress().setCharacterType("Player_05", TypeOwn::Bought);
    progress().saveUser();
    open();
    for (int i = 0; i < 5; ++i) h().key(Key::Right);
    settle();
    ASSERT_EQ(selected(), "Player_05");
    EXPECT_EQ(down(), "Choose");
    h().key(Key::Return);
    EXPECT_EQ(progress().getCharacterType("Player_05"), TypeOwn::Chosen);
    EXPECT_EQ(progress().getCharacterType("Player_00"), TypeOwn::Bought);
    EXPECT_EQ(progress().namePlayer, "Player_05");
    EXPECT_EQ(down(), "Selected");
    // Back to the game (the exit control), across a restart of the process.
    h().key(Key::Escape);
    EXPECT_EQ(h().sceneName(), "Game_Brakka");
    waitForSaves();
    progress() = SavedProgress{};
    ASSERT_TRUE(h().loadScene("Game_Brakka"));   // reads the file again
    h().step();
    manager().restart();
    h().step(2);
    ASSERT_NE(player(), nullptr);
    EXPECT_EQ(player()->name(), "Player_05");
    // And back in the shop, the carousel opens on it.
    h().key(Key::Escape);   // leaves the run for the menu
    progress() = SavedProgress{};
    open();
    settle();
    EXPECT_EQ(selected(), "Player_05");
    EXPECT_EQ(down(), "Selected");
    EXPECT_EQ(progress().getCharacterType("Player_00"), TypeOwn::Bought);
}

// On a locked character the variant button reads "Buy Character" and does that, whatever gun
// is selected beside it (it used to choose a bought gun, or do nothing and say nothing).
TEST_F(ShopScene, BuyCharacterBuysTheCharacterOrSaysWhyNot) {
    struct Case {
        bool gunBought;
        std::int64_t bank;
        bool mouse;
    };
    const Case cases[] = {{true, 10001, false}, {false, 10001, true}, {true, 500, true}, {false, 500, false}};
    for (const auto& c : cases) {
        SetUp();
        if (c.gunBought) progress().setGunType(2, TypeOwn::Bought);
        openOnALockedCharacter(c.bank);   // Player_01
        h().key(Key::Down);
        h().key(Key::Down);               // three barrels
        settle();
        ASSERT_EQ(variant(), "Gun_2");
        ASSERT_EQ(up(), "Buy Character");
        if (c.mouse) tapWidget("ButtonToBuyUp");
        else h().key(Key::Space);
        const bool affordable = c.bank > 10000;
        EXPECT_EQ(progress().getCharacterType("Player_01"), affordable ? TypeOwn::Bought : TypeOwn::ToBuy) << c.bank;
        EXPECT_EQ(progress().overallScore, affordable ? c.bank - 10000 : c.bank);
        EXPECT_EQ(m().notice->activeSelf(), !affordable) << "a refusal says why";
        EXPECT_EQ(progress().countShotPlayer, 1) << "the gun is left alone";
        EXPECT_EQ(progress().getGunType(2), c.gunBought ? TypeOwn::Bought : TypeOwn::ToBuy);
        EXPECT_EQ(progress().getGunType(0), TypeOwn::Chosen);
        if (affordable) {
            EXPECT_EQ(up(), c.gunBought ? "Choose" : "Buy\n 80000") << "now the gun's own button";
        }
    }
}

// The same for a locked ball model in ball mode.
TEST_F(ShopScene, BuyBallBuysTheBall) {
    progress().overallScore = 20000;
    progress().setColorBallType(0, TypeOwn::Bought);
    progress().saveUser();
    open();
    h().key(Key::Tab);
    h().key(Key::Right);   // Ball_1, 10000
    h().key(Key::Down);    // colour 0, bought
    settle();
    ASSERT_EQ(up(), "Buy Ball");
    h().key(Key::Space);
    EXPECT_EQ(progress().getBallType("Ball_1"), TypeOwn::Bought);
    EXPECT_EQ(progress().overallScore, 10000);
    EXPECT_EQ(progress().colorBall, 4) << "the colour is left alone";
}

// The hint names what each key acts on in the mode shown, and the captions name the buttons.
TEST_F(ShopScene, TheKeyHintFollowsTheMode) {
    progress().overallScore = 20000;
    progress().saveUser();
    open();
    const auto hint = [&] { return m().keysHint->text; };
    EXPECT_NE(hint().find("Enter: character button"), std::string::npos) << hint();
    EXPECT_NE(hint().find("Space: gun button"), std::string::npos);
    EXPECT_NE(hint().find("Tab: balls"), std::string::npos);
    EXPECT_EQ(m().itemCaption->text, "CHARACTER");
    EXPECT_EQ(m().variantCaption->text, "GUN");
    h().key(Key::Tab);
    EXPECT_NE(hint().find("Enter: ball button"), std::string::npos) << hint();
    EXPECT_NE(hint().find("Space: colour button"), std::string::npos);
    EXPECT_NE(hint().find("Tab: characters"), std::string::npos);
    EXPECT_EQ(m().itemCaption->text, "BALL");
    EXPECT_EQ(m().variantCaption->text, "COLOUR");
    // And the keys do what it says: Enter the ball, Space the colour.
    h().key(Key::Right);
    h().key(Key::Down);
    settle();
    h().key(Key::Return);
    EXPECT_EQ(progress().getBallType("Ball_1"), TypeOwn::Bought);
    h().key(Key::Space);
    EXPECT_EQ(progress().getColorBallType(0), TypeOwn::Bought);
    h().key(Key::Tab);
    EXPECT_NE(hint().find("Enter: character button"), std::string::npos);
}

TEST_F(ShopScene, TheSelectedCharacterShowsTheSelectedGunFiring) {
    open();
    h().key(Key::Down);
    h().key(Key::Down);
    settle();
    GameObject* c = h().find("Players/Player_00");
    ASSERT_NE(c, nullptr);
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(c->transform().find("Gun/Gun_" + std::to_string(k))->gameObject().activeSelf(), k == 3) << k;
    // Ten balls a second from each of the three muzzles, each gone after two units.
    // A shot is a ball in flight now that was not a frame ago (pooled balls come back).
    auto inFlight = [] {
        std::set<std::uint64_t> ids;
        for (auto& o : SceneManager::activeScene().objects())
            if (auto* b = o->getComponent<BallScript>(); b && b->enabled() && o->activeInHierarchy()) ids.insert(o->instanceId());
        return ids;
    };
    std::set<std::uint64_t> flying = inFlight();
    int fired = 0;
    for (int i = 0; i < 60; ++i) {
        h().step();
        const std::set<std::uint64_t> now = inFlight();
        for (auto id : now) fired += flying.count(id) ? 0 : 1;
        flying = now;
    }
    EXPECT_EQ(fired, 30);
    EXPECT_LT(ballCount(), 3 * 10);
}

TEST_F(ShopScene, DraggingClampsAtTheEndsAndReleasingSnapsToTheNearerSlot) {
    open();
    const Vec2 from{540, 1300};   // on the items' drag area
    // Far to the left: past the last slot the carousel holds at the end.
    h().drag(from, from + Vec2(pixels(-60), 0), 8);
    settle();
    EXPECT_FLOAT_EQ(characters().transform().position().x, -32.5f);
    EXPECT_EQ(selected(), "Player_13");
    h().drag(from, from + Vec2(pixels(60), 0), 8);
    settle();
    EXPECT_FLOAT_EQ(characters().transform().position().x, 0);
    // 1.3 slots along: it eases back to the nearer slot.
    h().drag(from, from + Vec2(pixels(-1.3f * 2.5f), 0), 8);
    settle();
    EXPECT_NEAR(characters().transform().position().x, -2.5f, 0.01f);
    EXPECT_EQ(selected(), "Player_01");
}

TEST_F(ShopScene, BallModeNeedsASwatchForTheVariantButtonAndForChoosing) {
    progress().setBallType("Ball_1", TypeOwn::Bought);
    progress().overallScore = 5000;
    progress().saveUser();
    open();
    h().key(Key::Tab);
    settle();
    EXPECT_EQ(m().thingsToBuy, ThingsToBuy::ball);
    EXPECT_EQ(selected(), "Ball_0");
    EXPECT_EQ(variant(), "ColorBall_0");
    EXPECT_EQ(down(), "Selected");
    EXPECT_EQ(up(), "Selected");
    h().key(Key::Right);
    settle();
    EXPECT_EQ(down(), "Choose");
    h().key(Key::Return);
    EXPECT_EQ(progress().nameBall, "Ball_1");
    EXPECT_EQ(progress().getBallType("Ball_0"), TypeOwn::Bought);
    h().key(Key::Down);   // colour 0 (cyan), 1000
    settle();
    EXPECT_EQ(up(), "Buy\n 1000");
    h().key(Key::Space);
    EXPECT_EQ(progress().overallScore, 4000);
    EXPECT_EQ(progress().getColorBallType(0), TypeOwn::Bought);
    h().key(Key::Space);
    EXPECT_EQ(progress().colorBall, 0);
    // The selected ball shows the selected colour.
    auto* r = MovePlayers::tempPlayer->getComponent<MeshRenderer>();
    EXPECT_EQ(r->sharedMaterial()->color(), SavedProgress::GetColor(0));
    // With no swatch selected the variant button and choosing do nothing.
    MoveColor::tempColor = nullptr;
    const std::string before = up();
    m().ButtonToBuyUp();
    m().ChoosePlayer();
    EXPECT_EQ(progress().nameBall, "Ball_1");
    EXPECT_EQ(up(), before);
}

TEST_F(ShopScene, UnknownChoicesShowTheFirstEntriesAndKeepTheFile) {
    progress().namePlayer = "Player_77";
    progress().nameBall = "Ball_x";
    progress().countShotPlayer = 9;
    progress().ownedCharacters["Player_77"] = TypeOwn::Chosen;
    progress().saveUser();
    open();
    EXPECT_EQ(selected(), "Player_00");
    EXPECT_EQ(variant(), "Gun_0");
    EXPECT_TRUE(h().log().contains("Player_77"));
    h().key(Key::Tab);
    settle();
    EXPECT_EQ(selected(), "Ball_0");
    EXPECT_EQ(progress().getCharacterType("Player_77"), TypeOwn::Chosen) << "owned maps kept as read";
}

// Progress with a short gun or colour list behind a good checksum: the game reads it, and the
// shop opens on the built-in lists and sells from them, in both modes.
TEST_F(ShopScene, AShortPriceListInTheFileStillOpensTheShop) {
    struct Case {
        const char* list;
        nlohmann::json value;
    };
    const Case cases[] = {
        {"Player_0", nlohmann::json::array()},
        {"Player_0", nlohmann::json::array({{{"countShot", 1}, {"cost", 0}}})},
        {"listBallColor", nlohmann::json::array()},
        {"listBallColor", nlohmann::json::array({{{"color", 4}, {"cost", 0}}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " of " + std::to_string(c.value.size()));
        waitForSaves();   // the last case's purchase lands before this file
        SavedProgress stored;
        stored.overallScore = 20000;
        nlohmann::json fields = recordFields(stored);
        fields[c.list] = c.value;
        ASSERT_TRUE(writeRecordFile(SavedProgress::PATH_TO_SAVE(), "SXBK", 1, fields));
        boot();
        open();
        EXPECT_EQ(variant(), "Gun_0");
        EXPECT_EQ(up(), "Selected");
        h().key(Key::Down);
        settle();
        EXPECT_EQ(up(), "Buy\n 10000");
        m().ButtonToBuyUp();
        EXPECT_EQ(progress().getGunType(1), TypeOwn::Bought);
        EXPECT_EQ(progress().overallScore, 10000);
        h().key(Key::Tab);
        settle();
        h().key(Key::Down);
        settle();
        EXPECT_EQ(variant(), "ColorBall_1");
        EXPECT_EQ(up(), "Buy\n 1000");
        h().key(Key::Escape);
        h().step();
    }
}

TEST_F(ShopScene, TheGameShopControlOpensTheShopAndTheBackKeyReturns) {
    boot();
    h().key(Key::Tab);
    EXPECT_EQ(h().sceneName(), "Shop_Brakka");
    h().step(2);
    h().key(Key::Escape);
    EXPECT_EQ(h().sceneName(), "Game_Brakka");
}

}  // namespace
}  // namespace sextet::brakka::test
