/*
 * Checks the translation between a list of levels and its JSON form, in both directions.
 * levelListToJson keeps the order of the fields, and levelListFromJson accepts them in whatever
 * order they come but returns nothing, with a reason in error, as soon as one level is damaged.
 * Most tests start from a generated list or from one small valid record that is then changed in a
 * single place.
 */
#include "games/lintaro/level_list.hpp"

#include <gtest/gtest.h>

#include "games/lintaro/rules/generator.hpp"

namespace sextet::lintaro {
namespace {
using nlohmann::json;

TEST(LintaroLevelList, RoundTripKeepsEveryField) {
    std::vector<Level> levels;
    LevelGenerator(3).generatePuzzles(levels);
    // The list goes through CBOR bytes and not just through the JSON value, so number types have
    // to survive the encoding too.
    const std::vector<std::uint8_t> bytes = nlohmann::ordered_json::to_cbor(levelListToJson(levels));
    std::string error;
    const auto back = levelListFromJson(json::from_cbor(bytes), error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->size(), levels.size());
    for (size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ((*back)[i].winValue, levels[i].winValue);
        EXPECT_TRUE((*back)[i].sameLayout(levels[i])) << i;
    }
}

// The file keeps each level's fields in the record's order; a reader takes either order, so
// lists written with sorted keys (alphabetical: height, pieces, width, winValue) still load.
TEST(LintaroLevelList, FieldsAreWrittenInRecordOrderAndReadInAnyOrder) {
    std::vector<Level> levels;
    LevelGenerator(3).generatePuzzles(levels);
    // Read back as ordered_json, since plain json would sort the keys and hide the order in which
    // they were written.
    const auto written = nlohmann::ordered_json::from_cbor(nlohmann::ordered_json::to_cbor(levelListToJson(levels)));
    std::vector<std::string> keys;
    for (const auto& [key, value] : written["levels"][0].items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"winValue", "width", "height", "pieces"}));

    const json sorted = json::from_cbor(json::to_cbor(json(written)));   // std::map order
    std::vector<std::string> sortedKeys;
    for (const auto& [key, value] : sorted["levels"][0].items()) sortedKeys.push_back(key);
    // If both orders were equal, the load below would say nothing about order, so the test stops
    // here.
    ASSERT_NE(sortedKeys, keys);
    std::string error;
    const auto back = levelListFromJson(sorted, error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE((*back)[0].sameLayout(levels[0]));
}

TEST(LintaroLevelList, DamagedRecordsAreRefusedWhole) {
    const json good = {{"winValue", 1}, {"width", 2}, {"height", 1}, {"pieces", {{1}, {1}}}};
    // Puts the changed copy after an intact level, at index 1. A reader that kept the good part
    // would return one level, and the test would notice.
    auto with = [&](const char* field, json value) {
        json l = good;
        l[field] = std::move(value);
        return json{{"levels", {good, l}}};
    };
    json missing = good;
    missing.erase("height");
    struct Case {
        const char* name;
        json record;
        const char* fragment;
    };
    // Some values would pass if they were merely converted: 4294967298 is 2^32 + 2 and cut to 32
    // bits gives 2, the correct width, and 1.5 cut to a whole number gives the valid type 1. Level
    // numbers in the messages count from 0.
    const Case cases[] = {
        {"not a map", json::array({1, 2}), "no levels"},
        {"levels not a list", json{{"levels", 3}}, "no levels"},
        {"entry not a map", json{{"levels", {good, 5}}}, "level 1: level is not a record"},
        {"missing field", json{{"levels", {missing}}}, "level 0: field height"},
        {"text width", with("width", "2"), "field width"},
        {"width beyond 32 bits", with("width", 4294967298LL), "field width"},
        {"grid narrower", with("width", 3), "columns"},
        {"ragged grid", with("pieces", {{1}, {1, 0}}), "rows"},
        {"unknown type", with("pieces", {{1}, {9}}), "unknown piece type 9"},
        {"float type", with("pieces", {{1}, {1.5}}), "not a 32-bit integer"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(levelListFromJson(c.record, error)) << c.name;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.name << ": " << error;
    }
}

TEST(LintaroLevelList, UnknownFieldsAreIgnored) {
    // One extra field sits inside the level and another beside the list, so both depths are
    // covered.
    json record = {{"levels", {{{"winValue", 1}, {"width", 2}, {"height", 1}, {"pieces", {{1}, {1}}}, {"hint", "x"}}}},
                   {"comment", "made by hand"}};
    std::string error;
    const auto levels = levelListFromJson(record, error);
    ASSERT_TRUE(levels) << error;
    EXPECT_EQ(levels->size(), 1u);
}

}  // namespace
}  // namespace sextet::lintaro
