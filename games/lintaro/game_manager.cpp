/*
 * Plays levels in a loop driven by update. While canClick is true the level label fades in and out
 * again, and once it is gone init builds, shuffles and lights the grid. Win clears canClick, saves
 * the progress and so switches update to the win fade; when the panel is full, NextLevel gives the
 * pieces back to their pools and setUp sets canClick again. Pieces are reused between levels, so
 * preparePieces has to size the pools before placePieces draws from them. Levels come from the
 * loaded list or, past its end, from a seeded generator.
 */
#include "games/lintaro/game_manager.hpp"

#include <algorithm>
#include <array>

#include "engine/audio/audio.hpp"
#include "engine/math/pacing.hpp"
#include "engine/camera/camera.hpp"
#include "engine/render/effects.hpp"
#include "engine/services/config.hpp"
#include "engine/services/leaderboard.hpp"
#include "engine/ui/ui.hpp"
#include "games/lintaro/rules/color.hpp"
#include "games/lintaro/rules/generator.hpp"
#include "games/lintaro/level_record.hpp"
#include "games/lintaro/piece.hpp"
#include "games/lintaro/stored_keys.hpp"
#include "games/lintaro/look.hpp"
#include "shell/user.hpp"
#include "engine/math/saturate.hpp"

namespace sextet::lintaro {

bool GameManager::canClick = true;

namespace {
constexpr float kRestingBloom = 0.4f;
constexpr float kBloomStepPerFrame = 0.05f;   // at 60 fps
constexpr float kCameraDistance = -10.0f;
// Levels past the end of the list are drawn from this seed and their index, so level 500 is
// the same layout on every visit.
constexpr std::uint64_t kBeyondListSeed = 0x4c696e7461726fULL;

// Share of the screen height kept free above and below the grid for the controls.
constexpr float kControlsShare = 0.13f;
constexpr float kGridMargin = 0.3f;       // world units around the grid
constexpr float kMinOrthographicSize = 3.2f;   // small grids stop growing at this zoom

// Zooms an orthographic camera so the whole grid fits between the controls.
void fitCamera(Camera& cam, int width, int height) {
    if (!cam.orthographic) return;
    // An orthographic size is half the visible height. Five rows need (5 + 0.6) / (2 * 0.74),
    // about 3.78; five columns at aspect 0.5 need 5.6 / 1 = 5.6. The larger value wins, so the
    // grid fits both ways.
    const float byHeight = (static_cast<float>(height) + 2 * kGridMargin) / (2 * (1 - 2 * kControlsShare));
    const float byWidth = (static_cast<float>(width) + 2 * kGridMargin) / (2 * cam.aspect());
    cam.orthographicSize = std::max({byHeight, byWidth, kMinOrthographicSize});
}

std::string levelLabel(int levelIndex) {
    std::string text(1, '#');
    text += std::to_string(levelIndex + 1);
    return text;
}

const Connectors& valuesOf(const Puzzle& p, int c, int r) {
    // Static because the function returns a reference, which must stay valid after the call for an
    // empty cell too.
    static const Connectors none{};
    const Piece* piece = p.at(c, r);
    return piece ? piece->values : none;
}
}  // namespace

Piece* Puzzle::at(int c, int r) const {
    // Width and height are checked before the lists, because the lists may keep columns from an
    // earlier, wider level.
    if (c < 0 || r < 0 || c >= width || r >= height) return nullptr;
    if (static_cast<size_t>(c) >= pieces.size() || static_cast<size_t>(r) >= pieces[static_cast<size_t>(c)].size())
        return nullptr;
    return pieces[static_cast<size_t>(c)][static_cast<size_t>(r)].get();
}

Color GameManager::hexToColor(const std::string& hex) { return lintaro::hexToColor(hex); }

// The profile is loaded here because start already reads the current level from it.
void GameManager::awake() { User::Instance().loadUser(); }

void GameManager::start() {
    if (GameObject* label = GameObject::find("TextLevel")) textLevel_ = label->getComponent<ui::Text>();
    setBloom(kRestingBloom);
    // The list has to be loaded before preparePieces, which looks up the coming levels in it.
    setUp();
    preparePieces(User::Instance().levelLintaro);
}

void GameManager::preparePieces(int fromLevel) {
    if (piecePools_.size() < pieceTemplates.size()) piecePools_.resize(pieceTemplates.size());
    constexpr int kAhead = 3;
    std::array<int, kPieceTypeCount> need{};
    std::size_t columns = 0, rows = 0;
    // Past the list a level is generated on demand (one at a time): only the coming one counts.
    const int listed = static_cast<int>(levelList.size());
    // With 10 listed levels, level 5 prepares 5 to 8, level 8 prepares 8 and 9, and level 10
    // prepares just itself.
    const int last = fromLevel < listed ? std::min(fromLevel + kAhead, listed - 1) : fromLevel;
    for (int index = fromLevel; index <= last; ++index) {
        const Level* l = levelAt(index);
        if (!l) continue;
        columns = std::max(columns, static_cast<std::size_t>(l->width));
        rows = std::max(rows, static_cast<std::size_t>(l->height));
        std::array<int, kPieceTypeCount> count{};
        for (int r = 0; r < l->height; ++r)
            for (int c = 0; c < l->width; ++c)
                if (const int type = l->typeAt(c, r); type >= 0 && type < kPieceTypeCount) ++count[static_cast<size_t>(type)];
        // One level is on screen at a time, so the pool needs the largest count of a type, not the
        // sum: levels with 4, 7 and 5 pieces of it need 7.
        for (std::size_t t = 0; t < need.size(); ++t) need[t] = std::max(need[t], count[t]);
    }
    for (std::size_t t = 0; t < piecePools_.size() && t < need.size(); ++t) {
        if (!pieceTemplates[t] || need[t] == 0) continue;
        if (!piecePools_[t].initialised()) piecePools_[t].init(pieceTemplates[t], need[t]);
        else piecePools_[t].prewarm(need[t]);
    }
    if (puzzle.pieces.size() < columns) puzzle.pieces.resize(columns);
    for (auto& column : puzzle.pieces) column.reserve(rows);
}

void GameManager::releasePieces() {
    for (auto& column : puzzle.pieces)
        for (auto& piece : column) {
            if (Piece* p = piece.get()) {
                const auto t = static_cast<std::size_t>(p->type);
                if (t < piecePools_.size() && piecePools_[t].initialised()) piecePools_[t].release(p->gameObject());
                else Object::destroy(&p->gameObject());
            }
            // The emptied cell makes Puzzle::at return null and lets a second call pass over it;
            // init calls this again after NextLevel has already done so.
            piece = {};
        }
}

void GameManager::setUp() {
    if (colors.empty()) {
        Log::debug("Lintaro: level colours filled");
        for (auto hex : kLevelColors) colors.push_back(hexToColor(std::string(hex)));
    }
    // A list already loaded is kept. Loading happens once per component, so later calls just let
    // the player click again and do not drop another entry.
    if (!levelList.empty()) {
        canClick = true;
        return;
    }
    loadLevelList();
    canClick = true;
    if (levelList.size() > 1) {
        // The fourth entry is dropped from every list; shorter lists have none to drop.
        if (levelList.size() > 3) levelList.erase(levelList.begin() + 3);
    } else {
        // With fewer than two levels the list ends up empty, and levelAt then returns null for
        // every index.
        levelList.clear();
    }
}

void GameManager::loadLevelList() {
    auto bytes = Resources::loadBytes(kLevelListResource);
    if (!bytes) {
        Log::error("Lintaro: level list \"", kLevelListResource, "\" could not be read");
        return;
    }
    std::string error;
    auto levels = decodeLevelList(*bytes, error);
    if (!levels) {
        Log::error("Lintaro: level list \"", kLevelListResource, "\" is damaged: ", error);
        return;
    }
    levelList = std::move(*levels);
    Log::debug("Lintaro: ", levelList.size(), " levels read");
}

const Level* GameManager::levelAt(int index) {
    if (index < 0 || levelList.empty()) return nullptr;
    if (static_cast<size_t>(index) < levelList.size()) return &levelList[static_cast<size_t>(index)];
    // One generated level is kept at a time, so a pointer returned for an index past the list
    // shows other content once a different such index is asked for. The index is stored after
    // success, so a failed attempt is tried again on the next call.
    if (index != beyondIndex_) {
        const LevelSize size = levelSize(kGeneratedLevels);
        // The multiplier is odd, so in 64-bit arithmetic two different indexes never get the same
        // seed.
        LevelGenerator generator(kBeyondListSeed ^ (static_cast<std::uint64_t>(index) * 0x9E3779B97F4A7C15ULL));
        auto level = generator.generateLevel(size.width, size.height);
        if (!level) return nullptr;
        beyondList_ = std::move(*level);
        beyondIndex_ = index;
    }
    return &beyondList_;
}

void GameManager::init() {
    releasePieces();
    // Zeroed before the lookup, so if no level is found the grid counts as empty instead of
    // keeping the old size.
    puzzle.width = puzzle.height = puzzle.winValue = puzzle.curValue = 0;
    const int index = User::Instance().levelLintaro;
    preparePieces(index);
    const Level* level = levelAt(index);
    if (!level) {
        Log::error("Lintaro: no level ", index, " to build (", levelList.size(), " in the list)");
        return;
    }
    placePieces(*level);
    // The colour is chosen before painting and lighting, since both use it.
    if (!colors.empty()) levelColor = colors[static_cast<size_t>(Random::range(0, static_cast<int>(colors.size())))];
    placeCamera();
    for (auto& column : puzzle.pieces)
        for (auto& piece : column)
            if (piece) paintPiece(piece->gameObject(), levelColor);
    // Shuffling comes after placePieces has counted winValue on the grid as built; the current
    // links are counted and lit afterwards, so they match the turned pieces.
    Shuffle();
    puzzle.curValue = Sweep();
    refreshAllLinks();
    // Raised last: KeyboardPlay re-centres its cursor and repaints its frame when it sees a new
    // count, and needs the finished size and colour by then.
    ++builds_;
}

// The level's pieces from the pools, standing in their cells as built; the puzzle's lists
// keep their room from level to level.
void GameManager::placePieces(const Level& l) {
    Puzzle& p = puzzle;
    p.width = l.width;
    p.height = l.height;
    // Columns beyond this level's stay, empty, with their room.
    if (p.pieces.size() < static_cast<size_t>(l.width)) p.pieces.resize(static_cast<size_t>(l.width));
    // Columns inside the level get one empty cell per row, the others none: after a level five
    // wide, one three wide leaves columns 3 and 4 empty. Assigning drops the old references, so
    // releasePieces must have run first.
    for (std::size_t c = 0; c < p.pieces.size(); ++c)
        p.pieces[c].assign(c < static_cast<size_t>(l.width) ? static_cast<size_t>(l.height) : 0, Ref<Piece>{});
    for (int r = 0; r < l.height; ++r) {
        for (int c = 0; c < l.width; ++c) {
            const int type = l.typeAt(c, r);
            const auto t = static_cast<size_t>(type);
            if (type < 0 || t >= pieceTemplates.size() || !pieceTemplates[t]) {
                Log::error("Lintaro: no template for piece type ", type);
                continue;
            }
            // The pool is indexed without a size check; preparePieces has made the pool list at
            // least as long as the templates.
            GameObject* go = piecePools_[t].get();
            if (!go) continue;
            go->transform().setPosition(Vec3(static_cast<float>(c), static_cast<float>(r), 0));
            // A pooled piece may come back turned from an earlier level, so its rotation,
            // connector values and realRotation are all reset together.
            go->transform().setRotation(identityQuat());
            go->setActive(true);
            Piece* piece = go->getComponent<Piece>();
            if (!piece) piece = &go->addComponent<Piece>();
            piece->type = type;
            piece->values = templateValues(type);
            piece->realRotation = 0;
            piece->gameManager = this;
            p.pieces[static_cast<size_t>(c)][static_cast<size_t>(r)] = piece;
        }
    }
    p.winValue = GetWinValue();
}

int GameManager::GetWinValue() const {
    return winValueOf(puzzle.width, puzzle.height,
                      [this](int c, int r) -> const Connectors& { return valuesOf(puzzle, c, r); });
}

int GameManager::Sweep() const {
    return sweep(puzzle.width, puzzle.height, [this](int c, int r) -> const Connectors& { return valuesOf(puzzle, c, r); });
}

int GameManager::QuickSweep(int w, int h) const {
    if (!puzzle.at(w, h)) return 0;
    return quickSweep(puzzle.width, puzzle.height, w, h,
                      [this](int c, int r) -> const Connectors& { return valuesOf(puzzle, c, r); });
}

void GameManager::Shuffle() {
    for (int c = 0; c < puzzle.width; ++c) {
        for (int r = 0; r < puzzle.height; ++r) {
            // Gives 0 to 3 turns. The number is drawn before the cell is checked, so an empty cell
            // uses one up as well.
            const int turns = Random::range(0, 4);
            if (Piece* piece = puzzle.at(c, r))
                for (int i = 0; i < turns; ++i) piece->RotatePiece();
        }
    }
}

// Progress is stored the moment a level is solved, so leaving during the win fade keeps it.
void GameManager::Win() {
    // Besides blocking clicks, this moves update from the level label to the win fade.
    canClick = false;
    Log::debug("Win");
    advanceProgress();
    // Tells NextLevel that this solve is already counted, and levelOnScreen that the counter is
    // one ahead.
    advancedAtWin_ = true;
    // The frame that saves the progress also makes what the coming levels need beyond the
    // pieces made before, so the frame that sets the next level up builds nothing.
    preparePieces(User::Instance().levelLintaro);
    if (AudioSource* sound = turnSound.get(); sound && solveClip && User::Instance().volume)
        sound->playOneShot(solveClip, 1.6f);
}

// Both counters move on (also after a replayed level); saved first, then posted, so a kill
// between the two never leaves the leaderboard ahead of the profile.
void GameManager::advanceProgress() {
    User& user = User::Instance();
    user.levelLintaro = saturatingAdd(user.levelLintaro, 1);
    user.levelUnlock = saturatingAdd(user.levelUnlock, 1);
    user.saveUser();
    // The leaderboard's answer does not matter here: progress is kept in the profile.
    Leaderboard::instance().reportScore(ServiceConfig::get().leaderboardId(kLeaderboardTitle), user.levelUnlock, nullptr);
}

int GameManager::levelOnScreen() const {
    // After level index 7 is solved the profile already says 8, so 8 - 1 = 7 is returned until
    // setUp allows clicks again.
    return User::Instance().levelLintaro - (!canClick && advancedAtWin_ ? 1 : 0);
}

void GameManager::playTurnSound() {
    if (AudioSource* sound = turnSound.get(); sound && User::Instance().volume) sound->playOneShot(sound->clip);
}

void GameManager::refreshAllLinks() {
    for (int c = 0; c < puzzle.width; ++c)
        for (int r = 0; r < puzzle.height; ++r) lightPiece(c, r);
}

void GameManager::refreshLinks(int c, int r) {
    // Turning one piece can also light or darken the facing arms of its four neighbours. Cells
    // outside the grid are skipped by lightPiece.
    lightPiece(c, r);
    lightPiece(c, r + 1);
    lightPiece(c + 1, r);
    lightPiece(c, r - 1);
    lightPiece(c - 1, r);
}

void GameManager::lightPiece(int c, int r) {
    Piece* piece = puzzle.at(c, r);
    if (!piece) return;
    // Neighbours by side (top, right, bottom, left): row + 1 is the row above.
    static constexpr int kDc[4] = {0, 1, 0, -1}, kDr[4] = {1, 0, -1, 0};
    std::array<bool, 4> linked{};
    for (int side = 0; side < 4; ++side) {
        const Piece* next = puzzle.at(c + kDc[side], r + kDr[side]);
        // An arm is lit when the neighbour's opposite side has one too. Opposite sides are two
        // apart: right is 1 and meets left, (1 + 2) % 4 = 3; left is 3 and meets right, (3 + 2) %
        // 4 = 1.
        linked[static_cast<size_t>(side)] = piece->values[static_cast<size_t>(side)] != 0 && next &&
                                            next->values[static_cast<size_t>((side + 2) % 4)] != 0;
    }
    piece->showLinks(linked, levelColor);
}

void GameManager::update() {
    if (canClick) updateLevelLabel();
    else updateWinFade();
}

void GameManager::updateLevelLabel() {
    ui::Text* label = textLevel_.get();
    if (!label) return;
    // labelLevel_ starts at -1, so level 0 gets its text on the first frame too.
    if (const int level = User::Instance().levelLintaro; level != labelLevel_) {   // no text rebuilt per frame
        label->text = levelLabel(level);
        labelLevel_ = level;
    }
    float alpha = label->color.a;
    const float step = Time::deltaTime() * speed;
    if (newLevel) {
        alpha = std::min(1.0f, alpha + step);
        if (alpha >= 1) newLevel = false;
    } else {
        alpha = std::max(0.0f, alpha - step);
        // The grid is built on the frame the label vanishes. newLevelEnd keeps init from running
        // again on the following frames, where alpha is still 0.
        if (alpha <= 0 && !newLevelEnd) {
            newLevelEnd = true;
            init();
        }
    }
    label->color.a = alpha;
}

void GameManager::updateWinFade() {
    ui::CanvasGroup* panel = winPanel.get();
    if (!panel) return;
    if (panel->alpha < 1) {
        // Half the label's pace: at speed 1 the panel takes two seconds to fill. The clamp lands
        // on exactly 1, which NextLevel compares against.
        panel->alpha = std::min(1.0f, panel->alpha + Time::deltaTime() * speed * 0.5f);
        if (Bloom* b = bloom()) b->intensity += stepOver(kBloomStepPerFrame, Time::deltaTime());
        // The next level waits for the following update, even when this step filled the panel.
        return;
    }
    NextLevel();
}

void GameManager::NextLevel() {
    setBloom(kRestingBloom);
    ui::CanvasGroup* panel = winPanel.get();
    // Refuses a call during play or before the fade has ended, so a level cannot be skipped
    // halfway.
    if (canClick || !panel || panel->alpha != 1.0f) return;
    panel->alpha = 0;
    if (!advancedAtWin_) advanceProgress();
    advancedAtWin_ = false;
    releasePieces();
    // Clicks are allowed again here, but the cells stay empty until the new label has faded in and
    // out and init runs.
    setUp();
    newLevel = true;
    newLevelEnd = false;
}

Bloom* GameManager::bloom() const {
    Camera* cam = camera.get();
    return cam ? cam->getComponent<Bloom>() : nullptr;
}

void GameManager::setBloom(float intensity) const {
    if (Bloom* b = bloom()) b->intensity = intensity;
}

void GameManager::placeCamera() {
    Camera* cam = camera.get();
    if (!cam) return;
    // Pieces are centred on whole coordinates starting at 0, so the middle lies half a unit below
    // half the size: 2 for five columns, 1.5 for four.
    cam->transform().setPosition({puzzle.width * 0.5f - 0.5f, puzzle.height * 0.5f - 0.5f, kCameraDistance});
    fitCamera(*cam, puzzle.width, puzzle.height);
}

}  // namespace sextet::lintaro
