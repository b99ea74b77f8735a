/*
 * Runs a game from start to game over. awake() applies the stored settings and leaves the manager
 * in the game-over state, so setPoint() announces nothing until StartGame() clears it. Points then
 * come from setPoint() for items, or from a repeating routine in the Free mode; either can raise
 * lastLevel by one and call levelUp(), which shows the title, starts the slow motion and may
 * change palette and voice. GameOver() stops the routines, stores the scores and resets the run,
 * in that order. Other objects hear of these steps through published events.
 */
#include "games/vindrel/game_manager.hpp"

#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/camera/camera.hpp"
#include "engine/render/effects.hpp"
#include "engine/render/light.hpp"
#include "engine/services/share.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/storage/files.hpp"
#include "engine/storage/prefs.hpp"
#include "games/vindrel/changer_manager.hpp"
#include "games/vindrel/event_bus.hpp"
#include "games/vindrel/events.hpp"
#include "games/vindrel/fader.hpp"
#include "games/vindrel/look.hpp"
#include "games/vindrel/shaker.hpp"
#include "games/vindrel/shockwave.hpp"
#include "games/vindrel/slow_motion.hpp"
#include "games/vindrel/stored_keys.hpp"
#include "shell/user.hpp"

namespace sextet::vindrel {

using namespace events;

namespace {
constexpr float kVoiceDelay = 1.0f;
constexpr float kSlowDuration = 2.0f;
constexpr float kSlowScale = 0.1f;
// Seconds between TakeScreenShot() and the capture itself.
constexpr float kCaptureWait = 6.0f;
// Effect numbers handed to Shaker::Do: an item in the PickUp mode, any other scoring, and game
// over.
constexpr int kShakeItem = 4, kShakeFree = 0, kShakeGameOver = 1;
const Color kWaveBlack = Color::black();
const Color kWaveWhite = Color::white();
}  // namespace

bool soundOn() { return User::Instance().volume && stored::readSoundOn(); }

float soundVolume() { return stored::readSoundOn() ? stored::readVolume() : 0.0f; }

void GameManager::awake() {
    // The profile is loaded first because startMusic() below reads its volume.
    User::Instance().loadUser();
    stored::resetWarnings();
    isGameOver = true;
    if (Levels.empty()) Log::error("Vindrel: the level table is empty; every level lookup uses speed 1");
    loadSettings();
    startMusic();
    PauseSnap.transitionTo(1.0f);
    RenderSettings::ambientLight = Color::white();
    if (FilledScoreImg) FilledScoreImg->fillAmount = 0;
    if (LevelText) faderOf(LevelText->gameObject()).SetAlpha(0);
    if (SubLevelText) faderOf(SubLevelText->gameObject()).SetAlpha(0);
    if (player) {
        // The pose the scene gives the player is taken before any run moves it; Reset() puts the
        // position back.
        CacheDefaultPlayerScale = player->transform().localScale();
        cacheDefaultPlayerPosition = player->transform().localPosition();
    }
    // Both stamps start equal, so deltaTime() cannot report the whole time since startup as one
    // frame.
    thisRealTime = prevRealTime = Time::realtimeSinceStartup();
}

void GameManager::onDestroy() {
    // A slow motion cut short by leaving the scene must not slow the next one.
    Time::setTimeScale(1.0f);
}

void GameManager::loadSettings() {
    m_GameMode = stored::readGameMode();
    LowSettings = stored::readLowQuality(true);
    AudioListener::setVolume(soundVolume());
    ChangeQualityGame(LowSettings);
    // The mode's number less one is its place in GameModeScore: mode 1 shows entry 0 and hides the
    // rest.
    const int shown = static_cast<int>(m_GameMode) - 1;
    for (int i = 0; i < static_cast<int>(GameModeScore.size()); ++i)
        if (GameModeScore[i]) GameModeScore[i]->setActive(i == shown);
}

void GameManager::startMusic() {
    auto* source = getComponent<AudioSource>();
    if (!source || musics.empty() || !stored::readSoundOn() || !User::Instance().volume) return;
    // The index relies on the integer range leaving out its upper end: with three tracks it must
    // give 0 to 2.
    source->clip = musics[static_cast<std::size_t>(Random::range(0, static_cast<int>(musics.size())))];
    source->loop = true;
    source->play();
}

void GameManager::ApplySound() {
    AudioListener::setVolume(soundVolume());
    auto* source = getComponent<AudioSource>();
    if (!source) return;
    if (!stored::readSoundOn()) source->stop();
    else if (!source->isPlaying()) startMusic();
}

// Divides the scale back out: at scale 0.1 a scaled frame of 0.002 s gives 0.02 s. At scale 0
// there is nothing to divide, so the gap between the last two real-time stamps taken in update()
// stands in.
float GameManager::deltaTime() const {
    const float scale = Time::timeScale();
    if (scale > 0) return Time::deltaTime() / scale;
    return thisRealTime - prevRealTime;
}

void GameManager::update() {
    // The old stamp must move over before the new one is read, or the paused deltaTime() would be
    // 0.
    prevRealTime = thisRealTime;
    thisRealTime = Time::realtimeSinceStartup();
    const float offset = -(Time::time() * static_cast<float>(GetLevelSpeed()));
    for (const auto& m : LevelMats)
        if (m) m->mainTextureOffset = {0, offset};
}

int GameManager::GetLevelSpeed() const {
    return levelSpeed(levels(), static_cast<std::int32_t>(m_GameMode), _point, lastLevel);
}

void GameManager::ChangeQualityGame(bool low) {
    LowSettings = low;
    QualitySettings::anisotropicFiltering = low ? AnisotropicFiltering::Disable : AnisotropicFiltering::ForceEnable;
    QualitySettings::antiAliasing = low ? 0 : 1;
    QualitySettings::masterTextureLimit = low ? 2 : 0;
    RenderSettings::fog = !low;
    // The glow is a full-screen pass of its own: it goes with the high setting.
    if (Camera* cam = Camera::main())
        if (auto* bloom = cam->getComponent<Bloom>()) bloom->setEnabled(!low);
}

void GameManager::StartGame() {
    NormalSnap.transitionTo(1.5f);
    if (player) player->setActive(true);
    publish(OnStartPlay{});
    if (auto* changer = ChangerManager::findOrCreate()) changer->Change(LevelSides::Down, false, false);
    // The counters are set directly; going through setPoint() would also overwrite CacheScore.
    _point = PointByLevel = progressiveScore = 0;
    if (const LevelInfo* first = levelAt(levels(), 0)) playVoice(first->m_AudioClip);
    if (m_GameMode == GameMode::Free) {
        // A loop left from an earlier start is stopped first, so two loops never add points side
        // by side.
        stopRoutine(timedRoutine_);
        timedRoutine_ = startRoutine(timedScore());
    } else {
        NextScoreByLevel = itemsForLevel(levels(), 0);
    }
    publish(OnPoint{0});
    // Scoring opens only after the counters, the level target and the zero score are in place;
    // until here setPoint() returns early.
    isGameOver = false;
    if (auto* style = Stylish::findOrCreate()) style->ChangeStyle(0);
    PlayTimes += 1;
    ShowLevelText(1.5f);
    Log::debug("Vindrel: run ", PlayTimes, " starts in ", m_GameMode == GameMode::Free ? "Free" : "PickUp", " mode");
}

// Takes the new total, not an increment. The total and CacheScore are stored even outside a run,
// but the event, sound, effects and level check need a run in progress.
void GameManager::setPoint(int p) {
    _point = p;
    CacheScore = p;
    if (isGameOver) return;
    // Only the event carries the bonus: 7 items with a bonus of 2 announce 14, while _point, the
    // level check and the stored score stay at 7.
    publish(OnPoint{p * User::Instance().bonusPoint});
    playSfx(pointSound);
    PointByLevel += 1;
    if (auto* wave = Shockwave::findOrCreate()) wave->Play("middle", kWaveBlack, Shockwave::Type::Vignette);
    // Tested against the level being left, so lastLevel rises only afterwards, and by one level
    // per call at most.
    if (leavesLevelByItems(levels(), lastLevel, _point)) {
        lastLevel += 1;
        levelUp();
    }
    // After the level check: the bar shows the way to the next level as it now stands.
    if (FilledScoreImg) FilledScoreImg->fillAmount = progressFill(PointByLevel, NextScoreByLevel);
    if (auto* shaker = Shaker::findOrCreate()) shaker->Do(m_GameMode == GameMode::PickUp ? kShakeItem : kShakeFree);
}

Routine GameManager::timedScore() {
    co_await WaitSeconds{1.0f};
    for (;;) {
        // Checked on every round, so a change of mode ends the loop at its next step.
        if (m_GameMode != GameMode::Free) co_return;
        timedScoreStep();
        co_await WaitSeconds{RateTimeScore};
    }
}

void GameManager::timedScoreStep() {
    // Draws a value between the two ends of PerSecondPoints and lets timedStepPoints() turn it
    // into whole points. Despite the name, the amount is added once per RateTimeScore: at 0.25 s,
    // about four times a second.
    progressiveScore += timedStepPoints(Random::range(PerSecondPoints.x, PerSecondPoints.y));
    if (leavesLevelByScore(levels(), lastLevel, progressiveScore)) {
        lastLevel += 1;
        levelUp();
    }
}

void GameManager::SetProgressivePoint(int points) {
    if (isGameOver) return;
    playSfx(progressivePointSound);
    // Adds to the timed score without a level check of its own; in the Free mode the next
    // timedScoreStep() tests the new sum.
    progressiveScore += points;
    if (auto* shaker = Shaker::findOrCreate()) shaker->Do(kShakeFree);
    if (auto* wave = Shockwave::findOrCreate()) wave->Play("little", kWaveBlack, Shockwave::Type::Vignette);
}

// Callers raise lastLevel first, so the entry read here is the level being entered. With no such
// entry nothing is shown or changed.
void GameManager::levelUp() {
    const LevelInfo* level = currentLevelInfo();
    if (!level) return;
    // The obstacle level only rises: a table entry with a lower value leaves the harder one in
    // force.
    if (currentObstacleLevel < level->ObstaclesLevel) currentObstacleLevel = level->ObstaclesLevel;
    ShowLevelText(3.0f);
    if (auto* slow = SlowMotion::findOrCreate()) slow->DoSlow(kSlowDuration, kSlowScale, true);
    if (m_GameMode == GameMode::PickUp) {
        // The item count starts again for the new level while _point keeps the run's total, so the
        // bar measures this level alone.
        PointByLevel = 0;
        NextScoreByLevel = itemsForLevel(levels(), lastLevel);
    }
    if (level->isNewLevel) {
        // Counts only the entries marked as new levels, so the palette can stay the same over
        // several level-ups.
        CurrentCompleteLevel += 1;
        if (auto* style = Stylish::findOrCreate()) style->ChangeStyle(CurrentCompleteLevel);
    }
    if (level->m_AudioClip) playVoice(level->m_AudioClip);
}

void GameManager::playVoice(const ClipRef& clip) {
    if (!VoiceSource || !clip || !soundOn()) return;
    VoiceSource->clip = clip;
    VoiceSource->playDelayed(kVoiceDelay);
}

void GameManager::playSfx(const ClipRef& clip) {
    if (SfxSource && clip && soundOn()) SfxSource->playOneShot(clip);
}

void GameManager::ShowLevelText(float hideIn) {
    // An older title routine would otherwise wake up later and fade out the new title.
    stopRoutine(titleRoutine_);
    titleRoutine_ = startRoutine(levelTitle(hideIn));
}

Routine GameManager::levelTitle(float hideIn) {
    const LevelInfo* level = currentLevelInfo();
    if (!level || !LevelText || !SubLevelText) co_return;
    // Both faders are held by reference across the wait below, so the text objects must outlive
    // this routine.
    Fader& title = faderOf(LevelText->gameObject());
    Fader& sub = faderOf(SubLevelText->gameObject());
    LevelText->text = level->Name;
    if (level->SubName.empty()) {
        title.FadeTo(1, 2.0f);
        sub.FadeTo(0, 2.0f);
    } else {
        title.FadeTo(1, 1.5f);
        SubLevelText->text = level->SubName;
        sub.FadeTo(1, 2.0f);
    }
    // Real seconds, because a level-up starts a slow motion at the same moment. A hideIn of 1.5
    // ends before the 2 second fade-in does; the fade-out then starts from the opacity reached.
    co_await WaitSecondsRealtime{hideIn};
    title.FadeTo(0, 2.0f);
    sub.FadeTo(0, 1.5f);
}

void GameManager::GameOver() {
    if (isGameOver) return;
    // Ends the timed score, the title and a pending capture together. The capture can no longer
    // clear takeInProgress itself, so that is done here; otherwise later screenshots would be
    // refused.
    stopAllRoutines();
    takeInProgress = false;
    // Leaves the pause through the toggle, which restores the time scale and tells the listeners.
    if (isPause) Pause();
    isGameOver = true;
    // Scores, log line and OnFailGame all come before Reset(), which clears _point and lastLevel.
    storeScores();
    if (auto* wave = Shockwave::findOrCreate()) wave->Play("full", kWaveWhite, Shockwave::Type::Full);
    PauseSnap.transitionTo(1.0f);
    Log::debug("Vindrel: game over, score ", CacheScore, " at level ", CurrentLevel());
    publish(OnFailGame{});
    if (auto* shaker = Shaker::findOrCreate()) shaker->Do(kShakeGameOver);
    Reset();
    // The title routine went with the others; a title still showing fades out.
    if (LevelText) faderOf(LevelText->gameObject()).FadeTo(0, 0.5f);
    if (SubLevelText) faderOf(SubLevelText->gameObject()).FadeTo(0, 0.5f);
}

void GameManager::storeScores() {
    const int score = m_GameMode == GameMode::Free ? progressiveScore : _point;
    const PrefKey<int>& best = stored::bestKey(m_GameMode);
    const PrefKey<int>& last = stored::lastKey(m_GameMode);
    // The rule function decides from the old stored values what to write; this method only carries
    // it out, and announces a high score only when the best is written.
    const ScoreStorage s =
        vindrel::storeScores(PlayTimes, CacheLastScore, stored::readScore(last), stored::readScore(best), score);
    CacheScore = s.cacheScore;
    CacheLastScore = s.cacheLastScore;
    if (s.writeLast) last.set(s.lastToWrite);
    if (s.writeBest) {
        best.set(score);
        publish(OnNewHighScore{true});
    }
    Prefs::save();
}

void GameManager::Reset() {
    if (FilledScoreImg) FilledScoreImg->fillAmount = 0;
    // progressiveScore is not cleared here: it keeps the finished run's total until StartGame().
    lastLevel = _point = PointByLevel = CurrentCompleteLevel = 0;
    if (player) player->transform().setLocalPosition(cacheDefaultPlayerPosition);
}

void GameManager::Pause() {
    isPause = !isPause;
    publish(OnPause{isPause});
    if (isPause) {
        PauseSnap.transitionTo(0.01f);
        // Read before the scale is set to 0. A pause during a slow motion at 0.1 thus resumes at
        // 0.1, unless setResumeScale() changes it meanwhile.
        resumeScale_ = Time::timeScale();
        Time::setTimeScale(0.0f);
    } else {
        NormalSnap.transitionTo(1.5f);
        Time::setTimeScale(resumeScale_);
    }
}

void GameManager::Quit() { SceneManager::loadScene("MainMenu"); }

void GameManager::TakeScreenShot() {
    if (takeInProgress) return;
    takeInProgress = true;
    startRoutine(captureLater());
}

Routine GameManager::captureLater() {
    co_await WaitSeconds{kCaptureWait};
    // Captures at the end of the frame, once it has been drawn.
    co_await WaitEndOfFrame{};
    cacheScreenShot = ScreenCapture::capture();
    takeInProgress = false;
}

void GameManager::ShareScreenshot() {
    if (takeInProgress) return;
    if (cacheScreenShot.empty()) {
        // Nothing captured yet: take the screen as it stands at the end of this frame.
        takeInProgress = true;
        startRoutine(captureAndShare());
        return;
    }
    // A held picture is used again on each share until TakeScreenShot() replaces it.
    writeAndShare();
}

Routine GameManager::captureAndShare() {
    co_await WaitEndOfFrame{};
    cacheScreenShot = ScreenCapture::capture();
    takeInProgress = false;
    writeAndShare();
}

void GameManager::writeAndShare() {
    path = persistentDataPath() + "/" + kScreenshotFile;
    // A failed write stops here, so the share sheet is never offered a picture that was not saved.
    if (!writePng(path, cacheScreenShot)) {
        shareMessage = "Could not save the screenshot";
        Log::error("Vindrel: the screenshot could not be written to ", path);
        return;
    }
    const bool offered = ShareSheet::instance().shareImage("Head Line", "my Subject", path);
    const auto& offer = ShareSheet::instance().lastOffer();
    // The saved path is reported whether or not the sheet took the picture; the clipboard note
    // needs both an accepted offer and its flag.
    shareMessage = "Screenshot saved to " + path;
    if (offered && offer && offer->onClipboard) shareMessage += " (path copied)";
    Log::debug("Vindrel: screenshot ", path, fileExists(path) ? " exists" : " is missing");
}

}  // namespace sextet::vindrel
