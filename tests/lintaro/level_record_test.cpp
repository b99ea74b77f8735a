/*
 * Checks the byte form of the level list: what encodeLevelList writes, decodeLevelList must read
 * back unchanged, and whatever it cannot accept must give no list and a non-empty reason. The list
 * found in the assets folder goes through the same decoder and is then checked as strictly as a
 * freshly generated one.
 */
#include "games/lintaro/level_record.hpp"
#include "games/lintaro/stored_keys.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/storage/storage.hpp"
#include "tests/lintaro/list_checks.hpp"

namespace sextet::lintaro {
namespace {

std::vector<Level> sampleList() {
    std::vector<Level> levels;
    LevelGenerator(9).generatePuzzles(levels);
    return levels;
}

TEST(LintaroLevelRecord, RoundTripThroughTheRecordFormat) {
    const auto levels = sampleList();
    std::string error;
    const auto back = decodeLevelList(encodeLevelList(levels), error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->size(), levels.size());
    for (size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ((*back)[i].winValue, levels[i].winValue);
        EXPECT_TRUE((*back)[i].sameLayout(levels[i])) << i;
    }
}

TEST(LintaroLevelRecord, DamagedBytesReadAsNothing) {
    const auto good = encodeLevelList(sampleList());
    auto flipped = good;
    // Changes exactly one bit, in the middle of the record, and keeps the length, so the size
    // alone cannot reveal the damage.
    flipped[flipped.size() / 2] ^= 0x40;
    const std::vector<std::uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 3));
    const auto foreign = encodeRecord("SXUP", 1, nlohmann::json{{"levels", 1}});
    // This record carries the right magic and is properly encoded, so it is the check of the
    // level's fields that has to refuse it.
    const auto malformed = encodeRecord(kLevelListMagic, 1, nlohmann::json{{"levels", {{{"width", 2}}}}});
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}}, {"flipped bit", flipped}, {"truncated", truncated},
        {"another record", foreign}, {"level without fields", malformed},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(decodeLevelList(c.bytes, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(LintaroLevelRecord, ShippedListIsPlayable) {
    const char* root = std::getenv("SEXTET_ASSETS_DIR");
    // Must stop the test here, because building a std::string from a null pointer is undefined.
    ASSERT_NE(root, nullptr);
    std::string error;
    const auto bytes = readFile(std::string(root) + "/" + kLevelListResource, &error);
    ASSERT_TRUE(bytes) << error;
    const auto levels = decodeLevelList(*bytes, error);
    ASSERT_TRUE(levels) << error;
    test::expectPlayableList(*levels);
}

}  // namespace
}  // namespace sextet::lintaro
