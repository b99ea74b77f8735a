// Posts wait in "leaderboard_queue.json" (handed to the writer like every save) and go to the
// server in order, each once it is on disk. Each carries a post number that never repeats
// for the player, so a post sent again after a crash or a lost answer changes no board. A
// server that cannot be reached is tried again after 1, 2, 4 ... 60 seconds.
#include "engine/services/detail/leaderboard_online.hpp"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <random>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/main_thread.hpp"
#include "engine/platform/platform.hpp"
#include "engine/services/config.hpp"
#include "engine/services/detail/services_system.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/storage/files.hpp"
#include "engine/storage/prefs.hpp"
#include "engine/storage/writer.hpp"

namespace sextet::detail {
namespace {

using nlohmann::json;

constexpr const char* kIdentityFile = "leaderboard_player.json";
constexpr const char* kQueueFile = "leaderboard_queue.json";
constexpr int kFileVersion = 1;
constexpr double kFirstRetrySeconds = 1;
constexpr double kLongestRetrySeconds = 60;

struct Item {
    std::int64_t seq = 0;     // 0 for a name change
    std::string board;
    std::int64_t score = 0;
    std::string name;
    std::uint64_t savedIn = 0;   // the queue save that first held it
};

struct State {
    bool loaded = false;
    std::uint64_t folder = 0;
    std::string player, secret;   // empty until the first post
    bool identityHeld = false;    // the identity file could not be read: nothing is sent
    std::vector<Item> items;
    std::int64_t next = 1;
    std::uint64_t savesHanded = 0, savesDone = 0;
    bool sending = false, waitingToRetry = false, secretRefused = false;
    double retrySeconds = 0;
    std::uint64_t epoch = 0;
};

State state;
std::uint64_t epochs = 0;

std::string server() { return ServiceConfig::get().leaderboard.server; }
std::string filePath(const char* name) { return dataFolder() + "/" + name; }

std::string randomHex(std::size_t bytes) {
    std::vector<unsigned char> buf(bytes);
    // The kernel's random bytes on the desktop, the browser's in the web build.
    while (!platform::randomBytes(buf.data(), buf.size())) {
    }
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char b : buf) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

bool lowerHex(const std::string& s, std::size_t n) {
    return s.size() == n && std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The file's object and its bytes (kept aside by a reader that refuses part of them).
struct Read {
    json root;
    std::vector<std::uint8_t> bytes;
};

std::optional<Read> readJson(const std::string& path, bool& held) {
    held = false;
    if (!fileExists(path)) return std::nullopt;
    std::string error;
    auto bytes = readFile(path, &error);
    if (!bytes) {
        held = true;   // readFile holds the path: it is never written over
        return std::nullopt;
    }
    json j = json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::error("leaderboard: ", path, " is damaged; kept as ", damagedCopyPath(path));
        keepRefusedFile(path, *bytes);
        return std::nullopt;
    }
    return Read{std::move(j), std::move(*bytes)};
}

void loadIdentity() {
    bool held = false;
    const std::string path = filePath(kIdentityFile);
    auto read = readJson(path, held);
    state.identityHeld = held;
    if (!read) return;
    const json& j = read->root;
    const auto player = j.value("player", json()), secret = j.value("secret", json());
    if (player.is_string() && secret.is_string() && lowerHex(player.get<std::string>(), 32) &&
        lowerHex(secret.get<std::string>(), 64)) {
        state.player = player.get<std::string>();
        state.secret = secret.get<std::string>();
    } else {
        // A new identity replaces it; the old one's bytes stay aside.
        Log::error("leaderboard: ", path, " holds no usable player; kept as ", damagedCopyPath(path));
        keepRefusedFile(path, read->bytes);
    }
}

void loadQueue() {
    bool held = false;
    const std::string path = filePath(kQueueFile);
    auto read = readJson(path, held);
    if (!read) return;
    const json& j = read->root;
    if (auto n = j.find("next"); n != j.end() && n->is_number_integer()) state.next = std::max<std::int64_t>(1, n->get<std::int64_t>());
    int skipped = 0;
    const json items = j.value("items", json::array());
    if (!items.is_array()) ++skipped;
    for (const auto& e : items.is_array() ? items : json::array()) {
        Item it;
        if (e.is_object() && e.contains("name") && e["name"].is_string()) {
            it.name = e["name"].get<std::string>();
        } else if (e.is_object() && e.value("seq", json()).is_number_integer() && e.value("board", json()).is_string() &&
                   e.value("score", json()).is_number_integer()) {
            it.seq = e["seq"].get<std::int64_t>();
            it.board = e["board"].get<std::string>();
            it.score = e["score"].get<std::int64_t>();
        } else {
            ++skipped;
            continue;
        }
        state.items.push_back(std::move(it));   // on disk already: savedIn 0
    }
    if (skipped > 0) {
        Log::error("leaderboard: skipped ", skipped, " damaged queued posts in ", path);
        keepRefusedFile(path, read->bytes);
    }
}

void ensureLoaded() {
    if (state.loaded && state.folder == dataFolderGeneration()) return;
    const std::uint64_t epoch = state.epoch;
    state = State{};
    state.epoch = epoch;
    state.loaded = true;
    state.folder = dataFolderGeneration();
    loadIdentity();
    loadQueue();
}

void pump();

// The writer tells the main thread when a queue save is done, ok or not: either way the
// items it held may go (a disk that refuses them is no reason to keep them from the server).
void saveQueue() {
    const std::uint64_t version = ++state.savesHanded;
    json items = json::array();
    for (auto& it : state.items) {
        if (it.savedIn == 0) it.savedIn = version;
        if (it.seq == 0) items.push_back({{"name", it.name}});
        else items.push_back({{"seq", it.seq}, {"board", it.board}, {"score", it.score}});
    }
    const json root = {{"version", kFileVersion}, {"next", state.next}, {"items", std::move(items)}};
    saveInBackground(filePath(kQueueFile), root.dump(), [epoch = state.epoch, version](bool ok, const std::string& error) {
        if (!ok) Log::error("leaderboard: cannot save the queue of posts: ", error);
        MainThread::post([epoch, version] {
            if (epoch != state.epoch) return;
            state.savesDone = std::max(state.savesDone, version);
            pump();
        });
    });
}

bool ensureIdentity() {
    if (!state.player.empty()) return true;
    if (state.identityHeld) return false;
    state.player = randomHex(16);
    state.secret = randomHex(32);
    const json root = {{"version", kFileVersion}, {"player", state.player}, {"secret", state.secret}};
    // Handed to the writer before any queue save that follows, so it is on disk first.
    saveInBackground(filePath(kIdentityFile), root.dump(), [](bool ok, const std::string& error) {
        if (!ok) Log::error("leaderboard: cannot save the player's identity: ", error);
    });
    return true;
}

// Post numbers follow the wall clock in milliseconds as well as the count, so a queue file
// that was lost still never reuses a number the server has seen.
std::int64_t nextSeq() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const std::int64_t seq = std::max<std::int64_t>(state.next, ms);
    state.next = seq + 1;
    return seq;
}

enum class Outcome { Done, Refused, WrongSecret, TryLater };

// Only a post the server calls malformed or out of range is dropped: a missing route or board
// (404, 405) is more likely a server or proxy set up wrong, and the post waits for it to be fixed.
Outcome classify(int status) {
    if (status >= 200 && status < 300) return Outcome::Done;
    if (status == 403) return Outcome::WrongSecret;
    if (status == 400 || status == 413 || status == 422) return Outcome::Refused;
    return Outcome::TryLater;
}

std::string errorText(const HttpAnswer& a) {
    json j = json::parse(a.body, nullptr, false);
    return j.is_object() && j.contains("error") && j["error"].is_string() ? j["error"].get<std::string>() : "status " + std::to_string(a.status);
}

void retryLater(ServicesSystem& s) {
    state.retrySeconds = state.retrySeconds == 0 ? kFirstRetrySeconds : std::min(kLongestRetrySeconds, state.retrySeconds * 2);
    if (state.retrySeconds == kFirstRetrySeconds)
        Log::warning("leaderboard: the server cannot be reached; ", state.items.size(), " posts wait and are tried again");
    // A little spread, so players who lost the server together do not return in step.
    static thread_local std::mt19937 spread(std::random_device{}());
    const double wait = state.retrySeconds * std::uniform_real_distribution<double>(0.8, 1.2)(spread);
    state.waitingToRetry = true;
    s.leaderboardThread().post([epoch = state.epoch] {
        MainThread::post([epoch] {
            if (epoch != state.epoch) return;
            state.waitingToRetry = false;
            pump();
        });
    }, wait);
}

void answered(const Item& sent, const HttpAnswer& a) {
    state.sending = false;
    auto* s = services();
    if (!s) return;
    const Outcome o = classify(a.status);
    if (o == Outcome::WrongSecret) {
        state.secretRefused = true;
        Log::error("leaderboard: the server refuses this player's secret; ", state.items.size(),
                   " posts stay queued and none is sent until the next start");
        return;
    }
    if (o == Outcome::TryLater) return retryLater(*s);
    state.retrySeconds = 0;
    if (o == Outcome::Refused) {
        if (sent.seq) Log::error("leaderboard: the server refused ", sent.score, " on ", sent.board, " (", errorText(a), "); dropped");
        else Log::error("leaderboard: the server refused the name '", sent.name, "' (", errorText(a), ")");
    }
    if (!state.items.empty() && state.items.front().seq == sent.seq && state.items.front().name == sent.name)
        state.items.erase(state.items.begin());
    saveQueue();
    pump();
}

void pump() {
    ensureLoaded();
    if (state.sending || state.waitingToRetry || state.secretRefused || state.items.empty() || server().empty()) return;
    const Item head = state.items.front();
    if (head.savedIn > state.savesDone || !ensureIdentity()) return;
    auto* s = services();
    if (!s) return;
    std::string path, method, body;
    if (head.seq) {
        path = "/v1/boards/" + head.board + "/scores";
        method = "POST";
        json j = {{"player", state.player}, {"secret", state.secret}, {"seq", head.seq}, {"score", head.score}};
        // A name the server would refuse (an edited preference) must not cost the post.
        if (const std::string name = Prefs::getString(kDisplayNamePref); validDisplayName(name)) j["name"] = name;
        body = j.dump();
    } else {
        path = "/v1/players/" + state.player + "/name";
        method = "PUT";
        body = json{{"secret", state.secret}, {"name", head.name}}.dump();
    }
    state.sending = true;
    LeaderboardLink* link = &s->leaderboardLink();
    s->leaderboardThread().post([link, url = server(), path, method, body, head, epoch = state.epoch] {
        link->call(url, method, path, body, [head, epoch](const HttpAnswer& a) {
            MainThread::post([a, head, epoch] {
                if (epoch == state.epoch) answered(head, a);
            });
        });
    });
}

std::optional<OnlineStanding> readStanding(const HttpAnswer& a) try {
    if (a.status != 200) return std::nullopt;
    const json j = json::parse(a.body, nullptr, false);
    if (!j.is_object() || !j.contains("entries") || !j["entries"].is_array()) return std::nullopt;
    auto entries = [](const json& list) {
        std::vector<OnlineEntry> out;
        if (!list.is_array()) return out;
        for (const auto& e : list) {
            if (!e.is_object()) continue;
            OnlineEntry o;
            o.rank = e.value("rank", std::int64_t{0});
            o.name = e.value("name", std::string());
            o.score = e.value("score", std::int64_t{0});
            o.you = e.value("you", false);
            out.push_back(std::move(o));
        }
        return out;
    };
    OnlineStanding s;
    s.top = entries(j["entries"]);
    if (auto p = j.find("player"); p != j.end() && p->is_object()) {
        s.ranked = true;
        s.rank = p->value("rank", std::int64_t{0});
        s.score = p->value("score", std::int64_t{0});
        s.around = entries(p->value("around", json::array()));
    }
    return s;
} catch (const nlohmann::json::exception&) {
    return std::nullopt;   // a field of the wrong type: an answer we cannot show
}

}  // namespace

bool serverConfigured() { return !server().empty(); }

bool validDisplayName(const std::string& s) {
    if (s.empty() || s.size() > 20 || s.front() == ' ' || s.back() == ' ' || s.find("  ") != std::string::npos) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
               c == '_' || c == '.';
    });
}

void queueScore(const std::string& board, std::int64_t score) {
    ensureLoaded();
    state.items.push_back({nextSeq(), board, score, {}, 0});
    ensureIdentity();
    saveQueue();
}

void queueName(const std::string& name) {
    ensureLoaded();
    // Only the newest name matters: an older change still waiting is dropped (unless it is
    // on its way, whose answer removes it).
    const auto from = state.items.begin() + (state.sending && !state.items.empty() ? 1 : 0);
    state.items.erase(std::remove_if(from, state.items.end(), [](const Item& it) { return it.seq == 0; }), state.items.end());
    state.items.push_back({0, {}, 0, name, 0});
    ensureIdentity();
    saveQueue();
}

void resumeSending() {
    if (serverConfigured()) pump();
}

std::size_t pendingItems() {
    ensureLoaded();
    return state.items.size();
}

void fetchBoard(const std::string& board, std::function<void(std::optional<OnlineBoardView>)> done) {
    auto* s = services();
    if (!s || !serverConfigured()) {
        postToMainThread([done = std::move(done)] { done(std::nullopt); });
        return;
    }
    ensureLoaded();
    std::string query = "?top=10&around=2";
    if (!state.player.empty()) query += "&player=" + state.player;
    LeaderboardLink* link = &s->leaderboardLink();
    s->leaderboardThread().post([link, url = server(), base = "/v1/boards/" + board, query, epoch = state.epoch,
                                 done = std::move(done)] {
        auto finish = [epoch, done](std::optional<OnlineBoardView> view) {
            MainThread::post([view = std::move(view), epoch, done] {
                if (epoch == state.epoch) done(view);
            });
        };
        // The week is asked for once the all-time board has answered.
        link->call(url, "GET", base + query + "&period=all", {}, [link, url, base, query, finish](const HttpAnswer& a) {
            auto all = readStanding(a);
            if (!all) return finish(std::nullopt);
            link->call(url, "GET", base + query + "&period=week", {}, [all = std::move(*all), finish](const HttpAnswer& w) {
                auto week = readStanding(w);
                finish(week ? std::optional(OnlineBoardView{all, std::move(*week)}) : std::nullopt);
            });
        });
    });
}

void resetOnlineForTests() {
    state = State{};
    state.epoch = ++epochs;
}

}  // namespace sextet::detail
