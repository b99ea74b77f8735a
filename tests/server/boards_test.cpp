// The rules of the boards, the same on every store: the best operator in both directions,
// the weekly reset, ranks with ties, the records around a player, repeats and migrations.
#include <algorithm>
#include <map>
#include <random>
#include <thread>

#include "server/schema.hpp"
#include "tests/server/support.hpp"

namespace sextet::test {
namespace {

using BoardRules = ServerCase;

std::vector<std::int64_t> scores(const json& list) {
    std::vector<std::int64_t> out;
    for (const auto& e : list) out.push_back(e["score"].get<std::int64_t>());
    return out;
}

std::vector<std::int64_t> ranks(const json& list) {
    std::vector<std::int64_t> out;
    for (const auto& e : list) out.push_back(e["rank"].get<std::int64_t>());
    return out;
}

TEST_P(BoardRules, APostReplacesTheRecordOnlyWhenBetter) {
    struct Case {
        const char* board;
        std::vector<std::int64_t> posts;
        std::int64_t kept;
    } cases[] = {
        {"high", {50, 80, 60, 80, 10}, 80},
        {"low", {500, 300, 400, 300, 900}, 300},
        {"wide", {-(std::int64_t{1} << 40), -5, -7, std::int64_t{1} << 39}, std::int64_t{1} << 39},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.board);
        Player p = player(n++);
        for (auto s : c.posts) ASSERT_EQ(post(p, c.board, s), 200);
        for (const char* period : {"all", "week"}) {
            const json v = view(c.board, std::string("period=") + period + "&player=" + p.id);
            EXPECT_EQ(v["player"]["score"], c.kept) << period;
            EXPECT_EQ(v["player"]["rank"], 1) << period;
            EXPECT_EQ(scores(v["entries"]), std::vector<std::int64_t>{c.kept}) << period;
        }
    }
}

TEST_P(BoardRules, TheWeeklyBoardStartsAfreshOnMondayAndKeepsTheOldWeek) {
    Player a = player(1), b = player(2);
    now = server::weekStart(server::weekOf(static_cast<std::int64_t>(now)) + 1) - 1;   // Sunday 23:59:59
    const std::int64_t oldWeek = server::weekOf(static_cast<std::int64_t>(now));
    ASSERT_EQ(post(a, "high", 900), 200);
    ASSERT_EQ(post(b, "high", 100), 200);
    now += 1;   // Monday 00:00:00
    EXPECT_EQ(view("high", "period=week")["entries"].size(), 0u);
    ASSERT_EQ(post(b, "high", 50), 200);   // worse than b's best, but b's first of the week
    EXPECT_EQ(scores(view("high", "period=week")["entries"]), std::vector<std::int64_t>{50});
    EXPECT_EQ(view("high", "period=week")["week"], oldWeek + 1);
    EXPECT_EQ(scores(view("high", "period=all")["entries"]), (std::vector<std::int64_t>{900, 100}));
    const auto kept = store->record(*testBoards().find("high"), oldWeek, b.id);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->score, 100);
}

// Many players posting in random order against a plain model of the board: every listing
// and every rank the server gives is the model's.
TEST_P(BoardRules, TopAroundAndRanksMatchAModelWithTies) {
    std::mt19937 rng(11);
    std::vector<Player> players;
    for (int i = 0; i < 40; ++i) players.push_back(player(100 + i));
    struct Best {
        std::int64_t score;
        std::int64_t at;
    };
    std::map<std::string, Best> model;   // player id -> record
    for (int i = 0; i < 160; ++i) {
        Player& p = players[rng() % players.size()];
        const std::int64_t score = static_cast<std::int64_t>(rng() % 12) * 10;   // few values: many ties
        now += 1;
        ASSERT_EQ(post(p, "low", score), 200);
        auto it = model.find(p.id);
        if (it == model.end() || score < it->second.score) model[p.id] = {score, static_cast<std::int64_t>(now)};
    }
    std::vector<std::pair<std::string, Best>> order(model.begin(), model.end());
    // Lower is better on "low"; of equal scores the earlier one first.
    std::sort(order.begin(), order.end(), [](const auto& x, const auto& y) {
        return x.second.score != y.second.score ? x.second.score < y.second.score : x.second.at < y.second.at;
    });
    auto rankOf = [&](std::int64_t score) {
        return 1 + std::count_if(order.begin(), order.end(), [&](const auto& e) { return e.second.score < score; });
    };
    const json top = view("low", "top=10")["entries"];
    ASSERT_EQ(top.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(top[i]["score"], order[i].second.score) << i;
        EXPECT_EQ(top[i]["at"], order[i].second.at) << i;
        EXPECT_EQ(top[i]["rank"], rankOf(order[i].second.score)) << i;
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
        const json me = view("low", "top=0&around=3&player=" + order[i].first)["player"];
        ASSERT_TRUE(me.is_object());
        EXPECT_EQ(me["rank"], rankOf(order[i].second.score));
        const std::size_t from = i >= 3 ? i - 3 : 0, to = std::min(order.size(), i + 4);
        std::vector<std::int64_t> want, wantRanks;
        for (std::size_t k = from; k < to; ++k) {
            want.push_back(order[k].second.score);
            wantRanks.push_back(rankOf(order[k].second.score));
        }
        EXPECT_EQ(scores(me["around"]), want) << "around the record at " << i;
        EXPECT_EQ(ranks(me["around"]), wantRanks) << "around the record at " << i;
        EXPECT_EQ(me["around"][i - from]["you"], true);
    }
}

// Keys on the edges of the 8-bit digits (0, 255, 256, 65536 ...) at every level, moved up
// through records replacing each other: each rank the counts give is the plain count's.
TEST_P(BoardRules, RanksFromTheCountsMatchAPlainCountAtEveryDigit) {
    const BoardSet set = testBoards();
    const Board& wide = *set.find("wide");
    std::vector<std::int64_t> keys;
    for (std::int64_t base : {std::int64_t{0}, std::int64_t{1} << 8, std::int64_t{1} << 16, std::int64_t{1} << 24,
                              std::int64_t{1} << 32, std::int64_t{1} << 40})
        for (std::int64_t d : {-1, 0, 1, 255})
            if (base + d >= 0) keys.push_back(base + d);
    std::map<std::string, std::int64_t> best;   // player -> key
    for (std::size_t i = 0; i < keys.size(); ++i) {
        Player p = player(static_cast<int>(i % 9));   // nine players: most posts replace a record
        p.seq = static_cast<std::int64_t>(i);
        const std::int64_t score = keys[i] + wide.min;
        ASSERT_EQ(post(p, "wide", score), 200) << score;
        best[p.id] = std::max(best.count(p.id) ? best[p.id] : -1, keys[i]);
    }
    for (std::int64_t probe : keys) {
        std::int64_t better = 0;
        for (const auto& [id, k] : best) better += k > probe;
        EXPECT_EQ(store->rankOf(wide, server::kAllTime, probe), better + 1) << probe;
    }
}

// Posts that arrive together are written together: each still gets its own outcome, a
// repeat among them changes nothing, and the counts agree with the records after.
TEST_P(BoardRules, PostsArrivingTogetherEachKeepTheirOwnOutcome) {
    struct Step {
        std::int64_t seq, score;
        bool duplicate, improved;
    };
    const std::vector<Step> steps = {
        {1, 40, false, true}, {2, 30, false, false}, {2, 90, true, false}, {3, 70, false, true},
        {1, 999, true, false}, {4, 70, false, false}, {5, 85, false, true},
    };
    const BoardSet set = testBoards();
    const Board& high = *set.find("high");
    const std::int64_t at = static_cast<std::int64_t>(now);
    constexpr int kThreads = 12;
    for (int t = 0; t < kThreads; ++t)
        ASSERT_TRUE(store->createPlayer(player(t).id, {"salt", "hash"}, "P", at));
    std::vector<std::thread> threads;
    std::vector<std::string> faults(kThreads);
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 10; ++round)
                for (const auto& s : steps) {
                    server::ScorePost p{&high, player(t).id, s.seq + 10 * round, s.score + t + 100 * round, at, server::weekOf(at)};
                    const auto out = store->post(p);
                    // A repeat from an earlier round is a repeat too; only the first round's table holds.
                    if (round == 0 && (out.duplicate != s.duplicate || out.allTimeImproved != s.improved ||
                                       out.weeklyImproved != s.improved))
                        faults[t] += "seq " + std::to_string(s.seq) + " ";
                }
        });
    for (auto& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(faults[t], "") << "player " << t;
    const auto all = store->top(high, server::kAllTime, 100);
    ASSERT_EQ(all.size(), static_cast<std::size_t>(kThreads));
    for (const auto& e : all) {
        const int t = std::stoi(e.player, nullptr, 16) - 1;   // player(t)'s id is t + 1 in hex
        EXPECT_EQ(e.score, 85 + t + 900) << e.player;
        std::int64_t better = 0;
        for (const auto& o : all) better += o.key > e.key;
        EXPECT_EQ(store->rankOf(high, server::kAllTime, e.key), better + 1);
        EXPECT_EQ(e.rank, better + 1);
    }
}

TEST_P(BoardRules, ARepeatedPostNumberChangesNothing) {
    Player p = player(3);
    ASSERT_EQ(post(p, "high", 10), 200);
    p.seq = 0;   // as if the app sent its queue again after a crash
    const json body = {{"player", p.id}, {"secret", p.secret}, {"seq", 1}, {"score", 999}};
    const auto r = call("POST", "/v1/boards/high/scores", body.dump());
    ASSERT_EQ(r.status, 200);
    EXPECT_TRUE(answer(r)["duplicate"].get<bool>());
    EXPECT_EQ(scores(view("high", "")["entries"]), std::vector<std::int64_t>{10});
    p.seq = 1;
    ASSERT_EQ(post(p, "high", 999), 200);
    EXPECT_EQ(scores(view("high", "")["entries"]), std::vector<std::int64_t>{999});
}

TEST_P(BoardRules, ANameIsSetWithTheSecretAndShownOnTheBoard) {
    Player p = player(4);
    ASSERT_EQ(post(p, "high", 10), 200);
    EXPECT_EQ(view("high", "")["entries"][0]["name"], "Player 0000");
    auto rename = [&](const std::string& name, const std::string& secret) {
        return call("PUT", "/v1/players/" + p.id + "/name", json{{"secret", secret}, {"name", name}}.dump()).status;
    };
    EXPECT_EQ(rename("Ann-Marie 2", p.secret), 200);
    EXPECT_EQ(view("high", "")["entries"][0]["name"], "Ann-Marie 2");
    const struct {
        const char* name;
        int status;
    } bad[] = {{"", 422}, {"a name far too long to show", 422}, {" lead", 422}, {"two  spaces", 422},
               {"semi;colon", 422}, {"\xc3\xa9t\xc3\xa9", 422}, {"Robert'); DROP TABLE players;--", 422}};
    for (const auto& b : bad) EXPECT_EQ(rename(b.name, p.secret), b.status) << b.name;
    EXPECT_EQ(rename("Mallory", player(5).secret), 403);
    EXPECT_EQ(view("high", "")["entries"][0]["name"], "Ann-Marie 2");
}

TEST_P(BoardRules, MigrationsRunOnceAndCountsFollowABoardsNewRange) {
    Player a = player(6), b = player(7), c = player(8);
    ASSERT_EQ(post(a, "high", 5), 200);
    ASSERT_EQ(post(b, "high", 700), 200);
    ASSERT_EQ(post(c, "high", 300), 200);
    const int newest = server::migrations().back().version;
    EXPECT_EQ(store->schemaVersion(), newest);
    // The same boards again: nothing to do. Then a range needing more levels: counts rebuilt.
    store->prepare(testBoards());
    BoardSet wider = testBoards();
    wider.add({"high", true, -5, std::int64_t{1} << 50});
    store->prepare(wider);
    EXPECT_EQ(store->schemaVersion(), newest);
    const Board& high = *wider.find("high");
    const auto rec = store->record(high, server::kAllTime, c.id);
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->rank, 2);
    EXPECT_EQ(store->rankOf(high, server::kAllTime, high.key(6)), 3);
    EXPECT_EQ(store->rankOf(high, server::kAllTime, high.key(1000)), 1);
}

INSTANTIATE_TEST_SUITE_P(Stores, BoardRules, ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres), kindName);

// A new file turns to WAL on its first connection; the store's own connections opening at the
// same moment must not find it locked, however the threads fall.
TEST(SqliteFile, ANewFileOpensReadyEveryTime) {
    for (int round = 0; round < 10; ++round) {
        auto store = freshStore(StoreKind::Sqlite, "fresh");
        EXPECT_NO_THROW(store->prepare(testBoards())) << "round " << round;
    }
}

}  // namespace
}  // namespace sextet::test
