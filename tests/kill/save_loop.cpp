// The child of the kill test. At its start it checks what the previous child left when it was
// killed (every file whole, as one of its versions, and no temporary file once the data folder
// is open), prints one line of figures, then saves the profile, the preferences and the
// leaderboard as fast as it can until it is killed.
#include <cstdio>
#include <string>

#include <dirent.h>

#include "engine/core/core.hpp"
#include "engine/services/services.hpp"
#include "engine/storage/storage.hpp"
#include "shell/user.hpp"

using namespace sextet;
using json = nlohmann::json;

namespace {

constexpr const char* kBoard = "kill.test.board";

// Every field follows from one round number, so a file mixing two saves is caught.
void fillProfile(User& u, std::int32_t round) {
    u.highScoreNumoraX4 = round;
    u.highScoreNumoraX5 = round ^ 0x5A5A;
    u.highScoreBrakka = (std::int64_t{round} << 33) + round;
    u.levelLintaro = round % 1000;
    u.levelUnlock = round % 1000 + 1;
    u.countGameDovrak = round % 10;
    u.volume = round % 2 == 0;
}

struct Check {
    int files = 0, corrupt = 0, temporaries = 0;
    std::int32_t lastRound = 0;
    std::string why;
    void bad(const std::string& what) {
        ++corrupt;
        if (why.empty()) why = what;
    }
};

void checkProfile(Check& c) {
    if (!fileExists(User::PATH_TO_SAVE())) return;
    ++c.files;
    Log::Capture log;
    User& u = User::Instance();
    u = User{};
    u.highScoreNumoraX4 = -1;   // a load that changes nothing is caught too
    u.loadUser();
    User expected;
    fillProfile(expected, u.highScoreNumoraX4);
    if (log.count(LogLevel::Error) > 0 || u.highScoreNumoraX4 < 0 || u.highScoreBrakka != expected.highScoreBrakka ||
        u.highScoreNumoraX5 != expected.highScoreNumoraX5 || u.levelUnlock != expected.levelUnlock ||
        u.volume != expected.volume)
        c.bad("profile");
    c.lastRound = std::max(c.lastRound, u.highScoreNumoraX4);
}

void checkPrefs(Check& c) {
    if (!fileExists(Prefs::filePath())) return;
    ++c.files;
    Log::Capture log;
    const int round = Prefs::getInt("round", -1);
    if (log.count(LogLevel::Error) > 0 || round < 0 || Prefs::getInt("twice", -1) != 2 * round ||
        Prefs::getString("text") != "round " + std::to_string(round))
        c.bad("preferences");
    c.lastRound = std::max(c.lastRound, round);
}

void checkBoard(Check& c) {
    const std::string path = dataFolder() + "/leaderboards.json";
    if (!fileExists(path)) return;
    ++c.files;
    auto bytes = readFile(path);
    const json root = bytes ? json::parse(bytes->begin(), bytes->end(), nullptr, false) : json();
    if (root.is_discarded() || !root.is_object() || !root.contains("boards") || !root["boards"].contains(kBoard) ||
        !root["boards"][kBoard].is_array() || root["boards"][kBoard].empty())
        c.bad("leaderboard");
}

void countTemporaries(Check& c) {
    DIR* folder = ::opendir(dataFolder().c_str());
    if (!folder) return;
    while (const dirent* e = ::readdir(folder))
        if (std::string(e->d_name).find(".tmp-") != std::string::npos) ++c.temporaries;
    ::closedir(folder);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: save_loop DATA_DIR\n");
        return 2;
    }
    Log::setQuiet(true);
    setDataFolderOverride(argv[1]);
    Engine engine;
    installStorage();
    SceneManager::registerScene("Saves", [](Scene&) {});
    if (!engine.boot("Saves")) return 1;

    Check c;
    countTemporaries(c);   // the folder is open now: leftovers of the last kill are gone
    checkProfile(c);
    checkPrefs(c);
    checkBoard(c);
    std::printf("files %d corrupt %d temporaries %d round %d %s\n", c.files, c.corrupt, c.temporaries, c.lastRound,
                c.why.c_str());
    std::fflush(stdout);

    Leaderboard& board = Leaderboard::instance();
    board.initialize();
    board.signIn(nullptr);
    engine.frame();
    for (std::int32_t round = c.lastRound + 1;; ++round) {
        User& u = User::Instance();
        fillProfile(u, round);
        u.saveUser();
        Prefs::setInt("round", round);
        Prefs::setInt("twice", 2 * round);
        Prefs::setString("text", "round " + std::to_string(round));
        Prefs::saveInBackground();
        board.reportScore(kBoard, round, nullptr);
        engine.frame();
    }
}
