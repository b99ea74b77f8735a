/*
 * Reads the arguments from left to right into a ServerOptions that starts from its defaults, so a
 * repeated option keeps its last value. Options without a value are handled first in the loop;
 * whatever gets past them takes the next argument as its value. Numbers are checked here, while
 * paths and the store URL are passed on as given. The first bad argument ends the parse with a
 * message and an exit code.
 */
#include "server/options.hpp"

#include <charconv>
#include <cstring>

namespace sextet::server {
namespace {

constexpr const char* kUsage = R"(usage: sextet-server [options]
The Sextet leaderboard: HTTP and JSON under /v1/.

  --listen HOST:PORT   address to serve (default 127.0.0.1:8080; port 0 takes a free one)
  --db URL             sqlite:PATH (default sqlite:sextet-server.sqlite) or postgresql://...
  --web DIR            also serve the web build's folder at /
  --boards FILE        services.json naming the boards (default: the installed assets)
  --pepper FILE        the secret key of the player hashes (default: beside an SQLite file;
                       required with PostgreSQL, the same file for every instance)
  --threads N          request threads, one per open connection (default 32; the store
                       opens at most 16 connections)
  --player-rate R      posts a second per player, 0 for no limit (default 1, bursts of 10)
  --address-rate R     posts a second per address, 0 for no limit (default 20, bursts of 100)
  --trust-proxy        take the client's address from X-Forwarded-For (behind a reverse proxy)
  --quiet              no line per request
  --help, --version
)";

// The whole string must be used up: "5x" fails because end stops at the x, and an empty string
// because end never moves. The bounds also turn away infinity, and NaN, for which each comparison
// is false.
bool number(const char* s, double& out) {
    char* end = nullptr;
    out = std::strtod(s, &end);
    return end && *end == '\0' && end != s && out >= 0 && out < 1e9;
}

// from_chars accepts no leading space or plus sign and reports overflow through ec. Since out can
// be written even when the range test fails, callers must not use it after a false.
bool whole(const char* s, int& out, int lo, int hi) {
    const char* end = s + std::strlen(s);
    auto [p, ec] = std::from_chars(s, end, out);
    return ec == std::errc() && p == end && out >= lo && out <= hi;
}

}  // namespace

std::optional<ServerOptions> parseServerOptions(int argc, char** argv, std::string& message, int& exitCode) {
    ServerOptions o;
    auto fail = [&](const std::string& why) -> std::optional<ServerOptions> {
        message = "sextet-server: " + why + "\n" + kUsage;
        exitCode = 2;
        return std::nullopt;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            message = kUsage;
            exitCode = 0;
            return std::nullopt;
        }
        if (a == "--version") {
            message = std::string("sextet-server ") + SEXTET_VERSION + "\n";
            exitCode = 0;
            return std::nullopt;
        }
        if (a == "--quiet") {
            o.quiet = true;
            continue;
        }
        if (a == "--trust-proxy") {
            o.trustProxy = true;
            continue;
        }
        // This also catches a stray word in last place: a final "--db" needs a value, while a
        // final "db" is an unknown argument.
        if (i + 1 >= argc) return fail(a.rfind("--", 0) == 0 ? a + " needs a value" : "unknown argument " + a);
        const char* v = argv[++i];
        if (a == "--listen") {
            const std::string s = v;
            // Splitting at the last colon keeps IPv6 addresses whole: [::1]:8080 gives port 8080
            // and host [::1], whose brackets are then removed to leave ::1.
            const auto colon = s.rfind(':');
            if (colon == std::string::npos || colon == 0 || !whole(v + colon + 1, o.port, 0, 65535))
                return fail("--listen takes HOST:PORT");
            o.host = s.substr(0, colon);
            if (o.host.size() > 2 && o.host.front() == '[' && o.host.back() == ']') o.host = o.host.substr(1, o.host.size() - 2);
        } else if (a == "--db") {
            o.db = v;
        } else if (a == "--web") {
            o.webDir = v;
        } else if (a == "--boards") {
            o.boardsFile = v;
        } else if (a == "--pepper") {
            o.pepperFile = v;
        } else if (a == "--threads") {
            if (!whole(v, o.threads, 1, 256)) return fail("--threads takes 1 to 256");
        } else if (a == "--player-rate" || a == "--address-rate") {
            double r = 0;
            if (!number(v, r)) return fail(a + " takes a number of posts a second");
            // The burst follows the rate but stays at one post or more: a player rate of 3 allows
            // 30, while 0.05 would give 0.5 and is raised to 1. For addresses the factor is 5, so
            // the default rate of 20 matches its burst of 100.
            if (a == "--player-rate") o.limits.playerRate = r, o.limits.playerBurst = std::max(1.0, r * 10);
            else o.limits.addressRate = r, o.limits.addressBurst = std::max(1.0, r * 5);
        } else {
            return fail("unknown option " + a);
        }
    }
    return o;
}

}  // namespace sextet::server
