/*
 * Keeps score boards in memory and in one JSON file, and lets games sign in, post scores and show
 * a board. An accepted post joins its board, is queued for the server when one is configured, and
 * goes to the writer thread as part of the full text of all boards. Boards are read lazily, so a
 * method that uses them calls ensureLoaded first. Sign-in succeeds only after initialize, and a
 * post is accepted only once the sign-in answer has arrived. Answers come back on the main thread
 * carrying the reset count they started with, so one from before a reset is dropped.
 */
#include "engine/services/leaderboard.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/main_thread.hpp"
#include "engine/core/time.hpp"
#include "engine/services/config.hpp"
#include "engine/services/detail/leaderboard_online.hpp"
#include "engine/services/detail/services_system.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/storage/files.hpp"
#include "engine/storage/prefs.hpp"
#include "engine/storage/records.hpp"
#include "engine/storage/writer.hpp"

namespace sextet {
namespace {

using nlohmann::json;

constexpr const char* kFileName = "leaderboards.json";
constexpr int kFileVersion = 1;


// gmtime_r fills the caller's own tm instead of shared static storage, so a conversion on another
// thread cannot change it halfway. The text stops at minutes and carries no zone mark.
std::string utcStamp() {
    const std::time_t t = std::chrono::system_clock::to_time_t(Time::now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &tm);
    return buf;
}

// Reads one board, keeping every well-formed entry; the count of bad ones goes to `skipped`.
std::vector<LeaderboardEntry> readBoard(const json& list, int& skipped) {
    std::vector<LeaderboardEntry> out;
    if (!list.is_array()) {
        ++skipped;
        return out;
    }
    for (const auto& e : list) {
        // The contains test must come before e["score"], because operator[] on a const json is
        // undefined for an absent key. A score of 12 is kept; 12.0 or "12" drops the entry and
        // adds one to the count.
        if (!e.is_object() || !e.contains("score") || !e["score"].is_number_integer()) {
            ++skipped;
            continue;
        }
        LeaderboardEntry entry;
        entry.score = e["score"].get<std::int64_t>();
        // Only the score decides whether an entry is kept: an absent player or date, or one that
        // is not a string, leaves that field at its default and is not counted as damage.
        if (auto p = e.find("player"); p != e.end() && p->is_string()) entry.player = p->get<std::string>();
        if (auto d = e.find("date"); d != e.end() && d->is_string()) entry.date = d->get<std::string>();
        out.push_back(std::move(entry));
    }
    return out;
}

// The cut must follow the sort, so that it removes the lowest scores. With maxEntries 3 and a
// board of 50, 40, 40, a new 40 sorts last among its equals and is the one dropped.
void sortBest(std::vector<LeaderboardEntry>& board, int maxEntries) {
    // Stable: of equal scores the earlier post ranks higher.
    std::stable_sort(board.begin(), board.end(), [](const auto& a, const auto& b) { return a.score > b.score; });
    if (static_cast<int>(board.size()) > maxEntries) board.resize(static_cast<std::size_t>(maxEntries));
}

std::uint64_t resets = 0;   // answers of a reset service are dropped

// Answers on the main thread in the next frame, as the remote service would.
void answer(std::function<void()> work) {
    // The init capture copies the count now, while the comparison reads it when the work runs.
    detail::postToMainThread([asked = resets, work = std::move(work)] {
        if (asked == resets) work();
    });
}

}  // namespace

// Room for a session's reports, and the configured ids kept ahead, made with the leaderboard.
Leaderboard::Leaderboard() {
    reports_.reserve(64);
    for (const auto& [title, id] : ServiceConfig::get().leaderboard.ids) keptId(id);
}

Leaderboard& Leaderboard::instance() {
    static Leaderboard board;
    return board;
}

void Leaderboard::resetForTests() {
    // Raised before the object is replaced. The assignment below reuses the same static object, so
    // a `this` held by a waiting answer still points at a live Leaderboard, and only the changed
    // count tells that answer it is out of date.
    ++resets;
    instance() = Leaderboard();
    detail::resetOnlineForTests();
}

bool Leaderboard::isSupported() const { return ServiceConfig::get().leaderboard.supported; }

void Leaderboard::debug(const std::string& line) const {
    if (debugLog_) Log::debug("leaderboard: ", line);
}

void Leaderboard::initialize(bool debugLog) {
    debugLog_ = debugLog;
    initialized_ = true;
    debug("initialised");
}

void Leaderboard::activate() {
    active_ = true;
    debug("active social platform");
}

// The outcome is decided now but applied in the next frame, so signedIn_ is still false when this
// returns. The first check that fails chooses the message, and a refused sign-in does not undo an
// earlier good one.
void Leaderboard::signIn(std::function<void(bool, const std::string&)> done) {
    const auto& cfg = ServiceConfig::get().leaderboard;
    bool ok = false;
    std::string message;
    if (!cfg.supported) message = "the leaderboard service is not supported here";
    else if (!initialized_) message = "sign-in before the leaderboard service was initialised";
    else if (signInFails_ || !cfg.signInSucceeds) message = "sign-in was refused";
    else ok = true;
    if (ok) message = "signed in as " + cfg.playerName;
    debug(message);
    // The name is copied because cfg refers into the shared configuration, which a reload may
    // replace before the answer runs.
    answer([this, ok, message, done = std::move(done), name = cfg.playerName] {
        // Read before signedIn_ is set. If two sign-ins are asked for in one frame, both callbacks
        // run, but only the first answer resumes sending and shows the toast.
        const bool first = ok && !signedIn_;
        if (ok) signedIn_ = true;
        // Posts an earlier run left queued go to the server now.
        if (first) detail::resumeSending();
        if (first)
            if (auto* s = detail::services()) s->toast().show("Signed in as " + name, gravity_ == PopupGravity::Top, 2.5, popupInset_);
        if (done) done(ok, message);
    });
}

// Each string has its own heap allocation, so a returned reference stays good however much ids_
// grows, until a reset replaces the object. The search is linear, which suits a small set of ids.
const std::string& Leaderboard::keptId(const std::string& id) {
    for (const auto& kept : ids_)
        if (*kept == id) return *kept;
    return *ids_.emplace_back(std::make_unique<const std::string>(id));
}

void Leaderboard::reportScore(const std::string& leaderboardId, std::int64_t score, std::function<void(bool)> done) {
    bool ok = false;
    if (!isSupported()) debug("not supported; score not posted");
    else if (!signedIn_) Log::debug("leaderboard: not signed in; ", score, " not posted to ", leaderboardId);
    else if (leaderboardId.empty()) Log::warning("leaderboard: a score was posted without a leaderboard id");
    else ok = true;
    // Refused posts are recorded too, so this comes before the early return.
    reports_.push_back({keptId(leaderboardId), score, ok});
    if (!ok) {
        if (!done) return;   // nobody waits for the answer
        answer([done = std::move(done)] {
            if (done) done(false);
        });
        return;
    }
    // Must come before boards_ is touched: a later load clears the map and would lose the new
    // score, and saving without loading would overwrite the boards on disk.
    ensureLoaded();
    auto& board = boards_[leaderboardId];
    board.push_back({score, ServiceConfig::get().leaderboard.playerName, utcStamp()});
    sortBest(board, ServiceConfig::get().leaderboard.maxEntries);
    debug("posting " + std::to_string(score) + " to " + leaderboardId);
    // Independent of the local result: a score that sortBest has just cut from a full board is
    // still sent, as is one whose save fails later.
    if (detail::serverConfigured()) detail::queueScore(leaderboardId, score);
    // The answer waits for the writer thread: the score counts as stored once it is on disk.
    const std::size_t report = reports_.size() - 1;
    // boardsText runs here on the main thread, so the writer gets finished text and never reads
    // boards_ while it changes.
    saveInBackground(path(), boardsText(), [this, report, asked = resets, done = std::move(done)](bool stored, const std::string& error) {
        if (!stored) Log::error("leaderboard: cannot save scores: ", error);
        // Straight to the main thread's queue: this runs on the writer thread, which must not
        // look at the engine.
        MainThread::post([this, report, asked, stored, done] {
            if (asked != resets || report >= reports_.size()) return;
            // Only the report changes on a failed save. The score stays in boards_, so the next
            // save tries it again unless a load replaces the boards first.
            reports_[report].accepted = stored;
            if (done) done(stored);
        });
    });
}

void Leaderboard::showLeaderboard(const std::string& leaderboardId) {
    if (!isSupported()) return;
    if (!signedIn_) {
        Log::warning("leaderboard: sign in before showing ", leaderboardId);
        return;
    }
    auto* s = detail::services();
    if (!s) return;
    debug("showing " + leaderboardId);
    auto& overlay = s->leaderboardOverlay();
    // Opened with the local entries before awaitServer, so there is something to fall back on and
    // the token belongs to this opening.
    overlay.open(ServiceConfig::get().leaderboardTitle(leaderboardId), entries(leaderboardId));
    if (!detail::serverConfigured()) return;
    // The overlay waits for the server ("loading") and falls back to the local board.
    const std::uint64_t shown = overlay.awaitServer();
    // The services are looked up again because the engine may have ended by the time the answer
    // comes. The token lets the overlay tell which opening the answer was meant for.
    fetchOnline(leaderboardId, [shown](std::optional<OnlineBoardView> view) {
        if (auto* sys = detail::services()) sys->leaderboardOverlay().serverAnswered(shown, std::move(view));
    });
}

void Leaderboard::fetchOnline(const std::string& leaderboardId, std::function<void(std::optional<OnlineBoardView>)> done) {
    detail::fetchBoard(leaderboardId, [asked = resets, done = std::move(done)](std::optional<OnlineBoardView> view) {
        if (asked == resets && done) done(std::move(view));
    });
}

std::string Leaderboard::displayName() const { return Prefs::getString(detail::kDisplayNamePref); }

void Leaderboard::setDisplayName(const std::string& name) {
    if (!detail::validDisplayName(name)) {
        Log::warning("leaderboard: '", name, "' is not a display name (1 to 20 letters, digits, spaces, - _ .)");
        return;
    }
    if (name == displayName()) return;
    Prefs::setString(detail::kDisplayNamePref, name);
    if (detail::serverConfigured()) detail::queueName(name);
}

std::string Leaderboard::suggestedName(int n) {
    static const char* const first[] = {"Swift", "Brave", "Quiet", "Lucky", "Bright", "Clever", "Mighty", "Jolly"};
    static const char* const second[] = {"Otter", "Falcon", "Badger", "Comet", "Maple", "Pebble", "Tiger", "Wren", "Lynx"};
    const auto i = static_cast<std::size_t>(std::abs(n));
    return std::string(first[i % std::size(first)]) + " " + second[(i / std::size(first) + i) % std::size(second)];
}

std::size_t Leaderboard::pendingForServer() const { return detail::pendingItems(); }

bool Leaderboard::leaderboardVisible() const {
    if (!Engine::exists()) return false;
    // findSystem only looks, whereas detail::services() would create the system just to answer a
    // question.
    auto* s = Engine::get().findSystem<detail::ServicesSystem>();
    return s && s->leaderboardOverlay().visible();
}

std::vector<LeaderboardEntry> Leaderboard::entries(const std::string& leaderboardId) {
    ensureLoaded();
    // find rather than operator[], so that asking for an unknown board does not add an empty one
    // to the next save.
    auto it = boards_.find(leaderboardId);
    return it != boards_.end() ? it->second : std::vector<LeaderboardEntry>{};
}

// Storage ----------------------------------------------------------------------------------

std::string Leaderboard::path() const { return dataFolder() + "/" + kFileName; }

void Leaderboard::ensureLoaded() {
    // A moved data folder (a new test, --data-dir) holds other boards.
    if (loaded_ && loadedFolder_ == dataFolderGeneration()) return;
    load();
}

void Leaderboard::load() {
    // Set before anything can fail, so a missing or unreadable file is tried once per data folder
    // and not on every call.
    loaded_ = true;
    loadedFolder_ = dataFolderGeneration();
    boards_.clear();
    const std::string file = path();
    if (!fileExists(file)) return;
    std::string error;
    // A file that is there but cannot be read is held by readFile and never written over.
    auto bytes = readFile(file, &error);
    if (!bytes) return;
    json root = json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("boards") || !root["boards"].is_object()) {
        Log::error("leaderboard: ", file, " is damaged (not a leaderboard file); starting with empty boards, the old file kept as ",
                   kFileName, ".damaged");
        // Kept before any later save, so a maintainer can still recover it.
        keepRefusedFile(file, *bytes);
        return;
    }
    const int maxEntries = ServiceConfig::get().leaderboard.maxEntries;
    int skipped = 0;
    for (const auto& [id, list] : root["boards"].items()) {
        boards_[id] = readBoard(list, skipped);
        // Sorted again because the file may have been edited or saved under a larger maxEntries.
        // Entries cut here are not counted as damaged.
        sortBest(boards_[id], maxEntries);
    }
    if (skipped > 0) {
        Log::error("leaderboard: skipped ", skipped, " damaged entries in ", file);
        // The next save writes only what was read, so without this copy the skipped entries would
        // be gone.
        keepRefusedFile(file, *bytes);
    }
}

std::string Leaderboard::boardsText() const {
    json boards = json::object();
    for (const auto& [id, board] : boards_) {
        json list = json::array();
        // Three pairs that each begin with a string make nlohmann build an object, so the keys
        // here must match those readBoard looks up.
        for (const auto& e : board) list.push_back({{"score", e.score}, {"player", e.player}, {"date", e.date}});
        boards[id] = std::move(list);
    }
    const json root = {{"version", kFileVersion}, {"boards", std::move(boards)}};
    return root.dump(2);
}

}  // namespace sextet
