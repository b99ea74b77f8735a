/*
 * Checks how the User profile is saved to and loaded from one file, and what survives when that
 * file is missing, old, damaged or unwritable. Each test works in its own data folder: it changes
 * the single instance, saves it or writes raw bytes in its place, loads, and compares the fields
 * as one tuple. The log capture shows how many problems were reported. Tests that inspect kept
 * bytes or a failed save call waitForSaves first, because the file work may outlast the call that
 * asked for it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <limits>
#include <tuple>

#include "engine/core/log.hpp"
#include "shell/user.hpp"
#include "tests/storage/fixtures.hpp"

using namespace sextet;
using namespace sextet::test;
using json = nlohmann::json;

namespace {

// 2147495993 does not fit a signed 32-bit integer: passed through one, it would come back as
// -2147471303, so a narrowing anywhere in the save or load path shows up.
constexpr std::int64_t kAbove31 = (std::int64_t{1} << 31) + 12345;

// The tuple holds copies, so it is a snapshot that later loads do not alter. A field left out here
// is not compared by the tests that rely on it, so a new profile field belongs in this list and in
// played().
auto fieldsOf(const User& u) {
    return std::tuple(u.highScoreBrakka, u.highScoreDovrak, u.highScoreVindrel, u.highScoreNumoraX4,
                      u.highScoreNumoraX5, u.levelLintaro, u.levelUnlock, u.graphicSettings, u.modeNumora,
                      u.volume, u.bonusPoint, u.countGameDovrak, u.countGameVindrel, u.acceptPrivacy);
}

// A profile with no field at its default.
User played() {
    User u;
    u.highScoreBrakka = kAbove31;
    u.highScoreDovrak = 41;
    u.highScoreVindrel = 520;
    u.highScoreNumoraX4 = 2048;
    u.highScoreNumoraX5 = 4096;
    u.levelLintaro = 12;
    u.levelUnlock = 13;
    u.graphicSettings = GraphicSettings::Low;
    u.modeNumora = ModeNumora::x5;
    // The defaults of volume and bonusPoint are true and 1 rather than zero, so false and 3 are
    // what set them apart.
    u.volume = false;
    u.bonusPoint = 3;
    u.countGameDovrak = 10;
    u.countGameVindrel = 4;
    u.acceptPrivacy = true;
    return u;
}

// Resets the instance on both sides of a test, so no profile leaks from one to the next. The
// folder and the log capture are members: they exist before SetUp and outlive TearDown, so both
// resets run while the test's own folder is in place.
class UserTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setQuiet(true);
        User::resetForTests();
    }
    void TearDown() override {
        User::resetForTests();
        Log::setQuiet(false);
    }
    User& user() { return User::Instance(); }
    // Replaces the profile file with these bytes as they are, without header or checksum,
    // bypassing the profile's own writer. An empty vector leaves a file of length zero, which is
    // not the same case as no file.
    void writeProfile(const std::vector<std::uint8_t>& bytes) {
        std::ofstream(User::PATH_TO_SAVE(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    DataFolderScope data;
    Log::Capture log;
};

TEST_F(UserTest, FirstStartHasTheDefaultsAndNoFile) {
    user().loadUser();
    const User& u = user();
    EXPECT_TRUE(u.volume);
    EXPECT_EQ(u.bonusPoint, 1);
    EXPECT_EQ(u.graphicSettings, GraphicSettings::High);
    EXPECT_EQ(u.modeNumora, ModeNumora::x4);
    EXPECT_EQ(u.highScoreBrakka, 0);
    EXPECT_EQ(std::tuple(u.highScoreDovrak, u.highScoreVindrel, u.highScoreNumoraX4, u.highScoreNumoraX5),
              std::tuple(0, 0, 0, 0));
    EXPECT_EQ(std::tuple(u.levelLintaro, u.levelUnlock, u.countGameDovrak, u.countGameVindrel),
              std::tuple(0, 0, 0, 0));
    EXPECT_FALSE(u.acceptPrivacy);
    // A missing file is the normal first start, so it is not reported, and loading does not create
    // one.
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(fileExists(User::PATH_TO_SAVE()));
}

TEST_F(UserTest, IsOneInstanceAtTheDataFolderPath) {
    User& held = User::Instance();   // kept by some component across frames
    User::Instance().highScoreDovrak = 5;
    EXPECT_EQ(held.highScoreDovrak, 5) << "every caller reaches the same profile";
    EXPECT_EQ(User::PATH_TO_SAVE(), dataFolder() + "/usrData33");
    // Components may hold the reference across frames, so the address has to stay the same through
    // a save and a load.
    User* before = &user();
    user().saveUser();
    user().loadUser();
    EXPECT_EQ(&user(), before) << "a load copies into the instance, never swaps it";
}

TEST_F(UserTest, SaveThenLoadRestoresEveryFieldAcrossARestart) {
    user() = played();
    user().saveUser();
    User::resetForTests();   // a new process: defaults until the load
    // Proves that the reset dropped the played values; otherwise the comparison after the load
    // could pass without anything being read.
    ASSERT_NE(fieldsOf(user()), fieldsOf(played()));
    user().loadUser();
    EXPECT_EQ(fieldsOf(user()), fieldsOf(played()));
    EXPECT_EQ(user().highScoreBrakka, kAbove31);
    EXPECT_TRUE(log.lines().empty());
}

// Bytes of a profile written by the writer that listed its fields by hand, before the profile
// described them once; every later build must still read them.
const std::vector<std::uint8_t> kEarlierProfile{
    0x53, 0x58, 0x55, 0x50, 0x01, 0x00, 0x00, 0x00, 0xed, 0x00, 0x00, 0x00, 0xbe, 0xff, 0xf6, 0xc2,
    0xae, 0x6d, 0x61, 0x63, 0x63, 0x65, 0x70, 0x74, 0x50, 0x72, 0x69, 0x76, 0x61, 0x63, 0x79, 0xf5,
    0x6a, 0x62, 0x6f, 0x6e, 0x75, 0x73, 0x50, 0x6f, 0x69, 0x6e, 0x74, 0x03, 0x6f, 0x63, 0x6f, 0x75,
    0x6e, 0x74, 0x47, 0x61, 0x6d, 0x65, 0x44, 0x6f, 0x76, 0x72, 0x61, 0x6b, 0x04, 0x70, 0x63, 0x6f,
    0x75, 0x6e, 0x74, 0x47, 0x61, 0x6d, 0x65, 0x56, 0x69, 0x6e, 0x64, 0x72, 0x65, 0x6c, 0x05, 0x6f,
    0x67, 0x72, 0x61, 0x70, 0x68, 0x69, 0x63, 0x53, 0x65, 0x74, 0x74, 0x69, 0x6e, 0x67, 0x73, 0x02,
    0x70, 0x68, 0x69, 0x67, 0x68, 0x74, 0x53, 0x63, 0x6f, 0x72, 0x65, 0x42, 0x72, 0x61, 0x6b, 0x6b,
    0x61, 0x1b, 0x00, 0x00, 0x00, 0x01, 0x2a, 0x05, 0xf2, 0x00, 0x70, 0x68, 0x69, 0x67, 0x68, 0x74,
    0x53, 0x63, 0x6f, 0x72, 0x65, 0x44, 0x6f, 0x76, 0x72, 0x61, 0x6b, 0x18, 0x4d, 0x73, 0x68, 0x69,
    0x67, 0x68, 0x74, 0x53, 0x63, 0x6f, 0x72, 0x65, 0x4e, 0x75, 0x6d, 0x6f, 0x72, 0x61, 0x5f, 0x78,
    0x34, 0x19, 0x08, 0x00, 0x73, 0x68, 0x69, 0x67, 0x68, 0x74, 0x53, 0x63, 0x6f, 0x72, 0x65, 0x4e,
    0x75, 0x6d, 0x6f, 0x72, 0x61, 0x5f, 0x78, 0x35, 0x19, 0x10, 0x00, 0x71, 0x68, 0x69, 0x67, 0x68,
    0x74, 0x53, 0x63, 0x6f, 0x72, 0x65, 0x56, 0x69, 0x6e, 0x64, 0x72, 0x65, 0x6c, 0x0c, 0x6c, 0x6c,
    0x65, 0x76, 0x65, 0x6c, 0x4c, 0x69, 0x6e, 0x74, 0x61, 0x72, 0x6f, 0x09, 0x6b, 0x6c, 0x65, 0x76,
    0x65, 0x6c, 0x55, 0x6e, 0x6c, 0x6f, 0x63, 0x6b, 0x0b, 0x6a, 0x6d, 0x6f, 0x64, 0x65, 0x4e, 0x75,
    0x6d, 0x6f, 0x72, 0x61, 0x01, 0x66, 0x76, 0x6f, 0x6c, 0x75, 0x6d, 0x65, 0xf4,
};

TEST_F(UserTest, LoadsAFileWrittenByTheEarlierWriter) {
    writeProfile(kEarlierProfile);
    user().loadUser();
    const User& u = user();
    EXPECT_TRUE(log.lines().empty());
    // Five thousand million needs more than 32 bits, so the old file also covers the wide score.
    EXPECT_EQ(u.highScoreBrakka, 5000000000LL);
    EXPECT_EQ(std::tuple(u.highScoreDovrak, u.highScoreVindrel, u.highScoreNumoraX4, u.highScoreNumoraX5),
              std::tuple(77, 12, 2048, 4096));
    EXPECT_EQ(std::tuple(u.levelLintaro, u.levelUnlock, u.bonusPoint, u.countGameDovrak, u.countGameVindrel),
              std::tuple(9, 11, 3, 4, 5));
    EXPECT_EQ(u.graphicSettings, GraphicSettings::Low);
    EXPECT_EQ(u.modeNumora, ModeNumora::x5);
    EXPECT_FALSE(u.volume);
    EXPECT_TRUE(u.acceptPrivacy);

    user().saveUser();   // and today's writer produces the same bytes for the same profile
    // Comparing whole files fixes the key spellings, their order and the width of the stored
    // numbers as well as the values. A change to any of these in the writer fails here even if
    // loading still works.
    EXPECT_EQ(*readFile(User::PATH_TO_SAVE()), kEarlierProfile);
}

TEST_F(UserTest, UnsavedChangeRevertsOnLoadButStaysWithoutAFile) {
    user().graphicSettings = GraphicSettings::Medium;
    user().loadUser();
    EXPECT_EQ(user().graphicSettings, GraphicSettings::Medium) << "no file yet: nothing to revert to";

    user().graphicSettings = GraphicSettings::High;
    user().saveUser();
    user().graphicSettings = GraphicSettings::Medium;
    user().highScoreNumoraX4 = 99;
    // The save wrote the whole profile, so the load brings back the score of 0 along with the
    // graphic setting.
    user().loadUser();
    EXPECT_EQ(user().graphicSettings, GraphicSettings::High);
    EXPECT_EQ(user().highScoreNumoraX4, 0);
}

TEST_F(UserTest, MissingFieldsKeepTheirValuesUnknownFieldsAreIgnored) {
    user() = played();
    // The stored key is spelt "hightScore", unlike the member highScoreDovrak. Files use that
    // spelling, so a key written as the member is named would count as unknown and be ignored.
    ASSERT_TRUE(writeRecordFile(User::PATH_TO_SAVE(), "SXUP", 1,
                                {{"hightScoreDovrak", 77}, {"fromALaterVersion", "x"}}));
    user().loadUser();
    User expected = played();
    expected.highScoreDovrak = 77;
    EXPECT_EQ(fieldsOf(user()), fieldsOf(expected));
    EXPECT_TRUE(log.lines().empty());
}

// The bytes come from a function, so a record is built only when its case runs. PrintTo makes the
// test output show the case name instead of a raw dump of the object.
struct DamagedCase {
    const char* name;
    std::function<std::vector<std::uint8_t>()> bytes;
    friend void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }
};

// A small valid record for the cases to damage. Its three values (5, true, 2) all differ from
// those in played(), so even a partial copy from a refused file would be noticed.
std::vector<std::uint8_t> savedProfileBytes() {
    return encodeRecord("SXUP", 1, {{"hightScoreBrakka", 5}, {"volume", true}, {"bonusPoint", 2}});
}

// Rewrites the size and checksum of a record whose payload starts at `head`, as a crafted
// file would carry them.
std::vector<std::uint8_t> reframed(std::vector<std::uint8_t> b, std::size_t head) {
    // Offsets count back from the payload: the size takes the four bytes from head - 8 and the
    // checksum the four from head - 4. head must be at least 12, or the unsigned subtraction
    // wraps.
    const std::size_t magic = head - 12, payloadSize = b.size() - head;
    // Stored lowest byte first: a payload of 100001 bytes is 0x000186A1 and becomes A1 86 01 00.
    // This must come before the checksum loop, since the checksum covers the size.
    for (int i = 0; i < 4; ++i) b[magic + 4 + i] = static_cast<std::uint8_t>(payloadSize >> (8 * i));
    // This is the usual reflected CRC-32: it starts from all ones, takes the lowest bit first and
    // is inverted at the end. The bytes before the payload count too, apart from the checksum's
    // own four.
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t k = 0; k < b.size(); ++k) {
        if (k >= magic + 8 && k < head) continue;   // the checksum covers every other byte
        c ^= b[k];
        for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    c = ~c;
    for (int i = 0; i < 4; ++i) b[magic + 8 + i] = static_cast<std::uint8_t>(c >> (8 * i));
    return b;
}

class UserDamaged : public UserTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(UserDamaged, LogsOneLineKeepsTheBytesChangesNothingAndTheNextSaveOverwritesIt) {
    // Starts from values that are not defaults, so the check after the load catches both a partial
    // copy and a fall back to defaults.
    user() = played();
    const auto refused = GetParam().bytes();
    writeProfile(refused);
    user().loadUser();
    EXPECT_EQ(fieldsOf(user()), fieldsOf(played())) << "no field is partly copied";
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains("loading error "));

    user().saveUser();
    waitForSaves();
    EXPECT_EQ(readFile(User::PATH_TO_SAVE() + ".damaged"), refused) << "the refused bytes are kept before the save";
    // The reset forces the values to come from the file, which shows that the save replaced the
    // damaged one. The error count stays at 1 because this second load finds nothing wrong.
    User::resetForTests();
    user().loadUser();
    EXPECT_EQ(fieldsOf(user()), fieldsOf(played()));
    EXPECT_EQ(log.count(LogLevel::Error), 1);
}

// The menu and the games load the profile again as they start: a damaged file is told and
// kept once, while a file damaged anew is told again.
TEST_F(UserTest, ADamagedProfileLoadedAgainIsToldOnce) {
    const std::vector<std::uint8_t> first = {'n', 'o', 't', ' ', 'a', ' ', 'r', 'e', 'c', 'o', 'r', 'd'};
    std::vector<std::uint8_t> second = first;
    // Same length and only the last byte changed, so new damage has to be recognised by content,
    // not by file size.
    second.back() = 'D';
    struct Step {
        const std::vector<std::uint8_t>* bytes;
        int errors;
    };
    // The log is not cleared between steps, so the expected numbers are running totals: 1, 1, 1
    // for the same bytes, then 2 once they change.
    for (Step step : {Step{&first, 1}, Step{&first, 1}, Step{&first, 1}, Step{&second, 2}}) {
        writeProfile(*step.bytes);
        user().loadUser();
        EXPECT_EQ(log.count(LogLevel::Error), step.errors);
        EXPECT_EQ(log.count(LogLevel::Warning), step.errors) << "the bytes kept once per damage";
    }
    waitForSaves();
    // The kept copy follows the latest damage; the first one is replaced.
    EXPECT_EQ(readFile(User::PATH_TO_SAVE() + ".damaged"), second);
}

struct BadFieldCase {
    const char* name;
    json fields;                                  // stored beside a good highScoreDovrak of 41
    std::function<bool(const User&)> keptValue;   // the bad field kept the value it had
};

// One bad field keeps its own value and loses nothing else; the file's bytes are kept.
TEST_F(UserTest, OneBadFieldKeepsItsValueTheOthersLoad) {
    // Each bad value sits beside a good score of 777. The number 1 is not accepted for the bool
    // volume, and 2^40 is refused for bonusPoint rather than cut to its low 32 bits, which would
    // give 0 instead of the 3 it had.
    const BadFieldCase cases[] = {
        {"WrongType", {{"volume", 1}, {"hightScoreBrakka", 777}}, [](const User& u) { return !u.volume; }},
        {"Int32TooWide", {{"bonusPoint", std::int64_t{1} << 40}, {"hightScoreBrakka", 777}},
         [](const User& u) { return u.bonusPoint == 3; }},
        {"TextForANumber", {{"levelLintaro", "twelve"}, {"hightScoreBrakka", 777}},
         [](const User& u) { return u.levelLintaro == 12; }},
    };
    for (const BadFieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        User::resetForTests();
        log.clear();
        json fields = c.fields;
        // 55 differs from the 41 in played(), so a good field that was skipped would show.
        fields["hightScoreDovrak"] = 55;
        const auto bytes = encodeRecord("SXUP", 1, fields);
        writeProfile(bytes);
        user() = played();
        user().loadUser();
        EXPECT_TRUE(c.keptValue(user()));
        EXPECT_EQ(user().highScoreBrakka, 777);
        EXPECT_EQ(user().highScoreDovrak, 55);
        EXPECT_EQ(log.count(LogLevel::Error), 1) << "one line names the field";
        waitForSaves();
        // The whole file is kept although most of it loaded, because the next save would replace
        // the refused value.
        EXPECT_EQ(readFile(User::PATH_TO_SAVE() + ".damaged"), bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, UserDamaged,
    ::testing::Values(
        DamagedCase{"Garbage", [] { return std::vector<std::uint8_t>{'n', 'o', 't', 0, 1, 2, 0xFF}; }},
        DamagedCase{"Truncated",
                    [] {
                        auto b = savedProfileBytes();
                        // The header still announces the full payload size, so three bytes are now
                        // missing from the end.
                        b.resize(b.size() - 3);
                        return b;
                    }},
        DamagedCase{"AnotherRecordKind", [] { return encodeRecord("SXBK", 1, {{"hightScoreBrakka", 5}}); }},
        DamagedCase{"BitFlipped",
                    [] {
                        auto b = savedProfileBytes();
                        // The keys are stored in sorted order, so the last byte is the value of
                        // volume. The flip turns CBOR true (0xF5) into false (0xF4): still well
                        // formed and of the same length, so only the checksum can tell.
                        b.back() ^= 0x01;
                        return b;
                    }},
        // A valid header and checksum around indefinite-length texts nested 100,000 deep.
        DamagedCase{"NestedIndefiniteTexts",
                    [] {
                        // 0xA1 opens a CBOR map of one pair, and each 0x7F opens another text
                        // inside the one before. A reader that recursed for each level would go
                        // 100,000 calls deep; the load has to refuse it with one error line like
                        // the other cases.
                        std::vector<std::uint8_t> payload{0xA1};
                        payload.insert(payload.end(), 100000, 0x7F);
                        auto b = encodeRecord("SXUP", 1, json::object());
                        // The header length is found by taking the encoded empty object off the
                        // end of a real record, so it is not written out here a second time.
                        const std::size_t head = b.size() - json::to_cbor(json::object()).size();
                        b.resize(head);
                        b.insert(b.end(), payload.begin(), payload.end());
                        // Without a matching size and checksum the record would be refused for
                        // those, and the nested payload would not be reached.
                        return reframed(b, head);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

struct RangeCase {
    const char* field;
    json stored;
    std::function<bool(const User&)> tookDefault;
};

// A well-formed file with one value no game could have written: that field takes its
// default with one line, every other field loads as stored.
TEST_F(UserTest, OutOfRangeFieldsTakeTheirDefaultOthersLoad) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // The values have the right type and fit the field, so only the range check can refuse them.
    // Limits differ by field: 0 is refused for bonusPoint, whose default is 1, but is the default
    // of the levels and scores.
    const RangeCase cases[] = {
        {"levelLintaro", kMax, [](const User& u) { return u.levelLintaro == 0; }},
        {"levelUnlock", -1, [](const User& u) { return u.levelUnlock == 0; }},
        {"bonusPoint", kMax, [](const User& u) { return u.bonusPoint == 1; }},
        {"bonusPoint", 0, [](const User& u) { return u.bonusPoint == 1; }},
        {"hightScoreBrakka", -5, [](const User& u) { return u.highScoreBrakka == 0; }},
        {"hightScoreNumora_x4", -1, [](const User& u) { return u.highScoreNumoraX4 == 0; }},
        {"countGameDovrak", -3, [](const User& u) { return u.countGameDovrak == 0; }},
        {"graphicSettings", 7, [](const User& u) { return u.graphicSettings == GraphicSettings::High; }},
        {"modeNumora", -1, [](const User& u) { return u.modeNumora == ModeNumora::x4; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.field << " = " << c.stored);
        log.clear();
        // Neither good value is a default and no case reuses these two keys, so both checks below
        // prove that the rest of the file was read.
        json fields = {{"hightScoreDovrak", 77}, {"volume", false}};
        fields[c.field] = c.stored;
        writeProfile(encodeRecord("SXUP", 1, fields));
        user() = User{};
        user().loadUser();
        EXPECT_TRUE(c.tookDefault(user()));
        EXPECT_EQ(user().highScoreDovrak, 77);
        EXPECT_FALSE(user().volume);
        EXPECT_EQ(log.count(LogLevel::Error), 1);
        // The line has to name the field by its stored key, which is how it can be found in the
        // file.
        EXPECT_TRUE(log.contains(c.field));
    }
}

TEST_F(UserTest, EmptyFileChangesNothing) {
    user() = played();
    // A file of length zero is not treated as damage: no error is logged and the instance keeps
    // its values.
    writeProfile({});
    user().loadUser();
    EXPECT_EQ(fieldsOf(user()), fieldsOf(played()));
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(UserTest, UnwritableDataFolderLogsSavingErrorAndKeepsTheInstance) {
    std::ofstream(data.folder / "file") << "x";
    // The folder would lie beneath a regular file, so it cannot be created whatever the user's
    // permissions are.
    setDataFolderOverride(data.folder / "file/profile");
    User::resetForTests();
    user() = played();
    user().saveUser();
    waitForSaves();
    EXPECT_EQ(fieldsOf(user()), fieldsOf(played()));
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines().back().level, LogLevel::Error);
    EXPECT_EQ(log.lines().back().text.rfind("saving error ", 0), 0u) << log.lines().back().text;
}

TEST_F(UserTest, FullDiskKeepsTheOldProfileWhole) {
    user().highScoreBrakka = 10;
    user().saveUser();
    waitForSaves();   // on disk before the disk fills up
    user() = played();
    {
        FileSizeLimit full(8);
        user().saveUser();
        // Waiting inside the block makes the write happen while the limit holds; after it, the
        // save could succeed.
        waitForSaves();
    }
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains("saving error "));
    EXPECT_EQ(fieldsOf(user()), fieldsOf(played()));
    user().loadUser();
    EXPECT_EQ(user().highScoreBrakka, 10) << "the previous save is still readable";
    // The one entry left is the profile itself, so the failed save cleaned up after itself.
    EXPECT_EQ(entriesIn(data.folder.path), 1) << "no temporary file is left";
}

TEST_F(UserTest, AnotherDataFolderStartsAFreshProfile) {
    user() = played();
    user().saveUser();
    TempFolder other;
    // Changing the folder is enough to get a default profile, without a reset. Nothing is loaded
    // from the new folder here.
    setDataFolderOverride(other.path);
    EXPECT_EQ(fieldsOf(user()), fieldsOf(User{}));
    EXPECT_EQ(User::PATH_TO_SAVE(), other.path + "/usrData33");
    // Goes back before the other folder is destroyed at the end of the test, and the played values
    // return only through the load.
    setDataFolderOverride(data.folder.path);
    user().loadUser();
    EXPECT_EQ(fieldsOf(user()), fieldsOf(played()));
}

}  // namespace
