#pragma once
// The leaderboard's requests, apart from HTTP: a request in, a status and a JSON body out.
// Every value is checked before the store sees it; bad input is a 4xx that changes nothing.
//
//   POST /v1/boards/{board}/scores    {"player","secret","seq","score"[, "name"]}
//   PUT  /v1/players/{player}/name    {"secret","name"}
//   GET  /v1/boards/{board}?period=all|week&top=N[&player=ID&around=N]
//   GET  /v1/boards   GET /v1/health
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <string>

#include "server/boards.hpp"
#include "server/players.hpp"
#include "server/rate_limit.hpp"
#include "server/store.hpp"

namespace sextet::server {

struct Request {
    std::string method;   // "GET", "POST", "PUT"
    std::string path;
    std::map<std::string, std::string> query;
    std::string body;
    std::string address;  // the client's, for the per-address limit
};

struct Response {
    int status = 200;
    std::string body;     // JSON
};

struct Limits {
    std::size_t maxBody = 1024;
    double playerRate = 1, playerBurst = 10;      // posts a second, per player
    double addressRate = 20, addressBurst = 100;  // per address; 0 turns a limit off
    int maxTop = 100;
    int maxAround = 25;
};

class Service {
public:
    using Clock = std::function<double()>;   // Unix seconds
    Service(Store& store, BoardSet boards, Pepper pepper, Limits limits, Clock clock);

    Response handle(const Request& r);
    const BoardSet& boards() const { return boards_; }

private:
    Response postScore(const Request& r, const Board& b);
    Response putName(const Request& r, const std::string& player);
    Response getBoard(const Request& r, const Board& b);
    // The player's checked identity, made on first use; an error response otherwise.
    std::optional<Response> authenticate(const std::string& player, const std::string& secret, const std::string& name,
                                         std::int64_t now);

    std::optional<PlayerAuth> knownPlayer(const std::string& id);
    void remember(const std::string& id, const PlayerAuth& auth);

    Store& store_;
    // A player's salt and hash never change once stored: kept here, a post asks the store
    // nothing before it writes. Emptied when it grows past kCachedPlayers.
    static constexpr std::size_t kCachedPlayers = 200000;
    std::mutex cacheMutex_;
    std::unordered_map<std::string, PlayerAuth> players_;
    BoardSet boards_;
    Pepper pepper_;
    Limits limits_;
    Clock clock_;
    RateLimit perPlayer_, perAddress_;
};

// Splits a request target ("/v1/boards?top=5") into path and query, decoding %xx and '+';
// false when it is malformed.
bool splitTarget(const std::string& target, std::string& path, std::map<std::string, std::string>& query);

}  // namespace sextet::server
