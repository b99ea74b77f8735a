#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/core.hpp"
#include "engine/storage/file_faults.hpp"
#include "engine/storage/storage.hpp"
#include "shell/user.hpp"
#include "tests/progress/progress_fixture.hpp"

using namespace sextet;
using namespace sextet::test;

namespace {

// A visit as a player makes it: the start, a while of play, a game over's save of the profile
// and a changed setting, a trip to the background, then leaving for another scene and
// quitting, each of which saves what the scene keeps.
void visit(Harness& h, const std::string& scene) {
    ASSERT_TRUE(h.loadScene(scene));
    h.step(20);
    User::Instance().saveUser();
    Prefs::setInt("visited", 1);
    h.engine().applicationPause(true);
    h.step(2);
    h.engine().applicationPause(false);
    h.step(2);
    SceneManager::loadScene(sceneAfter(scene));
    h.step(3);
    h.engine().applicationQuit();
    waitForSaves();
}

class EveryScene : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scenes_ = everyScene();
        played_ = playedFolder();
    }
    static inline std::vector<std::string> scenes_;
    static inline FolderFiles played_;
};

// However the process starts (the menu or --scene), the scene plays on the stored profile,
// and a save it makes keeps the player's progress.
TEST_F(EveryScene, StartsOnTheStoredProfile) {
    for (const std::string& scene : scenes_) {
        SCOPED_TRACE(scene);
        Harness h;
        restoreFolder(played_, h.dataDir());
        ASSERT_TRUE(h.loadScene(scene));
        EXPECT_EQ(User::Instance().highScoreBrakka, 777) << "loaded before the scene was built";
        EXPECT_EQ(User::Instance().levelLintaro, 12);
        h.step(10);
        User::Instance().saveUser();   // what a game over does
        h.engine().applicationQuit();
        EXPECT_EQ(lostProgress(), "");
    }
}

struct FaultKind {
    int error;
    bool persistent;
};

constexpr FaultKind kFaults[] = {{EIO, false}, {ENOSPC, false}, {EACCES, false},
                                 {EIO, true},  {ENOSPC, true},  {EACCES, true}};

// Every file call of a visit fails in turn, once and from then on, with each errno: whatever
// fails, every good file of the player's is intact afterwards.
TEST_F(EveryScene, NoFailingFileCallLosesProgress) {
    int runs = 0, lost = 0;
    for (const std::string& scene : scenes_) {
        SCOPED_TRACE(scene);
        std::int64_t calls = 0;
        {
            Harness h;
            restoreFolder(played_, h.dataDir());
            injectFileFault({});
            visit(h, scene);
            calls = fileCallsCounted();
            ASSERT_EQ(lostProgress(), "") << "a visit without faults keeps everything";
        }
        ASSERT_GT(calls, 0);
        for (std::int64_t at = 0; at < calls; ++at) {
            for (const FaultKind& fault : kFaults) {
                Harness h;
                restoreFolder(played_, h.dataDir());
                injectFileFault({at, fault.error, fault.persistent});
                visit(h, scene);
                injectFileFault({});
                const std::string what = lostProgress();
                ++runs;
                if (what.empty()) continue;
                ++lost;
                ADD_FAILURE() << "call " << at << " of " << calls << " failing with " << std::strerror(fault.error)
                              << (fault.persistent ? " from then on" : " once") << " lost " << what;
            }
        }
    }
    std::printf("file-fault runs: %d, progress lost in %d\n", runs, lost);
}

}  // namespace
