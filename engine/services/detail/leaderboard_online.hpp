#pragma once
// The leaderboard's server side in the app: the player's identity, the durable queue of posts
// and name changes, and the calls that send them. Main thread only; the calls run on the
// services' task thread and answer through the main thread's queue.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/services/leaderboard.hpp"

namespace sextet::detail {

constexpr const char* kDisplayNamePref = "PlayerName";   // the name the server shows

bool serverConfigured();
// The server's rule for a display name, checked here too so a bad one never waits in the queue:
// 1 to 20 letters, digits, spaces and - _ . with no space at either end or twice in a row.
bool validDisplayName(const std::string& name);
// Queues the post in the data folder and sends it once it is written.
void queueScore(const std::string& board, std::int64_t score);
void queueName(const std::string& name);
// Sends what waits from an earlier run (after sign-in).
void resumeSending();
void fetchBoard(const std::string& board, std::function<void(std::optional<OnlineBoardView>)> done);
std::size_t pendingItems();
void resetOnlineForTests();

}  // namespace sextet::detail
