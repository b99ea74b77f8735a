#include "games/numora/game_manager.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/math/saturate.hpp"
#include "engine/render/draw2d.hpp"
#include "engine/services/config.hpp"
#include "engine/services/leaderboard.hpp"
#include "engine/ui/rect_transform.hpp"
#include "games/numora/end_panel.hpp"
#include "games/numora/saved_game.hpp"
#include "games/numora/tile_controller.hpp"
#include "games/numora/tile_mover.hpp"
#include "shell/user.hpp"

namespace sextet::numora {
namespace {
constexpr const char* kGameScene = "Game_Numora";
constexpr const char* kMenuScene = "MainMenu";
const Vec3 kCamera4{1.5f, -0.5f, -8.7f};
const Vec3 kCamera5{2.0f, -0.5f, -10.0f};
constexpr float kPopSeconds = 0.7f;     // the "+N" rises and fades over this long
constexpr float kPopRise = 60.0f;       // canvas units, within the strip above the score box
constexpr float kLabelFontSize = 44.0f; // both score boxes share one size, at most this
constexpr Vec2 kLabelBox{228.0f, 110.0f};

template <class T> void setText(const Ref<T>& label, const std::string& s) {
    if (T* t = label.get()) t->text = s;
}
void setActive(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->setActive(on);
}
}  // namespace

// Creation: the board size comes from the profile as it is on disk.
void GameManager::awake() {
    User& user = User::Instance();
    user.loadUser();
    sizeBoard = user.modeNumora == ModeNumora::x5 ? 5 : 4;
    grid = Board(sizeBoard);
    setActive(Grid_x5, sizeBoard == 5);
    setText(ModeButtonText, sizeBoard == 5 ? "Mode 4x4" : "Mode 5x5");
    if (GameObject* cam = sceneCamera.get()) cam->transform().setPosition(sizeBoard == 5 ? kCamera5 : kCamera4);
}

// New game, or the game the player left (never in the menu demo).
void GameManager::start() {
    transformXForMiniGame = 0;
    if (SceneManager::activeSceneName() == kMenuScene) transformXForMiniGame = kDemoOffsetX;
    if (EndPanel* panel = endPanel.get()) {
        panel->hide();
        panel->hideNewBest();
    }
    bestAtStart_ = bestScore();
    slideClip_ = AudioClip::blip(330.0f, 0.05f);
    mergeClip_ = AudioClip::blip(660.0f, 0.09f);
    winClip_ = AudioClip::chime(660.0f);
    loseClip_ = AudioClip::blip(196.0f, 0.35f);
    if (isDemo() || !restoreGame()) newGame();
    dealt_ = true;
}

void GameManager::newGame() {
    keep = checking = win = lose = false;
    grid.clear();
    addRandomTile();
    addRandomTile();
    UpdateTiles();
    score = 0;
    undo_.valid = false;
    updateLabels();
}

bool GameManager::restoreGame() {
    auto saved = loadSavedGame(sizeBoard);
    if (!saved) return false;
    keep = saved->keep;
    win = saved->win;
    checking = lose = false;
    grid.load(saved->cells);
    score = saved->score;
    rebuildTiles();
    undo_.valid = false;
    updateLabels();
    // A stored board with no move left is over; show it as such rather than a dead board.
    checking = true;
    checkLose();
    checking = false;
    return true;
}

void GameManager::saveGame() {
    // Before its first frame a board holds no game (and the menu's is not yet known as the
    // demo): leaving then keeps the game stored.
    if (isDemo() || !dealt_) return;
    if (discardSavedGame_ || lose) {
        clearSavedGame(sizeBoard);
        return;
    }
    storeSavedGame({sizeBoard, {grid.cells().begin(), grid.cells().end()}, score, win, keep});
}

// Leaving the scene, going to the background and quitting all keep the board.
void GameManager::onDestroy() { saveGame(); }
void GameManager::onApplicationPause(bool paused) {
    if (paused) saveGame();
}
void GameManager::onApplicationQuit() { saveGame(); }

// Every tile view anew, for a board that changed without moves (a restore or an undo).
void GameManager::rebuildTiles() {
    tilegrid.forEach([this](const TileObject& t) {
        if (GameObject* go = t.tile.get()) removeTileObject(*go);
    });
    tilegrid.clear();
    for (int i = 0; i < sizeBoard; ++i)
        for (int j = 0; j < sizeBoard; ++j)
            if (grid.at(i, j) != 0) AddTile(i, j);
    UpdateTiles();
}

// After the frame's input (swipe_controls, keyboard), so a pop shown by a move rises from
// the same frame on.
void GameManager::lateUpdate() { animateScorePop(); }

void GameManager::ButtonNewGame() {
    discardSavedGame_ = true;
    SceneManager::loadScene(kGameScene);
}

void GameManager::ButtonExit() { SceneManager::loadScene(kMenuScene); }

void GameManager::ModeButton() {
    User& user = User::Instance();
    user.modeNumora = user.modeNumora == ModeNumora::x4 ? ModeNumora::x5 : ModeNumora::x4;
    user.saveUser();
    SceneManager::loadScene(SceneManager::activeSceneName());
}

void GameManager::ButtonKeepGoing() {
    if (!win || lose) return;
    keep = true;
    if (EndPanel* panel = endPanel.get()) panel->hide();
}

// The best score is the player's for good: an undo takes back the board and the score only.
void GameManager::ButtonUndo() {
    if (isDemo() || !undo_.valid || (win && !keep && !lose)) return;
    grid.load(undo_.cells);
    score = undo_.score;
    undo_.valid = false;
    lose = false;
    if (win && grid.largestTile() < kWinningTile) win = keep = false;
    if (EndPanel* panel = endPanel.get()) {
        panel->hide();
        panel->hideNewBest();
    }
    rebuildTiles();
    updateLabels();
    playSound(slideClip_, 0.6f);
    Log::debug("Numora undo");
}

void GameManager::makeMove(Direction d) {
    if (!checking) {
        ++movesPlayed;
        pointsThisMove_ = 0;
        beforeMove_.cells.assign(grid.cells().begin(), grid.cells().end());
        beforeMove_.score = score;
    }
    grid.move(d, checking ? nullptr : this);   // points are added merge by merge, with the bonus
}

void GameManager::lineSlid(std::span<const Cell> from, std::span<const Cell> to) {
    std::optional<TileObject> taken[Board::kMaxSize];
    for (std::size_t k = 0; k < from.size(); ++k) taken[k] = FindTile(from[k].row, from[k].column);
    for (std::size_t k = 0; k < to.size(); ++k) MoveTile(to[k].row, to[k].column, std::move(taken[k]));
}

void GameManager::tilesMerged(Cell kept, Cell emptied, int value) {
    const int points = saturatingMul(value, User::Instance().bonusPoint);
    score = saturatingAdd(score, points);
    pointsThisMove_ = saturatingAdd(pointsThisMove_, points);
    DeleteTile(emptied.row, emptied.column);
    AnimateTile(kept.row, kept.column);
}

void GameManager::makeCheck() {
    storeBestScore();
    updateLabels();
    const bool changed = grid.changedByLastMove();
    if (changed && !isDemo()) {
        std::swap(undo_, beforeMove_);
        undo_.valid = true;
        playSound(pointsThisMove_ > 0 ? mergeClip_ : slideClip_, pointsThisMove_ > 0 ? 0.8f : 0.5f);
        if (pointsThisMove_ > 0) showScorePop(pointsThisMove_);
    }
    checking = true;
    if (!win || keep) {
        if (changed) addRandomTile();
        checkLose();
    }
    const bool justWon = !win && !lose && !isDemo() && grid.largestTile() >= kWinningTile;
    if (justWon) {
        win = true;
        showPanel(true);
    }
    UpdateTiles();
    checking = false;
}

int GameManager::bestScore() const {
    const User& user = User::Instance();
    return sizeBoard == 5 ? user.highScoreNumoraX5 : user.highScoreNumoraX4;
}

// The menu's self-playing board is decoration: its scores are not the player's.
void GameManager::storeBestScore() {
    if (isDemo() || score <= bestScore()) return;
    User& user = User::Instance();
    (sizeBoard == 5 ? user.highScoreNumoraX5 : user.highScoreNumoraX4) = score;
    // The profile first: a kill between the two never leaves the board ahead of it.
    user.saveUser();
    Leaderboard::instance().reportScore(ServiceConfig::get().leaderboardId("Numora"), score, nullptr);
}

// Most moves change neither figure; the texts are only rebuilt when one does.
void GameManager::updateLabels() {
    if (score == shownScore_ && bestScore() == shownBest_) return;
    shownScore_ = score;
    shownBest_ = bestScore();
    setText(scoreBest, "Best: " + std::to_string(shownBest_));
    setText(scoreLabel, "Score: " + std::to_string(shownScore_));
    fitLabelSizes();
}

// One type size for both boxes: the largest at which the longer of the two texts fits.
void GameManager::fitLabelSizes() {
    ui::Text* a = scoreLabel.get();
    ui::Text* b = scoreBest.get();
    if (!a || !b) return;
    float size = kLabelFontSize;
    for (const std::string* s : {&a->text, &b->text}) {
        const Vec2 m = Font::measure(*s, kLabelFontSize, true);
        if (m.x > kLabelBox.x) size = std::min(size, kLabelFontSize * kLabelBox.x / m.x);
    }
    a->fontSize = b->fontSize = std::floor(size);
}

void GameManager::playSound(const ClipRef& clip, float volume) {
    if (AudioSource* s = sounds.get(); s && clip && User::Instance().volume) s->playOneShot(clip, volume);
}

void GameManager::showScorePop(int points) {
    ui::Text* pop = scorePop.get();
    if (!pop) return;
    pop->text.assign(1, '+');
    pop->text += std::to_string(points);
    popAge_ = 0;
    pop->gameObject().setActive(true);
}

void GameManager::animateScorePop() {
    ui::Text* pop = scorePop.get();
    if (!pop || popAge_ < 0) return;
    popAge_ += Time::deltaTime();
    const float k = std::min(popAge_ / kPopSeconds, 1.0f);
    ui::rectOf(pop->gameObject()).anchoredPosition.y = popBaseY + kPopRise * k;
    pop->color.a = 1.0f - k * k;
    if (k >= 1.0f) {
        popAge_ = -1;
        pop->gameObject().setActive(false);
    }
}

void GameManager::checkLose() {
    if (grid.canMove()) return;
    if (isDemo()) {
        // A lost demo would stand still on the menu; it deals itself a new board instead.
        Log::debug("LOST!");
        rebuildAfterDemoLoss();
        return;
    }
    Log::debug("LOST!");
    lose = true;
    showPanel(false);
    playSound(loseClip_, 0.7f);
}

void GameManager::rebuildAfterDemoLoss() {
    grid.clear();
    numora::addRandomTile(grid, Random::shared());
    numora::addRandomTile(grid, Random::shared());
    score = 0;
    rebuildTiles();
}

void GameManager::showPanel(bool won) {
    if (won) playSound(winClip_, 0.9f);
    if (EndPanel* panel = endPanel.get()) panel->show(won, score, score > bestAtStart_ && score > 0);
}

void GameManager::addRandomTile() {
    if (auto cell = numora::addRandomTile(grid, Random::shared())) AddTile(cell->row, cell->column);
}

}  // namespace sextet::numora
