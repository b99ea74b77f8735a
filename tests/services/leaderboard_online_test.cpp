// The app's leaderboard against a real sextet-server on loopback: posts and reads, the queue
// across a restart and a server that is down, a refused secret, a slow server that the frame
// never waits for, and the local board when no server is configured.
#include <httplib.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/services/detail/services_system.hpp"
#include "engine/storage/files.hpp"
#include "engine/storage/prefs.hpp"
#include "engine/storage/writer.hpp"
#include "tests/services/server_process.hpp"
#include "tests/services/support.hpp"

namespace sextet::test {
namespace {

using nlohmann::json;
using Mode = detail::LeaderboardOverlay::Mode;

struct OnlineTest : ServicesTest {
    Leaderboard& board = Leaderboard::instance();
    ServerProcess server{h.dataDir() + "/server"};   // its files go with the data folder

    void useServer(const std::string& url) {
        ServiceConfig c = testConfig();
        c.leaderboard.server = url;
        ServiceConfig::setForTests(c);
    }
    void signIn() {
        board.initialize();
        board.signIn(nullptr);
        h.step();
    }
    // A restart of the app: nothing in memory, the data folder as the writer left it.
    void restart() {
        waitForSaves();
        Leaderboard::resetForTests();
        signIn();
    }
    void post(std::int64_t score) {
        board.reportScore("board.numora", score, nullptr);
        h.step();
    }
    bool sent() { return waitFor([&] { return board.pendingForServer() == 0; }); }
    std::optional<OnlineBoardView> fetch() {
        std::optional<std::optional<OnlineBoardView>> got;
        board.fetchOnline("board.numora", [&](std::optional<OnlineBoardView> v) { got = std::move(v); });
        EXPECT_TRUE(waitFor([&] { return got.has_value(); }));
        return got ? *got : std::nullopt;
    }
    detail::LeaderboardOverlay& overlay() { return detail::services()->leaderboardOverlay(); }
    std::string file(const char* name) const { return h.dataDir() + "/" + name; }
};

// Another player, straight through the server's API.
void postAs(const std::string& url, int n, std::int64_t score, const std::string& name) {
    char id[33], secret[65];
    std::snprintf(id, sizeof id, "%032x", 0xabc0 + n);
    std::snprintf(secret, sizeof secret, "%064x", 0x5eed0 + n);
    httplib::Client c(url);
    const json body = {{"player", id}, {"secret", secret}, {"seq", 1}, {"score", score}, {"name", name}};
    auto r = c.Post("/v1/boards/board.numora/scores", body.dump(), "application/json");
    ASSERT_TRUE(r && r->status == 200);
}

TEST_F(OnlineTest, PostsReachTheServerAndTheOverlayShowsItsBoards) {
    ASSERT_TRUE(server.start());
    useServer(server.url());
    signIn();
    board.setDisplayName("Swift Otter");
    for (std::int64_t s : {40, 90, 70}) post(s);
    ASSERT_TRUE(sent());
    postAs(server.url(), 1, 500, "Brave Wren");
    auto view = fetch();
    ASSERT_TRUE(view);
    for (const OnlineStanding* s : {&view->allTime, &view->weekly}) {
        ASSERT_EQ(s->top.size(), 2u);
        EXPECT_EQ(s->top[0].name, "Brave Wren");
        EXPECT_EQ(s->top[1].name, "Swift Otter");
        EXPECT_TRUE(s->top[1].you);
        EXPECT_TRUE(s->ranked);
        EXPECT_EQ(s->rank, 2);
        EXPECT_EQ(s->score, 90);   // the best of the three
        ASSERT_EQ(s->around.size(), 2u);
        EXPECT_EQ(s->around[0].score, 500);
    }
    EXPECT_TRUE(board.entries("board.numora").size() == 3) << "the local board keeps every post as before";
    board.showLeaderboard("board.numora");
    EXPECT_EQ(overlay().mode(), Mode::Loading);
    ASSERT_TRUE(waitFor([&] { return overlay().mode() == Mode::Online; }));
    EXPECT_FALSE(overlay().weekly());
    const Rect week = overlay().tabRect(true);
    h.tap(week.center());
    EXPECT_TRUE(overlay().weekly());
    EXPECT_TRUE(board.leaderboardVisible());
    h.tap({5, 5});
    EXPECT_FALSE(board.leaderboardVisible());
}

TEST_F(OnlineTest, QueuedPostsWaitForADownServerAndSurviveARestart) {
    ASSERT_TRUE(server.start());
    const int port = server.port();
    server.stop();
    useServer(server.url());
    signIn();
    post(1234);
    ASSERT_TRUE(waitFor([&] { return h.log().contains("cannot be reached"); }));
    EXPECT_EQ(board.pendingForServer(), 1u);
    // Killed now: the post is on disk, and comes back with the next start.
    restart();
    EXPECT_EQ(board.pendingForServer(), 1u);
    const auto queue = readFile(file("leaderboard_queue.json"));
    ASSERT_TRUE(queue);
    EXPECT_NE(std::string(queue->begin(), queue->end()).find("1234"), std::string::npos);
    ASSERT_TRUE(server.start(port));
    ASSERT_TRUE(sent());   // the retry after the backoff
    auto view = fetch();
    ASSERT_TRUE(view);
    ASSERT_EQ(view->allTime.top.size(), 1u);
    EXPECT_EQ(view->allTime.top[0].score, 1234);
    EXPECT_TRUE(view->allTime.top[0].you);
}

TEST_F(OnlineTest, AWrongSecretKeepsThePostsAndSendsNoMore) {
    ASSERT_TRUE(server.start());
    useServer(server.url());
    signIn();
    post(10);
    ASSERT_TRUE(sent());
    // Another secret for the same id, as a copied or edited identity file would have.
    auto id = json::parse(std::ifstream(file("leaderboard_player.json")));
    id["secret"] = std::string(64, 'e');
    waitForSaves();
    std::ofstream(file("leaderboard_player.json"), std::ios::trunc) << id.dump();
    restart();
    h.log().clear();
    post(999);
    ASSERT_TRUE(waitFor([&] { return h.log().contains("refuses this player's secret"); }));
    post(1000);
    h.step(30);
    EXPECT_EQ(board.pendingForServer(), 2u) << "nothing is dropped";
    auto view = fetch();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->allTime.score, 10) << "the board is unchanged";
}

// A server that holds every post until the test lets it answer; it reads no board.
struct SlowServer {
    std::mutex m;
    std::condition_variable cv;
    bool release = false, asked = false;
    httplib::Server http;
    std::thread serving;
    int port = 0;

    SlowServer() {
        http.Post(R"(/v1/boards/.*)", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(m);
            asked = true;
            cv.wait(lock, [this] { return release; });
            res.set_content(R"({"duplicate":false})", "application/json");
        });
        http.set_keep_alive_max_count(1);   // no connection left open for the stop to wait on
        port = http.bind_to_any_port("127.0.0.1");
        serving = std::thread([this] { http.listen_after_bind(); });
    }
    ~SlowServer() {
        answer();
        http.stop();
        serving.join();
    }
    bool holding() {
        std::lock_guard lock(m);
        return asked && !release;
    }
    void answer() {
        {
            std::lock_guard lock(m);
            release = true;
        }
        cv.notify_all();
    }
};

TEST_F(OnlineTest, ASlowServerNeverHoldsTheFrame) {
    SlowServer slow;
    useServer("http://127.0.0.1:" + std::to_string(slow.port));
    signIn();
    post(5);
    ASSERT_TRUE(waitFor([&] { return slow.holding(); }));
    // The post is with the server, which holds it: frames go on all the same.
    h.step(120);
    board.showLeaderboard("board.numora");
    h.step(60);
    EXPECT_TRUE(slow.holding());
    EXPECT_EQ(overlay().mode(), Mode::Loading);
    EXPECT_EQ(board.pendingForServer(), 1u);
    slow.answer();
    EXPECT_TRUE(sent());
    // It reads no board: the overlay falls back to the local board and says so.
    ASSERT_TRUE(waitFor([&] { return overlay().mode() == Mode::Offline; }));
}

// A server set up wrong (no such route) and one whose board answer has fields of the wrong
// type: the posts wait, and the overlay shows the local board instead of waiting for ever.
TEST_F(OnlineTest, AWronglyAnsweringServerLosesNoPostAndLeavesTheOverlayOffline) {
    httplib::Server odd;
    odd.set_keep_alive_max_count(1);
    odd.Post(R"(/v1/.*)", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    odd.Get(R"(/v1/.*)", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"entries":[{"rank":"first","name":7}]})", "application/json");
    });
    const int port = odd.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { odd.listen_after_bind(); });
    useServer("http://127.0.0.1:" + std::to_string(port));
    signIn();
    post(12);
    EXPECT_TRUE(waitFor([&] { return h.log().contains("cannot be reached"); }));
    EXPECT_EQ(board.pendingForServer(), 1u);
    board.showLeaderboard("board.numora");
    EXPECT_TRUE(waitFor([&] { return overlay().mode() == Mode::Offline; }));
    odd.stop();
    serving.join();
}

TEST_F(OnlineTest, ANameTheServerWouldRefuseDoesNotCostThePost) {
    ASSERT_TRUE(server.start());
    useServer(server.url());
    signIn();
    Prefs::setString("PlayerName", "semi;colon");   // as an edited preference file could hold
    post(64);
    ASSERT_TRUE(sent());
    auto view = fetch();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->allTime.score, 64);
}

TEST_F(OnlineTest, WithoutAServerTheBoardStaysLocalAndNothingIsQueued) {
    signIn();
    post(77);
    waitForSaves();
    EXPECT_EQ(board.pendingForServer(), 0u);
    EXPECT_FALSE(std::filesystem::exists(file("leaderboard_queue.json")));
    EXPECT_FALSE(std::filesystem::exists(file("leaderboard_player.json")));
    board.showLeaderboard("board.numora");
    h.step(5);
    EXPECT_EQ(overlay().mode(), Mode::Local);
    EXPECT_FALSE(fetch());
}

TEST_F(OnlineTest, AnUnreachableServerShowsTheLocalBoardOffline) {
    ASSERT_TRUE(server.start());
    server.stop();
    useServer(server.url());
    signIn();
    post(31);
    board.showLeaderboard("board.numora");
    ASSERT_TRUE(waitFor([&] { return overlay().mode() == Mode::Offline; }));
    EXPECT_EQ(board.entries("board.numora").size(), 1u);
}

TEST_F(OnlineTest, DamagedQueueOrIdentityFilesAreKeptAsideAndPostingGoesOn) {
    ASSERT_TRUE(server.start());
    useServer(server.url());
    const struct {
        const char* file;
        std::string content;
    } cases[] = {
        {"leaderboard_queue.json", "{\"version\":1,\"items\":[{\"seq\":"},
        {"leaderboard_queue.json", R"({"version":1,"next":5,"items":[{"seq":"x"},{"board":3}]})"},
        {"leaderboard_player.json", R"({"version":1,"player":"not hex","secret":7})"},
        {"leaderboard_player.json", "\x00\x01 binary"},
    };
    std::int64_t score = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        waitForSaves();
        std::ofstream(file(c.file), std::ios::binary | std::ios::trunc) << c.content;
        restart();
        post(++score);
        ASSERT_TRUE(sent());
        waitForSaves();
        const auto kept = readFile(file(c.file) + ".damaged");
        EXPECT_EQ(kept ? std::string(kept->begin(), kept->end()) : "<missing>", c.content);
        std::filesystem::remove(file(c.file) + ".damaged");
        auto view = fetch();
        ASSERT_TRUE(view);
        EXPECT_EQ(view->allTime.score, score);
    }
}

TEST_F(OnlineTest, DisplayNamesAreCheckedBeforeTheyQueue) {
    signIn();
    for (const char* bad : {"", "far too long for a display name", "semi;colon", " lead"}) {
        board.setDisplayName(bad);
        EXPECT_EQ(board.displayName(), "") << bad;
    }
    for (int n = 0; n < 72; ++n) {
        const std::string name = Leaderboard::suggestedName(n);
        board.setDisplayName(name);
        EXPECT_EQ(board.displayName(), name);
    }
}

}  // namespace
}  // namespace sextet::test
