// Described records: one field list read and written, with lists, maps, nested records and
// 64-bit integers, shaped like the largest record a game keeps (a shop's progress).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/storage/storage.hpp"

namespace sextet::test {
namespace {

using json = nlohmann::json;

// These numbers are what goes into the file, so changing one would give records already written
// another meaning.
enum class Own : std::int32_t { ToBuy = 0, Bought = 1, Chosen = 2 };

struct Colour {
    std::int32_t color = 0;
    std::int32_t cost = 0;
    bool operator==(const Colour&) const = default;
    // One list serves both directions: each call hands over a name and a reference to the member,
    // and the visitor either writes the value or fills it in. The names are the keys in the file,
    // so renaming one makes old data look like a missing field.
    template <class F> void describe(F& f) { f.field("color", color).field("cost", cost); }
};

// Holding a list of records inside a record makes the visitor descend two levels when a Progress
// contains items.
struct Item {
    std::string name;
    Own type = Own::ToBuy;
    std::int32_t cost = 0;
    std::vector<Colour> listColor;
    bool operator==(const Item&) const = default;
    template <class F> void describe(F& f) {
        f.field("name", name).field("type", type).field("cost", cost).field("listColor", listColor);
    }
};

// The defaults are deliberately more than zeros and empty maps, so a test can tell a field that
// kept its default from one that was cleared.
struct Progress {
    std::int64_t overallScore = 0;
    std::string namePlayer = "Player_00";
    float speed = 1.0f;
    bool music = true;
    std::map<std::string, Own> ownedBalls{{"Ball_0", Own::Chosen}};
    std::map<std::int32_t, Own> ownedGuns{{0, Own::Chosen}};
    std::vector<Item> listBall;
    Colour favourite;
    bool operator==(const Progress&) const = default;
    template <class F> void describe(F& f) {
        f.field("overallScore", overallScore)
            .field("namePlayer", namePlayer)
            .field("speed", speed)
            .field("music", music)
            .field("ownedBalls", ownedBalls)
            .field("ownedGuns", ownedGuns)
            .field("listBall", listBall)
            .field("favourite", favourite);
    }
};

// Every field gets a value other than its default, so a field left out of writing or reading makes
// the comparison with a fresh record fail.
Progress played() {
    Progress p;
    // 2^40 + 7 needs more than 32 bits: cut to 32 it would come back as 7, and a float could not
    // hold it exactly.
    p.overallScore = (std::int64_t{1} << 40) + 7;
    p.namePlayer = "Player_07";
    p.speed = 2.5f;
    p.music = false;
    p.ownedBalls = {{"Ball_0", Own::Bought}, {"Ball_3", Own::Chosen}};
    p.ownedGuns = {{0, Own::Bought}, {4, Own::Chosen}};
    p.listBall = {{"Ball_0", Own::ToBuy, 0, {}}, {"Ball_3", Own::ToBuy, 5000, {{1, 10}, {2, 20}}}};
    p.favourite = {6, 300};
    return p;
}

TEST(RecordFields, RoundTripThroughBytesKeepsEveryValue) {
    const Progress before = played();
    auto bytes = encodeRecord("SXBP", 1, recordFields(before));
    auto record = decodeRecord(bytes, "SXBP");
    ASSERT_TRUE(record);
    // Starts from the defaults, so whatever equals the original afterwards must have come from the
    // decoded bytes.
    Progress after;
    std::string error;
    ASSERT_TRUE(readRecordFields(record->fields, after, &error)) << error;
    EXPECT_EQ(after, before);
    EXPECT_EQ(after.overallScore, (std::int64_t{1} << 40) + 7);
}

TEST(RecordFields, TheWrittenLayoutIsPlainNamedFields) {
    const json f = recordFields(played());
    EXPECT_EQ(f["overallScore"], (std::int64_t{1} << 40) + 7);
    // Enum values appear as their numbers, so Bought is 1 and Chosen is 2.
    EXPECT_EQ(f["ownedBalls"], (json{{"Ball_0", 1}, {"Ball_3", 2}}));
    EXPECT_EQ(f["ownedGuns"], (json{{"0", 1}, {"4", 2}})) << "integer keys as decimal text";
    // Index 1 picks the second ball, "Ball_3", and then its second colour, written as {2, 20} in
    // the sample.
    EXPECT_EQ(f["listBall"][1]["listColor"][1], (json{{"color", 2}, {"cost", 20}}));
    EXPECT_EQ(f["favourite"], (json{{"color", 6}, {"cost", 300}}));
}

TEST(RecordFields, MissingFieldsKeepTheirValuesAtEveryDepth) {
    Progress p;
    // The nested record carries only its cost, so its color must keep 0 while cost becomes 9. The
    // unknown key has to be skipped without an error, which lets a reader accept records with
    // extra fields.
    json f = {{"overallScore", 12}, {"favourite", {{"cost", 9}}}, {"unknown", "ignored"}};
    ASSERT_TRUE(readRecordFields(f, p));
    EXPECT_EQ(p.overallScore, 12);
    EXPECT_EQ(p.namePlayer, "Player_00");
    EXPECT_EQ(p.ownedBalls, (std::map<std::string, Own>{{"Ball_0", Own::Chosen}})) << "a missing map keeps its default";
    EXPECT_EQ(p.favourite, (Colour{0, 9}));
}

TEST(RecordFields, ABadValueAnywhereChangesNothingAndNamesItsPath) {
    struct Case {
        const char* what;
        json fields;
        const char* error;
    };
    // The expected messages spell out the path notation: a dot enters a record, and brackets hold
    // a list index or a map key. In the first case the first item's first colour has text as its
    // cost, giving listBall[0].listColor[0].cost. The range case uses 2^33, which is 8589934592
    // and above the 32-bit limit of 2147483647.
    const Case cases[] = {
        {"list item of a nested list", {{"listBall", {{{"name", "B"}, {"listColor", {{{"cost", "x"}}}}}}}},
         "field \"listBall[0].listColor[0].cost\" is not an integer"},
        {"a list that is not one", {{"listBall", 3}}, "field \"listBall\" is not a list"},
        {"a map that is not one", {{"ownedBalls", json::array()}}, "field \"ownedBalls\" is not a map"},
        {"a map value of the wrong type", {{"ownedBalls", {{"Ball_1", "yes"}}}}, "field \"ownedBalls[Ball_1]\" is not an integer"},
        {"an integer key that is not one", {{"ownedGuns", {{"two", 1}}}}, "field \"ownedGuns[two]\" has a key that is not an integer"},
        {"a 32-bit value out of range", {{"ownedGuns", {{"1", std::int64_t{1} << 33}}}}, "field \"ownedGuns[1]\" is out of range"},
        {"a nested record that is not one", {{"favourite", 5}}, "field \"favourite\" is not a record"},
        {"a good field before a bad one", {{"overallScore", 99}, {"speed", "fast"}}, "field \"speed\" is not a number"},
    };
    for (const Case& c : cases) {
        // A fresh filled record for each case means that any change shows. In the last case
        // overallScore is valid and comes before the bad speed, so a reader that assigned as it
        // went would leave 99 behind.
        Progress p = played();
        std::string error;
        EXPECT_FALSE(readRecordFields(c.fields, p, &error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_EQ(p, played()) << c.what << ": nothing is partly copied";
    }
}

}  // namespace
}  // namespace sextet::test
