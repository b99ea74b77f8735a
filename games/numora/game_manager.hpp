#pragma once
// The Numora board component: the board model, its moves, score and best scores, the tile
// views (tile_views.cpp) and the game in progress kept as the scene is left. Its input
// (swipe_controls.hpp, keyboard.hpp), the end panel (end_panel.hpp) and the menu's demo
// (menu_preview.hpp) are components of their own that act through it.
#include <optional>
#include <span>

#include "engine/audio/audio.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/resources.hpp"
#include "engine/ui/graphic.hpp"
#include "games/common/pool.hpp"
#include "games/numora/rules/board.hpp"
#include "games/numora/rules/tile_queue.hpp"

namespace sextet::numora {

class EndPanel;
class TileController;
class TileMover;

// One visible tile and its cell: `x` is the row and `y` the column.
struct TileObject {
    Ref<GameObject> tile;
    int x = 0;
    int y = 0;
    // The tile's own components, looked up once when it is made; reached only through
    // controllerOf/moverOf, which check that the tile still exists.
    TileController* controller = nullptr;
    TileMover* mover = nullptr;
};

TileController* controllerOf(const TileObject& t);
TileMover* moverOf(const TileObject& t);

inline constexpr int kWinningTile = 2048;   // 2^11
inline constexpr float kDemoOffsetX = 30;   // the menu's board, apart from the game's

class GameManager final : public Component, private BoardListener {
public:
    // Set by the scene builder; any may be left unset (the menu demo has no labels).
    Ref<ui::Text> ModeButtonText;
    Ref<GameObject> Grid_x5;
    Ref<GameObject> sceneCamera;
    Ref<EndPanel> endPanel;
    Ref<ui::Text> scoreLabel;
    Ref<ui::Text> scoreBest;
    Template Tile;
    // Player comforts: the "+N" that rises from the score at each merging move, and the
    // source the move sounds play on.
    Ref<ui::Text> scorePop;
    Ref<AudioSource> sounds;
    float popBaseY = 0;   // the pop's resting height in its canvas

    int sizeBoard = 4;
    Board grid{4};
    int score = 0;
    bool lose = false;
    bool win = false;
    bool keep = false;
    bool checking = false;
    TileQueue<TileObject> tilegrid;
    float transformXForMiniGame = 0;
    int movesPlayed = 0;   // moves made by the player or the demo this game

    void ButtonNewGame();
    void ButtonExit();
    void ModeButton();
    // Sets `keep`, hides the panel and lets play go on past the winning tile.
    void ButtonKeepGoing();
    // Takes back the last move that changed the board (one step; none across a new game).
    void ButtonUndo();
    bool canUndo() const { return undo_.valid; }

    void makeMoveUp() { makeMove(Direction::Up); }
    void makeMoveDown() { makeMove(Direction::Down); }
    void makeMoveRight() { makeMove(Direction::Right); }
    void makeMoveLeft() { makeMove(Direction::Left); }
    void makeMove(Direction d);
    void makeCheck();

    void addRandomTile();
    void AddTile(int row, int column);
    std::optional<TileObject> FindTile(int row, int column);
    void MoveTile(int row, int column, std::optional<TileObject> t);
    void DeleteTile(int row, int column);
    void AnimateTile(int row, int column);
    void UpdateTiles();
    void checkLose();

    bool isDemo() const { return transformXForMiniGame != 0; }
    // Moves are taken while the game is on: not lost, and not stopped at a win.
    bool inputAllowed() const { return !lose && (!win || keep); }
    int bestScore() const;
    // Where a tile of the cell stands, in world units.
    Vec3 cellPosition(int row, int column) const;

protected:
    void awake() override;
    void start() override;
    void lateUpdate() override;
    void onDestroy() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;

private:
    void lineSlid(std::span<const Cell> from, std::span<const Cell> to) override;
    void tilesMerged(Cell kept, Cell emptied, int value) override;

    void updateLabels();
    void storeBestScore();
    void showPanel(bool won);
    void newGame();
    void rebuildAfterDemoLoss();
    bool restoreGame();
    void saveGame();
    void rebuildTiles();
    GameObject* pooledTile(const Vec3& at);
    void removeTileObject(GameObject& tile);
    void playSound(const ClipRef& clip, float volume);
    void showScorePop(int points);
    void animateScorePop();
    void fitLabelSizes();

    struct Snapshot {
        std::vector<std::int32_t> cells;
        int score = 0;
        bool valid = false;
    };
    Snapshot undo_, beforeMove_;
    bool discardSavedGame_ = false;   // a new game was asked for: leaving stores nothing
    bool dealt_ = false;              // the first frame dealt or restored the board
    int bestAtStart_ = 0;
    int pointsThisMove_ = 0;
    float popAge_ = -1;
    ClipRef slideClip_, mergeClip_, winClip_, loseClip_;
    int shownScore_ = -1, shownBest_ = -1;   // what the labels show
    // The tiles are hidden when they leave and shown again, so moves build no objects (the
    // menu's board plays for as long as the menu shows).
    Pool tiles_;
};

}  // namespace sextet::numora
