// Keys under the services' overlays: while an advert or the leaderboard is up, the scene below
// hears no key at all, and after the overlay closes it hears keys again.
#include <functional>
#include <vector>

#include "engine/input/input.hpp"
#include "tests/services/support.hpp"

namespace sextet::test {
namespace {

// Counts every key press and release the scene sees.
class KeyWitness final : public Component {
public:
    int presses = 0, releases = 0;

protected:
    void update() override {
        for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
            presses += Input::getKeyDown(static_cast<Key>(k)) ? 1 : 0;
            releases += Input::getKeyUp(static_cast<Key>(k)) ? 1 : 0;
        }
    }
};

struct OverlayKeysTest : ServicesTest {
    KeyWitness& witness = GameObject::create("Witness").addComponent<KeyWitness>();

    void showAdvert() {
        MobileAds::initialize("app-under-test");
        ad = RewardedVideoAd::create();
        ad->loadAd(AdRequest{}, "unit-touch");
        ASSERT_TRUE(waitFor([&] { return ad->isLoaded(); }));
        ad->show();
    }
    void showLeaderboard() {
        Leaderboard& board = Leaderboard::instance();
        board.initialize();
        board.signIn([](bool, const std::string&) {});
        h.step();
        board.showLeaderboard("board.numora");
    }
    std::shared_ptr<RewardedVideoAd> ad;
};

TEST_F(OverlayKeysTest, NoKeyReachesTheSceneUnderAnOverlay) {
    struct Row {
        const char* overlay;
        std::function<void(OverlayKeysTest&)> show;
        std::function<bool()> visible;
        std::vector<Key> keys;   // none of them its own controls
    };
    const Row rows[] = {
        {"advert", [](OverlayKeysTest& t) { t.showAdvert(); }, [] { return AdvertsForTests::overlayVisible(); },
         {Key::Num3, Key::Space, Key::Tab, Key::Return, Key::Left, Key::P}},
        // Enter and Space close the leaderboard card, as the back key does.
        {"leaderboard", [](OverlayKeysTest& t) { t.showLeaderboard(); },
         [] { return Leaderboard::instance().leaderboardVisible(); }, {Key::Num3, Key::Tab, Key::Left, Key::P}},
    };
    for (const Row& r : rows) {
        r.show(*this);
        h.step();
        ASSERT_TRUE(r.visible()) << r.overlay;
        witness.presses = witness.releases = 0;
        for (Key k : r.keys) h.key(k);
        EXPECT_EQ(witness.presses + witness.releases, 0) << r.overlay;
        ASSERT_TRUE(r.visible()) << r.overlay << ": only its own controls close it";
        ASSERT_TRUE(waitFor([&] {
            if (r.visible()) h.tap({100, 100});   // the leaderboard closes on a tap; the advert ends by itself
            return !r.visible();
        }));
        h.step();
        witness.presses = 0;
        h.key(Key::Num3);
        EXPECT_EQ(witness.presses, 1) << r.overlay << ": the scene hears keys again";
    }
}

}  // namespace
}  // namespace sextet::test
