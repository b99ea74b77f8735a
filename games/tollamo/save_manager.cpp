/*
 * Moves the running game to and from the preference store and settles the income owed for time
 * away. A visit begins with two routines side by side: one restores the scene once its circles
 * have started, the other measures the absence and waits to pay for it. Both meet at the
 * `restored` flag, which holds back saving and payment until the stored game is in place. Balls
 * and circles are matched to their keys by list position, so setSlots has to run before a save or
 * a restore.
 */
#include "games/tollamo/save_manager.hpp"

#include <algorithm>

#include "engine/storage/prefs.hpp"
#include "engine/storage/writer.hpp"
#include "games/tollamo/ball.hpp"
#include "games/tollamo/circles_manager.hpp"
#include "games/tollamo/hit_circle.hpp"
#include "games/tollamo/level_manager.hpp"
#include "games/tollamo/points_manager.hpp"
#include "games/tollamo/power_ups.hpp"
#include "games/tollamo/rules/save.hpp"
#include "games/tollamo/stored_keys.hpp"
#include "games/tollamo/touch_breaker_manager.hpp"

namespace sextet::tollamo {
namespace {

PrefKey<int> intKey(const std::string& k, int d = 0) { return {k, d}; }
PrefKey<float> floatKey(const std::string& k) { return {k, 0.0f}; }
PrefKey<std::string> textKey(const std::string& k, const char* d) { return {k, d}; }

// A Number is split over two keys that only mean something together: a new value read beside an
// old type would be a different amount.
void saveNumber(const std::string& valueKey, const std::string& typeKey, const Number& n) {
    floatKey(valueKey).set(n.value);
    intKey(typeKey).set(n.valueType);
}

// Each half is bounded on its own, the value to 0..1e9 and the type to 0..100000. A type of -1 is
// not accepted here; only the circle slots use it, as their empty mark.
Number readNumber(const std::string& valueKey, const std::string& typeKey) {
    const float v = readSavedFloat(floatKey(valueKey), 0, SaveManager::kMaxMantissa);
    const int t = readSavedInt(intKey(typeKey), 0, SaveManager::kMaxExponent);
    return Number(v, t);
}

// Positions on a wall count as inside, and z is not compared. Without the circle manager or one of
// its bounds there is nothing to measure against, so every position passes.
bool insideField(const Vec3& p) {
    const CirclesManager* cm = CirclesManager::instance();
    if (!cm || !cm->leftBound || !cm->rightBound || !cm->topBound || !cm->bottomBound) return true;
    return p.x >= cm->leftBound->transform().position().x && p.x <= cm->rightBound->transform().position().x &&
           p.y >= cm->bottomBound->transform().position().y && p.y <= cm->topBound->transform().position().y;
}

}  // namespace

// Clears the lists first, so a second call replaces the keys instead of adding to them. The index
// is the key's suffix: three balls get 0, 1 and 2, and reordering the balls would give each the
// saved state of another.
void SaveManager::setSlots(int balls, int circleSlots) {
    ballsLevelPrefs.clear();
    ballsPositionPrefs.clear();
    ballsVelocityPrefs.clear();
    for (int i = 0; i < balls; ++i) {
        ballsLevelPrefs.push_back(std::string(kBallLevelPrefix) + std::to_string(i));
        ballsPositionPrefs.push_back(std::string(kBallPositionPrefix) + std::to_string(i));
        ballsVelocityPrefs.push_back(std::string(kBallVelocityPrefix) + std::to_string(i));
    }
    circleValuePrefs.clear();
    circleValueTypePrefs.clear();
    circlePositionPrefs.clear();
    for (int i = 0; i < circleSlots; ++i) {
        circleValuePrefs.push_back(std::string(kCircleValuePrefix) + std::to_string(i));
        circleValueTypePrefs.push_back(std::string(kCircleValueTypePrefix) + std::to_string(i));
        circlePositionPrefs.push_back(std::string(kCirclePositionPrefix) + std::to_string(i));
    }
}

double SaveManager::SecondsNow() { return tollamo::SecondsNow(Time::now()); }

double SaveManager::savedMoment() const {
    if (!savedMoment_) savedMoment_ = readSavedSeconds(textKey(TimeWhenQuitPref, "0"));
    return *savedMoment_;
}

// Falls back to about 0 after every save, because LevelSave replaces the cached moment too. An
// absence therefore has to be measured before the first save of the visit.
double SaveManager::TimeElapsedSinceLastSession() const { return absence(SecondsNow(), savedMoment()); }

// The level must be in place before the circle spawner's first frame spawns the first batch.
void SaveManager::awake() {
    if (LevelManager* lm = LevelManager::instance())
        lm->level = readSavedInt(intKey(GameLevelPref, 1), 1, kMaxLevel);
}

// The save loop may start before the restore has finished, since LevelSave returns early until
// then.
void SaveManager::start() {
    startRoutine(LevelLoadRoutine());
    startSaving();
}

// Stopping the previous loop first keeps a single one running however often this is called.
void SaveManager::startSaving() {
    stopRoutine(saving_);
    saving_ = startRoutine(SaveGameRoutine());
}

void SaveManager::update() {
    if (!OpenIdlePoints) return;
    OpenIdlePoints = false;
    startRoutine(GetIdlePoints());
}

void SaveManager::onApplicationPause(bool paused) {
    if (paused) {
        LevelSave();
        // Only the periodic save stops: a restore or an idle payment under way goes on when
        // the app comes back, or the visit would never be restored.
        stopRoutine(saving_);
        return;
    }
    if (!wasShowingAdBeforeExit) startSaving();
    wasShowingAdBeforeExit = false;
}

void SaveManager::onApplicationQuit() {
    LevelSave();
    OpenIdlePoints = true;
}

Routine SaveManager::SaveGameRoutine() {
    for (;;) {
        co_await WaitSeconds{kSaveInterval};
        LevelSave();
    }
}

void SaveManager::LevelSave() {
    const LevelManager* lm = LevelManager::instance();
    const PointsManager* pm = PointsManager::instance();
    // Until the restore a fresh game is in the scene: saving it would wipe the saved one.
    if (!lm || !pm || !restored) return;
    // Paying also has to precede the writes of points and pools below, so that whatever it changes
    // in them is stored together with the new moment.
    payIdleIncome();   // the absence is owed before its moment is replaced
    for (size_t i = 0; i < ballsLevelPrefs.size() && i < lm->ballLevels.size(); ++i)
        intKey(ballsLevelPrefs[i]).set(lm->ballLevels[i]);
    if (const TouchBreakerManager* t = TouchBreakerManager::instance()) intKey(TouchBreakLevelPref).set(t->level);
    intKey(GameLevelPref).set(lm->level);
    saveNumber(GamePointsPrefValue, GamePointsPrefType, pm->points);
    saveNumber(GamePointsPoolPrefValue, GamePointsPoolPrefType, pm->collectPointsPool);
    saveNumber(GameIdlePoolPrefValue, GameIdlePoolPrefType, pm->idlePointsPool);
    savedMoment_ = SecondsNow();
    textKey(TimeWhenQuitPref, "0").set(decimalText(*savedMoment_));
    if (PowerUpsManager* pu = PowerUpsManager::instance()) pu->SavePowerUpsTimeLeft();
    if (const BallsContainer* bc = BallsContainer::instance())
        for (size_t i = 0; i < ballsPositionPrefs.size() && i < bc->balls.size(); ++i) {
            const Ball& b = *bc->balls[i];
            textKey(ballsPositionPrefs[i], "").set(vectorText(b.transform().position()));
            textKey(ballsVelocityPrefs[i], "").set(vectorText(b.rigid ? b.rigid->velocity() : Vec2{0, 0}));
        }
    const CirclesManager* cm = CirclesManager::instance();
    // Walks the slots, not the circles, so unused slots are overwritten as well. With 12 slots and
    // 5 circles, slots 5 to 11 get type -1; left alone, they would bring back circles that are
    // already gone.
    for (size_t i = 0; i < circlePositionPrefs.size(); ++i) {
        const HitCircle* c = cm && i < cm->circles.size() ? cm->circles[i] : nullptr;
        textKey(circlePositionPrefs[i], "").set(c ? vectorText(c->transform().position()) : "(0,0,0)");
        floatKey(circleValuePrefs[i]).set(c ? c->value.value : 0.0f);
        intKey(circleValueTypePrefs[i]).set(c ? c->value.valueType : -1);
    }
    Prefs::saveInBackground();   // the writer thread takes the bytes; the frame does not wait
}

// An empty circle list passes the check at once and a missing manager ends the wait, so restore()
// is still reached and saving is not held back for good.
Routine SaveManager::LevelLoadRoutine() {
    co_await WaitEndOfFrame{};
    // The saved hit points replace the ones the first batch gives itself on its first frame.
    while (CirclesManager::instance()) {
        const auto& circles = CirclesManager::instance()->circles;
        if (std::all_of(circles.begin(), circles.end(), [](const HitCircle* c) { return c->started(); }))
            break;
        co_await WaitEndOfFrame{};
    }
    restore();
}

void SaveManager::restore() {
    if (PowerUpsManager* pu = PowerUpsManager::instance()) pu->LoadPowerUpsTimeLeft();
    if (TouchBreakerManager* t = TouchBreakerManager::instance())
        t->level = readSavedInt(intKey(TouchBreakLevelPref, 1), 0, kMaxLevel);
    restorePoints();
    restoreBalls();
    restoreCircles();
    // Set last, because it opens LevelSave and payIdleIncome, and both must work on the stored
    // points, not on those of a fresh game.
    restored = true;
}

void SaveManager::restorePoints() {
    PointsManager* pm = PointsManager::instance();
    if (!pm) return;
    pm->AddPoints(readNumber(GamePointsPrefValue, GamePointsPrefType), false, false);
    pm->AddPoints(readNumber(GamePointsPoolPrefValue, GamePointsPoolPrefType), true, false);
    pm->AddPoints(readNumber(GameIdlePoolPrefValue, GameIdlePoolPrefType), true, true);
}

void SaveManager::restoreBalls() {
    LevelManager* lm = LevelManager::instance();
    if (lm)
        for (size_t i = 0; i < ballsLevelPrefs.size() && i < lm->ballLevels.size(); ++i)
            lm->ballLevels[i] = readSavedInt(intKey(ballsLevelPrefs[i]), 0, kMaxLevel);
    const BallsContainer* bc = BallsContainer::instance();
    if (!bc) return;
    for (size_t i = 0; i < ballsPositionPrefs.size() && i < bc->balls.size(); ++i) {
        Vec3 pos = readSavedVector(textKey(ballsPositionPrefs[i], "(0,0,0)"), 3, {0, 0, 0});
        // A position beyond the walls (a damaged or foreign save) would leave the ball stuck.
        if (!insideField(pos)) pos = {0, 0, 0};
        // Only the first two parts are read, so both the saved "(x, y)" and the three-part default
        // are accepted.
        const Vec3 vel = readSavedVector(textKey(ballsVelocityPrefs[i], "(0,0,0)"), 2, {0, 0, 0});
        bc->balls[i]->LoadBall(pos, {vel.x, vel.y});
    }
}

// A slot is used up only by a circle that survives. With two saved circles and four spawned, the
// first two take slots 0 and 1; the third finds -1 in slot 2 and dies, and the fourth reads slot 2
// again and dies too. This works because LevelSave fills the slots without gaps.
void SaveManager::restoreCircles() {
    CirclesManager* cm = CirclesManager::instance();
    if (!cm) return;
    // Over a copy: a circle of an empty slot dies and leaves the list, and the same slot is
    // then read for the next circle.
    const std::vector<HitCircle*> living = cm->circles;
    size_t slot = 0;
    for (HitCircle* c : living) {
        if (slot >= circlePositionPrefs.size()) break;
        const int e = readSavedInt(intKey(circleValueTypePrefs[slot]), -1, kMaxExponent);
        const float v = readSavedFloat(floatKey(circleValuePrefs[slot]), 0, kMaxMantissa);
        // Type 0 with value 0 is what absent keys give, so in a first game the circle keeps the
        // value it was spawned with.
        if (e != 0 || v != 0) c->LoadCircle(false, Number(v, e));
        const Vec3 pos = readSavedVector(textKey(circlePositionPrefs[slot], "0,0,0"), 3, {0, 0, 0});
        if (pos != Vec3{0, 0, 0} && insideField(pos)) c->transform().setPosition(pos);
        if (e == -1) c->Die();
        else ++slot;
    }
}

Routine SaveManager::GetIdlePoints() {
    const double q = savedMoment();
    IdleDue due{q, absence(SecondsNow(), q), 0, 0};
    if (const PowerUpsManager* pu = PowerUpsManager::instance()) {
        // With 600 s away, a booster with 200 s left counts for 200 s and one with 900 s left for
        // the whole 600 s.
        due.cash = boosterSpan(TimeElapsedSinceLastSession(), pu->savedSecondsLeft(pu->cashBooster));
        due.power = boosterSpan(TimeElapsedSinceLastSession(), pu->savedSecondsLeft(pu->powerBooster));
    }
    // The figures are kept before the wait, so a save during the delay can pay them itself and
    // this routine then finds nothing owed.
    idleDue_ = due;
    co_await WaitSeconds{kIdleDelay};
    while (!restored) co_await WaitEndOfFrame{};
    payIdleIncome();
}

void SaveManager::payIdleIncome() {
    if (!idleDue_ || !restored) return;
    const IdleDue due = *idleDue_;
    // Cleared before paying, so the absence is paid once even though both GetIdlePoints and
    // LevelSave come here.
    idleDue_.reset();
    if (due.moment <= 0) return;   // never saved before: nothing to pay
    if (PointsManager* pm = PointsManager::instance()) pm->GiveIdlePoints(due.total, due.cash, due.power);
}

}  // namespace sextet::tollamo
