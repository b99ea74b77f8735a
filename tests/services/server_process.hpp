#pragma once
// A real sextet-server for the client tests: a child process on a loopback port with an SQLite
// file in a temporary folder, started and stopped by the test.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace sextet::test {

class ServerProcess {
public:
    explicit ServerProcess(std::string folder) : folder_(std::move(folder)) {
        std::filesystem::create_directories(folder_);
        std::ofstream(folder_ + "/services.json")
            << R"({"leaderboard":{"ids":{"Numora":"board.numora","Brakka":"board.brakka"}}})";
    }
    ~ServerProcess() { stop(); }

    // Starts on `port` (0: a free one, remembered for the next start); false if it did not.
    bool start(int port = 0) {
        if (port == 0) port = port_;
        int out[2];
        if (pipe(out) != 0) return false;
        const std::string listen = "127.0.0.1:" + std::to_string(port);
        const std::string db = "sqlite:" + folder_ + "/board.sqlite", boards = folder_ + "/services.json";
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            close(out[0]);
            execl(SEXTET_SERVER_PATH, SEXTET_SERVER_PATH, "--listen", listen.c_str(), "--db", db.c_str(), "--boards",
                  boards.c_str(), "--quiet", "--player-rate", "0", "--address-rate", "0", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        // It prints "sextet-server: listening on http://127.0.0.1:PORT" once it accepts.
        FILE* in = fdopen(out[0], "r");
        char line[256] = {};
        const bool ok = std::fgets(line, sizeof line, in) != nullptr;
        std::fclose(in);
        const std::string text = line;
        const auto colon = text.rfind(':');
        if (!ok || colon == std::string::npos) {
            stop();
            return false;
        }
        port_ = std::stoi(text.substr(colon + 1));
        return true;
    }
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    std::string folder_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace sextet::test
