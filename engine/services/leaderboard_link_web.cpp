// The web build's link: a page has no sockets of its own, and a call here may not wait on the
// frame, so every call goes unanswered. Posts then wait in the queue and the overlay shows the
// local board, "offline: showing your own scores", as with a server that cannot be reached.
#include "engine/services/detail/leaderboard_link.hpp"

namespace httplib {
class Client {};
}  // namespace httplib

namespace sextet::detail {

LeaderboardLink::LeaderboardLink() = default;
LeaderboardLink::~LeaderboardLink() = default;

HttpAnswer LeaderboardLink::call(const std::string&, const std::string&, const std::string&, const std::string&) {
    return {};
}

void LeaderboardLink::cancel() { cancelled_ = true; }

}  // namespace sextet::detail
