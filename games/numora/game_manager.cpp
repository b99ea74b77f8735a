#include "games/numora/game_manager.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/services/config.hpp"
#include "engine/services/leaderboard.hpp"
#include "games/numora/rules_input.hpp"
#include "games/numora/tile_controller.hpp"
#include "games/numora/translate_script.hpp"
#include "shell/user.hpp"

namespace sextet::numora {
namespace {
constexpr const char* kGameScene = "Game_Numora";
constexpr const char* kMenuScene = "MainMenu";
const Vec3 kCamera4{1.5f, -0.5f, -8.7f};
const Vec3 kCamera5{2.0f, -0.5f, -10.0f};

template <class T> void setText(const Ref<T>& label, const std::string& s) {
    if (T* t = label.get()) t->text = s;
}
void setActive(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->setActive(on);
}
}  // namespace

// Creation: the board size comes from the profile as it is on disk.
void GameManagerNumora::awake() {
    User& user = User::Instance();
    user.loadUser();
    sizeBoard = user.modeNumora == ModeNumora::x5 ? 5 : 4;
    grid = Board(sizeBoard);
    setActive(Grid_x5, sizeBoard == 5);
    setText(ModeButtonText, sizeBoard == 5 ? "Mode 4x4" : "Mode 5x5");
    if (GameObject* cam = Camera.get()) cam->transform().setPosition(sizeBoard == 5 ? kCamera5 : kCamera4);
}

// New game.
void GameManagerNumora::start() {
    transformXForMiniGame = 0;
    nextMove = 0;
    timeMove = kDemoMoveSeconds;
    if (SceneManager::activeSceneName() == kMenuScene) transformXForMiniGame = kDemoOffsetX;
    setActive(menuPanel, false);
    keep = checking = win = lose = false;
    grid.clear();
    addRandomTile();
    addRandomTile();
    UpdateTiles();
    score = 0;
    updateLabels();
}

void GameManagerNumora::update() {
    if (isDemo()) {
        // The menu owns the back key there (a double press quits); the demo leaves it alone.
        demoTick();
        return;
    }
    if (inputAllowed()) {
        handleSwipe();
        handleKeys();
    }
    if (Input::getKeyDown(Key::Escape)) SceneManager::loadScene(kMenuScene);
}

void GameManagerNumora::demoTick() {
    if (Time::time() <= nextMove) return;
    nextMove = Time::time() + timeMove;
    const int pick = Random::range(0, sizeBoard);
    if (pick > 3) return;   // only on the 5x5 board: a tick without a move
    static constexpr Direction kOrder[] = {Direction::Up, Direction::Down, Direction::Right, Direction::Left};
    makeMove(kOrder[pick]);
    makeCheck();
}

void GameManagerNumora::ButtonNewGame() { SceneManager::loadScene(kGameScene); }

void GameManagerNumora::ButtonExit() { SceneManager::loadScene(kMenuScene); }

void GameManagerNumora::ModeButton() {
    User& user = User::Instance();
    user.modeNumora = user.modeNumora == ModeNumora::x4 ? ModeNumora::x5 : ModeNumora::x4;
    user.saveUser();
    SceneManager::loadScene(SceneManager::activeSceneName());
}

void GameManagerNumora::ButtonKeepGoing() {
    if (!win || lose) return;
    keep = true;
    setActive(menuPanel, false);
}

void GameManagerNumora::makeMove(Direction d) {
    if (!checking) ++movesPlayed;
    grid.move(d, checking ? nullptr : this);   // points are added merge by merge, with the bonus
}

void GameManagerNumora::lineSlid(std::span<const Cell> from, std::span<const Cell> to) {
    std::optional<TileObject> taken[Board::kMaxSize];
    for (std::size_t k = 0; k < from.size(); ++k) taken[k] = FindTile(from[k].row, from[k].column);
    for (std::size_t k = 0; k < to.size(); ++k) MoveTile(to[k].row, to[k].column, std::move(taken[k]));
}

void GameManagerNumora::tilesMerged(Cell kept, Cell emptied, int value) {
    score += value * User::Instance().bonusPoint;
    DeleteTile(emptied.row, emptied.column);
    AminateTile(kept.row, kept.column);
}

void GameManagerNumora::makeCheck() {
    storeBestScore();
    updateLabels();
    checking = true;
    if (!win || keep) {
        if (grid.changedByLastMove()) addRandomTile();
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

int GameManagerNumora::bestScore() const {
    const User& user = User::Instance();
    return sizeBoard == 5 ? user.hightScoreNumora_x5 : user.hightScoreNumora_x4;
}

void GameManagerNumora::storeBestScore() {
    if (score <= bestScore()) return;
    User& user = User::Instance();
    (sizeBoard == 5 ? user.hightScoreNumora_x5 : user.hightScoreNumora_x4) = score;
    Leaderboard::instance().reportScore(ServiceConfig::get().leaderboardId("Numora"), score, nullptr);
    user.saveUser();
}

// Most moves change neither figure; the texts are only rebuilt when one does.
void GameManagerNumora::updateLabels() {
    if (score == shownScore_ && bestScore() == shownBest_) return;
    shownScore_ = score;
    shownBest_ = bestScore();
    setText(scoreBest, "Best: " + std::to_string(shownBest_));
    setText(scoreLabel, "Score: " + std::to_string(shownScore_));
}

void GameManagerNumora::checkLose() {
    if (grid.canMove()) return;
    // The demo goes on evaluating a lost board every tick; say it once.
    if (!lose) Log::debug("LOST!");
    lose = true;
    showPanel(false);
}

void GameManagerNumora::showPanel(bool won) {
    setActive(keepGoingButton, won);
    if (ui::Text* t = panelScore.get()) t->gameObject().setActive(!won);
    setText(panelScore, "Score: " + std::to_string(score));
    setText(panelTitle, won ? std::string("You made ") + std::to_string(kWinningTile) + "!" : "No moves left");
    setActive(menuPanel, true);
}

void GameManagerNumora::addRandomTile() {
    if (auto cell = numora::addRandomTile(grid, Random::shared())) AddTile(cell->row, cell->column);
}

void GameManagerNumora::handleSwipe() {
    if (Input::getMouseButtonDown(0)) {
        firstPressPos = Input::mousePosition();
        pressOnWidget_ = Input::pointerOverWidget();
    }
    if (!Input::getMouseButtonUp(0)) return;
    secondPressPos = Input::mousePosition();
    const Vec2 drag = secondPressPos - firstPressPos;
    const float length = glm::length(drag);
    currentSwipe = length > 0 ? drag / length : Vec2{0, 0};
    // A press that a button took is that button's, however far the finger drifted.
    if (pressOnWidget_) return;
    if (auto d = swipeDirection(firstPressPos, secondPressPos)) {
        Log::debug("Numora swipe ", toString(*d));
        makeMove(*d);
        makeCheck();
    }
}

void GameManagerNumora::handleKeys() {
    static constexpr std::pair<Key, Direction> kKeys[] = {
        {Key::Up, Direction::Up}, {Key::Down, Direction::Down},
        {Key::Right, Direction::Right}, {Key::Left, Direction::Left}};
    if (!inputAllowed()) return;   // the swipe of this frame may have ended the game
    for (const auto& [key, d] : kKeys) {
        if (!Input::getKeyDown(key)) continue;
        makeMove(d);
        makeCheck();
        return;
    }
}

}  // namespace sextet::numora
