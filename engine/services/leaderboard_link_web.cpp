// The web build's link: the browser's fetch (emscripten's XMLHttpRequest underneath). A call
// only starts the request; its answer comes from the browser's event loop between frames, so
// nothing here waits. What the page's storage holds is left alone: fetch's own file cache is
// off (it would open a second database beside the data folder's).
#include "engine/services/detail/leaderboard_link.hpp"

#include <emscripten/fetch.h>

#include <cstring>

namespace httplib {
class Client {};
}  // namespace httplib

namespace sextet::detail {
namespace {

constexpr unsigned kTimeoutMs = 5000;

// One request's own state, freed by its answer: the link may be gone by then.
struct Request {
    std::shared_ptr<bool> live;
    LeaderboardLink::Done done;
    std::string body;
};

void answered(emscripten_fetch_t* fetch) {
    auto* request = static_cast<Request*>(fetch->userData);
    // 0: refused, timed out or aborted; any other status carries the server's body.
    HttpAnswer answer{fetch->status, {}};
    if (fetch->data && fetch->numBytes > 0) answer.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    emscripten_fetch_close(fetch);
    if (*request->live) request->done(answer);
    delete request;
}

}  // namespace

LeaderboardLink::LeaderboardLink() = default;
LeaderboardLink::~LeaderboardLink() { *live_ = false; }

void LeaderboardLink::call(const std::string& server, const std::string& method, const std::string& path,
                           const std::string& body, Done done) {
    if (cancelled_) return;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = kTimeoutMs;
    static const char* const jsonHeaders[] = {"Content-Type", "application/json", nullptr};
    auto* request = new Request{live_, std::move(done), body};
    if (!request->body.empty()) {
        attr.requestHeaders = jsonHeaders;
        attr.requestData = request->body.data();
        attr.requestDataSize = request->body.size();
    }
    attr.userData = request;
    attr.onsuccess = answered;
    attr.onerror = answered;
    emscripten_fetch(&attr, (server + path).c_str());
}

// A request under way still ends by itself; its answer is dropped.
void LeaderboardLink::cancel() {
    cancelled_ = true;
    *live_ = false;
}

}  // namespace sextet::detail
