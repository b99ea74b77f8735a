#pragma once
// The HTTP calls to the leaderboard server, made on the services' task thread only. Short
// timeouts bound how long a dead server holds the thread, and cancel() cuts a call short when
// the engine ends, so quitting never waits for the network.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace httplib {
class Client;
}

namespace sextet::detail {

struct HttpAnswer {
    int status = 0;   // 0: no answer (refused, timed out, cancelled)
    std::string body;
};

class LeaderboardLink {
public:
    LeaderboardLink();
    ~LeaderboardLink();
    // One request; `body` non-empty is sent as JSON. Task thread only.
    HttpAnswer call(const std::string& server, const std::string& method, const std::string& path,
                    const std::string& body = {});
    // Any thread: ends the call under way and refuses later ones.
    void cancel();

private:
    std::mutex mutex_;
    std::string server_;
    std::unique_ptr<httplib::Client> client_;   // kept between calls for its connection
    std::atomic<bool> cancelled_{false};
};

}  // namespace sextet::detail
