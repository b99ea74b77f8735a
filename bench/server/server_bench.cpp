// The leaderboard server on loopback with one million records per board: posts at 2,000 a
// second, top-100 and around-player reads, each store side by side (SQLite with one instance,
// PostgreSQL with two sharing it), and how a rank's cost grows from ten thousand records to a
// million. Bounded: fixed counts at fixed rates, a few minutes in all.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>
#include <vector>

#include "bench/server/bulk_load.hpp"
#include "server/http_server.hpp"
#include "tests/server/postgres_cluster.hpp"

using namespace sextet;
using Clock = std::chrono::steady_clock;
using nlohmann::json;

namespace {

constexpr double kPostRate = 2000;       // posts a second, the target's load
constexpr double kPostSeconds = 10;
constexpr double kReadRate = 1000;
constexpr double kReadSeconds = 3;
constexpr int kClients = 16;             // client threads, each with its own connections
// Divides evenly by kClients into 625 players per thread; with a remainder, the random picks would
// miss the last few players.
constexpr int kPosters = 10000;          // players who post during the run
// Compared with the 99th percentile only. printFigures spells the 5 ms out in its text, so change
// both together.
constexpr double kTargetMs = 5;

// Wall-clock time, since the week number is worked out from it and the services take it as their
// clock. Durations are measured with the steady Clock instead.
double nowUnix() { return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count(); }

// Latencies are in milliseconds, and stay at zero when nothing was measured.
struct Figures {
    double rate = 0, p50 = 0, p99 = 0, max = 0;
    int failed = 0;
};

// Takes its own copy of the samples because it sorts them. Percentiles are read straight from the
// sorted list, without interpolation: of 20,000 samples, p50 is the one at index 10,000 and p99
// the one at 19,800. Failed requests are among the samples too.
Figures summarise(std::vector<double> ms, double seconds, int failed) {
    Figures f;
    f.failed = failed;
    if (ms.empty()) return f;
    std::sort(ms.begin(), ms.end());
    f.rate = static_cast<double>(ms.size()) / seconds;
    f.p50 = ms[ms.size() / 2];
    f.p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    f.max = ms.back();
    return f;
}

// One running server with everything it needs. The service refers to the store and the HTTP server
// to the service, so the members are declared in that order and destroyed in the reverse one.
struct Instance {
    std::unique_ptr<server::Store> store;
    std::unique_ptr<server::Service> service;
    std::unique_ptr<server::HttpServer> http;
    std::thread serving;
    int port = 0;
    // The server is stopped first so that its thread can finish, then joined: destroying a
    // std::thread that is still joinable ends the process. Both checks let a half-built instance
    // be destroyed as well.
    ~Instance() {
        if (http) http->stop();
        if (serving.joinable()) serving.join();
    }
};

// The one board definition used by prepare, the services and the rank lookups. Its name has to be
// the one the bulk loaders write.
server::BoardSet boards() {
    server::BoardSet b;
    b.add({bench::kBoard, true, 0, 1'000'000'000});
    return b;
}

std::unique_ptr<Instance> startInstance(std::unique_ptr<server::Store> store) {
    auto in = std::make_unique<Instance>();
    in->store = std::move(store);
    server::Limits open{4096, 0, 0, 0, 0};   // the benchmark is one address and few players
    in->service = std::make_unique<server::Service>(*in->store, boards(), server::Pepper::fromBytes(std::string(32, 'b')),
                                                    open, nowUnix);
    in->http = std::make_unique<server::HttpServer>(*in->service, server::HttpOptions{"", 16, false, false});
    // Port 0 lets the system pick a free port, so several instances can run side by side; the
    // clients use the number returned.
    in->port = in->http->bind("127.0.0.1", 0);
    // The thread holds a plain pointer to the Instance. It stays good when the unique_ptr is moved
    // into a vector, because the object itself doesn't move.
    in->serving = std::thread([p = in.get()] { p->http->run(); });
    while (!in->http->ready()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return in;
}

// The ff prefix keeps posters apart from the bulk players, whose ids start with zeros. Two letters
// and 30 digits make the same 32 characters: 16 gives ff, 28 zeros and 10.
std::string posterId(int n) {
    char id[33];
    std::snprintf(id, sizeof id, "ff%030x", n);
    return id;
}
// Worked out from the number alone, so each later post sends the same secret as the one that
// claimed the id. Player 1 gets 38, written as 26 in hex after 62 zeros.
std::string posterSecret(int n) {
    char s[65];
    std::snprintf(s, sizeof s, "%064x", n * 31 + 7);
    return s;
}

// `count` requests at `rate` a second spread over the client threads, each timed from when it
// was due (so a slow answer that delays the next one counts against both).
template <class MakeRequest>
Figures openLoop(const std::vector<int>& ports, double rate, int count, MakeRequest make) {
    // Each thread appends only to its own list, so no lock is needed; the lists are joined once
    // the threads have ended.
    std::vector<std::vector<double>> ms(kClients);
    std::atomic<int> failed{0};
    // The start lies a little ahead, to give the threads time to start and build their clients
    // before the first request is due.
    const auto t0 = Clock::now() + std::chrono::milliseconds(50);
    const auto interval = std::chrono::duration<double>(1.0 / rate);
    std::vector<std::thread> threads;
    for (int t = 0; t < kClients; ++t)
        threads.emplace_back([&, t] {
            std::vector<std::unique_ptr<httplib::Client>> clients;
            for (int p : ports) {
                clients.push_back(std::make_unique<httplib::Client>("127.0.0.1", p));
                clients.back()->set_keep_alive(true);
                clients.back()->set_tcp_nodelay(true);
            }
            // Seeded from the thread number, so every run draws the same numbers on each thread.
            std::mt19937 rng(static_cast<unsigned>(t) * 7919u + 1);
            // Thread t takes every 16th request. At 2,000 a second requests are due 0.5 ms apart,
            // which gives one thread a request every 8 ms.
            for (int k = t; k < count; k += kClients) {
                const auto due = t0 + std::chrono::duration_cast<Clock::duration>(interval * k);
                // Returns at once when the due time has passed, so a late thread sends its backlog
                // without pause until it has caught up.
                std::this_thread::sleep_until(due);
                // With two ports and 16 threads, k and t are both even or both odd, so a thread
                // keeps to one instance. Posters are tied to threads in the same way, so all posts
                // of one player reach the same instance.
                httplib::Client& c = *clients[static_cast<std::size_t>(k) % clients.size()];
                const bool ok = make(c, k, rng);
                if (!ok) ++failed;
                ms[t].push_back(std::chrono::duration<double, std::milli>(Clock::now() - due).count());
            }
        });
    for (auto& th : threads) th.join();
    std::vector<double> all;
    for (auto& v : ms) all.insert(all.end(), v.begin(), v.end());
    return summarise(all, count / rate, failed);
}

// As many posts as the clients can make in `seconds`, one after another on each thread.
double closedLoopPosts(const std::vector<int>& ports, double seconds, std::vector<std::int64_t>& seqs) {
    // There is no timetable here: a thread sends its next post as soon as the last is answered, so
    // the server's speed sets the rate.
    std::atomic<long> done{0};
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::vector<std::thread> threads;
    for (int t = 0; t < kClients; ++t)
        threads.emplace_back([&, t] {
            httplib::Client c("127.0.0.1", ports[static_cast<std::size_t>(t) % ports.size()]);
            c.set_keep_alive(true);
            c.set_tcp_nodelay(true);
            std::mt19937 rng(static_cast<unsigned>(t) + 99);
            for (int i = 0; Clock::now() < end; ++i) {
                // Thread t picks only players whose number leaves t when divided by kClients,
                // which gives each entry of seqs a single writer.
                const int p = t + kClients * static_cast<int>(rng() % (kPosters / kClients));
                const json body = {{"player", posterId(p)}, {"secret", posterSecret(p)}, {"seq", ++seqs[static_cast<std::size_t>(p)]},
                                   {"score", rng() % 1000000}};
                auto r = c.Post("/v1/boards/bench/scores", body.dump(), "application/json");
                // The result is empty when no response came back, so it is tested before the
                // status is read.
                if (r && r->status == 200) ++done;
            }
        });
    for (auto& th : threads) th.join();
    return static_cast<double>(done) / seconds;
}

// Measurements at one board size: the time of a single prepare, then the mean time of one rankOf
// call and of one plain count.
struct RankStep {
    long records;
    double rebuildSeconds, rankMicros, countMicros;
};

// The name isn't copied, so it must outlive the run; main passes string literals.
struct StoreRun {
    const char* name = "";
    std::vector<RankStep> growth;
    Figures posts, halfPosts, top, around;
    double maxPosts = 0;
};

// The failure text is a temporary string, which lives until the printf call has ended. A p99 of
// exactly 5 ms still counts as ok.
void printFigures(const char* what, const Figures& f, double targetRate) {
    std::printf("  %-13s %8.0f/s (at %5.0f/s)  p50 %6.2f ms  p99 %6.2f ms  max %7.2f ms  %s%s\n", what, f.rate, targetRate, f.p50,
                f.p99, f.max, f.p99 <= kTargetMs ? "ok" : "OVER the 5 ms target",
                f.failed ? (" " + std::to_string(f.failed) + " failed").c_str() : "");
}

// Grows the board to a million records and times ranks at each size, then starts the servers and
// loads them over HTTP. The order matters: the HTTP figures are meant for the full board, and the
// warm-up must claim the poster ids before the later runs use them. The instances are stopped when
// the function returns.
StoreRun run(const char* name, bool postgres, const std::string& where) {
    StoreRun out;
    out.name = name;
    const std::int64_t week = server::weekOf(static_cast<std::int64_t>(nowUnix()));
    auto open = [&] { return postgres ? server::openPostgres(where, 16) : server::openSqlite(where, 16); };
    {
        // The bulk loaders write to tables they don't create, so a store is prepared before the
        // first load. The scope closes it before a loader opens its own connection.
        auto store = open();
        store->prepare(boards());
    }
    // Kept in a local because b refers to a board inside it.
    const server::BoardSet set = boards();
    const server::Board& b = *set.find(bench::kBoard);
    // Highest player number loaded so far. Each step adds only what is missing: 1 to 10,000, then
    // 10,001 to 100,000, then 100,001 to 1,000,000.
    long have = 0;
    for (long size : {10'000L, 100'000L, 1'000'000L}) {
        if (postgres) bench::bulkPostgres(where, have + 1, size, week);
        else bench::bulkSqlite(where, have + 1, size, week);
        have = size;
        auto store = open();
        const auto t = Clock::now();
        store->prepare(boards());   // the counts for the new records
        RankStep step{size, std::chrono::duration<double>(Clock::now() - t).count(), 0, 0};
        // Seeded afresh at every size, so each step and each store looks up the same 2,000 scores.
        std::mt19937 rng(5);
        constexpr int kRanks = 2000;
        const auto r0 = Clock::now();
        long sum = 0;
        for (int i = 0; i < kRanks; ++i) sum += store->rankOf(b, server::kAllTime, static_cast<std::int64_t>(rng() % 1000000));
        step.rankMicros = std::chrono::duration<double, std::micro>(Clock::now() - r0).count() / kRanks;
        // The plain count of better records, from the middle of the board: what a rank would cost without the counts.
        constexpr int kCounts = 20;
        const auto c0 = Clock::now();
        // The time also covers opening the connection and preparing the query, shared out over the
        // 20 counts.
        sum += postgres ? bench::countBetterPostgres(where, 500000, kCounts) : bench::countBetterSqlite(where, 500000, kCounts);
        step.countMicros = std::chrono::duration<double, std::micro>(Clock::now() - c0).count() / kCounts;
        // Using the sum keeps the compiler from dropping the calls that were timed.
        if (sum == 42) std::printf(" ");
        out.growth.push_back(step);
        std::printf("  %s: %ld records, counts built in %.1f s, rank %.0f us, plain count %.0f us\n", name, size,
                    step.rebuildSeconds, step.rankMicros, step.countMicros);
        std::fflush(stdout);
    }
    std::vector<std::unique_ptr<Instance>> instances;
    for (int i = 0; i < (postgres ? 2 : 1); ++i) instances.push_back(startInstance(open()));
    std::vector<int> ports;
    for (auto& in : instances) ports.push_back(in->port);
    // The last sequence number sent for each poster. All the posting runs below share it, so a
    // player's numbers keep rising from one run to the next.
    std::vector<std::int64_t> seqs(kPosters, 0);
    // Every poster's first post claims its id; warm the connections and the caches too.
    openLoop(ports, 4000, kPosters, [&](httplib::Client& c, int k, std::mt19937&) {
        // There are as many requests as posters, so k doubles as the player number and each poster
        // posts once, with sequence number 1.
        const json body = {{"player", posterId(k)}, {"secret", posterSecret(k)}, {"seq", ++seqs[static_cast<std::size_t>(k)]}, {"score", k * 97 % 1000000}};
        auto r = c.Post("/v1/boards/bench/scores", body.dump(), "application/json");
        return r && r->status == 200;
    });
    // 20,000 posts over 10 seconds. The half-rate run sends a quarter of them, 5,000 at 1,000 a
    // second, and so lasts 5 seconds.
    const int posts = static_cast<int>(kPostRate * kPostSeconds);
    out.posts = openLoop(ports, kPostRate, posts, [&](httplib::Client& c, int k, std::mt19937& rng) {
        // Each thread posts for its own players (k mod the thread count), so no two race on one seq.
        const int p = (k % kClients) + kClients * static_cast<int>(rng() % (kPosters / kClients));
        const json body = {{"player", posterId(p)}, {"secret", posterSecret(p)}, {"seq", ++seqs[static_cast<std::size_t>(p)]},
                           {"score", rng() % 1000000}};
        auto r = c.Post("/v1/boards/bench/scores", body.dump(), "application/json");
        return r && r->status == 200;
    });
    // Half the load, for the latency of a server that keeps up.
    out.halfPosts = openLoop(ports, kPostRate / 2, posts / 4, [&](httplib::Client& c, int k, std::mt19937& rng) {
        const int p = (k % kClients) + kClients * static_cast<int>(rng() % (kPosters / kClients));
        const json body = {{"player", posterId(p)}, {"secret", posterSecret(p)}, {"seq", ++seqs[static_cast<std::size_t>(p)]},
                           {"score", rng() % 1000000}};
        auto r = c.Post("/v1/boards/bench/scores", body.dump(), "application/json");
        return r && r->status == 200;
    });
    const int reads = static_cast<int>(kReadRate * kReadSeconds);
    out.top = openLoop(ports, kReadRate, reads, [&](httplib::Client& c, int k, std::mt19937&) {
        auto r = c.Get(k % 2 ? "/v1/boards/bench?period=all&top=100" : "/v1/boards/bench?period=week&top=100");
        // A short body counts as a failure even with status 200, so an empty list can't pass for a
        // fast read.
        return r && r->status == 200 && r->body.size() > 1000;
    });
    out.around = openLoop(ports, kReadRate, reads, [&](httplib::Client& c, int k, std::mt19937& rng) {
        // One request in four asks for a poster, the others for a bulk player.
        const std::string player = k % 4 == 0 ? posterId(static_cast<int>(rng() % kPosters)) : [&] {
            char id[33];
            // Same form as hexId. The bulk players are numbered from 1, hence the added one.
            std::snprintf(id, sizeof id, "%032x", static_cast<unsigned>(1 + rng() % 1000000));
            return std::string(id);
        }();
        auto r = c.Get("/v1/boards/bench?period=all&top=0&around=5&player=" + player);
        return r && r->status == 200 && r->body.find("\"rank\"") != std::string::npos;
    });
    // Goes last because it loads the servers as hard as the clients can, which would disturb the
    // timed runs.
    out.maxPosts = closedLoopPosts(ports, 5, seqs);
    return out;
}

void report(const StoreRun& r) {
    std::printf("\n%s\n", r.name);
    printFigures("post", r.posts, kPostRate);
    printFigures("post (half)", r.halfPosts, kPostRate / 2);
    printFigures("top-100", r.top, kReadRate);
    printFigures("around (5)", r.around, kReadRate);
    std::printf("  most posts a second with %d clients one after another: %.0f\n", kClients, r.maxPosts);
    std::printf("  rank of a score (mean):");
    for (const auto& s : r.growth) std::printf("  %ldk records %.0f us", s.records / 1000, s.rankMicros);
    std::printf("\n  plain COUNT(*) of better records, for comparison:");
    for (const auto& s : r.growth) std::printf("  %ldk %.0f us", s.records / 1000, s.countMicros);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (!server::startCrypto()) return 1;
    // --store sqlite or --store postgresql runs one side only.
    const std::string only = argc == 3 && std::string(argv[1]) == "--store" ? argv[2] : "";
    // The process id keeps two runs at the same time out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("sextet-server-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::printf("bench_server: %d clients on loopback; one board of 1,000,000 all-time and 1,000,000 weekly records; %u cores\n",
                kClients, std::thread::hardware_concurrency());
    StoreRun sqlite;
    sqlite.name = "SQLite (WAL, synchronous=NORMAL), one instance";
    if (only != "postgresql") sqlite = run(sqlite.name, false, (dir / "bench.sqlite").string());
    StoreRun postgres;
    postgres.name = "PostgreSQL 15 (fsync on, commits flushed by its WAL writer), two instances";
    // Stays false when the cluster didn't start, so no table of zeros is printed for it; the
    // SQLite results are still reported.
    bool pgRan = false;
    if (only != "sqlite") {
        test::PostgresCluster::startDurable();
        auto& pg = test::PostgresCluster::get();
        if (pg.running()) {
            postgres = run(postgres.name, true, pg.conninfo("bench"));
            pgRan = true;
        } else {
            std::printf("bench_server: no PostgreSQL: %s\n", pg.failure().c_str());
        }
        // By now run has returned and its instances are gone, so no server is still using the
        // cluster.
        pg.stop();
    }
    if (only != "postgresql") report(sqlite);
    if (pgRan) report(postgres);
    std::filesystem::remove_all(dir);
    return 0;
}
