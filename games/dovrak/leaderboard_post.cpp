/*
 * Looks up this game's configured leaderboard id and reports the score under it, dropping the
 * result.
 */
#include "games/dovrak/leaderboard_post.hpp"

#include "engine/services/config.hpp"
#include "engine/services/leaderboard.hpp"

namespace sextet::dovrak {

void postDovrakScore(int score) {
    const std::string id = ServiceConfig::get().leaderboardId("Dovrak");
    Leaderboard::instance().reportScore(id, score, [](bool) {});
}

}  // namespace sextet::dovrak
