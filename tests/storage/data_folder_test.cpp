/*
 * Checks how the data folder is chosen, created, cleared of leftover temporaries and kept from a
 * second instance. Each test steers the choice with setDataFolderOverride, and the first also
 * through environment variables that EnvVar puts back; dataFolder() or dataFolderInUseElsewhere()
 * then reports the outcome. The override and the log's quiet flag outlive a test, so a test that
 * changes one resets it at its end. Log::Capture counts messages, because several rules here are
 * about saying a thing once.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/log.hpp"
#include "tests/storage/fixtures.hpp"

using namespace sextet;
using namespace sextet::test;

namespace {

struct ResolveCase {
    const char* name;
    bool override;
    bool sextetDir;
    const char* xdg;   // relative to the temp folder when it starts with '/', else as is
    // Appended to the temp folder's path as it stands, so it has to start with '/'.
    const char* expected;
    // googletest finds this through argument-dependent lookup and prints the case's name instead
    // of the struct's raw bytes.
    friend void PrintTo(const ResolveCase& c, std::ostream* os) { *os << c.name; }
};

class DataFolderResolve : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(DataFolderResolve, PicksTheFirstSourceSetAndCreatesIt) {
    const ResolveCase& c = GetParam();
    TempFolder root;
    std::optional<std::string> xdg;
    // "/xdg" becomes an absolute path inside the temp folder, while "relative/xdg" is passed on
    // unchanged to test that a relative value is skipped. A null leaves the variable unset.
    if (c.xdg) xdg = c.xdg[0] == '/' ? root.path + c.xdg : std::string(c.xdg);
    EnvVar sextet("SEXTET_DATA_DIR", c.sextetDir ? std::optional(root / "env") : std::nullopt);
    EnvVar xdgHome("XDG_DATA_HOME", xdg);
    EnvVar home("HOME", root / "home");
    setDataFolderOverride(c.override ? root / "cli" : "");

    const std::string expected = root.path + c.expected;
    EXPECT_EQ(dataFolder(), expected);
    EXPECT_EQ(persistentDataPath(), expected);
    // In the HOME cases not even the home folder exists beforehand, so the whole chain down to
    // .local/share/sextet has to be created.
    EXPECT_TRUE(std::filesystem::is_directory(expected));
    setDataFolderOverride("");
}

// Each row takes away the source that won in the row before and leaves the lower ones set, so a
// wrong order shows up as a wrong path. The names become part of the test names and must be
// unique.
INSTANTIATE_TEST_SUITE_P(
    Sources, DataFolderResolve,
    ::testing::Values(ResolveCase{"OverrideFirst", true, true, "/xdg", "/cli"},
                      ResolveCase{"ThenSextetDataDir", false, true, "/xdg", "/env"},
                      ResolveCase{"ThenXdgDataHome", false, false, "/xdg", "/xdg/sextet"},
                      ResolveCase{"RelativeXdgIgnored", false, false, "relative/xdg", "/home/.local/share/sextet"},
                      ResolveCase{"ThenHome", false, false, nullptr, "/home/.local/share/sextet"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataFolder, UncreatableFolderLogsOneErrorAndKeepsThePath) {
    TempFolder root;
    // With a regular file as the parent, creating the folder fails even for root, which permission
    // bits would not stop.
    std::ofstream(root / "file") << "x";
    const std::string dir = root / "file/sub";
    Log::Capture log;
    Log::setQuiet(true);
    setDataFolderOverride(dir);
    EXPECT_EQ(dataFolder(), dir);
    // The second call must give the same path without trying the log again; the count of one below
    // covers both calls.
    EXPECT_EQ(dataFolder(), dir);
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains("cannot create the data folder " + dir));
    setDataFolderOverride("");
    Log::setQuiet(false);
}

TEST(DataFolder, GenerationMovesOnlyWhenTheOverrideChanges) {
    TempFolder root;
    setDataFolderOverride(root / "a");
    const auto g = dataFolderGeneration();
    setDataFolderOverride(root / "a");
    EXPECT_EQ(dataFolderGeneration(), g);
    setDataFolderOverride(root / "b");
    // Only a difference is required, so callers may compare generations but not rely on the size
    // of the step.
    EXPECT_NE(dataFolderGeneration(), g);
    setDataFolderOverride("");
}

}  // namespace

namespace {

// Kills during saves leave "<name>.tmp-XXXXXX" files; opening the folder clears ours and
// nothing else.
TEST(DataFolder, OpeningItRemovesUnfinishedSavesOfOurPatternOnly) {
    TempFolder root;
    // What marks a file as ours is a name, then ".tmp-", then exactly six letters or digits.
    const char* stale[] = {"usrData33.tmp-Ab12Cd", "prefs.json.tmp-zzzzzz", "leaderboards.json.tmp-000000"};
    // Near misses, each off by one thing: no suffix, seven characters, two characters, no dash
    // part, six characters with '_' and '!' among them, and no name before the suffix.
    const char* kept[] = {"usrData33", "notes.tmp-1234567", "x.tmp-ab", "keep.tmp", "a.tmp-ab_cd!", ".tmp-abcdef"};
    for (const char* name : stale) std::ofstream(root / name) << "half";
    for (const char* name : kept) std::ofstream(root / name) << "mine";
    // The name fits the pattern, "Qwerty" being six letters, so only its being a folder saves it.
    std::filesystem::create_directory(root / "folder.tmp-Qwerty");
    Log::Capture log;
    Log::setQuiet(true);
    setDataFolderOverride(root.path);
    EXPECT_EQ(dataFolder(), root.path);
    Log::setQuiet(false);
    for (const char* name : stale) EXPECT_FALSE(fileExists(root / name)) << name;
    for (const char* name : kept) EXPECT_EQ(readText(root / name), "mine") << name;
    EXPECT_TRUE(std::filesystem::is_directory(root / "folder.tmp-Qwerty")) << "only files are ours";
    // Three files are removed but one warning is logged for the whole sweep.
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
    setDataFolderOverride("");
}

// A second instance on one data folder deletes nothing of the first's and saves nothing.
TEST(DataFolder, ASecondInstanceSweepsNothingAndSavesNothing) {
    TempFolder root;
    std::filesystem::create_directories(root / "data");
    const std::string data = root / "data";
    // The suffix has six characters, so a sweep would take this file if the lock did not prevent
    // it.
    std::ofstream(data + "/prefs.json.tmp-Ab12Cd") << "the first instance's save in flight";
    // The first instance: its lock is an open file description of its own.
    const int first = ::open((data + "/.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(first, 0);
    // flock conflicts between open file descriptions, not processes, so this lock shuts out the
    // storage code in the same process too. LOCK_NB makes a conflict fail at once instead of
    // hanging the test.
    ASSERT_EQ(::flock(first, LOCK_EX | LOCK_NB), 0);

    Log::Capture log;
    Log::setQuiet(true);
    setDataFolderOverride(data);
    EXPECT_TRUE(dataFolderInUseElsewhere());
    EXPECT_TRUE(fileExists(data + "/prefs.json.tmp-Ab12Cd")) << "nothing is deleted from under a live instance";
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains("another Sextet is running on the data folder"));
    std::string error;
    EXPECT_FALSE(writeFileAtomic(data + "/usrData33", std::string_view("x"), &error));
    EXPECT_NE(error.find("saves nothing"), std::string::npos) << error;

    // Once the first has gone, the next start owns the folder.
    ::close(first);
    // Moving to another folder, dropping the holds and coming back plays the part of a restart, so
    // the lock is tried afresh.
    setDataFolderOverride(root / "elsewhere");
    releaseHoldsForTests();
    setDataFolderOverride(data);
    EXPECT_FALSE(dataFolderInUseElsewhere());
    EXPECT_TRUE(writeFileAtomic(data + "/usrData33", std::string_view("x")));
    Log::setQuiet(false);
    setDataFolderOverride("");
}

}  // namespace
