/*
 * Sends one blocking HTTP request per call and hands the answer to the callback on the calling
 * thread. The client is kept between calls and rebuilt when the server changes. The mutex covers
 * choosing and stopping the client but not the exchange, so cancel() need not wait for a slow
 * server.
 */
#include "engine/services/detail/leaderboard_link.hpp"

#include <httplib.h>

namespace sextet::detail {

LeaderboardLink::LeaderboardLink() = default;
LeaderboardLink::~LeaderboardLink() = default;

namespace {

HttpAnswer exchange(httplib::Client& client, const std::string& method, const std::string& path, const std::string& body) {
    httplib::Result r = method == "GET"    ? client.Get(path.c_str())
                        : method == "PUT"  ? client.Put(path.c_str(), body, "application/json")
                                           : client.Post(path.c_str(), body, "application/json");
    // No response at all, such as a refused connection or a timeout, becomes a default answer; an
    // HTTP error status still passes through with its body.
    if (!r) return {};
    return {r->status, r->body};
}

}  // namespace

void LeaderboardLink::call(const std::string& server, const std::string& method, const std::string& path,
                           const std::string& body, Done done) {
    httplib::Client* client = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (!cancelled_ && (!client_ || server_ != server)) {
            client_ = std::make_unique<httplib::Client>(server);
            client_->set_connection_timeout(3, 0);
            client_->set_read_timeout(5, 0);
            client_->set_write_timeout(5, 0);
            client_->set_keep_alive(true);
            client_->set_tcp_nodelay(true);   // a request's headers and body are separate writes
            server_ = server;
        }
        if (!cancelled_) client = client_.get();
    }
    // After cancel() nothing is sent, yet done still runs, with a default answer.
    if (!client) return done({});
    // The client is only replaced on this thread, so it outlives the call; cancel() may stop it.
    done(exchange(*client, method, path, body));
}

void LeaderboardLink::cancel() {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    // Stopped under the lock, so call() cannot replace the client meanwhile.
    if (client_) client_->stop();
}

}  // namespace sextet::detail
