// sextet-server: the online leaderboard of Sextet. See README.md ("The leaderboard server").
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "server/http_server.hpp"
#include "server/options.hpp"

using namespace sextet::server;

namespace {

std::string readText(const std::string& path) {
    // A file that cannot be opened reads as empty text, which BoardSet::parse then refuses, so
    // serve reports it under the file's name.
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// services.json as the app finds it: $SEXTET_ASSETS_DIR, the installed share/sextet beside
// bin/, else the source tree it was built from.
std::string defaultBoardsFile() {
    namespace fs = std::filesystem;
    // A variable that is set but empty counts as unset. One that is set wins without a check that
    // the file exists.
    if (const char* env = std::getenv("SEXTET_ASSETS_DIR"); env && *env) return std::string(env) + "/config/services.json";
    char exe[PATH_MAX];
    // readlink adds no terminating zero, so one byte is held back for the one written below.
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        exe[n] = '\0';
        // Two parent steps drop the program's name and its folder: /opt/bin/sextet-server leads to
        // /opt/share/sextet/config/services.json.
        const fs::path installed = fs::path(exe).parent_path().parent_path() / "share/sextet/config/services.json";
        if (fs::exists(installed)) return installed.string();
    }
    return std::string(SEXTET_DEFAULT_ASSETS) + "/config/services.json";
}

// For sqlite:scores.sqlite this gives scores.sqlite.pepper, 7 being the length of the prefix. An
// empty result means an in-memory store or one that is not SQLite, and serve tells the two apart.
std::string pepperFor(const ServerOptions& o) {
    if (!o.pepperFile.empty()) return o.pepperFile;
    if (o.db.rfind("sqlite:", 0) == 0 && o.db != "sqlite::memory:") return o.db.substr(7) + ".pepper";
    return {};
}

int serve(const ServerOptions& o) {
    // libsodium has to be ready before a Pepper draws random bytes or hashes.
    if (!startCrypto()) {
        std::fprintf(stderr, "sextet-server: libsodium cannot start\n");
        return 1;
    }
    const std::string boardsFile = o.boardsFile.empty() ? defaultBoardsFile() : o.boardsFile;
    std::string why;
    auto boards = BoardSet::parse(readText(boardsFile), why);
    if (!boards) {
        std::fprintf(stderr, "sextet-server: %s: %s\n", boardsFile.c_str(), why.c_str());
        return 1;
    }
    const std::string pepperFile = pepperFor(o);
    if (pepperFile.empty() && o.db != "sqlite::memory:") {
        std::fprintf(stderr, "sextet-server: a PostgreSQL store needs --pepper FILE, the same for every instance\n");
        return 2;
    }
    try {
        Pepper pepper = pepperFile.empty() ? Pepper::random() : Pepper::load(pepperFile);
        auto store = openStore(o.db, std::min(o.threads, 16));
        // The store sees the boards first, because the next statement moves them into the service.
        store->prepare(*boards);
        Service service(*store, std::move(*boards), std::move(pepper), o.limits, [] {
            return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        });
        HttpServer http(service, {o.webDir, o.threads, !o.quiet, o.trustProxy});
        const int port = http.bind(o.host, o.port);
        if (port < 0) {
            std::fprintf(stderr, "sextet-server: cannot listen on %s:%d\n", o.host.c_str(), o.port);
            return 1;
        }
        // A stop signal ends the serving loop; requests under way finish first.
        sigset_t stops;
        sigemptyset(&stops);
        sigaddset(&stops, SIGINT);
        sigaddset(&stops, SIGTERM);
        // Threads inherit the signal mask, so blocking comes before the waiter and the serving
        // threads start. Otherwise a stop signal could reach a thread that has not blocked it and
        // kill the process.
        pthread_sigmask(SIG_BLOCK, &stops, nullptr);
        std::thread waiter([&] {
            int sig = 0;
            sigwait(&stops, &sig);
            http.stop();
        });
        // This prints the bound port, which differs from the requested one when that was 0. The
        // flush gets the line out at once even when stdout is a pipe.
        std::printf("sextet-server: listening on http://%s:%d\n", o.host.c_str(), port);
        std::fflush(stdout);
        http.run();
        // If run() returned without a signal, the waiter is still in sigwait, and this wakes it so
        // that join can return. The join must come before stops and http go out of scope, as the
        // waiter holds references to both.
        pthread_kill(waiter.native_handle(), SIGTERM);
        waiter.join();
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sextet-server: %s\n", e.what());
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string message;
    int code = 0;
    const auto options = parseServerOptions(argc, argv, message, code);
    if (!options) {
        // Help and version text, with code 0, goes to stdout; usage errors go to stderr.
        std::fputs(message.c_str(), code == 0 ? stdout : stderr);
        return code;
    }
    return serve(*options);
}
