// A browser: sound waits for a gesture, and the page asks the running app what its tests
// check. (The data folder and its sync after each save are the platform's.)
#include "app/boot.hpp"

#include <emscripten.h>

#include <string>

#include "engine/audio/audio.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene.hpp"
#include "engine/platform/platform.hpp"
#include "engine/services/leaderboard.hpp"
#include "engine/storage/writer.hpp"
#include "shell/user.hpp"

namespace sextet::app {

void preparePlatform(const Options&) {
    // Sound starts with the first touch, click or key (the page notes it).
    Audio::openDeviceWhen(platform::userGestured);
}

}  // namespace sextet::app

// What the page's tests ask the running app: the scene on screen, the profile's best scores,
// as read from the player's data (the menu reads the profile when it opens), and the server's
// board as the leaderboard overlay reads it.
extern "C" {
// The page is hidden or closed (the browser may end it without another frame): the game pauses
// as a phone app going to the background does, every waiting save is written now, and the
// storage is synced; shown again, the game goes on.
EMSCRIPTEN_KEEPALIVE void sextet_page_hidden(int hidden) {
    if (!sextet::Engine::exists()) return;
    sextet::Engine::get().applicationPause(hidden != 0);
    if (!hidden) return;
    sextet::waitForSaves();
    sextet::platform::saveReachedDisk();
}

EMSCRIPTEN_KEEPALIVE const char* sextet_scene() { return sextet::SceneManager::activeSceneName().c_str(); }

EMSCRIPTEN_KEEPALIVE const char* sextet_best_scores() {
    static std::string text;
    const sextet::User& u = sextet::User::Instance();
    text = "{\"brakka\":" + std::to_string(u.highScoreBrakka) + ",\"dovrak\":" + std::to_string(u.highScoreDovrak) +
           ",\"vindrel\":" + std::to_string(u.highScoreVindrel) + ",\"numora4\":" + std::to_string(u.highScoreNumoraX4) +
           ",\"numora5\":" + std::to_string(u.highScoreNumoraX5) + ",\"lintaro\":" + std::to_string(u.levelUnlock) + "}";
    return text.c_str();
}
EMSCRIPTEN_KEEPALIVE int sextet_pending_posts() { return static_cast<int>(sextet::Leaderboard::instance().pendingForServer()); }

// Asks the server for the board as the overlay does; sextet_online_rank() then gives the
// player's all-time rank ("offline" with no answer, "" while asking).
static std::string onlineRank;
EMSCRIPTEN_KEEPALIVE void sextet_ask_online_rank(const char* board) {
    onlineRank.clear();
    sextet::Leaderboard::instance().fetchOnline(board, [](std::optional<sextet::OnlineBoardView> view) {
        if (!view) onlineRank = "offline";
        else onlineRank = view->allTime.ranked ? std::to_string(view->allTime.rank) : "unranked";
    });
}
EMSCRIPTEN_KEEPALIVE const char* sextet_online_rank() { return onlineRank.c_str(); }
EMSCRIPTEN_KEEPALIVE void sextet_show_leaderboard(const char* board) { sextet::Leaderboard::instance().showLeaderboard(board); }
}
