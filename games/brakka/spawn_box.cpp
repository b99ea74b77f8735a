/*
 * Feeds the lane with rows and widens it as the run goes on. A marker entering the trigger is
 * retired, the box speed is set, and the pattern for the row count launches the next pieces, among
 * them the markers that keep the cycle going. Each update starts a pending run or asks for a
 * widening; while one is pending, the trigger sends markers only, until the lane is empty. The
 * floor and camera then move a little each frame, and the last step adds the column and lets rows
 * resume.
 */
#include "games/brakka/spawn_box.hpp"

#include <chrono>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/math/pacing.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "games/brakka/box_script.hpp"
#include "games/brakka/field_pool.hpp"
#include "games/brakka/game_manager.hpp"
#include "games/brakka/player.hpp"
#include "games/brakka/rules/field.hpp"
#include "games/brakka/tags.hpp"
#include "games/brakka/saved_progress.hpp"

namespace sextet::brakka {

// Static, so the values outlive the component; start() sets both again for a newly loaded scene.
std::int32_t SpawnBox::countOfSpawnedLines = 1;
std::int32_t SpawnBox::sizeLine = kStartColumns;

namespace {

constexpr Vec3 kLaunchVelocity{0, 0, -10};

// The engine's generator starts over from the wall clock's millisecond (0 to 999).
void reseedFromClock() {
    // The remainder leaves 1000 possible seeds, and two calls that land on the same millisecond
    // value repeat the same draws.
    const auto since = Time::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count() % 1000;
    Random::initState(static_cast<std::uint64_t>(ms));
}

void retireTagged(std::string_view tag) {
    for (GameObject* go : GameObject::findGameObjectsWithTag(tag)) FieldPool::retire(*go);
}

}  // namespace

// Leaves isNewGame set, so the first update with the game not over begins the run. The wall's x is
// stored here, before any widening moves it, because newRun() puts the wall back there.
void SpawnBox::start() {
    sizeLine = kStartColumns;
    isNewGame = true;
    upSizeLine = transformMap = false;
    countOfSpawnedLines = 1;
    if (!cam) cam = GameObject::find("Main Camera");
    if (background.empty())
        for (GameObject* go : GameObject::findGameObjectsWithTag(tags::Background)) background.emplace_back(go);
    if (!rightWall) rightWall = GameObject::find("stoper/RightBox");
    if (rightWall) rightWallStartX_ = rightWall->transform().position().x;
    preparePools();
}

// The lane's pieces and their bursts, hidden, enough for a busy run's start: the pools grow
// beyond only as a late run sets a new peak.
void SpawnBox::preparePools() {
    constexpr int kBoxesAhead = 64, kMarkersAhead = 8, kBonusesAhead = 4, kBurstsAhead = 24;
    // The burst template is known only to the box's script, so it is read from the first prepared
    // box; without a box or a script, no bursts are prepared.
    if (GameObject* first = FieldPool::prepare(box, kBoxesAhead))
        if (auto* script = first->getComponent<BoxScript>()) FieldPool::prepare(script->effectBox, kBurstsAhead);
    FieldPool::prepare(emptyBox, kMarkersAhead);
    FieldPool::prepare(bonus, kBonusesAhead);
}

void SpawnBox::update() {
    const bool over = GameManager::isGameOver;
    // newRun() clears isNewGame, so this fires once per run; the flag is set again while the game
    // is over.
    if (!over && isNewGame) newRun();
    if (over) isNewGame = true;

    if (wideningDue(countOfSpawnedLines, transformMap, over, sizeLine)) {
        upSizeLine = true;
        if (CheckToUpSize()) {
            // The floor scale and the camera target are taken once, before the animation starts.
            // Taking them during it would push the goal away with every step.
            if (!background.empty() && background.front()) S = background.front()->transform().localScale();
            if (cam) newPos = cam->transform().position() + kWidenCamera;
            transformMap = true;
        }
    }
    if (transformMap && upSizeLine) UpSizeLine();
}

// The order matters: the column count comes first because the opening row is built from it, and
// the old pieces are cleared before the new row is launched, or that row would be retired with
// them.
void SpawnBox::newRun() {
    sizeLine = kStartColumns;
    ClearBox();
    SpawnPlayer();
    SpawnBoxes();
    isNewGame = false;
    for (auto& piece : background) {
        if (!piece) continue;
        Vec3 s = piece->transform().localScale();
        piece->transform().setLocalScale({kFloorStart, s.y, s.z});
    }
    if (cam) cam->transform().setPosition(kCameraStart);
    // The wall goes back with the floor, so a new run's lane is closed on four columns.
    if (rightWall) {
        Vec3 p = rightWall->transform().position();
        rightWall->transform().setPosition({rightWallStartX_, p.y, p.z});
    }
    upSizeLine = transformMap = false;
}

void SpawnBox::onTriggerEnter(Collider& other) {
    GameObject& marker = other.gameObject();
    if (!marker.compareTag(tags::EmptyBox) || FieldPool::retired(marker)) return;
    FieldPool::retire(marker);
    // Kept from before the spawning, which raises the count: speed and pattern go by the old
    // value, while the bonus check below sees the new one.
    const std::int32_t n = countOfSpawnedLines;
    const SavedProgress& progress = SavedProgress::Instance();
    GameManager::boxSpeed =
        boxSpeedForRow(n, GameManager::boxSpeed, progress.powerLevel, progress.speedLevel);
    reseedFromClock();
    if (upSizeLine) {
        // Only a marker keeps circulating while the lane waits to be cleared; the count stands.
        SpawnEmptyBox();
        countOfSpawnedLines -= 1;
        return;
    }
    spawnPattern(n);
    if (bonusDue(countOfSpawnedLines, Random::range(3, 5))) SpawnBonus();
}

// A Row step launches a marker along with its boxes, while Up, Moving and DownUp launch boxes
// alone. The Row and Marker steps of a pattern therefore decide how far the row count advances.
void SpawnBox::spawnPattern(std::int32_t rows) {
    const RowStage stage = stageForRow(rows);
    const int draw = Random::range(0, patternCount(stage));
    for (const PatternStep& step : pattern(stage, draw)) {
        switch (step.piece) {
            case Piece::Row: SpawnBoxes(); break;
            case Piece::Up: SpawnUpLine(step.y); break;
            case Piece::Moving: SpawnMovingBox(step.column, step.y, step.dz); break;
            case Piece::DownUp: SpawnDownUpBox(step.column, step.y, step.dz); break;
            case Piece::Marker: SpawnEmptyBox(); break;
        }
    }
}

// Boxes, markers and pick-ups come from the scene's pool; a box taken again is a plain one
// until the pattern says otherwise.
GameObject& SpawnBox::spawn(const Template& t, Vec3 position) {
    GameObject& go = FieldPool::launch(t, position);
    // Compares addresses, so callers must pass the box member itself, not a copy. A reused box may
    // still carry the moving or bobbing tag; the callers that want one set it after this returns.
    if (&t == &box && !go.compareTag(tags::Box)) go.setTag(std::string(tags::Box));
    if (auto* body = go.getComponent<Rigidbody>()) body->setVelocity(kLaunchVelocity);
    return go;
}

void SpawnBox::SpawnEmptyBox() {
    spawn(emptyBox, {-0.5f, 0.5f, static_cast<float>(zSpawnBox)});
    countOfSpawnedLines += 1;
}

void SpawnBox::SpawnBoxes() {
    SpawnEmptyBox();
    SpawnUpLine(0.5f);
}

void SpawnBox::SpawnUpLine(float y) {
    // Column i stands at x = i - 0.5: four columns fill -0.5, 0.5, 1.5 and 2.5, and a fifth adds
    // 3.5. The lane grows to the right only, which is why just the right wall moves.
    for (int i = 0; i < sizeLine; ++i) spawn(box, {static_cast<float>(i) - 0.5f, y, static_cast<float>(zSpawnBox)});
}

void SpawnBox::SpawnMovingBox(int column, float y, float dz) {
    spawn(box, {static_cast<float>(column) - 0.5f, y, static_cast<float>(zSpawnBox) + dz})
        .setTag(std::string(tags::Moving_Box));
}

void SpawnBox::SpawnDownUpBox(int column, float y, float dz) {
    spawn(box, {static_cast<float>(column) - 0.5f, y, static_cast<float>(zSpawnBox) + dz})
        .setTag(std::string(tags::DownUp_Box));
}

void SpawnBox::SpawnBonus() {
    reseedFromClock();
    const int column = Random::range(0, bonusColumnLimit(sizeLine));
    // Four units nearer the player than the row: with zSpawnBox at 19 the bonus starts at z 15,
    // clear of the boxes launched at 19.
    spawn(bonus, {static_cast<float>(column) - 0.5f, 0.5f, static_cast<float>(zSpawnBox) - 4});
}

void SpawnBox::ClearBox() {
    for (std::string_view tag : {tags::Box, tags::BonusP, tags::Moving_Box, tags::DownUp_Box, tags::EmptyBox})
        retireTagged(tag);
}

void SpawnBox::SpawnPlayer() {
    for (GameObject* go : GameObject::findGameObjectsWithTag(tags::Player)) Object::destroy(go);
    SavedProgress& progress = SavedProgress::Instance();
    std::string name = progress.namePlayer;
    // A saved name that is not on the list falls back to the first character, so the list must not
    // be empty. If the template cannot be loaded, no player is placed.
    if (!progress.knowsCharacter(name)) {
        Log::warning("Brakka: no character named '", name, "'; the run uses ", progress.listPlayer.front().name);
        name = progress.listPlayer.front().name;
    }
    if (const Template* t = Resources::load("Brakka/" + name)) instantiate(*t, kPlayerStart, identityQuat());
}

// Markers are left out on purpose: they keep circulating during the wait, and counting them would
// keep the lane from ever being clear.
bool SpawnBox::CheckToUpSize() const {
    for (std::string_view tag : {tags::Box, tags::BonusP, tags::Moving_Box, tags::DownUp_Box})
        if (GameObject::findWithTag(tag)) return false;
    return true;
}

void SpawnBox::UpSizeLine() {
    // From the starting scale of 0.67 the first widening aims at 0.84, about 17 steps of 0.01.
    const float target = S.x + kWidenFloor;
    for (auto& piece : background) {
        if (!piece) continue;
        Vec3 s = piece->transform().localScale();
        s.x = Mathf::moveTowards(s.x, target, stepOver(kWidenStep, Time::deltaTime()));
        piece->transform().setLocalScale(s);
    }
    if (!cam) return;
    Transform& camera = cam->transform();
    camera.setPosition(moveTowards(camera.position(), newPos, stepOver(kCameraStep, Time::deltaTime())));
    const bool floorDone = background.empty() || !background.front() ||
                           background.front()->transform().localScale().x == target;
    // Both tests are exact comparisons and rely on moveTowards landing on its target. The camera
    // travels about 1.03 units in steps of 0.07, some 15 steps, so the floor usually ends last;
    // only the first floor piece is checked.
    if (camera.position() == newPos && floorDone) finishWidening();
}

// Wall, player limit and column count all grow by one together, since a column is one unit wide.
// The row count, held still during the wait, moves on by one, and clearing the flags lets the
// trigger launch rows again.
void SpawnBox::finishWidening() {
    if (rightWall) rightWall->transform().translate({1, 0, 0}, true);
    for (GameObject* go : GameObject::findGameObjectsWithTag(tags::Player))
        if (auto* player = go->getComponent<Player>()) player->endRightMove += 1;
    countOfSpawnedLines += 1;
    sizeLine += 1;
    upSizeLine = transformMap = false;
}

}  // namespace sextet::brakka
