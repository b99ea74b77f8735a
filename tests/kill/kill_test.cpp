#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "tests/harness/harness.hpp"

namespace {

constexpr int kKills = 300;

struct Child {
    pid_t pid = -1;
    FILE* out = nullptr;
};

Child start(const std::vector<std::string>& args) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    return {pid, ::fdopen(pipeFds[0], "r")};
}

std::string firstLine(Child& c) {
    char line[512] = {};
    if (!std::fgets(line, sizeof line, c.out)) return {};
    return line;
}

int finish(Child& c, int signal) {
    if (signal) ::kill(c.pid, signal);
    int status = 0;
    ::waitpid(c.pid, &status, 0);
    std::fclose(c.out);
    return status;
}

// A child saves the profile, the preferences and the leaderboard in a loop and is killed at a
// random moment; the next child checks what is on disk before it starts saving. The pauses
// only spread the kills over the save cycle; nothing is measured.
TEST(KillTest, EveryFileLoadsWholeAfterHundredsOfKills) {
    const std::string dir = sextet::test::makeTempDir("sextet-kill-");
    std::mt19937 rng(2024);
    int files = 0, corrupt = 0, temporaries = 0, lastRound = 0;
    for (int kill = 0; kill <= kKills; ++kill) {
        Child child = start({SAVE_LOOP_PATH, dir});
        ASSERT_GT(child.pid, 0);
        const std::string line = firstLine(child);
        int f = 0, c = 0, t = 0, round = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "files %d corrupt %d temporaries %d round %d", &f, &c, &t, &round), 4)
            << "kill " << kill << ": " << line;
        EXPECT_EQ(c, 0) << "kill " << kill << ": " << line;
        EXPECT_EQ(t, 0) << "kill " << kill << ": " << line;
        EXPECT_GE(round, lastRound) << "a save went back in time";
        files += f;
        corrupt += c;
        temporaries += t;
        lastRound = round;
        if (kill == kKills) {
            finish(child, SIGKILL);
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(rng)));
        finish(child, SIGKILL);
    }
    std::printf("kill test: %d kills, %d files checked, %d corrupted, %d temporary files left, last round %d\n", kKills,
                files, corrupt, temporaries, lastRound);
    EXPECT_GT(lastRound, kKills) << "the children did save between kills";
    std::system(("rm -rf '" + dir + "'").c_str());
}

// Ctrl+C and a service manager's stop end a headless run through the quit step, exit code 0.
TEST(KillTest, StopSignalsEndAHeadlessRunCleanly) {
    const std::string dir = sextet::test::makeTempDir("sextet-stop-");
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        Child app = start({SEXTET_PATH, "--headless", "--scene", "MainMenu", "--data-dir", dir, "--seed", "1"});
        ASSERT_GT(app.pid, 0);
        // Long enough to be past start-up in any build; the result does not depend on it.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const int status = finish(app, signal);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    std::system(("rm -rf '" + dir + "'").c_str());
}

}  // namespace
