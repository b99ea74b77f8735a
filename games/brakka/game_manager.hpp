#pragma once
// The game flow of "Game_Brakka": the shared menu / play / ended state every Brakka component
// reads, the run score, the labels, the upgrade panel, the end-of-run bookkeeping and the exits.
#include <array>
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/selectable.hpp"

namespace sextet::brakka {

class GameManager final : public Component {
public:
    // Shared by all Brakka components; they outlive a reload of the scene.
    static bool isGameOver;        // the menu before a run and the time after one
    static bool canAdd;            // set every frame in play; the end-of-run steps clear it
    static std::int64_t scoreUp;   // the current run's score
    static float boxSpeed;         // units per second; the row spawner sets it per row

    Ref<GameObject> buttonShop, buttonUpgrade, gameOver, playButton, panelUpgrade;
    Ref<GameObject> upgradeFocus;   // the keys' ring in the upgrade panel, shown once keys are used
    Ref<ui::Button> buttonSpeedUpGO, buttonPowerUpGO;
    Ref<ui::Text> scoreText, highScoreText, lastScoreText, levelPower, levelSpeed, allScore;
    // Under the level buttons: what the next level does, before -> after.
    Ref<ui::Text> speedEffect, powerEffect;
    ui::ColorBlock cbpower, cbspeed;
    // The moment between a run's end and the menu card: what was banked, and a new best.
    Ref<GameObject> gameOverMoment;
    Ref<ui::Text> momentPoints, momentBest;
    float momentSeconds = 1.8f;
    // "Leave this run?" over a run in play, with the game frozen behind it.
    Ref<GameObject> leaveConfirm;

    void restart();              // the play control
    void SecondChanceButton();   // goes on from the ended run's score and row count
    void Upgrade();
    void ExitUpgradeButton();
    void SpeedUpButton();
    void PowerUpButton();
    void ChangePlayerButton();   // the shop scene
    void ExitButton();           // the main menu
    void Refresh();
    // "<" and the back key: from a run in play they ask first; else they leave.
    void BackButton();
    void ConfirmLeave();
    void StayInRun();
    bool askingToLeave() const;
    // A tap or key cuts the game-over moment short.
    void SkipMoment();
    // The graphics option: box colours by the hits they need, or by the row's value range.
    void ToggleBands();
    Ref<ui::Text> bandsLabel;
    bool inMoment() const { return momentLeft_ > 0; }

    // Back to the state of a fresh process (tests).
    static void resetShared();

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void endRun();
    void applyBloom();
    void showMenuCard();
    void runMoment();
    void backKeys();
    void resumeTime();
    void showBands();

    // What the labels and button colours were last built from; the ended screen rebuilds them
    // only when one of these moved, so a still screen builds no strings.
    using Shown = std::array<std::int64_t, 5>;
    static Shown shownNow();
    Shown shown_{};
    bool shownValid_ = false;
    bool playedThisVisit_ = false;   // a run ended in this visit gets its moment
    float momentLeft_ = 0;
    float frozenFrom_ = -1;          // the time scale the leave question froze, or -1
};

}  // namespace sextet::brakka
