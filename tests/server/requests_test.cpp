// What a client may send wrong, and the server over real HTTP: every bad request is a clear
// 4xx that leaves the boards as they were.
#include <httplib.h>

#include <fstream>
#include <thread>

#include "server/http_server.hpp"
#include "server/options.hpp"
#include "tests/server/support.hpp"

namespace sextet::test {
namespace {

using Requests = ServerCase;

// Records one good score of 40, sends the bad requests, then reads the board back. The limits are
// those of SetUp: 1024 bytes of body, 100 for top, no rates.
TEST_P(Requests, BadInputIsRefusedAndChangesNothing) {
    Player p = player(1);
    ASSERT_EQ(post(p, "high", 40), 200);
    const std::string who = "\"player\":\"" + p.id + "\",\"secret\":\"" + p.secret + "\"";
    const std::string scores = "/v1/boards/high/scores";
    // A seq of 9 is above the 1 that post() used, and a score of 50 is above the recorded 40, so a
    // bad post that slipped through would show in the final view. Some values sit one step outside
    // their limit: 1000001 and -1 for a range of 0 to 1000000, and top 101 for 100.
    // 18446744073709551616 is 2^64, one more than an unsigned 64-bit integer holds.
    const struct {
        const char* name;
        std::string method, target, body;
        int status;
    } cases[] = {
        {"unknown board", "POST", "/v1/boards/nope/scores", "{" + who + ",\"seq\":9,\"score\":5}", 404},
        {"unknown route", "GET", "/v1/everything", "", 404},
        {"not v1", "GET", "/admin", "", 404},
        {"board name not UTF-8", "GET", "/v1/boards/%ff%fe", "", 404},
        {"wrong method", "GET", scores, "", 405},
        {"malformed JSON", "POST", scores, "{" + who + ",\"seq\":9,\"score\":", 400},
        {"not an object", "POST", scores, "[1,2]", 400},
        {"score missing", "POST", scores, "{" + who + ",\"seq\":9}", 400},
        {"score a fraction", "POST", scores, "{" + who + ",\"seq\":9,\"score\":50.5}", 422},
        {"score a string", "POST", scores, "{" + who + ",\"seq\":9,\"score\":\"50\"}", 422},
        {"score over the range", "POST", scores, "{" + who + ",\"seq\":9,\"score\":1000001}", 422},
        {"score under the range", "POST", scores, "{" + who + ",\"seq\":9,\"score\":-1}", 422},
        {"score past 64 bits", "POST", scores, "{" + who + ",\"seq\":9,\"score\":18446744073709551616}", 422},
        {"seq zero", "POST", scores, "{" + who + ",\"seq\":0,\"score\":50}", 400},
        {"player not hex", "POST", scores, "{\"player\":\"x' OR 1=1 --\",\"secret\":\"" + p.secret + "\",\"seq\":9,\"score\":50}", 400},
        {"secret short", "POST", scores, "{\"player\":\"" + p.id + "\",\"secret\":\"ab\",\"seq\":9,\"score\":50}", 400},
        {"wrong secret", "POST", scores, "{\"player\":\"" + p.id + "\",\"secret\":\"" + player(2).secret + "\",\"seq\":9,\"score\":50}", 403},
        {"bad name", "POST", scores, "{" + who + ",\"seq\":9,\"score\":50,\"name\":\"<script>\"}", 422},
        {"body over the limit", "POST", scores, "{" + who + ",\"seq\":9,\"score\":50,\"pad\":\"" + std::string(1100, 'x') + "\"}", 413},
        {"period unknown", "GET", "/v1/boards/high?period=year", "", 400},
        {"top too many", "GET", "/v1/boards/high?top=101", "", 400},
        {"top not a number", "GET", "/v1/boards/high?top=1e3", "", 400},
        {"around negative", "GET", "/v1/boards/high?around=-1&player=" + p.id, "", 400},
        {"player query not hex", "GET", "/v1/boards/high?player=%27%3B", "", 400},
    };
    for (const auto& c : cases) {
        const auto r = call(c.method, c.target, c.body);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.body;
        // answer() throws on a body that is not JSON, so even an unknown route or an oversized
        // body has to be refused with a JSON error.
        EXPECT_TRUE(answer(r).contains("error")) << c.name;
    }
    // One entry rules out a record made for another player, and 40 rules out a changed score.
    const json v = view("high", "player=" + p.id);
    EXPECT_EQ(v["entries"].size(), 1u);
    EXPECT_EQ(v["player"]["score"], 40);
}

TEST_P(Requests, PostsOverThePlayerOrAddressLimitWaitTheirTurn) {
    // Replaces the store and service that SetUp made. The clock is the fixture's now, which stands
    // still until the test moves it, so no turn comes back between posts however slowly they run.
    start(server::Limits{1024, 1, 3, 2, 6});   // a player: 3 at once, then 1 a second; an address: 6, then 2
    Player a = player(1), b = player(2);
    auto send = [&](Player& p, const std::string& secret, const std::string& address) {
        // Braced initialisers are evaluated left to right, so score reads the seq just
        // incremented: a player's first post carries 1 for both. A refused post uses up its seq as
        // well.
        const json body = {{"player", p.id}, {"secret", secret}, {"seq", ++p.seq}, {"score", p.seq}};
        return call("POST", "/v1/boards/high/scores", body.dump(), address).status;
    };
    EXPECT_EQ(send(b, b.secret, "10.0.0.3"), 200);
    // Wrong guesses at b's secret spend the guessing address's turns, not b's.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(send(b, a.secret, "10.0.0.9"), 403);
    // The seventh guess gets 429 rather than 403, as the address has spent its six turns.
    EXPECT_EQ(send(b, a.secret, "10.0.0.9"), 429);
    EXPECT_EQ(send(b, b.secret, "10.0.0.3"), 200);
    EXPECT_EQ(send(b, b.secret, "10.0.0.3"), 200);
    EXPECT_EQ(send(b, b.secret, "10.0.0.3"), 429);   // b's own fourth within the second
    for (int i = 0; i < 3; ++i) EXPECT_EQ(send(a, a.secret, "10.0.0.1"), 200);
    EXPECT_EQ(send(a, a.secret, "10.0.0.4"), 429);   // a new address does not lift a player's limit
    now += 1;
    EXPECT_EQ(send(a, a.secret, "10.0.0.1"), 200);
    // The five posts of a had seq 1 to 3 accepted, 4 refused and 5 accepted after the second had
    // passed, so the board shows 5.
    EXPECT_EQ(view("high", "player=" + a.id)["player"]["score"], a.seq);
}

// The service behind cpp-httplib on a loopback port: the transport's own limits and the
// web build's folder.
TEST_P(Requests, OverHttpOnLoopback) {
    const std::string web = scratchRoot() + "/web";
    std::filesystem::create_directories(web);
    std::ofstream(web + "/index.html") << "<title>Sextet</title>";
    server::HttpServer http(*service, {web, 2, false, false});
    // Port 0 lets the system pick a free port, which bind returns, so test programs running side
    // by side do not collide.
    const int port = http.bind("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    std::thread serving([&] { http.run(); });
    httplib::Client client("127.0.0.1", port);
    Player p = player(1);
    const json body = {{"player", p.id}, {"secret", p.secret}, {"seq", 1}, {"score", 77}};
    auto posted = client.Post("/v1/boards/high/scores", body.dump(), "application/json");
    // False here means that no HTTP answer came at all; a refusal would still be true and differ
    // in its status.
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 200);
    auto read = client.Get("/v1/boards/high?period=week&player=" + p.id);
    ASSERT_TRUE(read);
    EXPECT_EQ(json::parse(read->body)["player"]["rank"], 1);
    // 64 KiB against a body limit of 1024 bytes: the client must still receive an answer, not just
    // a dropped connection.
    auto huge = client.Post("/v1/boards/high/scores", std::string(64 * 1024, ' '), "application/json");
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->status, 413);
    auto page = client.Get("/index.html");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->body, "<title>Sextet</title>");
    // stop() lets run() return. The join has to come before http goes out of scope, since the
    // thread uses it by reference.
    http.stop();
    serving.join();
}

// Each TEST_P above runs once per store, with kindName as the suffix, as in
// Stores/Requests.OverHttpOnLoopback/Postgres.
INSTANTIATE_TEST_SUITE_P(Stores, Requests, ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres), kindName);

// sextet-server's command line: what each option sets, and the answers that end it at once.
TEST(ServerCommandLine, OptionsSetWhatTheySayAndMistakesAreUsageErrors) {
    // Help and version end with 0, mistakes with 2. The port in host:70000 is past the highest,
    // 65535, and 8080 alone names no host.
    struct Case {
        std::vector<const char*> args;
        bool runs;
        int exitCode;
        const char* says;   // in the message when it does not run
    } cases[] = {
        {{"--listen", "0.0.0.0:9000", "--db", "postgresql://board@db/sextet", "--web", "/srv/web"}, true, 0, ""},
        {{"--listen", "[::1]:0"}, true, 0, ""},
        {{"--help"}, false, 0, "usage: sextet-server"},
        {{"--version"}, false, 0, "sextet-server "},
        {{"--listen", "8080"}, false, 2, "--listen takes HOST:PORT"},
        {{"--listen", "host:70000"}, false, 2, "--listen takes HOST:PORT"},
        {{"--db"}, false, 2, "--db needs a value"},
        {{"--threads", "0"}, false, 2, "--threads takes 1 to 256"},
        {{"--player-rate", "fast"}, false, 2, "--player-rate takes a number"},
        {{"--frobnicate", "1"}, false, 2, "unknown option --frobnicate"},
    };
    for (const auto& c : cases) {
        std::vector<char*> argv = {const_cast<char*>("sextet-server")};
        for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
        SCOPED_TRACE(c.args.front());
        std::string message;
        // None of the expected codes is -1, so a parser that leaves the code unset fails the
        // check.
        int exitCode = -1;
        const auto o = server::parseServerOptions(static_cast<int>(argv.size()), argv.data(), message, exitCode);
        ASSERT_EQ(o.has_value(), c.runs) << message;
        if (!c.runs) {
            EXPECT_EQ(exitCode, c.exitCode);
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
        }
    }
    // The loop checks only whether parsing succeeded, so the first case is parsed again here for
    // its values.
    std::vector<const char*> first = {"sextet-server", "--listen", "0.0.0.0:9000", "--db", "postgresql://board@db/sextet",
                                      "--web", "/srv/web"};
    std::string message;
    int exitCode = -1;
    const auto o = server::parseServerOptions(static_cast<int>(first.size()), const_cast<char**>(first.data()), message, exitCode);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->host, "0.0.0.0");
    EXPECT_EQ(o->port, 9000);
    EXPECT_EQ(o->db, "postgresql://board@db/sextet");
    EXPECT_EQ(o->webDir, "/srv/web");
    // Without options: loopback only, and the SQLite file.
    const char* bare[] = {"sextet-server"};
    const auto d = server::parseServerOptions(1, const_cast<char**>(bare), message, exitCode);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->host, "127.0.0.1");
    // rfind from position 0 can match only at the start, so a result of 0 means the text begins
    // with sqlite:.
    EXPECT_EQ(d->db.rfind("sqlite:", 0), 0u);
}

// Two stateless instances on one database: posts spread over both, and both answer the same.
TEST(TwoInstances, OnOnePostgresAnswerTheSameRanks) {
    if (postgresMissing(StoreKind::Postgres)) GTEST_SKIP() << PostgresCluster::get().failure();
    auto storeA = freshStore(StoreKind::Postgres, "a");
    // Opened directly, because a second freshStore would wipe the database that storeA is already
    // using.
    auto storeB = server::openPostgres(PostgresCluster::get().conninfo("sextet"), 4);
    storeA->prepare(testBoards());
    storeB->prepare(testBoards());
    // Both services get the same pepper, because each player sends one secret to both.
    const auto pepper = server::Pepper::fromBytes(std::string(32, 'q'));
    double now = 1'800'000'000;
    server::Service a(*storeA, testBoards(), pepper, {1024, 0, 0, 0, 0}, [&] { return now; });
    server::Service b(*storeB, testBoards(), pepper, {1024, 0, 0, 0, 0}, [&] { return now; });
    // A thread for each open connection: httplib serves a kept-alive connection on one thread.
    server::HttpServer httpA(a, {"", 10, false, false}), httpB(b, {"", 10, false, false});
    const int portA = httpA.bind("127.0.0.1", 0), portB = httpB.bind("127.0.0.1", 0);
    std::thread runA([&] { httpA.run(); }), runB([&] { httpB.run(); });
    // Eight players posting at once, each alternating between the instances.
    std::vector<std::thread> posters;
    for (int t = 0; t < 8; ++t)
        posters.emplace_back([&, t] {
            httplib::Client ca("127.0.0.1", portA), cb("127.0.0.1", portB);
            Player p = player(t);
            // Even i goes to instance B and odd i to A, six posts each. Scores climb by 11 and
            // wrap at 90, so the best need not be the last: player 1 sends 37, 48, 59, 70, 81,
            // then 2 up to 68.
            for (int i = 0; i < 12; ++i) {
                const json body = {{"player", p.id}, {"secret", p.secret}, {"seq", ++p.seq}, {"score", (t * 37 + i * 11) % 90}};
                auto r = (i % 2 ? ca : cb).Post("/v1/boards/high/scores", body.dump(), "application/json");
                ASSERT_TRUE(r);
                EXPECT_EQ(r->status, 200) << r->body;
            }
        });
    // Reading starts after the last post, so both instances answer from the same finished data.
    for (auto& t : posters) t.join();
    httplib::Client ca("127.0.0.1", portA), cb("127.0.0.1", portB);
    for (int t = 0; t < 8; ++t) {
        const std::string q = "/v1/boards/high?top=8&around=2&player=" + player(t).id;
        auto ra = ca.Get(q), rb = cb.Get(q);
        ASSERT_TRUE(ra && rb);
        EXPECT_EQ(ra->body, rb->body);
        // Twelve posts from each of eight players still make eight entries, one per player.
        EXPECT_EQ(json::parse(ra->body)["entries"].size(), 8u);
    }
    // The rank counts agree with a count of the records themselves.
    const BoardSet set = testBoards();
    const Board& high = *set.find("high");
    for (const auto& e : storeA->top(high, server::kAllTime, 8)) {
        std::int64_t better = 0;
        // Counts the records with a strictly greater key: the best has none above it and so rank
        // 1, and equal keys would share a rank. The list comes from storeA and the rank from
        // storeB, so the check also crosses the instances.
        for (const auto& o : storeA->top(high, server::kAllTime, 8)) better += o.key > e.key;
        EXPECT_EQ(storeB->rankOf(high, server::kAllTime, e.key), better + 1);
    }
    httpA.stop();
    httpB.stop();
    runA.join();
    runB.join();
}

}  // namespace
}  // namespace sextet::test
