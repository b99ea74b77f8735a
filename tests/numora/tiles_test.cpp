// The tile views: the queue stays tied to the grid, tiles slide, merge, animate and colour.
#include <random>

#include "engine/render/animator.hpp"
#include "games/numora/look.hpp"
#include "tests/numora/numora_fixture.hpp"

namespace sextet::numora::testing {
namespace {

using Tiles = NumoraScene;

TEST_F(Tiles, QueueMatchesTheGridAfterRandomMoves) {
    for (ModeNumora mode : {ModeNumora::x4, ModeNumora::x5}) {
        boot(mode, 1, 99);
        std::mt19937 pick(5);
        const Key keys[] = {Key::Up, Key::Down, Key::Left, Key::Right};
        int games = 0;
        for (int move = 0; move < 400; ++move) {
            if (board()->lose) {
                board()->ButtonNewGame();
                h->step(2);
                ++games;
            }
            h->key(keys[pick() % 4]);
            ASSERT_TRUE(queueMatchesGrid()) << "after move " << move;
            // Once the slides are over every tile sits on its cell and shows its value.
            h->step(3);
            GameManager& b = *board();
            b.tilegrid.forEach([&](const TileObject& t) {
                EXPECT_EQ(t.tile->transform().position(), b.cellPosition(t.x, t.y));
                EXPECT_EQ(t.tile->getComponent<TileController>()->shownValue(), b.grid.at(t.x, t.y));
            });
            // Removed tiles go back to the pool: nothing but the recorded tiles shows.
            int live = 0;
            for (auto& o : SceneManager::activeScene().objects())
                live += o->name().starts_with("Numora/Tile") && o->activeInHierarchy() && !o->isDestroying();
            ASSERT_EQ(live, tileCount()) << "after move " << move;
        }
        EXPECT_GE(board()->grid.largestTile(), 16) << "the moves did play";
        (void)games;
    }
}

TEST_F(Tiles, SlideTakesAtwentiethOfASecondWhateverTheDistance) {
    for (float length : {1.0f, 3.0f}) {
        boot();
        const int column = static_cast<int>(length);
        std::vector<int> cells(16, 0);
        cells[static_cast<size_t>(column)] = 8;   // row 0
        setBoard(cells);
        GameObject* tile = tileAt(0, column);
        ASSERT_NE(tile, nullptr);
        h->keyDown(Key::Left);
        h->step();   // the tile updates after the board: its slide starts in the move's frame
        auto* mover = tile->getComponent<TileMover>();
        EXPECT_TRUE(mover->translating);
        EXPECT_NEAR(tile->transform().position().x, length * 2 / 3, 1e-3f) << "a third after 1/60 s";
        h->step();
        EXPECT_NEAR(tile->transform().position().x, length / 3, 1e-3f);
        h->step(2);   // three frames make 0.05 s; the fourth covers float rounding
        EXPECT_FALSE(mover->translating);
        EXPECT_EQ(tile->transform().position(), Vec3(0, 0, 0));
        h->keyUp(Key::Left);
        h->step();
    }
}

TEST_F(Tiles, MergePartnerGoesAtOnceAndTheSurvivorPlaysFusion) {
    boot();
    setBoard({0, 2, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Ref<GameObject> left(tileAt(0, 1));
    Ref<GameObject> right(tileAt(0, 3));
    h->keyDown(Key::Left);
    h->step();
    EXPECT_TRUE(left && left->activeInHierarchy());
    // The partner is taken out in the frame of the move, without sliding (its hidden copy may
    // come back at once as the new tile): the survivor is the one tile that slides.
    int sliding = 0;
    board()->tilegrid.forEach([&](const TileObject& t) { sliding += t.mover && t.mover->translating; });
    EXPECT_EQ(sliding, 1) << "the partner is removed in the frame of the move, without sliding";
    EXPECT_EQ(tileCount(), 2) << "the survivor and the new tile";
    GameObject* survivor = left.get();
    ASSERT_NE(survivor, nullptr);
    EXPECT_EQ(survivor->getComponent<Animator>()->currentStateName(), "Fusion");
    h->keyUp(Key::Left);
    h->step(4);
    EXPECT_EQ(survivor->transform().position(), Vec3(0, 0, 0));
    EXPECT_EQ(survivor->getComponent<TileController>()->value->text, "4");
}

TEST_F(Tiles, ValuesAndColoursShowInTheFrameTheyAreMade) {
    struct Case {
        std::vector<int> row0;
        int merged;
        Color color;
        const char* text;
    };
    const Case cases[] = {
        {{8192, 8192, 0, 0}, 16384, Color::black(), "16384"},
        {{1024, 1024, 0, 0}, 2048, {0.929f, 0.761f, 0.18f}, "2048"},
        {{2, 2, 0, 0}, 4, {0.929f, 0.878f, 0.784f}, "4"},
    };
    for (const auto& c : cases) {
        boot();
        std::vector<int> cells(16, 0);
        std::copy(c.row0.begin(), c.row0.end(), cells.begin());
        setBoard(cells);
        h->keyDown(Key::Left);
        h->step();
        auto* tile = tileAt(0, 0)->getComponent<TileController>();
        EXPECT_EQ(tile->value->text, c.text);
        EXPECT_EQ(tile->tileMesh->material().color(), c.color) << c.text;
        // The spawned tile of this very move already shows its number and colour.
        GameManager& b = *board();
        int fresh = 0;
        b.tilegrid.forEach([&](const TileObject& t) {
            if (t.x == 0 && t.y == 0) return;
            ++fresh;
            auto* s = t.tile->getComponent<TileController>();
            EXPECT_EQ(s->value->text, std::to_string(b.grid.at(t.x, t.y)));
            EXPECT_EQ(s->tileMesh->material().color(), tileColor(b.grid.at(t.x, t.y)));
        });
        EXPECT_EQ(fresh, 1);
        h->keyUp(Key::Left);
        h->step();
    }
}

TEST_F(Tiles, SpawnsAreAboutNineTwosInTen) {
    boot(ModeNumora::x4, 1, 1234);
    int twos = 0, spawns = 0;
    for (int game = 0; game < 300; ++game) {
        // The board is counted before the next one is asked for, so the booted board is included.
        // With two tiles on each, 300 boards give the 600 spawns checked below.
        for (int v : board()->grid.cells()) {
            if (v == 0) continue;
            ++spawns;
            twos += v == 2;
        }
        board()->ButtonNewGame();
        h->step(2);
    }
    ASSERT_EQ(spawns, 600);
    // A share of 0.9 means 540 twos in 600, and the margin allows 21 either way. That is nearly
    // three standard deviations, about 0.012 each.
    EXPECT_NEAR(twos / double(spawns), 0.9, 0.035);
}

}  // namespace
}  // namespace sextet::numora::testing
