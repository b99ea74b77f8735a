#pragma once
// Keeps Tollamo's whole state in the preference store: levels, points and pools, balls,
// circle slots, power-ups and the moment of the save. Saves every 3 s, on going to the
// background, on quitting and on leaving for the menu; restores on entering the scene and
// pays idle income for the time away.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/core.hpp"
#include "games/common/pref_key.hpp"
#include "games/common/scene_singleton.hpp"
#include "games/tollamo/stored_keys.hpp"

namespace sextet::tollamo {

class SaveManager final : public SceneSingleton<SaveManager> {
public:
    static constexpr float kSaveInterval = 3;
    static constexpr float kIdleDelay = 0.5f;
    // Sane bounds for restored values: a damaged key beyond them falls back to its default.
    static constexpr int kMaxLevel = 100000;
    static constexpr int kMaxExponent = 100000;
    static constexpr float kMaxMantissa = 1e9f;

    std::vector<std::string> ballsLevelPrefs, ballsPositionPrefs, ballsVelocityPrefs;
    std::vector<std::string> circleValuePrefs, circleValueTypePrefs, circlePositionPrefs;
    std::string TouchBreakLevelPref = kTouchLevelKey;
    std::string GameLevelPref = kGameLevelKey;
    std::string GamePointsPoolPrefValue = kPointsPoolValueKey;
    std::string GamePointsPoolPrefType = kPointsPoolTypeKey;
    std::string GameIdlePoolPrefValue = kIdlePoolValueKey;
    std::string GameIdlePoolPrefType = kIdlePoolTypeKey;
    std::string GamePointsPrefValue = kPointsValueKey;
    std::string GamePointsPrefType = kPointsTypeKey;
    std::string TimeWhenQuitPref = kTimeOnQuitKey;
    bool OpenIdlePoints = true;
    bool wasShowingAdBeforeExit = false;
    bool restored = false;   // the saved game is in place (end of the first frames)

    // Writes everything, in the order: balls' levels, tap and game level, points and pools,
    // the moment, power-ups, balls' positions and velocities, circle slots. Writes nothing
    // until the saved game is restored (the scene would hold a fresh game), and pays an
    // absence still owed before its moment is replaced.
    void LevelSave();
    // Seconds since the last save, never negative (a clock set back counts as no time away).
    double TimeElapsedSinceLastSession() const;
    static double SecondsNow();
    // Restores power-ups, tap level, points and pools, balls and circle slots from the store.
    void restore();
    // Fills the key lists: one per ball and one per circle slot.
    void setSlots(int balls, int circleSlots);

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;

private:
    Routine LevelLoadRoutine();
    Routine SaveGameRoutine();
    Routine GetIdlePoints();
    void startSaving();
    void payIdleIncome();
    void restorePoints();
    void restoreBalls();
    void restoreCircles();
    double savedMoment() const;
    // The moment of the last save, read once per visit (a damaged key is reported once).
    mutable std::optional<double> savedMoment_;
    // The idle income of this visit's absence, measured on its first frame, until it is paid.
    struct IdleDue {
        double moment, total, cash, power;
    };
    std::optional<IdleDue> idleDue_;
    RoutineHandle saving_;
};

}  // namespace sextet::tollamo
