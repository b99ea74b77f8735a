// Brakka's saved progress: defaults, buying levels, the record round trip, repairs of a
// record missing a map, a bad field or a price list out of shape, damaged and unreadable
// files, and failed saves.
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/storage/file_faults.hpp"
#include "engine/storage/storage.hpp"
#include "games/brakka/rules/saturating.hpp"
#include "tests/brakka/brakka_fixture.hpp"

namespace sextet::brakka::test {
namespace {

using Progress = BrakkaTest;

// Returns the shared instance by reference, so a test that needs a fresh player assigns
// SavedProgress{} over it, and whatever it sets is seen by all code that goes through Instance().
SavedProgress& progress() { return SavedProgress::Instance(); }

// Puts raw bytes in place of the file, with no record header or checksum added. The stream is a
// temporary, so it is flushed and closed by the end of the statement and a load right after sees
// all the bytes.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file that can't be read gives "(nothing)", which keeps it apart from an empty file, which
// gives an empty string.
std::string bytesAt(const std::string& path) {
    auto bytes = readFile(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("(nothing)");
}

// Turns encoded bytes into the string form that bytesAt returns, so the two can be compared
// directly.
std::string asText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Whether the refused bytes wait beside the file as its one damaged copy.
::testing::AssertionResult keptAsDamaged(const std::string& refused) {
    // Saving may still be under way when the calls that started it have returned, so the copy is
    // read after the wait.
    waitForSaves();
    const std::string kept = bytesAt(damagedCopyPath(SavedProgress::PATH_TO_SAVE()));
    // The contents decide, while the failure message gives sizes alone because the bytes are
    // binary. A missing copy shows up there as 9 bytes, the length of "(nothing)".
    if (kept == refused) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the damaged copy holds " << kept.size() << " bytes, not the "
                                         << refused.size() << " refused";
}

// Each choice is held twice, as a field and as the Chosen entry of its ownership map, and both
// must agree from the start. Guns are keyed one below their shot count: countShotPlayer 1 goes
// with key 0. The first colour is 4, so colour 0 is still to buy.
TEST_F(Progress, ANewPlayer) {
    const SavedProgress& p = progress();
    EXPECT_EQ(p.overallScore, 0);
    EXPECT_EQ(p.powerLevel, 1);
    EXPECT_EQ(p.speedLevel, 1);
    EXPECT_EQ(p.getSpeedUpCost(), 8);
    EXPECT_EQ(p.getPowerUpCost(), 16);
    EXPECT_EQ(p.getCurrentDifficulty(), 1);
    EXPECT_EQ(p.namePlayer, "Player_00");
    EXPECT_EQ(p.countShotPlayer, 1);
    EXPECT_EQ(p.nameBall, "Ball_0");
    EXPECT_EQ(p.colorBall, 4);
    EXPECT_EQ(p.getCharacterType("Player_00"), TypeOwn::Chosen);
    EXPECT_EQ(p.getCharacterType("Player_01"), TypeOwn::ToBuy);
    EXPECT_EQ(p.getGunType(0), TypeOwn::Chosen);
    EXPECT_EQ(p.getBallType("Ball_0"), TypeOwn::Chosen);
    EXPECT_EQ(p.getColorBallType(4), TypeOwn::Chosen);
    EXPECT_EQ(p.getColorBallType(0), TypeOwn::ToBuy);
}

// A purchase takes the price from overallScore and raises the level by one; a refused one changes
// neither. With 100 points the first power level costs 16 and leaves 84, while 15 points buy
// nothing.
TEST_F(Progress, BuyingALevel) {
    struct Case {
        bool speed;
        std::int64_t bank;
        bool bought;
        std::int64_t left, level;
    };
    const Case cases[] = {
        {true, 8, true, 0, 2},    // a balance equal to the price is enough
        {true, 7, false, 7, 1},
        {false, 16, true, 0, 2},
        {false, 100, true, 84, 2},
        {false, 15, false, 15, 1},
    };
    for (const auto& c : cases) {
        SavedProgress& p = progress();
        // Resets the shared instance in place, so each case starts at level 1 with the first
        // prices, 8 for speed and 16 for power.
        p = SavedProgress{};
        p.overallScore = c.bank;
        EXPECT_EQ(c.speed ? p.buySpeedUp() : p.buyPowerUp(), c.bought) << c.bank;
        EXPECT_EQ(p.overallScore, c.left);
        EXPECT_EQ(c.speed ? p.speedLevel : p.powerLevel, c.level);
    }
    waitForSaves();
    // The test makes no save of its own, so the level read back must come from buying. The fourth
    // case stored power level 2; the fifth reset memory to level 1 and was refused, so a save on
    // refusal would leave 1 in the file and fail here.
    SavedProgress reread;
    reread.loadUser();
    EXPECT_EQ(reread.powerLevel, 2) << "a bought level is saved at once";
}

// The fields are moved off their defaults before saving, so one that is dropped from the record
// comes back as its default and fails the comparison.
TEST_F(Progress, SaveAndLoadRestoreEveryMember) {
    SavedProgress& p = progress();
    // This is 1099511627783; cut to 32 bits it would come back as 7.
    p.overallScore = (std::int64_t{1} << 40) + 7;   // past 32 bits
    p.powerLevel = 33;
    p.speedLevel = 44;
    p.namePlayer = "Player_05";
    p.countShotPlayer = 3;
    p.nameBall = "Ball_2";
    p.colorBall = 2;
    // Each map marks as Chosen the entry its choice field names, gun key 2 for three shots, so the
    // load has no disagreement to settle.
    p.ownedCharacters = {{"Player_00", TypeOwn::Bought}, {"Player_05", TypeOwn::Chosen}};
    p.ownedGuns = {{0, TypeOwn::Bought}, {2, TypeOwn::Chosen}};
    p.ownedBalls = {{"Ball_0", TypeOwn::Bought}, {"Ball_2", TypeOwn::Chosen}};
    p.ownedColorToBalls = {{4, TypeOwn::Bought}, {2, TypeOwn::Chosen}};
    // A changed price that is not below 0 leaves the list in its built-in shape, so it has to
    // survive the round trip and not be repaired.
    p.Player_0[1].cost = 12345;
    p.listBallColor[2].cost = 77;
    p.listPlayer[1].cost = 1;   // the characters on sale always come back as built
    // Copied before saveUser, so the comparisons are with the values set above.
    const SavedProgress saved = p;
    p.saveUser();
    waitForSaves();

    // A new object, so the values set above can reach it through the file alone.
    SavedProgress loaded;
    loaded.loadUser();
    EXPECT_EQ(loaded.overallScore, saved.overallScore);
    EXPECT_EQ(loaded.powerLevel, 33);
    EXPECT_EQ(loaded.speedLevel, 44);
    EXPECT_EQ(loaded.namePlayer, "Player_05");
    EXPECT_EQ(loaded.countShotPlayer, 3);
    EXPECT_EQ(loaded.nameBall, "Ball_2");
    EXPECT_EQ(loaded.colorBall, 2);
    EXPECT_EQ(loaded.ownedCharacters, saved.ownedCharacters);
    EXPECT_EQ(loaded.ownedGuns, saved.ownedGuns);
    EXPECT_EQ(loaded.ownedBalls, saved.ownedBalls);
    EXPECT_EQ(loaded.ownedColorToBalls, saved.ownedColorToBalls);
    EXPECT_EQ(loaded.Player_0, saved.Player_0);
    EXPECT_EQ(loaded.listBallColor, saved.listBallColor);
    // The price of 1 set above is gone: this list is put back as built whatever was in memory when
    // saving.
    EXPECT_EQ(loaded.listPlayer, builtinCharacters());
    EXPECT_EQ(loaded.listBall, builtinBalls());
    // A good record must load without a single repair or complaint in the log.
    EXPECT_EQ(h().log().count(LogLevel::Error), 0);
}

// When a map is gone, the stored choice has nothing to back it, so it falls back together with the
// map. Without ownedGuns, for example, the stored four shots become 1, to match the default map's
// key 0.
TEST_F(Progress, ARecordMissingAMapGetsItsDefaultAndTheMatchingChoice) {
    struct Case {
        const char* map;
        // A plain function pointer is enough here because the lambdas capture nothing.
        void (*check)(const SavedProgress&);
    };
    const Case cases[] = {
        {"ownedCharacters",
         [](const SavedProgress& p) {
             EXPECT_EQ(p.ownedCharacters, (std::map<std::string, TypeOwn>{{"Player_00", TypeOwn::Chosen}}));
             EXPECT_EQ(p.namePlayer, "Player_00");
         }},
        {"ownedGuns",
         [](const SavedProgress& p) {
             EXPECT_EQ(p.ownedGuns, (std::map<std::int32_t, TypeOwn>{{0, TypeOwn::Chosen}}));
             EXPECT_EQ(p.countShotPlayer, 1);
         }},
        {"ownedBalls",
         [](const SavedProgress& p) {
             EXPECT_EQ(p.ownedBalls, (std::map<std::string, TypeOwn>{{"Ball_0", TypeOwn::Chosen}}));
             EXPECT_EQ(p.nameBall, "Ball_0");
         }},
        {"ownedColorToBalls",
         [](const SavedProgress& p) {
             // The default colour is 4, so the stored choice of 3 must not outlive its map.
             EXPECT_EQ(p.ownedColorToBalls, (std::map<std::int32_t, TypeOwn>{{4, TypeOwn::Chosen}}));
             EXPECT_EQ(p.colorBall, 4);
         }},
    };
    for (const auto& c : cases) {
        SavedProgress stored;
        stored.overallScore = 999;
        stored.namePlayer = "Player_03";
        stored.countShotPlayer = 4;
        stored.nameBall = "Ball_1";
        stored.colorBall = 3;
        stored.ownedCharacters["Player_03"] = TypeOwn::Chosen;
        stored.ownedGuns[3] = TypeOwn::Chosen;
        stored.ownedBalls["Ball_1"] = TypeOwn::Chosen;
        stored.ownedColorToBalls[3] = TypeOwn::Chosen;
        // The map is removed from the fields before the record is written, so the file is a
        // well-formed record and the missing map is the one thing the load has to deal with.
        nlohmann::json fields = recordFields(stored);
        fields.erase(c.map);
        ASSERT_TRUE(writeRecordFile(SavedProgress::PATH_TO_SAVE(), "SXBK", 1, fields));
        SavedProgress loaded;
        loaded.ownedCharacters.clear();   // what memory held must not leak in for a missing map
        loaded.loadUser();
        SCOPED_TRACE(c.map);
        c.check(loaded);
        EXPECT_EQ(loaded.overallScore, 999);
        // The maps the record held are taken as read.
        if (std::string(c.map) != "ownedGuns") {
            // Key 3 is the four-shot gun stored above; a default map would not have it as Chosen.
            EXPECT_EQ(loaded.getGunType(3), TypeOwn::Chosen);
        }
        if (std::string(c.map) != "ownedBalls") {
            EXPECT_EQ(loaded.getBallType("Ball_1"), TypeOwn::Chosen);
        }
    }
}

// A refused file must leave memory untouched and must not stop later saves. Each round writes bad
// bytes, loads over known values, saves, and reads the result back with another object.
TEST_F(Progress, ADamagedFileLogsOnceAndKeepsMemoryAndTheNextSaveIsGood) {
    SavedProgress good;
    good.overallScore = 500;
    good.saveUser();
    waitForSaves();
    auto bytes = readFile(SavedProgress::PATH_TO_SAVE());
    ASSERT_TRUE(bytes);
    const std::string whole(bytes->begin(), bytes->end());
    std::string flipped = whole;
    // The mask is not zero, so the middle byte is sure to change while the length stays the same;
    // a check of the size alone would miss it.
    flipped[flipped.size() / 2] ^= 0x5a;
    // The five cases are a file cut in half, one changed byte, plain text, an empty file, and a
    // well-formed record that carries another tag.
    const std::string damaged[] = {whole.substr(0, whole.size() / 2), flipped, "not a record at all", std::string(),
                                   [] {
                                       auto b = encodeRecord("SXUP", 1, nlohmann::json::object());   // the profile's
                                       return std::string(b.begin(), b.end());
                                   }()};
    for (const std::string& bad : damaged) {
        writeBytes(SavedProgress::PATH_TO_SAVE(), bad);
        SavedProgress p;
        // 42 and 7 differ from the defaults and from the 500 in the good file, so a load that
        // resets or partly fills the object shows up.
        p.overallScore = 42;
        p.powerLevel = 7;
        // The log is shared by the rounds, so it is cleared for the count below to cover this load
        // alone.
        h().log().clear();
        p.loadUser();
        EXPECT_EQ(p.overallScore, 42) << bad.size();
        EXPECT_EQ(p.powerLevel, 7);
        // An empty file holds nothing to keep: a warning, and the last damaged copy stays.
        EXPECT_EQ(h().log().count(bad.empty() ? LogLevel::Warning : LogLevel::Error), 1) << bad.size();
        // This save replaces the bad bytes at the path, so from here on the refused bytes can be
        // found in the damaged copy alone.
        p.saveUser();
        waitForSaves();
        if (!bad.empty()) {
            EXPECT_TRUE(keptAsDamaged(bad)) << "the refused bytes are kept before the save";
        }
        SavedProgress again;
        again.loadUser();
        EXPECT_EQ(again.overallScore, 42) << "the next save writes a good file";
    }
}

// A progress whose owner chose Player_03, the four-barrel gun, Ball_1 and colour 3, with 999
// points at power level 7.
SavedProgress playedProgress() {
    SavedProgress p;
    p.overallScore = 999;
    p.powerLevel = 7;
    p.namePlayer = "Player_03";
    p.countShotPlayer = 4;
    p.nameBall = "Ball_1";
    p.colorBall = 3;
    // The maps agree with the choices above, key 3 standing for four shots, so a load of this
    // progress has to repair just what a test breaks in it.
    p.ownedCharacters = {{"Player_00", TypeOwn::Bought}, {"Player_03", TypeOwn::Chosen}};
    p.ownedGuns = {{0, TypeOwn::Bought}, {3, TypeOwn::Chosen}};
    p.ownedBalls = {{"Ball_0", TypeOwn::Bought}, {"Ball_1", TypeOwn::Chosen}};
    p.ownedColorToBalls = {{4, TypeOwn::Bought}, {3, TypeOwn::Chosen}};
    return p;
}

// The shop lays out one card per built-in gun and colour: a list of another length or order
// (or with a price below 0) behind a good checksum is put back as built, the rest loads.
TEST_F(Progress, PriceListsOutOfShapeAreRepairedToTheBuiltInOnes) {
    // Starts from the built-in list in the form the record stores and applies one edit, so each
    // case is wrong in a single way.
    auto guns = [](auto edit) {
        nlohmann::json list = RecordWriter::toValue(builtinGuns());
        edit(list);
        return list;
    };
    auto colours = [](auto edit) {
        nlohmann::json list = RecordWriter::toValue(builtinBallColors());
        edit(list);
        return list;
    };
    struct Case {
        const char* name;
        const char* list;
        nlohmann::json value;
    };
    // The cases break the length (none, one, one too many), the order, the sign of a price, or the
    // identity of a colour.
    const Case cases[] = {
        {"no guns", "Player_0", nlohmann::json::array()},
        {"one gun", "Player_0", guns([](nlohmann::json& l) { l.erase(l.begin() + 1, l.end()); })},
        {"six guns", "Player_0", guns([](nlohmann::json& l) { l.push_back({{"countShot", 6}, {"cost", 9}}); })},
        {"guns out of order", "Player_0", guns([](nlohmann::json& l) { std::swap(l[0], l[1]); })},
        {"a gun below 0", "Player_0", guns([](nlohmann::json& l) { l[2]["cost"] = -80000; })},
        {"no colours", "listBallColor", nlohmann::json::array()},
        {"one colour", "listBallColor", colours([](nlohmann::json& l) { l.erase(l.begin() + 1, l.end()); })},
        {"a colour not on sale", "listBallColor", colours([](nlohmann::json& l) { l[3]["color"] = 5; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json fields = recordFields(playedProgress());
        fields[c.list] = c.value;
        // Encoded after the edit, so the checksum fits the broken list and the load has to judge
        // the list itself. The bytes are kept to compare with the damaged copy.
        const auto bytes = encodeRecord("SXBK", 1, fields);
        ASSERT_TRUE(writeFileAtomic(SavedProgress::PATH_TO_SAVE(), bytes));
        h().log().clear();
        SavedProgress loaded;
        loaded.loadUser();
        // Both lists are checked in each case: the broken one must be repaired and the other must
        // come through as it was.
        EXPECT_EQ(loaded.Player_0, builtinGuns());
        EXPECT_EQ(loaded.listBallColor, builtinBallColors());
        EXPECT_EQ(loaded.overallScore, 999);
        EXPECT_EQ(loaded.countShotPlayer, 4);
        EXPECT_EQ(loaded.getColorBallType(3), TypeOwn::Chosen);
        EXPECT_EQ(h().log().count(LogLevel::Error), 1) << "one line names the list";
        // No saveUser runs in this test, so the copy has to come from the load itself.
        EXPECT_TRUE(keptAsDamaged(asText(bytes)));
    }
}

// One bad field keeps its value and costs nothing else; a bad ownership map is repaired as a
// missing one is, and a bad choice is taken from its map. The file's bytes are kept.
TEST_F(Progress, OneBadFieldKeepsItsValueTheOthersLoad) {
    struct Case {
        const char* field;
        nlohmann::json bad;
        std::function<void(const SavedProgress&)> check;
    };
    // The expected values come from three places. The bad score keeps the 42 set before the load
    // and the bad power level the new object's 1. A bad choice is taken from the Chosen entry of
    // its map, so gun key 3 gives 4 shots. A bad map or price list goes back to the built-in one.
    const Case cases[] = {
        {"overallScore", "lots", [](const SavedProgress& p) { EXPECT_EQ(p.overallScore, 42); }},
        {"powerLevel", 1.5, [](const SavedProgress& p) { EXPECT_EQ(p.powerLevel, 1); }},
        {"namePlayer", 3, [](const SavedProgress& p) { EXPECT_EQ(p.namePlayer, "Player_03"); }},
        {"countShotPlayer", "four", [](const SavedProgress& p) { EXPECT_EQ(p.countShotPlayer, 4); }},
        {"colorBall", nlohmann::json::array(), [](const SavedProgress& p) { EXPECT_EQ(p.colorBall, 3); }},
        {"ownedGuns", "all of them",
         [](const SavedProgress& p) {
             EXPECT_EQ(p.ownedGuns, (std::map<std::int32_t, TypeOwn>{{0, TypeOwn::Chosen}}));
             // The record's own countShotPlayer of 4 is valid, but the repaired map no longer has
             // that gun, so the choice follows the map to 1.
             EXPECT_EQ(p.countShotPlayer, 1);
         }},
        {"Player_0", nlohmann::json::array({{{"countShot", 1}, {"cost", "free"}}}),
         [](const SavedProgress& p) { EXPECT_EQ(p.Player_0, builtinGuns()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        nlohmann::json fields = recordFields(playedProgress());
        fields[c.field] = c.bad;
        const auto bytes = encodeRecord("SXBK", 1, fields);
        ASSERT_TRUE(writeFileAtomic(SavedProgress::PATH_TO_SAVE(), bytes));
        h().log().clear();
        SavedProgress loaded;
        // Differs from both the default 0 and the stored 999, so the result tells whether the
        // score was kept, reset or loaded.
        loaded.overallScore = 42;
        loaded.loadUser();
        c.check(loaded);
        // The broken field is left out here, since its own check has already covered it; in the
        // other cases it must load as stored.
        if (std::string(c.field) != "overallScore") {
            EXPECT_EQ(loaded.overallScore, 999);
        }
        if (std::string(c.field) != "powerLevel") {
            EXPECT_EQ(loaded.powerLevel, 7);
        }
        EXPECT_EQ(loaded.nameBall, "Ball_1");
        EXPECT_EQ(loaded.getCharacterType("Player_03"), TypeOwn::Chosen);
        // One line is expected even where two values change, as with ownedGuns and the choice that
        // follows it.
        EXPECT_EQ(h().log().count(LogLevel::Error), 1) << "one line names the field";
        EXPECT_TRUE(keptAsDamaged(asText(bytes)));
    }
}

// A file that is there but cannot be read is not a missing one: memory stays as it was, one
// line says so, and no save of this process writes over the file.
TEST_F(Progress, AFileThatCannotBeReadIsNeverWrittenOver) {
    struct Case {
        const char* name;
        FileFault fault;   // counted from the load: its stat is call 0, the open 1, the read 3
    };
    // Each fault gives the call to fail, the error to report, and whether later calls fail too:
    // false for the faults that happen once, true for the refusal that lasts.
    const Case cases[] = {
        {"open fails once with EIO", {1, EIO, false}},
        {"open refused with EACCES", {1, EACCES, true}},
        {"read fails once with EIO", {3, EIO, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The hold left by the previous case would keep the save below from writing, so it is
        // lifted before the good file is made.
        releaseHoldsForTests();
        playedProgress().saveUser();
        waitForSaves();
        const std::string good = bytesAt(SavedProgress::PATH_TO_SAVE());
        h().log().clear();
        SavedProgress& p = progress();
        p = SavedProgress{};
        // Enough for the speed level bought below: 20 less 8 leaves 12, and banking 5 makes 17,
        // none of which may reach the file.
        p.overallScore = 20;
        injectFileFault(c.fault);
        p.loadUser();
        // The fault is removed before play goes on, so the disk works again and the hold alone
        // keeps the saves off the file. bytesAt also needs to read the file below.
        injectFileFault({});
        EXPECT_EQ(p.overallScore, 20);
        EXPECT_EQ(h().log().count(LogLevel::Error), 1);

        // Buying saves at once, so this is a first attempt to write over the file, before the
        // explicit saveUser.
        EXPECT_TRUE(p.buySpeedUp()) << "play goes on in memory";
        p.bank(5);
        p.saveUser();
        waitForSaves();
        EXPECT_TRUE(bytesAt(SavedProgress::PATH_TO_SAVE()) == good) << "the file was written over";
        // The one line is from the load; the saves that are held back add no errors of their own.
        EXPECT_EQ(h().log().count(LogLevel::Error), 1) << "said once";
    }
    // Holds last for the whole process, so one left here would stop later tests from saving to
    // this path.
    releaseHoldsForTests();
}

TEST_F(Progress, AFailedSaveLogsTheReasonAndKeepsMemory) {
    // A folder where the file should be: the rename over it fails.
    std::filesystem::create_directories(SavedProgress::PATH_TO_SAVE());
    // With something inside, the folder can't be removed as an empty one could, and finding it
    // afterwards shows that the failed save left the path alone.
    std::filesystem::create_directories(SavedProgress::PATH_TO_SAVE() + "/inside");
    SavedProgress& p = progress();
    p.overallScore = 5;
    p.saveUser();
    waitForSaves();
    // The reason is looked for after the wait, once the save has run and failed.
    EXPECT_TRUE(h().log().contains("saving error "));
    EXPECT_EQ(p.overallScore, 5);
    EXPECT_TRUE(std::filesystem::is_directory(SavedProgress::PATH_TO_SAVE() + "/inside"));
}

// A missing file is the normal state of a new player: the load logs no error and leaves the object
// as it was, so the 3 set here stays and is not reset to 0.
TEST_F(Progress, AMissingFileKeepsTheDefaults) {
    SavedProgress p;
    p.overallScore = 3;
    p.loadUser();
    EXPECT_EQ(p.overallScore, 3);
    EXPECT_EQ(h().log().count(LogLevel::Error), 0);
}

// There is room for 5 more points and 100 are banked, so the total stops at the limit and the
// other 95 are dropped. Plain signed addition would overflow here, which is undefined behaviour in
// C++.
TEST_F(Progress, TheBankHoldsAtItsLimit) {
    SavedProgress p;
    p.overallScore = kInt64Max - 5;
    p.bank(100);
    EXPECT_EQ(p.overallScore, kInt64Max);
}

}  // namespace
}  // namespace sextet::brakka::test
