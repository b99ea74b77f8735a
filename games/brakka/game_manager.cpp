/*
 * Runs Brakka as two states told apart by isGameOver. In play, update() mirrors scoreUp on screen
 * and arms canAdd; once isGameOver is set, the next update() finds canAdd armed and endRun() banks
 * the score, saves it, posts it and opens either the end-of-run moment or the menu card. Out of a
 * run the labels come from Refresh(), which update() repeats only when a value behind them has
 * moved. Upgrades are bought through SavedProgress, and the leave question holds the time scale at
 * 0 until resumeTime() puts it back.
 */
#include "games/brakka/game_manager.hpp"

#include <cstdio>
#include <string>

#include "engine/core/gameobject.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/render/effects.hpp"
#include "engine/services/config.hpp"
#include "engine/services/leaderboard.hpp"
#include "games/brakka/box_script.hpp"
#include "games/brakka/brakka_sounds.hpp"
#include "games/brakka/rules/field.hpp"
#include "games/brakka/rules/progress.hpp"
#include "games/brakka/rules/turret.hpp"
#include "games/brakka/spawn_box.hpp"
#include "games/brakka/stored_keys.hpp"
#include "games/brakka/saved_progress.hpp"
#include "shell/user.hpp"

namespace sextet::brakka {

bool GameManager::isGameOver = false;
bool GameManager::canAdd = false;
std::int64_t GameManager::scoreUp = 0;
float GameManager::boxSpeed = kStartBoxSpeed;

// The statics belong to no instance, so a new GameManager does not clear them by being built.
// BoxScript::bandsByValue and SpawnBox::countOfSpawnedLines are shared as well but keep their
// values here.
void GameManager::resetShared() {
    isGameOver = false;
    canAdd = false;
    scoreUp = 0;
    boxSpeed = kStartBoxSpeed;
}

namespace {

// These helpers do nothing for an empty Ref, so a scene may leave a widget unset and the callers
// need no checks of their own.
void show(const Ref<GameObject>& go, bool on) {
    if (go) go->setActive(on);
}
void show(const Ref<ui::Text>& text, bool on) {
    if (text) text->gameObject().setActive(on);
}
void setText(const Ref<ui::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

const Color kRed = Color32(255, 0, 0);

// Red when the bank is short of the price, else the button's own pair of colours.
void tint(ui::ColorBlock& block, bool affordable, Color normal, Color highlighted) {
    // The selected state follows the normal colour, so a button that stays selected after a click
    // does not look highlighted. Fields not written here keep what start() copied from the button.
    block.normalColor = affordable ? normal : kRed;
    block.selectedColor = affordable ? normal : kRed;
    block.highlightedColor = affordable ? highlighted : kRed;
}

// Shots a second at a level: a shot every frame (60 a second) once the interval reaches 0.
double shotsPerSecond(std::int64_t level) {
    // An interval of 0.25 s gives 4 shots a second; 0.01 s gives 60 rather than 100, and the same
    // branch keeps an interval of 0 from being divided by.
    const double interval = shotInterval(level, 1);
    return interval > 1.0 / 60 ? 1 / interval : 60;
}

std::string speedGain(std::int64_t level) {
    char line[64];
    std::snprintf(line, sizeof line, "%.1f -> %.1f shots/s", shotsPerSecond(level), shotsPerSecond(level + 1));
    return line;
}

std::string powerGain(std::int64_t level) {
    char line[64];
    // A 64-bit value takes at most 20 characters, so two of them and the fixed text come to 60 and
    // fit with the terminator. The casts make the arguments match %lld whatever type std::int64_t
    // is on the platform.
    std::snprintf(line, sizeof line, "%lld -> %lld damage per ball", static_cast<long long>(level),
                  static_cast<long long>(level + 1));
    return line;
}

void postBrakkaScore(std::int64_t score) {
    Leaderboard::instance().reportScore(ServiceConfig::get().leaderboardId("Brakka"), score, [](bool) {});
}

}  // namespace

void GameManager::awake() { SavedProgress::Instance().loadUser(); }

void GameManager::applyBloom() {
    GameObject* cam = GameObject::find("Main Camera");
    if (!cam) return;
    const GraphicSettings quality = User::Instance().graphicSettings;
    for (Bloom* bloom : cam->getComponentsInChildren<Bloom>(true)) {
        const bool mobile = dynamic_cast<MobileBloom*>(bloom) != nullptr;
        // Medium turns on the mobile bloom alone, High the other kind alone, and any other setting
        // leaves both off.
        const bool on = mobile ? quality == GraphicSettings::Medium : quality == GraphicSettings::High;
        bloom->setEnabled(on);
    }
}

void GameManager::start() {
    applyBloom();
    BoxScript::bandsByValue = kBandsByValuePref.get() == 1;
    showBands();
    // Copied before Refresh() tints anything, because Refresh() writes the whole block back to the
    // button.
    if (buttonPowerUpGO) cbpower = buttonPowerUpGO->colors;
    if (buttonSpeedUpGO) cbspeed = buttonSpeedUpGO->colors;
    show(buttonShop, true);
    show(buttonUpgrade, true);
    // Must come before Refresh(), which writes the bank into the big figure only while no run is
    // on.
    isGameOver = true;
    Refresh();
    show(panelUpgrade, false);
    show(gameOver, true);
    show(playButton, true);
    show(highScoreText, false);
    show(lastScoreText, false);
    show(gameOverMoment, false);
    show(leaveConfirm, false);
    scoreUp = 0;
    setText(scoreText, formatNumber(SavedProgress::Instance().overallScore));
}

void GameManager::update() {
    if (isGameOver) {
        // canAdd is true here only if a frame of play came after the last endRun(), so the
        // bookkeeping happens once per run although isGameOver stays true for many frames.
        if (canAdd) endRun();
        runMoment();
        // Catches changes that no panel button made, such as the new bank after endRun().
        if (!shownValid_ || shown_ != shownNow()) Refresh();
    } else {
        setText(scoreText, formatNumber(scoreUp));
        canAdd = true;
        playedThisVisit_ = true;
    }
    backKeys();
}

// The back key closes the upgrade panel first; a run in play asks before it is left; the
// question takes Escape again or Return as yes and Space as no.
void GameManager::backKeys() {
    if (askingToLeave()) {
        if (Input::getKeyDown(Key::Escape) || Input::getKeyDown(Key::Return)) ConfirmLeave();
        else if (Input::getKeyDown(Key::Space)) StayInRun();
        // Returning here keeps the Escape that answers the question from also reaching
        // BackButton() below.
        return;
    }
    if (!Input::getKeyDown(Key::Escape)) return;
    if (panelUpgrade && panelUpgrade->activeSelf()) ExitUpgradeButton();
    else BackButton();
}

void GameManager::endRun() {
    canAdd = false;
    SavedProgress& progress = SavedProgress::Instance();
    progress.bank(scoreUp);
    progress.saveUser();
    setText(scoreText, formatNumber(progress.overallScore));
    User& profile = User::Instance();
    // Worked out before the record is overwritten, as momentBest needs it later. A tie is not a
    // new best: 40 against a stored 40 leaves the profile unsaved.
    const bool best = profile.highScoreBrakka < scoreUp;
    if (best) {
        profile.highScoreBrakka = scoreUp;
        profile.saveUser();
    }
    // After the saves, so a kill between them never leaves the board ahead of the files.
    postBrakkaScore(scoreUp);
    setText(highScoreText, "Hight Score \n" + formatNumber(profile.highScoreBrakka));
    setText(lastScoreText, "Last Score \n" + formatNumber(scoreUp));
    // A run that ended before the player's eyes gets its moment; one left on an earlier
    // visit (banked on this one's first frame) goes straight to the card.
    if (!playedThisVisit_ || !gameOverMoment) {
        showMenuCard();
        return;
    }
    // Cleared so that one stretch of play earns one moment; the next frame of play sets it again.
    playedThisVisit_ = false;
    BrakkaSounds::gameOver();
    std::string banked = formatNumber(scoreUp);
    banked.insert(0, 1, '+');
    setText(momentPoints, banked + " banked");
    show(momentBest, best);
    show(gameOverMoment, true);
    // runMoment() follows in the same update(), so this frame's delta already comes off the time.
    momentLeft_ = momentSeconds;
}

void GameManager::showMenuCard() {
    show(gameOverMoment, false);
    show(highScoreText, true);
    show(lastScoreText, true);
    show(gameOver, true);
}

void GameManager::runMoment() {
    if (momentLeft_ <= 0) return;
    momentLeft_ -= Time::deltaTime();
    if (momentLeft_ <= 0) SkipMoment();
}

void GameManager::SkipMoment() {
    // Once the moment is hidden further calls do nothing, so a tap and the timer running out show
    // the card only once between them.
    if (!gameOverMoment || !gameOverMoment->activeSelf()) return;
    momentLeft_ = 0;
    showMenuCard();
}

GameManager::Shown GameManager::shownNow() {
    const SavedProgress& progress = SavedProgress::Instance();
    // Refresh() builds its labels from these values. One that is printed there but left out here
    // would go stale until something else called Refresh().
    return {progress.overallScore, progress.speedLevel, progress.powerLevel, User::Instance().highScoreBrakka, scoreUp};
}

void GameManager::Refresh() {
    // The snapshot is what update() compares against, so taking it here also spares a second
    // rebuild after a button has called Refresh().
    shown_ = shownNow();
    shownValid_ = true;
    const SavedProgress& progress = SavedProgress::Instance();
    // Out of a run the big figure is the bank, which every purchase changes.
    if (isGameOver) setText(scoreText, formatNumber(progress.overallScore));
    const std::int64_t speedPrice = progress.getSpeedUpCost();
    const std::int64_t powerPrice = progress.getPowerUpCost();
    // A bank equal to the price is enough: 50 against 50 keeps the button's own colours, 49 turns
    // it red.
    tint(cbpower, progress.overallScore >= powerPrice, Color32(255, 255, 0), Color32(149, 149, 0));
    if (buttonPowerUpGO) buttonPowerUpGO->colors = cbpower;
    tint(cbspeed, progress.overallScore >= speedPrice, Color32(0, 255, 255), Color32(0, 149, 145));
    if (buttonSpeedUpGO) buttonSpeedUpGO->colors = cbspeed;
    setText(levelSpeed, "Shooting\n Speed\n Level " + std::to_string(progress.speedLevel) + "\n" + formatNumber(speedPrice));
    setText(levelPower, "Shooting\n Damage\n Level " + std::to_string(progress.powerLevel) + "\n" + formatNumber(powerPrice));
    setText(allScore, formatNumber(progress.overallScore));
    setText(speedEffect, speedGain(progress.speedLevel));
    setText(powerEffect, powerGain(progress.powerLevel));
    setText(highScoreText, "Hight Score \n" + formatNumber(User::Instance().highScoreBrakka));
    setText(lastScoreText, "Last Score \n" + formatNumber(scoreUp));
}

void GameManager::restart() {
    // Ends a moment still on screen, so inMoment() turns false at once.
    momentLeft_ = 0;
    show(gameOverMoment, false);
    show(highScoreText, false);
    show(lastScoreText, false);
    SpawnBox::countOfSpawnedLines = 0;
    scoreUp = 0;
    show(gameOver, false);
    isGameOver = false;
}

void GameManager::SecondChanceButton() {
    momentLeft_ = 0;
    show(gameOverMoment, false);
    show(gameOver, false);
    show(playButton, true);
    isGameOver = false;
}

void GameManager::Upgrade() {
    // The ring starts hidden, so a panel opened by pointer shows none; KeyboardControls turns it
    // on after this call when a key opened the panel.
    show(upgradeFocus, false);
    show(buttonShop, false);
    show(buttonUpgrade, false);
    show(panelUpgrade, true);
    Refresh();
}

void GameManager::ExitUpgradeButton() {
    show(buttonShop, true);
    show(buttonUpgrade, true);
    show(panelUpgrade, false);
}

void GameManager::SpeedUpButton() {
    // The sound plays only if the purchase went through. Refresh() then repaints both cards, since
    // a smaller bank can put the other price out of reach too.
    if (SavedProgress::Instance().buySpeedUp()) BrakkaSounds::upgrade();
    Refresh();
}

void GameManager::PowerUpButton() {
    if (SavedProgress::Instance().buyPowerUp()) BrakkaSounds::upgrade();
    Refresh();
}

void GameManager::ToggleBands() {
    BoxScript::bandsByValue = !BoxScript::bandsByValue;
    // start() takes exactly 1 as true, so any other stored value means colours by hits needed.
    kBandsByValuePref.set(BoxScript::bandsByValue ? 1 : 0);
    showBands();
}

void GameManager::showBands() {
    setText(bandsLabel, BoxScript::bandsByValue ? "COLOURS: VALUE RANGE" : "COLOURS: HITS NEEDED");
}

void GameManager::ChangePlayerButton() { SceneManager::loadScene("Shop_Brakka"); }

void GameManager::ExitButton() {
    // The time scale is global, so a frozen one would follow the player into the menu.
    resumeTime();
    SceneManager::loadScene("MainMenu");
}

void GameManager::BackButton() {
    // With the question already open a second press leaves, which also keeps the frozen scale of 0
    // from being recorded as the one to restore. A scene without leaveConfirm leaves at once.
    if (isGameOver || askingToLeave() || !leaveConfirm) {
        ExitButton();
        return;
    }
    // Remembers the scale in force instead of assuming 1, so a game running at 0.5 resumes at 0.5.
    frozenFrom_ = Time::timeScale();
    Time::setTimeScale(0);
    show(leaveConfirm, true);
}

bool GameManager::askingToLeave() const { return leaveConfirm && leaveConfirm->activeSelf(); }

void GameManager::ConfirmLeave() { ExitButton(); }

void GameManager::StayInRun() {
    show(leaveConfirm, false);
    resumeTime();
}

void GameManager::resumeTime() {
    // Below zero means nothing is frozen. ExitButton() and onDestroy() can therefore both call
    // this, and the second call does not overwrite a scale set in between.
    if (frozenFrom_ < 0) return;
    Time::setTimeScale(frozenFrom_);
    frozenFrom_ = -1;
}

// A scene left some other way while the question stood must not leave time frozen.
void GameManager::onDestroy() { resumeTime(); }

}  // namespace sextet::brakka
