/*
 * Checks the preference store against a real file: typed reads and writes, what a save keeps, and
 * what a load makes of damaged, odd or unreadable content. The fixture gives each test a data
 * folder of its own and captures the log. Most persistence checks set values or write the file by
 * hand, call restart() to drop the store from memory, and read back. Loading happens at the first
 * access after that, so a file written by hand must be in place by then.
 */
#include <gtest/gtest.h>

#include <limits>

#include <climits>
#include <fstream>

#include "engine/core/log.hpp"
#include "engine/storage/file_faults.hpp"
#include "tests/storage/fixtures.hpp"

using namespace sextet;
using namespace sextet::test;

namespace {

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override { Log::setQuiet(true); }
    void TearDown() override { Log::setQuiet(false); }

    void restart() { Prefs::reloadForTests(); }
    // Goes round the store, which does not notice: a store that is already loaded needs restart()
    // before it sees this text.
    void writeFile(const std::string& text) { std::ofstream(Prefs::filePath(), std::ios::binary) << text; }

    // Declared before log, so the fresh folder and empty store are set up before capturing starts,
    // and the folder is removed after it ends.
    DataFolderScope data;
    Log::Capture log;
};

TEST_F(PrefsTest, MissingKeysGiveTheDefault) {
    EXPECT_EQ(Prefs::getInt("none"), 0);
    EXPECT_EQ(Prefs::getInt("none", 10), 10);
    EXPECT_EQ(Prefs::getFloat("none"), 0.0f);
    EXPECT_EQ(Prefs::getFloat("none", 2.5f), 2.5f);
    EXPECT_EQ(Prefs::getString("none"), "");
    EXPECT_EQ(Prefs::getString("none", "x"), "x");
    EXPECT_FALSE(Prefs::hasKey("none"));
    EXPECT_FALSE(fileExists(Prefs::filePath())) << "reading never creates the file";
}

TEST_F(PrefsTest, AKeyReadAsAnotherTypeGivesTheDefault) {
    Prefs::setInt("i", 5);
    Prefs::setFloat("f", 1.5f);
    Prefs::setString("s", "7");
    // No conversion takes place, even where it would lose nothing: the int 5 is not read as 5.0f,
    // nor the string "7" as 7.
    EXPECT_EQ(Prefs::getFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(Prefs::getString("i", "d"), "d");
    EXPECT_EQ(Prefs::getInt("f", -1), -1);
    EXPECT_EQ(Prefs::getString("f", "d"), "d");
    EXPECT_EQ(Prefs::getInt("s", -1), -1);
    EXPECT_EQ(Prefs::getFloat("s", -1.0f), -1.0f);
    Prefs::setFloat("i", 3.0f);   // setting another type replaces the value and its type
    EXPECT_EQ(Prefs::getFloat("i"), 3.0f);
    EXPECT_EQ(Prefs::getInt("i", -1), -1);
}

TEST_F(PrefsTest, SavedValuesSurviveARestartExactly) {
    // The extremes would show a detour through float, which turns 2147483647 into 2147483648.
    Prefs::setInt("max", INT_MAX);
    Prefs::setInt("min", INT_MIN);
    // 0.1 has no exact binary form, so the file needs enough digits to come back to the very same
    // float.
    Prefs::setFloat("tenth", 0.1f);
    Prefs::setFloat("whole", 3.0f);
    // The quotes and the newline need escaping in JSON, and the three hex bytes are one UTF-8
    // character that must come back whole.
    Prefs::setString("name", "Vindrel \xE2\x9C\x93 \"quoted\"\n");
    Prefs::setString("empty", "");
    ASSERT_TRUE(Prefs::save());
    EXPECT_FALSE(Prefs::isDirty());
    restart();
    EXPECT_EQ(Prefs::getInt("max"), INT_MAX);
    EXPECT_EQ(Prefs::getInt("min"), INT_MIN);
    EXPECT_EQ(Prefs::getFloat("tenth"), 0.1f);
    EXPECT_EQ(Prefs::getFloat("whole"), 3.0f);
    EXPECT_EQ(Prefs::getInt("whole", -1), -1) << "a whole float stays a float";
    EXPECT_EQ(Prefs::getString("name"), "Vindrel \xE2\x9C\x93 \"quoted\"\n");
    EXPECT_TRUE(Prefs::hasKey("empty"));
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(PrefsTest, UnsavedChangesAreLostOnRestart) {
    Prefs::setInt("kept", 1);
    ASSERT_TRUE(Prefs::save());
    Prefs::setInt("kept", 2);
    Prefs::setInt("lost", 3);
    restart();
    // The 2 existed only in memory, so the saved 1 comes back.
    EXPECT_EQ(Prefs::getInt("kept"), 1);
    EXPECT_FALSE(Prefs::hasKey("lost"));
}

TEST_F(PrefsTest, DeletionsArePersisted) {
    Prefs::setInt("a", 1);
    Prefs::setInt("b", 2);
    ASSERT_TRUE(Prefs::save());
    Prefs::deleteKey("a");
    // A deletion shows at once in memory; the save is needed only for it to last.
    EXPECT_FALSE(Prefs::hasKey("a"));
    EXPECT_EQ(Prefs::getInt("a", 9), 9);
    ASSERT_TRUE(Prefs::save());
    restart();
    EXPECT_FALSE(Prefs::hasKey("a"));
    EXPECT_TRUE(Prefs::hasKey("b"));
    Prefs::deleteAll();
    ASSERT_TRUE(Prefs::save());
    restart();
    EXPECT_FALSE(Prefs::hasKey("b"));
}

TEST_F(PrefsTest, DirtyOnlyWhenSomethingChanged) {
    Prefs::setInt("a", 1);
    ASSERT_TRUE(Prefs::save());
    // Writing the value already there, or deleting an absent key, changes nothing and so must not
    // mark the store dirty.
    Prefs::setInt("a", 1);
    Prefs::deleteKey("absent");
    EXPECT_FALSE(Prefs::isDirty());
    Prefs::setInt("a", 2);
    EXPECT_TRUE(Prefs::isDirty());
}

// PrefsTest is already a googletest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PrefsDamaged : public PrefsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PrefsDamaged, IsOneErrorLineAndEmptyPrefsThenOverwrittenWithACopyKept) {
    writeFile(GetParam());
    // This first access loads the file and logs the error; the later reads must not log it again.
    EXPECT_FALSE(Prefs::hasKey("a"));
    EXPECT_EQ(Prefs::getInt("a", 4), 4);
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains("damaged preference file"));

    Prefs::setInt("a", 5);
    ASSERT_TRUE(Prefs::save());
    // The save overwrites the damaged file, so by now its old bytes have to be in the copy.
    EXPECT_EQ(readText(Prefs::filePath() + ".damaged"), std::string(GetParam())) << "the refused bytes are kept";
    restart();
    EXPECT_EQ(Prefs::getInt("a"), 5);
    // Still one: the file written by the save loads without complaint.
    EXPECT_EQ(log.count(LogLevel::Error), 1);
}

// The array and the quoted text are valid JSON but are refused as well, since the store needs an
// object at the top level.
INSTANTIATE_TEST_SUITE_P(Files, PrefsDamaged,
                         ::testing::Values("", "not json at all", "{\"a\": 1", "[1, 2, 3]", "\"text\"",
                                           "\xFF\xFE\x00\x01"));

TEST_F(PrefsTest, EntriesOfUnknownTypeAreSkippedOthersKept) {
    // An array and a boolean have no counterpart among the store's types, and 99999999999 exceeds
    // the int maximum of 2147483647.
    writeFile(R"({"a": 1, "b": [1], "c": true, "d": 99999999999, "e": "x", "f": 0.5})");
    EXPECT_EQ(Prefs::getInt("a"), 1);
    EXPECT_EQ(Prefs::getString("e"), "x");
    EXPECT_EQ(Prefs::getFloat("f"), 0.5f);
    EXPECT_FALSE(Prefs::hasKey("b"));
    EXPECT_FALSE(Prefs::hasKey("c"));
    EXPECT_FALSE(Prefs::hasKey("d")) << "wider than the store's integers";
    // Skipped entries are named in the log below error level, as the rest of the file is still
    // good.
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    for (const char* key : {"\"b\"", "\"c\"", "\"d\""}) EXPECT_TRUE(log.contains(key)) << "a line names " << key;
}

// JSON has no NaN or infinity; one such token, as an editor or another program may write it,
// loses its own key and nothing else.
TEST_F(PrefsTest, ANonFiniteTokenLosesItsKeyAlone) {
    // 1e999 follows JSON's grammar but overflows a double, whose largest value is about 1.8e308,
    // so it is treated like the bare words.
    const char* tokens[] = {"NaN", "Infinity", "-Infinity", "1e999", "-1e999", "nan", "Inf"};
    for (const char* token : tokens) {
        SCOPED_TRACE(token);
        // Drops the store of the previous round; the new text is loaded by the first getInt below.
        // Clearing the log makes the counts hold for this token alone.
        restart();
        log.clear();
        // The string holding "NaN" and "1e999" and the valid number -0.5e1, which is -5, would
        // catch a filter that removes too much.
        const std::string text = std::string(R"({"TapLevel": 50, "bad": )") + token +
                                 R"(, "name": "x, NaN: 1e999", "half": -0.5e1, "best": 777})";
        writeFile(text);
        EXPECT_EQ(Prefs::getInt("TapLevel"), 50);
        EXPECT_EQ(Prefs::getInt("best"), 777);
        EXPECT_EQ(Prefs::getString("name"), "x, NaN: 1e999") << "strings are left as they are";
        EXPECT_EQ(Prefs::getFloat("half"), -5.0f);
        EXPECT_FALSE(Prefs::hasKey("bad"));
        EXPECT_EQ(log.count(LogLevel::Error), 0);
        EXPECT_TRUE(log.contains("\"bad\"")) << "one line names the key";
        Prefs::setInt("TapLevel", 51);
        ASSERT_TRUE(Prefs::save());
        // The save drops "bad" from the file, so the text as it was found is kept whole in the
        // copy.
        EXPECT_EQ(readText(Prefs::filePath() + ".damaged"), text);
        restart();
        EXPECT_EQ(Prefs::getInt("best"), 777);
    }
}

// A file that is there but cannot be read: the store plays on in memory, says so once, and
// never writes over the player's file.
TEST_F(PrefsTest, AnUnreadableFileIsNeverWrittenOver) {
    writeFile(R"({"TapLevel": 50})");
    injectFileFault({1, EIO, false});   // the open, after the existence check
    EXPECT_EQ(Prefs::getInt("TapLevel", 1), 1);
    // With the fault gone, the failing save below can only come from the hold on the file.
    injectFileFault({});
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    Prefs::setInt("TapLevel", 2);
    EXPECT_FALSE(Prefs::save()) << "not written is not saved";
    Prefs::saveInBackground();
    waitForSaves();
    EXPECT_EQ(Prefs::getInt("TapLevel"), 2) << "play goes on in memory";
    EXPECT_EQ(readText(Prefs::filePath()), R"({"TapLevel": 50})");
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    releaseHoldsForTests();
}

// JSON holds no infinity: a float that is not finite would be saved as null and the key lost.
TEST_F(PrefsTest, FloatsStayFiniteThroughASaveAndARestart) {
    Prefs::setFloat("kept", 2.5f);
    for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(bad);
        log.clear();
        Prefs::setFloat("kept", bad);
        // The bad value is refused with one error and the earlier 2.5 stays, instead of the key
        // being lost.
        EXPECT_EQ(Prefs::getFloat("kept"), 2.5f);
        EXPECT_EQ(log.count(LogLevel::Error), 1);
    }
    // 1e300 fits a double but not a float, whose largest value is about 3.4e38. It is clamped with
    // its sign kept, unlike 1e999 above, which loses its key.
    writeFile(R"({"huge": 1e300, "tiny": -1e300, "fine": 0.25})");
    restart();
    EXPECT_EQ(Prefs::getFloat("huge"), std::numeric_limits<float>::max());
    EXPECT_EQ(Prefs::getFloat("tiny"), -std::numeric_limits<float>::max());
    // Changing another key makes the store dirty, so the save writes the clamped values out again.
    Prefs::setFloat("fine", 0.5f);
    ASSERT_TRUE(Prefs::save());
    restart();
    EXPECT_EQ(Prefs::getFloat("huge"), std::numeric_limits<float>::max()) << "saved as a number, not null";
    EXPECT_EQ(Prefs::getFloat("fine"), 0.5f);
}

TEST_F(PrefsTest, TextThatIsNotUtf8IsSavedNotThrown) {
    // The byte 0xFF never occurs in UTF-8. The literal is split because 'b' is a hex digit and
    // would otherwise be read as part of the escape.
    Prefs::setString("bad", std::string("a\xFF" "b"));
    EXPECT_TRUE(Prefs::save());
    restart();
    // Only the key is required to survive; what becomes of the invalid byte is left open.
    EXPECT_TRUE(Prefs::hasKey("bad"));
}

TEST_F(PrefsTest, FailedSaveLogsOnceKeepsValuesAndRetriesLater) {
    Prefs::setInt("a", 1);
    ASSERT_TRUE(Prefs::save());
    Prefs::setString("big", std::string(4096, 'x'));
    {
        // The 4096-character string cannot fit in 64 bytes, so both saves fail until the block
        // ends and lifts the limit.
        FileSizeLimit full(64);
        EXPECT_FALSE(Prefs::save());
        EXPECT_FALSE(Prefs::save());
    }
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains("cannot save the preferences"));
    // Staying dirty is what lets the later save try again, although no value has been set since.
    EXPECT_TRUE(Prefs::isDirty());
    EXPECT_EQ(Prefs::getString("big").size(), 4096u);
    EXPECT_NE(readText(Prefs::filePath()).find("\"a\": 1"), std::string::npos) << "the old file is intact";

    EXPECT_TRUE(Prefs::save());
    restart();
    EXPECT_EQ(Prefs::getString("big").size(), 4096u);
}

TEST_F(PrefsTest, AnotherDataFolderIsAnotherStore) {
    Prefs::setInt("a", 1);
    ASSERT_TRUE(Prefs::save());
    TempFolder other;
    setDataFolderOverride(other.path);
    // The store follows the data folder without a restart: the new folder has no file, so the key
    // is absent.
    EXPECT_FALSE(Prefs::hasKey("a"));
    // Also moves the store off the other folder before that one is deleted at the end of the test.
    setDataFolderOverride(data.folder.path);
    EXPECT_EQ(Prefs::getInt("a"), 1);
}

}  // namespace
