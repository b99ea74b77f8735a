// The saved game's file: boards a merge could overflow, damaged files and slots kept as a
// copy before they are replaced, and a file that cannot be read, which is never written over.
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

#include "engine/core/log.hpp"
#include "engine/storage/file_faults.hpp"
#include "engine/storage/storage.hpp"
#include "games/numora/rules/board.hpp"
#include "games/numora/saved_game.hpp"
#include "tests/harness/harness.hpp"

namespace sextet::numora::testing {
namespace {

using nlohmann::json;

class SavedGameFile : public ::testing::Test {
protected:
    void TearDown() override {
        injectFileFault({});
        waitForSaves();
        releaseHoldsForTests();
    }

    static json slot(int size, std::vector<std::int32_t> cells, int score = 12) {
        return {{"size", size}, {"cells", cells}, {"score", score}, {"win", false}, {"keep", false}};
    }
    static std::vector<std::int32_t> board(int size, std::vector<std::int32_t> head) {
        head.resize(static_cast<std::size_t>(size * size), 0);
        return head;
    }
    // Writes the slots as the app would, and returns the file's bytes.
    static std::vector<std::uint8_t> writeSlots(const json& slots) {
        const auto bytes = encodeRecord("SXNG", 1, slots);
        EXPECT_TRUE(writeFileAtomic(savedGamePath(), bytes));
        return bytes;
    }
    static std::vector<std::uint8_t> onDisk(const std::string& path) {
        waitForSaves();
        return readFile(path).value_or(std::vector<std::uint8_t>{});
    }

    test::Harness h;
};

// Play never makes a tile above 2^(cells + 1); a larger one can only come from a crafted
// file, and two of them side by side would overflow on the next merge.
TEST_F(SavedGameFile, TilesPlayCannotMakeAreRefused) {
    struct Case {
        const char* name;
        int size;
        std::vector<std::int32_t> head;
        bool loads;
    };
    const Case cases[] = {
        {"two 2^30 side by side", 4, {1 << 30, 1 << 30}, false},
        {"2^30 on the 5x5 board", 5, {1 << 30, 2}, false},
        {"above the 4x4 board's largest", 4, {1 << 18, 2}, false},
        {"above the 5x5 board's largest", 5, {1 << 27, 2}, false},
        {"the 4x4 board's largest", 4, {1 << 17, 1 << 16}, true},
        {"the 5x5 board's largest", 5, {1 << 26, 1 << 26}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeSlots({{c.size == 5 ? "x5" : "x4", slot(c.size, board(c.size, c.head))}});
        h.log().clear();
        auto game = loadSavedGame(c.size);
        EXPECT_EQ(game.has_value(), c.loads);
        EXPECT_EQ(h.log().count(LogLevel::Error), c.loads ? 0 : 1);
        if (!game) continue;
        Board b(c.size);
        b.load(std::vector<int>(game->cells.begin(), game->cells.end()));
        for (Direction d : {Direction::Left, Direction::Left, Direction::Up, Direction::Right}) {
            b.move(d);
            EXPECT_GT(b.largestTile(), 0);
        }
    }
}

// What the game stores, its loader reads back: a board with no tile is never stored.
TEST_F(SavedGameFile, ABoardTheLoaderWouldRefuseIsNeverStored) {
    const auto good = board(4, {2, 4});
    storeSavedGame({4, good, 6, false, false});
    storeSavedGame({4, board(4, {}), 0, false, false});
    auto game = loadSavedGame(4);
    ASSERT_TRUE(game.has_value());
    EXPECT_EQ(game->cells, good);
    EXPECT_EQ(h.log().count(LogLevel::Error), 0);
}

// A refused file or slot is kept as one copy before the next save replaces it; a bad slot
// costs that board alone.
TEST_F(SavedGameFile, RefusedBytesAreKeptBeforeTheyAreReplaced) {
    struct Case {
        const char* name;
        std::function<std::vector<std::uint8_t>()> write;
        bool otherSlotKept;
    };
    const json x5 = slot(5, board(5, {8, 8}), 30);
    const Case cases[] = {
        {"damaged file",
         [&] {
             auto bytes = encodeRecord("SXNG", 1, {{"x5", x5}});
             bytes.back() ^= 0x20;
             EXPECT_TRUE(writeFileAtomic(savedGamePath(), bytes));
             return bytes;
         },
         false},
        {"bad x4 board beside a good x5 one",
         [&] { return writeSlots({{"x4", slot(4, board(4, {3, 2}))}, {"x5", x5}}); }, true},
        {"x4 slot of the wrong type", [&] { return writeSlots({{"x4", "board"}, {"x5", x5}}); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(damagedCopyPath(savedGamePath()));
        const auto refused = c.write();
        h.log().clear();
        EXPECT_FALSE(loadSavedGame(4).has_value());
        EXPECT_EQ(h.log().count(LogLevel::Error), 1);

        const auto played = board(4, {4, 2});
        storeSavedGame({4, played, 4, false, false});
        EXPECT_TRUE(onDisk(damagedCopyPath(savedGamePath())) == refused) << "the refused bytes are kept";
        auto game = loadSavedGame(4);
        ASSERT_TRUE(game.has_value());
        EXPECT_EQ(game->cells, played);
        EXPECT_EQ(loadSavedGame(5).has_value(), c.otherSlotKept);
    }
}

// A file that is there but cannot be read is not a missing one: the game starts anew in
// memory, one line says so, and no store or clear of this process writes over the file.
TEST_F(SavedGameFile, AFileThatCannotBeReadIsNeverWrittenOver) {
    struct Case {
        const char* name;
        FileFault fault;   // counted from the load: its stat is call 0, the open 1, the read 3
    };
    const Case cases[] = {
        {"open fails once with EIO", {1, EIO, false}},
        {"open refused with EACCES", {1, EACCES, true}},
        {"read fails once with EIO", {3, EIO, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        releaseHoldsForTests();
        const auto bytes = writeSlots({{"x4", slot(4, board(4, {64, 32}), 500)}, {"x5", slot(5, board(5, {2}))}});
        h.log().clear();
        injectFileFault(c.fault);
        EXPECT_FALSE(loadSavedGame(4).has_value());
        injectFileFault({});
        EXPECT_EQ(h.log().count(LogLevel::Error), 1);

        storeSavedGame({4, board(4, {2, 2}), 0, false, false});
        clearSavedGame(5);
        EXPECT_TRUE(onDisk(savedGamePath()) == bytes) << "the file was written over";
        EXPECT_FALSE(std::filesystem::exists(damagedCopyPath(savedGamePath()))) << "nothing was refused";
        EXPECT_EQ(h.log().count(LogLevel::Error), 1) << "said once";
    }
}

}  // namespace
}  // namespace sextet::numora::testing
