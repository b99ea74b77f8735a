/*
 * Exercises the atomic write, the read, and the protection of files that could not be read or
 * whose content was refused. Faults are made with real means where that works, such as a size
 * limit, a folder in the way, a FIFO or looping links, and otherwise through injectFileFault. A
 * file that cannot be read is held against later writes, while refused bytes are queued as a
 * ".damaged" copy ahead of the next save. Faults, holds and the paused queue outlive a single
 * call, so the tests undo them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <sys/stat.h>

#include "engine/core/log.hpp"
#include "engine/storage/file_faults.hpp"
#include "tests/storage/fixtures.hpp"

using namespace sextet;
using namespace sextet::test;

namespace {

TEST(AtomicWrite, CreatesAndReplacesWithExactBytes) {
    TempFolder dir;
    const std::string path = dir / "data.bin";
    // Zero bytes and 0xFF would expose any handling of the content as C strings or text.
    const std::vector<std::uint8_t> binary = {0, 1, 0xFF, 0, 42};
    // Longer than the five bytes that follow, so a replacement that did not shorten the file would
    // leave a tail.
    ASSERT_TRUE(writeFileAtomic(path, std::string_view("first, longer content")));
    ASSERT_TRUE(writeFileAtomic(path, binary));
    EXPECT_EQ(readFile(path), binary);
    ASSERT_TRUE(writeFileAtomic(path, std::string_view("")));
    // An empty vector, not an empty optional: an empty file is told apart from a missing one, for
    // which readFile gives nothing.
    EXPECT_EQ(readFile(path), std::vector<std::uint8_t>{});
    EXPECT_EQ(entriesIn(dir.path), 1) << "no temporary file is left behind";
}

struct FailureCase {
    const char* name;
    // Arranges the failure for a write to `path` (whose old content is "old"); returns what
    // must stay alive while the write runs.
    std::function<std::shared_ptr<void>(const std::string& path)> arrange;
    // Whether the target exists beforehand and must survive. False where the arrangement removes
    // the folder itself, which leaves nothing to read back.
    bool targetIsFile;
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class AtomicWriteFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(AtomicWriteFailure, LeavesTheOldFileAndNoTemporary) {
    TempFolder dir;
    const std::string path = dir / "target";
    if (GetParam().targetIsFile) {
        ASSERT_TRUE(writeFileAtomic(path, std::string_view("old")));
    }
    std::string error;
    bool written;
    {
        // The guard lives only for this block, so a limit it sets is lifted before the checks
        // below run.
        auto guard = GetParam().arrange(path);
        // 4096 bytes against the 16-byte limit of DiskFull: the file can start to grow, then the
        // write fails partway.
        written = writeFileAtomic(path, std::string(4096, 'n'), &error);
    }
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.empty());
    if (GetParam().targetIsFile) {
        EXPECT_EQ(readText(path), "old");
        EXPECT_EQ(entriesIn(dir.path), 1) << "the temporary file is removed";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, AtomicWriteFailure,
    ::testing::Values(
        FailureCase{"DiskFull",
                    [](const std::string&) { return std::static_pointer_cast<void>(std::make_shared<FileSizeLimit>(16)); },
                    true},
        FailureCase{"FolderMissing",
                    [](const std::string& path) {
                        // This removes the TempFolder's own folder; its destructor ignores the
                        // error code, so cleaning up later does no harm.
                        std::filesystem::remove_all(std::filesystem::path(path).parent_path());
                        return std::shared_ptr<void>();
                    },
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AtomicWrite, FailedReplaceOfAFolderRemovesTheTemporary) {
    TempFolder dir;
    const std::string path = dir / "target";
    std::filesystem::create_directory(path);
    std::ofstream(path + "/keep") << "x";
    std::string error;
    EXPECT_FALSE(writeFileAtomic(path, std::string_view("new"), &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    // The one entry is the target folder itself. A file cannot be renamed over a folder, so the
    // failure may come after the temporary was already written.
    EXPECT_EQ(entriesIn(dir.path), 1);
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST(ReadFile, MissingFileGivesNothingAndAReason) {
    TempFolder dir;
    std::string error;
    EXPECT_FALSE(readFile(dir / "absent", &error));
    // '/' binds tighter than '+', so the path is joined first and then appended to the message.
    EXPECT_NE(error.find("cannot open " + dir / "absent"), std::string::npos) << error;
    EXPECT_FALSE(fileExists(dir / "absent"));
}

struct UnreadableCase {
    const char* name;
    // Makes the file at `path` (holding "player's bytes") unreadable; the fault stays until the read.
    std::function<void(const std::string& path)> arrange;
    friend void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }
};

class UnreadableFile : public ::testing::TestWithParam<UnreadableCase> {
protected:
    void SetUp() override { Log::setQuiet(true); }
    // Runs even when an ASSERT leaves the test early, so no fault or hold reaches the next case.
    void TearDown() override {
        injectFileFault({});
        releaseHoldsForTests();
        Log::setQuiet(false);
    }
};

// A file that is there but cannot be read is not a missing file: it is reported, held, and
// no later write in this process replaces it.
TEST_P(UnreadableFile, IsHeldAndNeverWrittenOver) {
    TempFolder dir;
    const std::string path = dir / "saved";
    ASSERT_TRUE(writeFileAtomic(path, std::string_view("player's bytes")));
    Log::Capture log;
    // Arranged only after the good write above, which would otherwise meet the fault itself.
    GetParam().arrange(path);
    // Has to be true for the link loop as well, where a check that follows links gets an error
    // instead of an answer.
    EXPECT_TRUE(fileExists(path)) << "something is there";
    std::string error;
    EXPECT_FALSE(readFile(path, &error));
    // Cleared before the writes below, so that their refusal comes from the hold and not from the
    // fault.
    injectFileFault({});
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(isHeldForThisProcess(path));
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains("playing on without saving over it"));

    EXPECT_FALSE(writeFileAtomic(path, std::string_view("defaults"), &error));
    // The background path has to respect the hold too, and without logging a second error.
    saveInBackground(path, std::string_view("defaults"));
    waitForSaves();
    EXPECT_EQ(log.count(LogLevel::Error), 1) << "held once, said once";
    // Breaks the link loop, on which is_regular_file would throw. In the other cases there is
    // nothing to remove, which is not an error.
    std::filesystem::remove(path + ".link");
    // Only the injected faults leave the regular file in place; the other cases replaced it. The
    // read below succeeds while the hold lasts, since a hold stops writes, not reads.
    if (std::filesystem::is_regular_file(path)) {
        auto bytes = readFile(path);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "player's bytes");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, UnreadableFile,
    ::testing::Values(
        UnreadableCase{"OpenFailsWithEIO", [](const std::string&) { injectFileFault({1, EIO, false}); }},
        UnreadableCase{"OpenRefusedEACCES", [](const std::string&) { injectFileFault({1, EACCES, true}); }},
        UnreadableCase{"ReadFailsWithEIO", [](const std::string&) { injectFileFault({3, EIO, false}); }},
        UnreadableCase{"StatFailsWithEIO", [](const std::string&) { injectFileFault({0, EIO, true}); }},
        // A FIFO must not hang the start, and a loop of links is not an absent file.
        UnreadableCase{"Fifo",
                       [](const std::string& path) {
                           std::filesystem::remove(path);
                           // A failed ASSERT leaves only this lambda, not the test that called it.
                           ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
                       }},
        UnreadableCase{"LinkLoop",
                       [](const std::string& path) {
                           std::filesystem::remove(path);
                           // path points to path.link and path.link back to path, so resolving
                           // either one fails with ELOOP.
                           std::filesystem::create_symlink(path + ".link", path);
                           std::filesystem::create_symlink(path, path + ".link");
                       }},
        UnreadableCase{"Folder",
                       [](const std::string& path) {
                           std::filesystem::remove(path);
                           // A folder can be opened for reading; it is reading bytes from it that
                           // fails.
                           std::filesystem::create_directory(path);
                       }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RefusedFile, BytesAreKeptBeforeTheNextSaveReplacesThem) {
    TempFolder dir;
    const std::string path = dir / "saved";
    const std::vector<std::uint8_t> refused = {'b', 'a', 'd', 0, 0xFF};
    const std::vector<std::uint8_t> older = {'o', 'l', 'd'};
    ASSERT_TRUE(writeFileAtomic(damagedCopyPath(path), older));
    // Keeps both saves in the queue so that their order can be looked at before anything is
    // written.
    pauseSavesForTests(true);
    Log::setQuiet(true);
    keepRefusedFile(path, refused);
    saveInBackground(path, std::string_view("new"));
    // The copy has to go first: if the new save went first and the process died in between, the
    // refused bytes would be lost.
    EXPECT_EQ(queuedSavesForTests(), (std::vector<std::string>{path + ".damaged", path}));
    pauseSavesForTests(false);
    waitForSaves();
    Log::setQuiet(false);
    EXPECT_EQ(readFile(path + ".damaged"), refused) << "one copy, the newest";
    EXPECT_EQ(readText(path), "new");
}

TEST(RefusedFile, ACopyThatCannotBeWrittenHoldsTheFile) {
    TempFolder dir;
    const std::string path = dir / "saved";
    ASSERT_TRUE(writeFileAtomic(path, std::string_view("refused")));
    std::filesystem::create_directory(damagedCopyPath(path));   // the copy cannot replace a folder
    std::ofstream(damagedCopyPath(path) + "/x") << "x";
    Log::setQuiet(true);
    keepRefusedFile(path, std::vector<std::uint8_t>{'r'});
    saveInBackground(path, std::string_view("new"));
    waitForSaves();
    Log::setQuiet(false);
    // The new save is given up because the copy failed, which left this file as the only place on
    // disk with the refused bytes.
    EXPECT_EQ(readText(path), "refused");
    releaseHoldsForTests();
}

}  // namespace
