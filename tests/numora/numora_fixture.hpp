#pragma once
// Boots "Game_Numora" headless and gives tests a direct hold on the board.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.hpp"
#include "engine/render/renderer.hpp"
#include "engine/services/leaderboard.hpp"
#include "engine/ui/ui.hpp"
#include "games/numora/end_panel.hpp"
#include "games/numora/game_manager.hpp"
#include "games/numora/menu_preview.hpp"
#include "games/numora/numora.hpp"
#include "games/numora/tile_controller.hpp"
#include "games/numora/tile_mover.hpp"
#include "shell/user.hpp"
#include "tests/harness/harness.hpp"

namespace sextet::numora::testing {

// A stand-in for the main menu, holding the demo board.
inline void registerTestMenu() {
    if (!SceneManager::isRegistered("MainMenu"))
        SceneManager::registerScene("MainMenu", [](Scene&) {
            GameObject& menu = GameObject::create("Menu");
            addNumoraMenuDemo(&menu.transform());
        });
}

class NumoraScene : public ::testing::Test {
protected:
    void SetUp() override {
        register_numora_scenes();
        registerTestMenu();
        Leaderboard::resetForTests();
    }

    // Boots the game with the profile given (saved first, as the board reads it from disk).
    void boot(ModeNumora mode = ModeNumora::x4, int bonusPoint = 1, std::uint64_t seed = 7) {
        test::HarnessOptions o;
        o.seed = seed;
        h.reset();   // one engine at a time
        h = std::make_unique<test::Harness>(o);
        User& u = User::Instance();
        u.modeNumora = mode;
        u.bonusPoint = bonusPoint;
        u.saveUser();
        ASSERT_TRUE(h->loadScene("Game_Numora"));
        h->step();
        ASSERT_NE(board(), nullptr);
    }

    GameManager* board() const { return h->findComponent<GameManager>(); }

    // Replaces the grid (row by row) and its tiles, keeping the tile queue consistent.
    void setBoard(const std::vector<int>& cells) {
        GameManager& b = *board();
        b.tilegrid.forEach([](const TileObject& t) {
            if (GameObject* go = t.tile.get()) Object::destroy(go);
        });
        b.tilegrid.clear();
        b.grid.load(cells);
        for (int i = 0; i < b.sizeBoard; ++i)
            for (int j = 0; j < b.sizeBoard; ++j)
                if (b.grid.at(i, j) != 0) b.AddTile(i, j);
        b.UpdateTiles();
        h->step();
    }

    std::vector<int> cells() const { return {board()->grid.cells().begin(), board()->grid.cells().end()}; }
    int tileCount() const { return static_cast<int>(board()->tilegrid.size()); }
    int occupied() const {
        int n = 0;
        for (int v : board()->grid.cells()) n += v != 0;
        return n;
    }

    // The live tile object of a cell, or null.
    GameObject* tileAt(int row, int column) const {
        GameObject* found = nullptr;
        board()->tilegrid.forEachAt(row, column, [&](const TileObject& t) { found = t.tile.get(); });
        return found;
    }

    // Every non-empty cell has exactly one record at its cell, with a live tile; no empty one has any.
    ::testing::AssertionResult queueMatchesGrid() const {
        GameManager& b = *board();
        std::vector<int> records(b.grid.cells().size(), 0);
        bool dead = false;
        b.tilegrid.forEach([&](const TileObject& t) {
            ++records[static_cast<size_t>(t.x * b.sizeBoard + t.y)];
            dead = dead || !t.tile;
        });
        if (dead) return ::testing::AssertionFailure() << "a record holds a destroyed tile";
        for (size_t k = 0; k < records.size(); ++k) {
            const int want = b.grid.cells()[k] != 0 ? 1 : 0;
            if (records[k] != want)
                return ::testing::AssertionFailure()
                       << "cell " << k << " holds " << b.grid.cells()[k] << " with " << records[k] << " records";
        }
        return ::testing::AssertionSuccess();
    }

    // Presses a button through the pointer, as a player would.
    void click(const std::string& path) {
        GameObject* go = h->find(path);
        ASSERT_NE(go, nullptr) << path;
        h->tap(ui::rectOf(*go).screenCenter());
    }

    static constexpr Vec2 kBoardPoint{540, 800};   // on the board, clear of every widget
    std::unique_ptr<test::Harness> h;
};

}  // namespace sextet::numora::testing
