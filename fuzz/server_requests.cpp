// The leaderboard server's request handling: a target line ("POST /v1/boards/x/scores") and a
// body, through the routing, the query and JSON readers, the checks and an in-memory store.
#include <memory>

#include "fuzz/fuzz_target.hpp"
#include "server/service.hpp"

using namespace sextet;

SEXTET_FUZZ_TARGET(server_request) {
    static const auto store = [] {
        server::startCrypto();
        auto s = server::openSqlite(":memory:", 1);
        server::BoardSet boards;
        boards.add({"high", true, 0, 1'000'000});
        boards.add({"low", false, -50, 50});
        s->prepare(boards);
        return std::pair{std::move(s), boards};
    }();
    static double now = 1'800'000'000;
    static server::Service service(*store.first, store.second, server::Pepper::fromBytes(std::string(32, 'f')),
                                   server::Limits{}, [] { return now; });
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t eol = input.find('\n');
    const std::string line = input.substr(0, eol);
    server::Request r;
    const std::size_t space = line.find(' ');
    r.method = line.substr(0, space);
    r.address = "127.0.0.1";
    r.body = eol == std::string::npos ? std::string() : input.substr(eol + 1);
    if (space == std::string::npos || !server::splitTarget(line.substr(space + 1), r.path, r.query)) return 0;
    now += 0.5;   // the rate limits refill as inputs go by
    const server::Response out = service.handle(r);
    fuzz::keep(out.status + static_cast<long>(out.body.size()));
    return 0;
}
