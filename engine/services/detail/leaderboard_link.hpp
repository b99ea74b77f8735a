#pragma once
// The HTTP calls to the leaderboard server, started on the services' task thread only. On the
// desktop a call runs there to its end, with short timeouts bounding how long a dead server
// holds the thread; in a browser it is the page's fetch, answered later between frames, so no
// frame waits for it. cancel() cuts calls short when the engine ends, so quitting never waits
// for the network.
#include <atomic>
#include <functional>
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
    using Done = std::function<void(const HttpAnswer&)>;
    LeaderboardLink();
    ~LeaderboardLink();
    // One request; `body` non-empty is sent as JSON. On the task thread, or from an earlier
    // call's `done`. `done` gets the answer once (on the desktop before call returns); a call
    // ended by cancel() or by the link's end gets no answer in a browser, an empty one on the
    // desktop.
    void call(const std::string& server, const std::string& method, const std::string& path, const std::string& body,
              Done done);
    // Any thread: ends the call under way and refuses later ones.
    void cancel();

private:
    std::mutex mutex_;
    std::string server_;
    std::unique_ptr<httplib::Client> client_;   // kept between calls for its connection
    std::atomic<bool> cancelled_{false};
    std::shared_ptr<bool> live_ = std::make_shared<bool>(true);   // false once the link is gone
};

}  // namespace sextet::detail
