// The leaderboard, link and click-sound buttons, pressed through the widgets.
#include <string>
#include <vector>

#include "shell/components/builders.hpp"
#include "shell/user.hpp"
#include "tests/shell_components/fixture.hpp"

namespace sextet::shell::test {
namespace {

// Each test builds its widgets in a headless scene, presses them by direct call or by a simulated
// tap, and reads the effect back from the leaderboard service, the log, the list of opened URLs or
// the audio voices. Those services are process-wide, so the table-driven tests call boot() for
// each row to keep one row's state out of the next. The leaderboard table needs the order boot(),
// build(), press(), because build() sets the button that press() uses and press() configures the
// service before the click.
struct LeaderboardCase {
    const char* name;
    bool supported;
    bool signedInBefore;
    bool signInFails;
    bool shownAtOnce;        // in the frame of the click
    bool shownAfterAnswer;   // once the sign-in has answered
    bool logsId;             // the "liderboardID " line
    bool warnsOfFailure;
    bool popupsAtTop;        // a successful sign-in moves the service's pop-ups to the top
};

const LeaderboardCase kLeaderboardCases[] = {
    {"signed in: shows at once", true, true, false, true, true, true, false, false},
    {"signed out: signs in, then shows", true, false, false, false, true, false, false, true},
    {"sign-in fails: shows nothing", true, false, true, false, false, false, true, false},
    {"not supported: does nothing", false, false, false, false, false, false, false, false},
};

class LeaderboardButtonTest : public ComponentsTest {
protected:
    void press(const LeaderboardCase& c) {
        ServiceConfig config = componentsConfig();
        config.leaderboard.supported = c.supported;
        ServiceConfig::setForTests(config);
        Leaderboard& board = Leaderboard::instance();
        board.initialize(true);   // with debug lines, to see which board is shown
        if (c.signedInBefore) {
            board.signIn(nullptr);
            // The sign-in answers in a later frame, not inside signIn(), so one frame has to run
            // before the state is checked.
            h->step();
            ASSERT_TRUE(board.isSignedIn());
        }
        // Set after the preparatory sign-in, so that a failure can only hit the attempt the button
        // makes itself.
        board.setSignInFailsForTests(c.signInFails);
        // Drops the lines from initialising and from the preparatory sign-in, so the log checks
        // see only what the press caused.
        h->log().clear();
        button->ButtonLiderBoard();   // as from a click, outside the frame, so "at once" is visible
    }

    void build() {
        scene([this] {
            button = &makeLeaderboardButton(ui::makeCanvas(), "ButtonLiderboard", "Numora");
            // Replaces the id the builder took from the configuration. The blanks make trimming
            // visible: the raw log line keeps them, the board that is shown must not.
            button->liderboardID = "  board.numora \t";   // as typed in a scene, with blanks
        });
    }
    ButtonLiderboard* button = nullptr;
};

TEST_F(LeaderboardButtonTest, SignsInWhenNeededAndShowsTheTrimmedBoard) {
    for (const auto& c : kLeaderboardCases) {
        SCOPED_TRACE(c.name);
        boot();
        build();
        press(c);
        Leaderboard& board = Leaderboard::instance();
        EXPECT_EQ(board.leaderboardVisible(), c.shownAtOnce);
        h->step(3);
        EXPECT_EQ(board.leaderboardVisible(), c.shownAfterAnswer);
        // One column serves both checks, since in each of the four rows the board ends up visible
        // exactly when the player ends up signed in.
        EXPECT_EQ(board.isSignedIn(), c.shownAfterAnswer);
        // Three spaces follow the label here: one belongs to the logged prefix and two are the
        // leading blanks of the id, so the id is logged as typed.
        EXPECT_EQ(h->log().contains("liderboardID   board.numora \t"), c.logsId);
        EXPECT_EQ(h->log().contains("leaderboard sign-in failed"), c.warnsOfFailure);
        EXPECT_EQ(board.popupGravity() == PopupGravity::Top, c.popupsAtTop);
        bool showedTrimmed = false, showedOther = false;
        for (const auto& line : h->log().lines()) {
            // rfind with position 0 is a starts-with test. Lines that pass it are sorted into the
            // exact trimmed id or anything else, so an untrimmed request is caught even if a
            // correct one follows.
            if (line.text.rfind("leaderboard: showing ", 0) != 0) continue;
            (line.text == "leaderboard: showing board.numora" ? showedTrimmed : showedOther) = true;
        }
        EXPECT_EQ(showedTrimmed, c.shownAfterAnswer);
        EXPECT_FALSE(showedOther) << "a board was asked for under an untrimmed id";
    }
}

TEST_F(ComponentsTest, LeaderboardButtonTakesItsIdFromTheConfigurationAndOpensOnAClick) {
    ButtonLiderboard* button = nullptr;
    scene([&] { button = &makeLeaderboardButton(ui::makeCanvas(), "ButtonLiderboard", "Numora"); });
    EXPECT_EQ(button->liderboardID, "board.numora");
    Leaderboard::instance().initialize();
    // Unlike press(), this goes through the input path, so it also proves that the builder wired
    // the click. Nobody is signed in yet, so the click has to sign in before the board can show.
    tap(*button);
    h->step();
    EXPECT_TRUE(Leaderboard::instance().leaderboardVisible());
}

// Links -------------------------------------------------------------------------------------

TEST_F(ComponentsTest, LinkButtonsOpenTheConfiguredAddressesInOrder) {
    ButtonSocial* social = nullptr;
    PopupLinks* links = nullptr;
    scene([&] {
        GameObject& go = GameObject::create("Links");
        social = &go.addComponent<ButtonSocial>();
        links = &go.addComponent<PopupLinks>();
    });
    social->ButtonFacebook();
    social->ButtonRateUs();
    links->Button_0();
    links->Button_1();
    links->Button_2();
    links->Button_3();
    links->Button_4();
    links->Button_5();
    links->Button_6();
    const ServiceConfig c = componentsConfig();
    // Two single links, then the seven policy links 0 to 6. Comparing whole vectors also fails on
    // a swapped, repeated or extra address.
    std::vector<std::string> expected{c.links.social, c.links.rateUs};
    expected.insert(expected.end(), c.links.privacy.begin(), c.links.privacy.end());
    EXPECT_EQ(openedURLs(), expected);
}

TEST_F(ComponentsTest, APolicyLinkMissingFromTheConfigurationOpensNothing) {
    ServiceConfig config = componentsConfig();
    // Six entries leave indexes 0 to 5, so Button_6 asks for the one just past the end. The
    // shortened configuration must come after boot(), which installs the full one.
    config.links.privacy.resize(6);
    ServiceConfig::setForTests(config);
    PopupLinks* links = nullptr;
    scene([&] { links = &GameObject::create("Links").addComponent<PopupLinks>(); });
    links->Button_6();
    EXPECT_TRUE(openedURLs().empty());
    EXPECT_EQ(h->log().count(LogLevel::Error), 1);
    EXPECT_TRUE(h->log().contains("link 6"));
}

// Click sound -------------------------------------------------------------------------------

TEST_F(ComponentsTest, ClickSoundPlaysOnlyWithTheSoundOn) {
    const struct {
        const char* name;
        bool volume;
        std::size_t voices;
    } cases[] = {{"sound on", true, 1}, {"sound off", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boot();
        ui::Button* button = nullptr;
        scene([&] {
            button = &ui::makeButton(ui::makeCanvas(), "ButtonPlay", "Play");
            addClickSound(*button);
        });
        // Set after the sound was attached, so the row tests the setting as it stands at the
        // click. resetServices() does not touch User, hence both rows set the value explicitly.
        User::Instance().volume = c.volume;
        tap(*button);
        EXPECT_EQ(Audio::voices().size(), c.voices);
        EXPECT_EQ(button->getComponent<AudioSource>()->isPlaying(), c.voices > 0);
    }
}

}  // namespace
}  // namespace sextet::shell::test
