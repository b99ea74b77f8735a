/*
 * Checks a background file writer through three observations: what a read through the writer
 * returns, what is on the disk itself, and what the completion callbacks report. The tests hold
 * the queue to line saves up, release it, wait for it to drain and only then compare the files.
 * One path replaces a queued save, one makes the write fail, and one relies on quitting to empty
 * the queue.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/core/log.hpp"
#include "tests/storage/fixtures.hpp"

using namespace sextet;
using namespace sextet::test;

namespace {

// What is on the disk itself, past the writer's read-through.
std::string onDisk(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Results as the writer thread reports them, in its order.
struct Journal {
    std::mutex mutex;
    std::vector<std::string> entries;
    // The callback keeps a pointer to this journal, so the journal has to outlive every save it
    // was given to.
    SaveDone note(std::string label) {
        return [this, label](bool ok, const std::string&) {
            std::lock_guard lock(mutex);
            entries.push_back(label + (ok ? "" : " failed"));
        };
    }
};

// The hold lasts for a scope, so the inner braces in the tests decide when writing may begin, and
// a failed ASSERT that returns early still lifts it.
struct Paused {
    Paused() { pauseSavesForTests(true); }
    ~Paused() { pauseSavesForTests(false); }
};

TEST(Writer, KeepsTheOrderAndALaterSaveReplacesAQueuedOneInItsPlace) {
    TempFolder dir;
    Journal journal;
    {
        Paused paused;
        saveInBackground(dir / "a", std::string_view("a1"), journal.note("a1"));
        saveInBackground(dir / "b", std::string_view("b1"), journal.note("b1"));
        saveInBackground(dir / "a", std::string_view("a2"), journal.note("a2"));
        saveInBackground(dir / "c", std::string_view("c1"), journal.note("c1"));
        EXPECT_EQ(onDisk(dir / "a"), "<missing>") << "nothing is written while the queue is held";
        EXPECT_EQ(readText(dir / "a"), "a2") << "a read sees the newest handed-over content";
        EXPECT_TRUE(fileExists(dir / "c"));
    }
    waitForSaves();
    // Reading the entries without the lock relies on the wait above: all four callbacks have run
    // by then.
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"a1", "a2", "b1", "c1"}))
        << "one write of a, in a's place, reported to both callers";
    EXPECT_EQ(onDisk(dir / "a"), "a2");
    EXPECT_EQ(onDisk(dir / "b"), "b1");
    EXPECT_EQ(entriesIn(dir.path), 3) << "no temporary file is left";
}

TEST(Writer, AFailedWriteReportsWhyAndLeavesTheOldFile) {
    TempFolder dir;
    ASSERT_TRUE(writeFileAtomic(dir / "kept", std::string_view("old")));
    std::string why;
    bool ok = true;
    {
        // The 4096 bytes cannot fit under a limit of 2. The wait sits inside this scope because
        // the write happens later, and the limit must still hold then.
        FileSizeLimit full(2);
        saveInBackground(dir / "kept", std::string(4096, 'n'), [&](bool written, const std::string& error) {
            ok = written;
            why = error;
        });
        waitForSaves();
    }
    EXPECT_FALSE(ok);
    EXPECT_NE(why.find("cannot write"), std::string::npos) << why;
    EXPECT_EQ(onDisk(dir / "kept"), "old");
    EXPECT_EQ(readText(dir / "kept"), "old") << "a failed save is not read back either";
    EXPECT_EQ(entriesIn(dir.path), 1);
}

// The frame only hands bytes over: the preference store's automatic save and the profile
// reach the disk through the writer, and quitting waits for every queued one.
TEST(Writer, QuitWaitsForTheQueue) {
    Harness h;
    SceneManager::registerScene("WriterTest", [](Scene&) {});
    ASSERT_TRUE(h.loadScene("WriterTest"));
    {
        Paused paused;
        Prefs::setInt("level", 7);
        Prefs::saveInBackground();
        for (int i = 0; i < 20; ++i) saveInBackground(h.dataDir() + "/file" + std::to_string(i), std::to_string(i));
        EXPECT_EQ(onDisk(Prefs::filePath()), "<missing>");
        EXPECT_FALSE(Prefs::isDirty()) << "the text is handed over";
    }
    // The hold ended with the scope above, so the queue can drain here; there is no separate wait,
    // which leaves quitting alone to finish all 21 saves.
    h.engine().applicationQuit();
    EXPECT_NE(onDisk(Prefs::filePath()).find("\"level\": 7"), std::string::npos);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(onDisk(h.dataDir() + "/file" + std::to_string(i)), std::to_string(i));
}

}  // namespace
