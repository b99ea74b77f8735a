/*
 * Tests the leaderboard kept on the device: signing in, posting scores, the file they are saved
 * in, and the overlay that shows a board. Answers arrive on a later frame, so the fixture's
 * helpers step the harness before they read one. A post that should succeed needs initialize(),
 * signIn() and a frame first. restart() clears what is in memory and signs in again, so scores
 * read after it come from the file.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/input/input.hpp"
#include "engine/storage/storage.hpp"
#include "tests/services/support.hpp"
#include "engine/ui/ui.hpp"

namespace sextet::test {
namespace {

struct LeaderboardTest : ServicesTest {
    // The tests go on using this reference after resetForTests(), so the reset has to clear the
    // same object and not replace it.
    Leaderboard& board = Leaderboard::instance();

    void signIn() {
        board.initialize();
        bool answered = false;
        board.signIn([&](bool ok, const std::string&) { answered = ok; });
        h.step();
        // Fails on a refusal as well as on silence, since `answered` takes the value of `ok`. An
        // ASSERT in a helper leaves only the helper; the test itself runs on.
        ASSERT_TRUE(answered);
    }
    // Posts and waits for the answer (one frame later, on the main thread).
    bool post(const std::string& id, std::int64_t score) {
        std::optional<bool> answer;
        board.reportScore(id, score, [&](bool ok) { answer = ok; });
        EXPECT_FALSE(answer) << "the answer never comes inside the call";
        waitForSaves();   // the answer follows the write
        h.step();
        // No answer and a refusal both come back as false.
        return answer.value_or(false);
    }
    std::vector<std::int64_t> scores(const std::string& id) {
        std::vector<std::int64_t> out;
        for (const auto& e : board.entries(id)) out.push_back(e.score);
        return out;
    }
    std::string file() const { return h.dataDir() + "/leaderboards.json"; }
    // Does not wait for the writer itself. It relies on post() having done so, and a score posted
    // another way would need waitForSaves() first.
    void restart() {
        Leaderboard::resetForTests();
        signIn();
    }
};

TEST_F(LeaderboardTest, SignInAnswersAFrameLaterAndCanBeMadeToFail) {
    struct Case {
        const char* name;
        bool initialise, refuse;
        bool expected;
    } cases[] = {{"ok", true, false, true}, {"refused", true, true, false}, {"not initialised", false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from nothing; without this, "not initialised" would inherit the
        // initialize() of the rows before it.
        Leaderboard::resetForTests();
        if (c.initialise) board.initialize();
        board.setSignInFailsForTests(c.refuse);
        std::optional<bool> ok;
        std::string message;
        board.signIn([&](bool success, const std::string& m) {
            ok = success;
            message = m;
            EXPECT_TRUE(MainThread::isMainThread());
        });
        // Asks whether an answer has come, not what it says: an optional holding false would fail
        // here too. The value is compared after the step.
        EXPECT_FALSE(ok);
        h.step();
        ASSERT_TRUE(ok);
        EXPECT_EQ(*ok, c.expected);
        EXPECT_EQ(board.isSignedIn(), c.expected);
        EXPECT_FALSE(message.empty());
    }
}

TEST_F(LeaderboardTest, PostsAreKeptBestFirstAndSurviveARestart) {
    signIn();
    // This is 1099511627783. Its low 32 bits are 7, so a score cut to 32 bits anywhere on the way
    // to the file and back would show up as a second 7.
    const std::int64_t big = (std::int64_t(1) << 40) + 7;   // Brakka's best is 64-bit
    for (std::int64_t s : {std::int64_t(5), std::int64_t(12), big, std::int64_t(7)}) EXPECT_TRUE(post("board.brakka", s));
    EXPECT_TRUE(post("board.numora", 2048));
    restart();
    EXPECT_EQ(scores("board.brakka"), (std::vector<std::int64_t>{big, 12, 7, 5}));
    EXPECT_EQ(scores("board.numora"), (std::vector<std::int64_t>{2048}));
    EXPECT_EQ(board.entries("board.numora")[0].player, "You");
}

TEST_F(LeaderboardTest, EachBoardKeepsOnlyItsBestEntries) {
    signIn();
    // Of the seven scores, 1 and 2 fall out. 3 stays although it was posted first and 7 gets in
    // although it came last, so the score decides and not the age.
    for (int s : {3, 9, 1, 4, 8, 2, 7}) post("board.numora", s);   // the limit here is 5
    restart();
    EXPECT_EQ(scores("board.numora"), (std::vector<std::int64_t>{9, 8, 7, 4, 3}));
}

TEST_F(LeaderboardTest, PostsNeedASignedInPlayer) {
    EXPECT_FALSE(post("board.numora", 100));
    signIn();
    EXPECT_FALSE(post("", 100));
    EXPECT_TRUE(scores("board.numora").empty());
    // Refused posts are still recorded in reports(), one for the missing sign-in and one for the
    // empty id, but they create no file.
    ASSERT_EQ(board.reports().size(), 2u);
    EXPECT_FALSE(board.reports()[0].accepted);
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(LeaderboardTest, ADamagedFileIsReportedKeptAsideAndReplacedByTheNextPost) {
    struct Case {
        const char* name;
        std::string content;
        std::vector<std::int64_t> survivors;
    } cases[] = {
        {"garbage", "\x01\x02 not json at all {{", {}},
        {"truncated", R"({"version":1,"boards":{"board.numora":[{"score":5)", {}},
        {"wrong shape", R"({"version":1,"boards":[1,2,3]})", {}},
        {"one bad entry", R"({"version":1,"boards":{"board.numora":[{"score":"x"},{"score":40},{"player":"p"}]}})", {40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::ofstream out(file(), std::ios::binary | std::ios::trunc);
            out << c.content;
        }
        h.log().clear();
        restart();
        EXPECT_EQ(scores("board.numora"), c.survivors);
        EXPECT_EQ(h.log().count(LogLevel::Error), 1);
        EXPECT_TRUE(post("board.numora", 77));
        waitForSaves();
        const auto kept = readFile(file() + ".damaged");
        EXPECT_EQ(kept ? std::string(kept->begin(), kept->end()) : "<missing>", c.content) << "refused bytes kept";
        restart();
        std::vector<std::int64_t> expected = c.survivors;
        expected.push_back(77);
        // Sorting through reverse iterators puts the best first: 40 and 77 become 77, 40.
        std::sort(expected.rbegin(), expected.rend());
        EXPECT_EQ(scores("board.numora"), expected);
        // Removed so that the next row cannot pass on this row's copy.
        std::filesystem::remove(file() + ".damaged");
    }
}

TEST_F(LeaderboardTest, AnUnwritableDataFolderFailsThePostButKeepsPlaying) {
    signIn();
    const std::string blocker = h.dataDir() + "/blocker";
    std::ofstream(blocker) << "a file where the folder should be";
    // The path leads through a regular file, so the folder cannot be created whatever rights the
    // user has.
    setDataFolderOverride(blocker + "/data");
    EXPECT_FALSE(post("board.numora", 10));
    EXPECT_GE(h.log().count(LogLevel::Error), 1);
    setDataFolderOverride(h.dataDir());
}

TEST_F(LeaderboardTest, TheOverlayListsTheBoardAndClosesOnATapTheBackKeyEnterOrSpace) {
    signIn();
    post("board.numora", 64);
    // The empty optional stands for the tap; the others name the key that closes the card.
    for (std::optional<Key> key : {std::optional<Key>{}, std::optional(Key::Escape), std::optional(Key::Return),
                                   std::optional(Key::Space)}) {
        board.showLeaderboard("board.numora");
        EXPECT_TRUE(board.leaderboardVisible());
        h.step();
        EXPECT_TRUE(Input::pointerOverWidget()) << "the scene under the overlay must not take the press";
        if (!key) {
            h.tap({100, 100});
            EXPECT_FALSE(board.leaderboardVisible());
            continue;
        }
        bool seen = false;   // what the scene below reads in the frames the key closes the card
        h.keyDown(*key);
        h.step();
        // Press and hold are read in the first frame and the release in the second, so the key has
        // to stay hidden from the scene until it is let go, even if the card has closed by then.
        seen = Input::getKeyDown(*key) || Input::getKey(*key);
        h.keyUp(*key);
        h.step();
        seen = seen || Input::getKeyUp(*key);
        EXPECT_FALSE(board.leaderboardVisible()) << static_cast<int>(*key);
        EXPECT_FALSE(seen) << static_cast<int>(*key) << ": the key that closes the card reaches nothing under it";
    }
}

TEST_F(LeaderboardTest, ShowingNeedsSignInAndSupport) {
    board.showLeaderboard("board.numora");
    EXPECT_FALSE(board.leaderboardVisible());
    EXPECT_TRUE(h.log().contains("sign in before showing"));

    auto cfg = testConfig();
    cfg.leaderboard.supported = false;
    ServiceConfig::setForTests(cfg);
    board.initialize();
    std::optional<bool> ok;
    board.signIn([&](bool success, const std::string&) { ok = success; });
    h.step();
    // Compared as an optional, so a sign-in that never answers fails as well: an unsupported board
    // has to say no.
    EXPECT_EQ(ok, std::optional<bool>(false));
    EXPECT_FALSE(board.isSupported());
    board.showLeaderboard("board.numora");
    EXPECT_FALSE(board.leaderboardVisible());
}

TEST_F(LeaderboardTest, WidgetsUnderTheOverlayDoNotReceiveTheTap) {
    int clicks = 0;
    GameObject& canvas = ui::makeCanvas("Canvas");
    ui::Button& button = ui::makeButton(canvas, "Under", "Under", [&] { ++clicks; });
    // Covers 1080 by 1920 around the centre, so both taps at (540, 960) land on the button. The
    // first only closes the overlay. The second is the counter-check that the button can be
    // clicked, without which the 0 would prove nothing.
    ui::place(button.gameObject(), ui::kCenter, {0, 0}, {1080, 1920});
    h.step();
    signIn();
    board.showLeaderboard("board.numora");
    h.step();
    h.tap({540, 960});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(board.leaderboardVisible());
    h.tap({540, 960});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace sextet::test
