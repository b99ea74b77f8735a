/*
 * Checks that an atomic write either replaces the whole file or leaves the old one as it was, and
 * that reading a missing file reports a reason. The failure cases share one test body: it writes
 * the old content, lets the case arrange a fault, tries a larger write and then inspects the
 * folder. Counting the folder's entries is how a leftover temporary file is noticed.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "tests/storage/fixtures.hpp"

using namespace sextet;
using namespace sextet::test;

namespace {

TEST(AtomicWrite, CreatesAndReplacesWithExactBytes) {
    TempFolder dir;
    const std::string path = dir / "data.bin";
    // Zero and 0xFF bytes would expose code that treats the content as text, and being shorter
    // than the first write exposes old bytes left at the end.
    const std::vector<std::uint8_t> binary = {0, 1, 0xFF, 0, 42};
    ASSERT_TRUE(writeFileAtomic(path, std::string_view("first, longer content")));
    ASSERT_TRUE(writeFileAtomic(path, binary));
    EXPECT_EQ(readFile(path), binary);
    ASSERT_TRUE(writeFileAtomic(path, std::string_view("")));
    // An empty vector is expected here, not a missing result: a file of zero bytes still exists
    // and reads successfully.
    EXPECT_EQ(readFile(path), std::vector<std::uint8_t>{});
    EXPECT_EQ(entriesIn(dir.path), 1) << "no temporary file is left behind";
}

struct FailureCase {
    const char* name;
    // Arranges the failure for a write to `path` (whose old content is "old"); returns what
    // must stay alive while the write runs.
    std::function<std::shared_ptr<void>(const std::string& path)> arrange;
    // True when an old file is written first and must survive; false when the fault removes the
    // folder, leaving nothing to inspect afterwards.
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
        // The guard lives only in this block, so a size limit is lifted before the checks. With
        // DiskFull the 4096 bytes exceed the limit of 16, while the 3 bytes of "old" were written
        // before it applied.
        auto guard = GetParam().arrange(path);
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
                        // This removes the temporary folder itself, so the write has nowhere to
                        // put even its temporary file. No state has to be held, hence the null
                        // guard.
                        std::filesystem::remove_all(std::filesystem::path(path).parent_path());
                        return std::shared_ptr<void>();
                    },
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AtomicWrite, FailedReplaceOfAFolderRemovesTheTemporary) {
    TempFolder dir;
    const std::string path = dir / "target";
    std::filesystem::create_directory(path);
    // The file inside makes the folder non-empty. It does not add to the count below, which looks
    // only at the top level and finds "target" alone.
    std::ofstream(path + "/keep") << "x";
    std::string error;
    EXPECT_FALSE(writeFileAtomic(path, std::string_view("new"), &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_EQ(entriesIn(dir.path), 1);
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST(ReadFile, MissingFileGivesNothingAndAReason) {
    TempFolder dir;
    std::string error;
    EXPECT_FALSE(readFile(dir / "absent", &error));
    // The slash binds tighter than the plus, so the path is joined first and then appended to the
    // message.
    EXPECT_NE(error.find("cannot open " + dir / "absent"), std::string::npos) << error;
    EXPECT_FALSE(fileExists(dir / "absent"));
}

}  // namespace
