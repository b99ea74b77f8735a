/*
 * Turns a request into store calls and a JSON answer. handle checks the body's size, routes on the
 * path's segments and the method, and passes the work to the functions that post a score, set a
 * name or read a board. Both writes keep one order: check the fields, take a token for the
 * address, authenticate, then change the store, so that malformed requests cost neither a token
 * nor a query. Authentication registers an unknown player and otherwise compares secrets, using a
 * cache of credentials shared under cacheMutex_. Refusals are returned as answers with an error
 * text, while an exception from the store passes through to the caller.
 */
#include "server/service.hpp"

#include "server/store_common.hpp"

#include <charconv>
#include <nlohmann/json.hpp>

namespace sextet::server {
namespace {

using nlohmann::json;

// A double holds every whole number up to 2^53 exactly, so a client whose JSON numbers are doubles
// can count this far without two values merging.
constexpr std::int64_t kMaxSeq = std::int64_t{1} << 53;

// A request's bytes may come back in a message (an unknown board's name): text that is not
// UTF-8 is written with replacement characters instead of failing the answer.
std::string write(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }
Response error(int status, const std::string& why) { return {status, write(json{{"error", why}})}; }
Response ok(const json& body) { return {200, write(body)}; }

// Starts at 1 to skip the leading slash. Empty segments are kept: "/v1/boards/" gives "v1",
// "boards" and an empty third, so it is looked up as a board and does not answer with the board
// list.
std::vector<std::string> segments(const std::string& path) {
    std::vector<std::string> out;
    std::size_t i = 1;
    while (i <= path.size()) {
        const std::size_t j = path.find('/', i);
        out.push_back(path.substr(i, j == std::string::npos ? std::string::npos : j - i));
        if (j == std::string::npos) break;
        i = j + 1;
    }
    return out;
}

// A body that must be a JSON object; the reason otherwise.
std::optional<json> object(const std::string& body, std::string& why) {
    json j = json::parse(body, nullptr, false);
    if (j.is_discarded()) why = "the body is not JSON";
    else if (!j.is_object()) why = "the body is not a JSON object";
    else return j;
    return std::nullopt;
}

bool text(const json& j, const char* key, std::string& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

enum class IntRead { Missing, NotInteger, Ok };
// The parser stores a non-negative integer as unsigned, so that case comes first, and a value
// above INT64_MAX is refused before the cast could turn it negative. Numbers written with a
// fraction or exponent, such as 5.0, are floats and count as NotInteger.
IntRead integer(const json& j, const char* key, std::int64_t& out) {
    auto it = j.find(key);
    if (it == j.end()) return IntRead::Missing;
    if (it->is_number_unsigned()) {
        if (it->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) return IntRead::NotInteger;
        out = static_cast<std::int64_t>(it->get<std::uint64_t>());
        return IntRead::Ok;
    }
    if (!it->is_number_integer()) return IntRead::NotInteger;
    out = it->get<std::int64_t>();
    return IntRead::Ok;
}

// An absent key gives the fallback; a bad value gives nullopt, which callers answer with 400. The
// whole text must be consumed, so "10x" is refused, as are an empty value, a leading space and a
// number too large for int.
std::optional<int> count(const std::map<std::string, std::string>& q, const char* key, int fallback, int max) {
    auto it = q.find(key);
    if (it == q.end()) return fallback;
    int v = 0;
    const auto& s = it->second;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < 0 || v > max) return std::nullopt;
    return v;
}

// The player id stays out of the answer, because the board is public to read; a caller who named
// an id finds its own entry by the "you" mark.
json entryJson(const Entry& e, const std::string& you) {
    json j = {{"rank", e.rank}, {"name", e.name}, {"score", e.score}, {"at", e.at}};
    if (!you.empty() && e.player == you) j["you"] = true;
    return j;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// An escape needs two digits after the percent sign: "%41" gives "A", "%4" is refused. The text is
// decoded once, so "%2541" becomes "%41" and stays so.
bool decode(std::string_view in, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '+') out += ' ';
        else if (in[i] != '%') out += in[i];
        else {
            if (i + 2 >= in.size()) return false;
            const int hi = hexValue(in[i + 1]), lo = hexValue(in[i + 2]);
            if (hi < 0 || lo < 0) return false;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        }
    }
    return true;
}

}  // namespace

// Pairs are cut at & and = before they are decoded, so an escaped %26 remains part of its value. A
// key without = gets an empty value, an empty key is dropped, and the last of repeated keys wins.
// After a false return, path and query may be partly filled.
bool splitTarget(const std::string& target, std::string& path, std::map<std::string, std::string>& query) {
    const std::size_t q = target.find('?');
    if (!decode(std::string_view(target).substr(0, q), path) || path.empty() || path[0] != '/') return false;
    query.clear();
    if (q == std::string::npos) return true;
    std::string_view rest = std::string_view(target).substr(q + 1);
    while (!rest.empty()) {
        const std::size_t amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        const std::size_t eq = pair.find('=');
        std::string key, value;
        if (!decode(pair.substr(0, eq), key) || (eq != std::string_view::npos && !decode(pair.substr(eq + 1), value)))
            return false;
        if (!key.empty()) query[key] = value;
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
    }
    return true;
}

Service::Service(Store& store, BoardSet boards, Pepper pepper, Limits limits, Clock clock)
    : store_(store), boards_(std::move(boards)), pepper_(std::move(pepper)), limits_(limits), clock_(std::move(clock)),
      perPlayer_(limits.playerRate, limits.playerBurst), perAddress_(limits.addressRate, limits.addressBurst) {}

Response Service::handle(const Request& r) {
    if (r.body.size() > limits_.maxBody) return error(413, "the body is over " + std::to_string(limits_.maxBody) + " bytes");
    const auto parts = segments(r.path);
    if (parts.empty() || parts[0] != "v1") return error(404, "no such resource");
    if (parts.size() == 2 && parts[1] == "health") {
        if (r.method != "GET") return error(405, "health answers GET");
        return ok({{"ok", true}});
    }
    if (parts.size() == 2 && parts[1] == "boards") {
        if (r.method != "GET") return error(405, "the board list answers GET");
        json list = json::array();
        for (const auto& [id, b] : boards_.all())
            list.push_back({{"id", id}, {"order", b.descending ? "descending" : "ascending"}, {"min", b.min}, {"max", b.max}});
        return ok({{"boards", list}});
    }
    if (parts.size() == 4 && parts[1] == "players" && parts[3] == "name") {
        if (r.method != "PUT") return error(405, "a name is set with PUT");
        return putName(r, parts[2]);
    }
    if ((parts.size() == 3 || parts.size() == 4) && parts[1] == "boards") {
        const Board* b = boards_.find(parts[2]);
        if (!b) return error(404, "no board named '" + parts[2] + "'");
        if (parts.size() == 3) {
            if (r.method != "GET") return error(405, "a board answers GET");
            return getBoard(r, *b);
        }
        if (parts[3] != "scores") return error(404, "no such resource");
        if (r.method != "POST") return error(405, "scores are posted");
        return postScore(r, *b);
    }
    return error(404, "no such resource");
}

// The lock is not held during the store query, so a slow read does not stop other requests.
// Unknown ids are not cached, so a player registered through another instance is found on the next
// call. The copy returned stays valid when another thread empties the cache.
std::optional<PlayerAuth> Service::knownPlayer(const std::string& id) {
    {
        std::lock_guard lock(cacheMutex_);
        if (auto it = players_.find(id); it != players_.end()) return it->second;
    }
    auto auth = store_.player(id);
    if (auth) remember(id, *auth);
    return auth;
}

// A full cache is emptied whole, which costs only new reads from the store. Entries are never
// refreshed, which holds as long as a player's salt and hash do not change once created; code that
// changes them must also update this cache.
void Service::remember(const std::string& id, const PlayerAuth& auth) {
    std::lock_guard lock(cacheMutex_);
    if (players_.size() >= kCachedPlayers) players_.clear();
    players_.emplace(id, auth);
}

// Returns nullopt when the request may go on, and otherwise the answer to send.
std::optional<Response> Service::authenticate(const std::string& player, const std::string& secret,
                                              const std::string& name, std::int64_t now) {
    auto auth = knownPlayer(player);
    if (!auth) {
        // First use claims the id; of two racing first posts the store keeps one.
        PlayerAuth fresh;
        fresh.salt = pepper_.newSalt();
        fresh.hash = pepper_.hash(fresh.salt, secret);
        if (store_.createPlayer(player, fresh, name.empty() ? defaultName(player) : name, now)) {
            remember(player, fresh);   // the player's next post asks the store nothing either
            return std::nullopt;
        }
        // Another request created the id first. Its credentials are read back and checked below
        // like any known player's: the same secret passes, a different one gets 403.
        auth = knownPlayer(player);
        if (!auth) return error(503, "the player could not be stored");
    }
    if (!pepper_.matches(auth->salt, auth->hash, secret)) return error(403, "wrong secret for this player");
    return std::nullopt;
}

Response Service::postScore(const Request& r, const Board& b) {
    std::string why;
    auto j = object(r.body, why);
    if (!j) return error(400, why);
    ScorePost p;
    p.board = &b;
    std::string secret, name;
    if (!text(*j, "player", p.player) || !isPlayerId(p.player)) return error(400, "player must be 32 lowercase hex digits");
    if (!text(*j, "secret", secret) || !isSecret(secret)) return error(400, "secret must be 64 lowercase hex digits");
    if (integer(*j, "seq", p.seq) != IntRead::Ok || p.seq < 1 || p.seq > kMaxSeq)
        return error(400, "seq must be a whole number from 1 to 2^53");
    switch (integer(*j, "score", p.score)) {
    case IntRead::Missing: return error(400, "score is missing");
    case IntRead::NotInteger: return error(422, "score must be a whole number");
    case IntRead::Ok: break;
    }
    if (p.score < b.min || p.score > b.max)
        return error(422, "score must lie from " + std::to_string(b.min) + " to " + std::to_string(b.max));
    // The name has an effect only when this post registers the player, through authenticate; for a
    // known player it is checked and then ignored, and putName is the way to change it.
    if (j->contains("name") && (!text(*j, "name", name) || !isDisplayName(name, why))) return error(422, why);
    const double now = clock_();
    // Taken before the secret is checked, so wrong secrets and new registrations also use up the
    // address's tokens.
    if (!perAddress_.take(r.address, now)) return error(429, "too many posts from this address; try again later");
    p.at = static_cast<std::int64_t>(now);
    p.week = weekOf(p.at);
    if (auto refused = authenticate(p.player, secret, name, p.at)) return *refused;
    // After the secret: a stranger's wrong guesses must not use up a player's posts.
    if (!perPlayer_.take(p.player, now)) return error(429, "too many posts from this player; try again later");
    // A seq already used still answers 200, with duplicate set, so a client that lost the first
    // answer can send the same post again.
    const PostOutcome out = store_.post(p);
    return ok({{"duplicate", out.duplicate}, {"improved", {{"all", out.allTimeImproved}, {"week", out.weeklyImproved}}},
               {"week", p.week}});
}

Response Service::putName(const Request& r, const std::string& player) {
    if (!isPlayerId(player)) return error(400, "player must be 32 lowercase hex digits");
    std::string why, secret, name;
    auto j = object(r.body, why);
    if (!j) return error(400, why);
    if (!text(*j, "secret", secret) || !isSecret(secret)) return error(400, "secret must be 64 lowercase hex digits");
    if (!text(*j, "name", name)) return error(400, "name is missing");
    if (!isDisplayName(name, why)) return error(422, why);
    const double now = clock_();
    if (!perAddress_.take(r.address, now)) return error(429, "too many requests from this address; try again later");
    // An unknown player is registered here under this name, so a name can be set before any score
    // is posted.
    if (auto refused = authenticate(player, secret, name, static_cast<std::int64_t>(now))) return *refused;
    store_.setName(player, name);
    return ok({{"name", name}});
}

Response Service::getBoard(const Request& r, const Board& b) {
    std::int64_t period = kAllTime;
    const std::int64_t week = weekOf(static_cast<std::int64_t>(clock_()));
    if (auto it = r.query.find("period"); it != r.query.end()) {
        if (it->second == "week") period = week;
        else if (it->second != "all") return error(400, "period is all or week");
    }
    const auto top = count(r.query, "top", 10, limits_.maxTop);
    const auto around = count(r.query, "around", 2, limits_.maxAround);
    if (!top) return error(400, "top must be a whole number from 0 to " + std::to_string(limits_.maxTop));
    if (!around) return error(400, "around must be a whole number from 0 to " + std::to_string(limits_.maxAround));
    std::string player;
    if (auto it = r.query.find("player"); it != r.query.end()) {
        player = it->second;
        if (!isPlayerId(player)) return error(400, "player must be 32 lowercase hex digits");
    }
    json body = {{"board", b.id}, {"period", period == kAllTime ? "all" : "week"}, {"week", week},
                 {"entries", json::array()}};
    if (*top > 0)
        for (const auto& e : store_.top(b, period, *top)) body["entries"].push_back(entryJson(e, player));
    if (player.empty()) return ok(body);
    const auto me = store_.record(b, period, player);
    // Having no record on this board and period is no error: the answer is 200 with player null
    // beside the entries.
    if (!me) {
        body["player"] = nullptr;
        return ok(body);
    }
    std::vector<Entry> better, worse;
    if (*around > 0) {
        better = store_.neighbours(b, period, *me, *around, true);
        worse = store_.neighbours(b, period, *me, *around, false);
        rankAround(*me, better, worse, static_cast<std::size_t>(*around),
                   [&](std::int64_t key) { return store_.rankOf(b, period, key); });
    }
    json list = json::array();
    // The better neighbours arrive nearest first and are reversed, so the list runs from best to
    // worst: for rank 5 with two on each side, 4 and 3 become 3, 4, then come 5, 6 and 7.
    for (auto it = better.rbegin(); it != better.rend(); ++it) list.push_back(entryJson(*it, player));
    list.push_back(entryJson(*me, player));
    for (const auto& e : worse) list.push_back(entryJson(e, player));
    body["player"] = {{"rank", me->rank}, {"score", me->score}, {"at", me->at}, {"around", list}};
    return ok(body);
}

}  // namespace sextet::server
