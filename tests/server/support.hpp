#pragma once
// The server suites run every case on each store: an SQLite file in a temporary folder and a
// real PostgreSQL (tests/server/postgres_cluster.hpp). A case talks to a Service on a clock
// of its own, through the same JSON a client sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "server/service.hpp"
#include "tests/server/postgres_cluster.hpp"

namespace sextet::test {

using nlohmann::json;
using server::Board;
using server::BoardSet;

enum class StoreKind { Sqlite, Postgres };

inline std::string kindName(const ::testing::TestParamInfo<StoreKind>& i) {
    return i.param == StoreKind::Sqlite ? "Sqlite" : "Postgres";
}

inline BoardSet testBoards() {
    BoardSet set;
    set.add({"high", true, 0, 1'000'000});
    set.add({"low", false, 0, 100'000});   // fewer is better: a time in tenths, moves
    set.add({"wide", true, -(std::int64_t{1} << 40), std::int64_t{1} << 40});
    return set;
}

// A player as the app makes one: 128-bit id, 256-bit secret, in lowercase hex.
struct Player {
    std::string id, secret;
    std::int64_t seq = 0;
};

inline Player player(int n) {
    char id[33], secret[65];
    std::snprintf(id, sizeof id, "%032x", n + 1);
    std::snprintf(secret, sizeof secret, "%064x", (n + 1) * 7919);
    return {id, secret};
}

// A folder for the SQLite files, removed when the program ends.
inline const std::string& scratchRoot() {
    struct Folder {
        std::string path;
        Folder() {
            auto p = std::filesystem::temp_directory_path() / ("sextet-server-test-" + std::to_string(::getpid()));
            std::filesystem::create_directories(p);
            path = p.string();
        }
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static const Folder folder;
    return folder.path;
}

// A fresh, empty store of the kind; `name` keeps SQLite files apart.
inline std::unique_ptr<server::Store> freshStore(StoreKind kind, const std::string& name, int connections = 4) {
    if (kind == StoreKind::Sqlite) {
        const std::string path = scratchRoot() + "/" + name + ".sqlite";
        std::filesystem::remove(path);
        std::filesystem::remove(path + "-wal");
        std::filesystem::remove(path + "-shm");
        return server::openSqlite(path, connections);
    }
    auto& pg = PostgresCluster::get();
    pg.wipe("sextet");
    return server::openPostgres(pg.conninfo("sextet"), connections);
}

// Skips a PostgreSQL case where no PostgreSQL is installed, except in CI, where it fails.
inline bool postgresMissing(StoreKind kind) {
    if (kind != StoreKind::Postgres || PostgresCluster::get().running()) return false;
    if (std::getenv("CI")) ADD_FAILURE() << PostgresCluster::get().failure();
    return true;
}

struct ServerCase : ::testing::TestWithParam<StoreKind> {
    void SetUp() override {
        if (postgresMissing(GetParam())) GTEST_SKIP() << PostgresCluster::get().failure();
        start(server::Limits{0, 0, 0, 0, 0});
    }
    // A service with its own limits (0 rates: none) on a fresh store.
    void start(server::Limits limits) {
        limits.maxBody = limits.maxBody ? limits.maxBody : 1024;
        limits.maxTop = 100;
        limits.maxAround = 25;
        service.reset();
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        store = freshStore(GetParam(), name);
        store->prepare(testBoards());
        service = std::make_unique<server::Service>(*store, testBoards(), server::Pepper::fromBytes(std::string(32, 'p')),
                                                    limits, [this] { return now; });
    }
    server::Response call(const std::string& method, const std::string& target, const std::string& body = {},
                          const std::string& address = "127.0.0.1") {
        server::Request r;
        r.method = method;
        EXPECT_TRUE(server::splitTarget(target, r.path, r.query)) << target;
        r.body = body;
        r.address = address;
        return service->handle(r);
    }
    json answer(const server::Response& r) { return json::parse(r.body); }
    // Posts the player's next score; the status.
    int post(Player& p, const std::string& board, std::int64_t score) {
        const json body = {{"player", p.id}, {"secret", p.secret}, {"seq", ++p.seq}, {"score", score}};
        return call("POST", "/v1/boards/" + board + "/scores", body.dump()).status;
    }
    json view(const std::string& board, const std::string& query) {
        const auto r = call("GET", "/v1/boards/" + board + "?" + query);
        EXPECT_EQ(r.status, 200) << r.body;
        return answer(r);
    }

    double now = 1'800'000'000;   // a Friday, 2027-01-15 08:00 UTC
    std::unique_ptr<server::Store> store;
    std::unique_ptr<server::Service> service;
};

}  // namespace sextet::test
