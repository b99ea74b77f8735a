#pragma once
// Where the boards live: one interface, an SQLite file (one machine) or a PostgreSQL database
// (several stateless server instances). Every statement is prepared and every value bound;
// nothing a client sends becomes SQL text. Methods are safe to call from many threads.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/boards.hpp"

namespace sextet::server {

// A store that cannot carry on (connection lost, disk full): the request fails with a 5xx.
struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct PlayerAuth {
    std::string salt;   // bytes
    std::string hash;   // bytes
};

struct Entry {
    std::int64_t rank = 0;   // 1 + the number of strictly better records (ties share a rank)
    std::string player;
    std::string name;
    std::int64_t score = 0;
    std::int64_t at = 0;     // Unix seconds of the post that set it
    std::int64_t key = 0;
};

struct ScorePost {
    const Board* board = nullptr;
    std::string player;
    std::int64_t seq = 0;      // the player's post number: a repeat changes nothing
    std::int64_t score = 0;
    std::int64_t at = 0;
    std::int64_t week = 0;
};

struct PostOutcome {
    bool duplicate = false;    // this or a later post of the player was applied before
    bool allTimeImproved = false;
    bool weeklyImproved = false;
};

class Store {
public:
    virtual ~Store() = default;
    // Brings the schema to the newest version and the rank counts in line with the boards.
    virtual void prepare(const BoardSet& boards) = 0;
    virtual int schemaVersion() = 0;

    virtual std::optional<PlayerAuth> player(const std::string& id) = 0;
    // False when the id is taken already (the first writer keeps it).
    virtual bool createPlayer(const std::string& id, const PlayerAuth& auth, const std::string& name,
                              std::int64_t at) = 0;
    virtual void setName(const std::string& id, const std::string& name) = 0;

    // The "best" operator on the all-time and the week's board, in one transaction.
    virtual PostOutcome post(const ScorePost& p) = 0;

    virtual std::vector<Entry> top(const Board& b, std::int64_t period, int n) = 0;
    virtual std::optional<Entry> record(const Board& b, std::int64_t period, const std::string& player) = 0;
    // The n records just better (closest first) or just worse than `e`, without their ranks
    // (rankAround gives them).
    virtual std::vector<Entry> neighbours(const Board& b, std::int64_t period, const Entry& e, int n, bool better) = 0;
    // 1 + the number of records with a larger key.
    virtual std::int64_t rankOf(const Board& b, std::int64_t period, std::int64_t key) = 0;
};

// "sqlite:PATH" (PATH may be ":memory:") or "postgresql://..." / "postgres://..."; throws
// StoreError with the reason.
std::unique_ptr<Store> openStore(const std::string& url, int connections);
std::unique_ptr<Store> openSqlite(const std::string& path, int connections);
std::unique_ptr<Store> openPostgres(const std::string& conninfo, int connections);

}  // namespace sextet::server
