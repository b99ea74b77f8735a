#pragma once
// The online leaderboard service: sign-in, score posts kept per leaderboard in the data folder
// (best first), and an overlay listing a leaderboard. When services.json names a server
// (leaderboard.server), posts also wait in a durable queue in the data folder and go to it
// from the services' task thread, and the overlay shows the server's boards. Main thread
// only; every answer comes through its callback on the main thread, a frame later.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sextet {

struct LeaderboardEntry {
    std::int64_t score = 0;
    std::string player;
    std::string date;   // UTC, "YYYY-MM-DD HH:MM"
};

// Every report made since the last reset, accepted or not (for tests of game code).
struct ScoreReport {
    std::string_view leaderboardId;   // kept by the leaderboard for the life of the process
    std::int64_t score = 0;
    bool accepted = false;
};

// One line of the server's board.
struct OnlineEntry {
    std::int64_t rank = 0;   // ties share a rank
    std::string name;
    std::int64_t score = 0;
    bool you = false;
};

// One period (all time or this week) of a board as the server answered it.
struct OnlineStanding {
    std::vector<OnlineEntry> top;      // best first
    bool ranked = false;               // the player has a record here
    std::int64_t rank = 0;
    std::int64_t score = 0;
    std::vector<OnlineEntry> around;   // the records above and below the player's, with it
};

struct OnlineBoardView {
    OnlineStanding allTime, weekly;
};

enum class PopupGravity { Top, Bottom };

class Leaderboard {
public:
    static Leaderboard& instance();

    bool isSupported() const;
    // Default configuration; `debugLog` writes a debug line per call.
    void initialize(bool debugLog = false);
    bool isInitialized() const { return initialized_; }
    void activate();   // becomes the active social platform
    bool isActive() const { return active_; }

    // Answers success and a message. Needs initialize(); the config can make it fail.
    void signIn(std::function<void(bool success, const std::string& message)> done);
    bool isSignedIn() const { return signedIn_; }
    // Where the welcome note appears: at the top or bottom edge, or `inset` (a fraction of the
    // screen's height) in from it, so a screen can keep it off its own bars.
    void setPopupGravity(PopupGravity g, float inset = 0) {
        gravity_ = g;
        popupInset_ = inset;
    }
    PopupGravity popupGravity() const { return gravity_; }

    // Keeps the score under the id (needs sign-in) and hands the boards to the writer thread.
    // The callback learns on the main thread, once the write is done, whether the score is
    // stored; null is fine.
    void reportScore(const std::string& leaderboardId, std::int64_t score, std::function<void(bool)> done);
    // Lists the board in an overlay, closed by a tap or the back key. Needs sign-in.
    void showLeaderboard(const std::string& leaderboardId);
    bool leaderboardVisible() const;

    std::vector<LeaderboardEntry> entries(const std::string& leaderboardId);   // best first
    const std::vector<ScoreReport>& reports() const { return reports_; }

    // The server's view of a board, fetched on the task thread; nothing when no server is
    // configured or it cannot be reached.
    void fetchOnline(const std::string& leaderboardId, std::function<void(std::optional<OnlineBoardView>)> done);
    // The name the server shows for this player; set in the menu's settings.
    std::string displayName() const;
    void setDisplayName(const std::string& name);
    // A generated name, the n-th of a fixed list (letters and spaces only).
    static std::string suggestedName(int n);
    // Posts and name changes still waiting for the server.
    std::size_t pendingForServer() const;

    // Test hooks: forget sign-in and what is in memory (the next read comes from disk, as
    // after a restart); make sign-in fail regardless of the config.
    static void resetForTests();
    void setSignInFailsForTests(bool fails) { signInFails_ = fails; }

private:
    Leaderboard();
    void ensureLoaded();
    void load();
    std::string boardsText() const;   // the whole file
    std::string path() const;
    void debug(const std::string& line) const;

    bool initialized_ = false;
    bool active_ = false;
    bool signedIn_ = false;
    bool debugLog_ = false;
    bool signInFails_ = false;
    PopupGravity gravity_ = PopupGravity::Bottom;
    float popupInset_ = 0;
    bool loaded_ = false;
    std::uint64_t loadedFolder_ = 0;   // data folder generation the boards came from
    std::map<std::string, std::vector<LeaderboardEntry>> boards_;
    std::vector<ScoreReport> reports_;
    // The ids reports name, each kept once: a report of play copies no string.
    const std::string& keptId(const std::string& id);
    std::vector<std::unique_ptr<const std::string>> ids_;
};

}  // namespace sextet
