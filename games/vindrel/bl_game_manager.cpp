/*
 * Carries one scene through its runs: it waits at the prompt, counts the score, moves up the level
 * table and stores the result. StartGame opens a run; after that setPoint advances it by items, or
 * the timedScore routine does so by the clock in Free mode, and both hand level changes to
 * levelUp. GameOver closes the run, stores the scores before the listeners are told, then resets
 * for the next one. The isGameOver flag gates scoring and is true between runs, while Pause and
 * the slow motion both work through the global time scale. Screenshots are taken by routines and
 * shared on request.
 */
#include "games/vindrel/bl_game_manager.hpp"

#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera/camera.hpp"
#include "engine/render/effects.hpp"
#include "engine/render/light.hpp"
#include "engine/services/share.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/storage/files.hpp"
#include "engine/storage/prefs.hpp"
#include "games/vindrel/bl_changer_manager.hpp"
#include "games/vindrel/bl_effects.hpp"
#include "games/vindrel/bl_event.hpp"
#include "games/vindrel/bl_global_events.hpp"
#include "games/vindrel/fader.hpp"
#include "games/vindrel/key_masters.hpp"
#include "shell/user.hpp"

namespace sextet::vindrel {

using namespace bl_GlobalEvents;

namespace {
constexpr float kVoiceDelay = 1.0f;
constexpr float kSlowDuration = 2.0f;
constexpr float kSlowScale = 0.1f;
constexpr float kCaptureWait = 6.0f;
constexpr int kShakeItem = 4, kShakeFree = 0, kShakeGameOver = 1;
const Color kWaveBlack = Color::black();
const Color kWaveWhite = Color::white();
}  // namespace

// Needs both the profile's volume flag and the stored sound setting. soundVolume below looks at
// the stored setting alone.
bool soundOn() { return User::Instance().volume && KeyMasters::readSoundOn(); }

// A disabled sound gives 0 but leaves the stored volume as it is, so enabling it again brings back
// the old level.
float soundVolume() { return KeyMasters::readSoundOn() ? KeyMasters::readVolume() : 0.0f; }

void bl_GameManager::awake() {
    User::Instance().loadUser();
    KeyMasters::resetWarnings();
    // The scene begins as if a run had ended: setPoint and GameOver return early until StartGame
    // clears this.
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
        // Reset puts the player back at the position kept here, so it has to be read before a run
        // moves the player.
        CacheDefaultPlayerScale = player->transform().localScale();
        cacheDeafultPlayerPosition = player->transform().localPosition();
    }
    // Both start equal, so the real-time step is 0 until update has run, not the whole time since
    // startup.
    thisRealTime = prevRealTime = Time::realtimeSinceStartup();
}

void bl_GameManager::onDestroy() {
    // A slow motion cut short by leaving the scene must not slow the next one.
    Time::setTimeScale(1.0f);
}

void bl_GameManager::loadSettings() {
    m_GameMode = KeyMasters::readGameMode();
    LowSettings = KeyMasters::readLowQuality(true);
    AudioListener::setVolume(soundVolume());
    ChangeQualityGame(LowSettings);
    // GameModeScore is indexed by the mode's value less one: mode value 2 shows entry 1 and hides
    // the others.
    const int shown = static_cast<int>(m_GameMode) - 1;
    for (int i = 0; i < static_cast<int>(GameModeScore.size()); ++i)
        if (GameModeScore[i]) GameModeScore[i]->setActive(i == shown);
}

void bl_GameManager::startMusic() {
    auto* source = getComponent<AudioSource>();
    if (!source || musics.empty() || !KeyMasters::readSoundOn() || !User::Instance().volume) return;
    source->clip = musics[static_cast<std::size_t>(Random::range(0, static_cast<int>(musics.size())))];
    source->loop = true;
    source->play();
}

// Turning the sound on restarts music only if none is playing, with a newly drawn track. A track
// already playing keeps its place and just takes the new volume.
void bl_GameManager::ApplySound() {
    AudioListener::setVolume(soundVolume());
    auto* source = getComponent<AudioSource>();
    if (!source) return;
    if (!KeyMasters::readSoundOn()) source->stop();
    else if (!source->isPlaying()) startMusic();
}

// Undoes the time scale: at scale 0.1 a scaled step of 0.002 s gives back 0.02 s. At scale 0 that
// division is impossible, so the difference between the last two real-time readings kept by update
// is used.
float bl_GameManager::deltaTime() const {
    const float scale = Time::timeScale();
    if (scale > 0) return Time::deltaTime() / scale;
    return thisRealTime - prevRealTime;
}

void bl_GameManager::update() {
    prevRealTime = thisRealTime;
    thisRealTime = Time::realtimeSinceStartup();
    const float offset = -(Time::time() * static_cast<float>(GetLevelSpeed()));
    for (const auto& m : LevelMats)
        if (m) m->mainTextureOffset = {0, offset};
}

int bl_GameManager::GetLevelSpeed() const {
    return levelSpeed(levels(), static_cast<std::int32_t>(m_GameMode), _point, lastLevel);
}

// Applies the setting without storing it; bl_MenuManager::ChangeQuality and
// bl_UIManager::SetQuality write the key themselves.
void bl_GameManager::ChangeQualityGame(bool low) {
    LowSettings = low;
    QualitySettings::anisotropicFiltering = low ? AnisotropicFiltering::Disable : AnisotropicFiltering::ForceEnable;
    QualitySettings::antiAliasing = low ? 0 : 1;
    QualitySettings::masterTextureLimit = low ? 2 : 0;
    RenderSettings::fog = !low;
    // The glow is a full-screen pass of its own: it goes with the high setting.
    if (Camera* cam = Camera::main())
        if (auto* bloom = cam->getComponent<Bloom>()) bloom->setEnabled(!low);
}

// Listeners hear OnStartPlay before the counters are cleared, and isGameOver drops only after the
// opening point message, so scoring calls made before that point still count as outside a run.
void bl_GameManager::StartGame() {
    NormalSnap.transitionTo(1.5f);
    if (player) player->setActive(true);
    bl_Event::Global().DispatchEvent(OnStartPlay{});
    if (auto* changer = bl_ChangerManager::findOrCreate()) changer->Change(LevelSides::Down, false, false);
    // lastLevel is not cleared here: Reset did that when the previous run ended.
    _point = PointByLevel = progresiveScore = 0;
    if (const bl_LevelInfo* first = levelAt(levels(), 0)) playVoice(first->m_AudioClip);
    if (m_GameMode == GameMode::Free) {
        // Stopping the old clock first keeps two from adding points side by side.
        stopRoutine(timedRoutine_);
        timedRoutine_ = startRoutine(timedScore());
    } else {
        NextScoreByLevel = itemsForLevel(levels(), 0);
    }
    // The message of 0 marks a new run: bl_StreakManager drops its combo and the score text goes
    // back to 0.
    OnPoint start(0);
    isGameOver = false;
    if (auto* style = bl_Stylish::findOrCreate()) style->ChangeStyle(0);
    PlayTimes += 1;
    ShowLevelText(1.5f);
    Log::debug("Vindrel: run ", PlayTimes, " starts in ", m_GameMode == GameMode::Free ? "Free" : "PickUp", " mode");
}

// The argument is the new total, not an increment, while PointByLevel grows by one per call.
// Listeners get the total times bonusPoint: 7 items with a bonus of 2 are announced as 14, yet the
// level check and the stored score use 7.
void bl_GameManager::setPoint(int p) {
    _point = p;
    CacheScore = p;
    if (isGameOver) return;
    OnPoint message(p * User::Instance().bonusPoint);
    playSfx(pointSound);
    PointByLevel += 1;
    if (auto* wave = bl_Showwave::findOrCreate()) wave->Play("middle", kWaveBlack, bl_Showwave::Type::Vignette);
    if (leavesLevelByItems(levels(), lastLevel, _point)) {
        // The index moves before levelUp, which reads it to look up the next level's item goal.
        lastLevel += 1;
        levelUp();
    }
    // After the level check: the bar shows the way to the next level as it now stands.
    if (FilledScoreImg) FilledScoreImg->fillAmount = progressFill(PointByLevel, NextScoreByLevel);
    if (auto* shaker = bl_Shaker::findOrCreate()) shaker->Do(m_GameMode == GameMode::PickUp ? kShakeItem : kShakeFree);
}

// The loop has no end of its own while the mode is Free; GameOver ends it by stopping all
// routines.
Routine bl_GameManager::timedScore() {
    co_await WaitSeconds{1.0f};
    for (;;) {
        if (m_GameMode != GameMode::Free) co_return;
        timedScoreStep();
        co_await WaitSeconds{RateTimeScore};
    }
}

// Climbs at most one level per step. If one step passes two thresholds, the second is taken on the
// following step. No point message goes out from here; bl_ProgresiveScore polls the total instead.
void bl_GameManager::timedScoreStep() {
    progresiveScore += timedStepPoints(Random::range(PerSecondPoints.x, PerSecondPoints.y));
    if (leavesLevelByScore(levels(), lastLevel, progresiveScore)) {
        lastLevel += 1;
        levelUp();
    }
}

// Adds bonus points without a level check; in Free mode the next timed step sees the larger total
// and climbs then.
void bl_GameManager::SetProgresivePoint(int points) {
    if (isGameOver) return;
    playSfx(progresivePointSound);
    progresiveScore += points;
    if (auto* shaker = bl_Shaker::findOrCreate()) shaker->Do(kShakeFree);
    if (auto* wave = bl_Showwave::findOrCreate()) wave->Play("little", kWaveBlack, bl_Showwave::Type::Vignette);
}

void bl_GameManager::levelUp() {
    const bl_LevelInfo* level = currentLevelInfo();
    if (!level) return;
    // Difficulty only rises: entering a level with obstacle level 2 after one with 3 leaves it at
    // 3.
    if (currentObstacleLevel < level->ObstaclesLevel) currentObstacleLevel = level->ObstaclesLevel;
    ShowLevelText(3.0f);
    if (auto* slow = bl_SlowMotion::findOrCreate()) slow->DoSlow(kSlowDuration, kSlowScale, true);
    if (m_GameMode == GameMode::PickUp) {
        // Progress and goal restart together, so the bar measures items within this level and not
        // since the start of the run.
        PointByLevel = 0;
        NextScoreByLevel = itemsForLevel(levels(), lastLevel);
    }
    if (level->isNewLevel) {
        // Counts only the levels marked as new, so the style number can lag behind lastLevel: five
        // levels climbed with two of them marked gives style 2.
        CurrentCompleteLevel += 1;
        if (auto* style = bl_Stylish::findOrCreate()) style->ChangeStyle(CurrentCompleteLevel);
    }
    if (level->m_AudioClip) playVoice(level->m_AudioClip);
}

void bl_GameManager::playVoice(const ClipRef& clip) {
    if (!VoiceSource || !clip || !soundOn()) return;
    VoiceSource->clip = clip;
    VoiceSource->playDelayed(kVoiceDelay);
}

void bl_GameManager::playSfx(const ClipRef& clip) {
    if (SfxSource && clip && soundOn()) SfxSource->playOneShot(clip);
}

void bl_GameManager::ShowLevelText(float hideIn) {
    // A title still waiting to hide would otherwise fade out the new one, since both use the same
    // texts.
    stopRoutine(titleRoutine_);
    titleRoutine_ = startRoutine(levelTitle(hideIn));
}

Routine bl_GameManager::levelTitle(float hideIn) {
    const bl_LevelInfo* level = currentLevelInfo();
    if (!level || !LevelText || !SubLevelText) co_return;
    bl_Fader& title = faderOf(LevelText->gameObject());
    bl_Fader& sub = faderOf(SubLevelText->gameObject());
    LevelText->text = level->Name;
    if (level->SubName.empty()) {
        title.FadeTo(1, 2.0f);
        sub.FadeTo(0, 2.0f);
    } else {
        title.FadeTo(1, 1.5f);
        SubLevelText->text = level->SubName;
        sub.FadeTo(1, 2.0f);
    }
    // Waits in real time because levelUp also starts a slow motion, which would stretch a scaled
    // wait.
    co_await WaitSecondsRealtime{hideIn};
    title.FadeTo(0, 2.0f);
    sub.FadeTo(0, 1.5f);
}

// The order matters. Pause is undone first so the time scale comes back, and scores are stored
// before OnFailGame because the results texts read them from the prefs. Reset comes last, once the
// listeners have been told.
void bl_GameManager::GameOver() {
    if (isGameOver) return;
    stopAllRoutines();
    // A capture routine stopped above can no longer clear this flag; left set, it would block
    // every later screenshot and share.
    takeInProgress = false;
    if (isPause) Pause();
    isGameOver = true;
    storeScores();
    if (auto* wave = bl_Showwave::findOrCreate()) wave->Play("full", kWaveWhite, bl_Showwave::Type::Full);
    PauseSnap.transitionTo(1.0f);
    Log::debug("Vindrel: game over, score ", CacheScore, " at level ", CurrentLevel());
    OnFailGame failed;
    if (auto* shaker = bl_Shaker::findOrCreate()) shaker->Do(kShakeGameOver);
    Reset();
    // The title routine went with the others; a title still showing fades out.
    if (LevelText) faderOf(LevelText->gameObject()).FadeTo(0, 0.5f);
    if (SubLevelText) faderOf(SubLevelText->gameObject()).FadeTo(0, 0.5f);
}

void bl_GameManager::storeScores() {
    // Free mode is ranked by the timed score, the other by the items taken, without the bonus
    // factor used in messages.
    const int score = m_GameMode == GameMode::Free ? progresiveScore : _point;
    const PrefKey<int>& best = KeyMasters::bestKey(m_GameMode);
    const PrefKey<int>& last = KeyMasters::lastKey(m_GameMode);
    // The namespace is spelled out because the member of the same name hides the free function.
    const ScoreStorage s =
        vindrel::storeScores(PlayTimes, CacheLastScore, KeyMasters::readScore(last), KeyMasters::readScore(best), score);
    CacheScore = s.cacheScore;
    CacheLastScore = s.cacheLastScore;
    if (s.writeLast) last.set(s.lastToWrite);
    if (s.writeBest) {
        best.set(score);
        OnNewHighScore record(true);
    }
    Prefs::save();
}

// progresiveScore is left alone, so its label keeps the final figure until StartGame clears it.
void bl_GameManager::Reset() {
    if (FilledScoreImg) FilledScoreImg->fillAmount = 0;
    lastLevel = _point = PointByLevel = CurrentCompleteLevel = 0;
    if (player) player->transform().setLocalPosition(cacheDeafultPlayerPosition);
}

// A toggle, so callers check isPause first when they want one particular state.
void bl_GameManager::Pause() {
    isPause = !isPause;
    OnPause message(isPause);
    if (isPause) {
        PauseSnap.transitionTo(0.01f);
        // The scale in force is kept rather than assumed to be 1: a pause during a slow motion at
        // 0.1 resumes at 0.1.
        resumeScale_ = Time::timeScale();
        Time::setTimeScale(0.0f);
    } else {
        NormalSnap.transitionTo(1.5f);
        Time::setTimeScale(resumeScale_);
    }
}

void bl_GameManager::Quit() { SceneManager::loadScene("MainMenu"); }

void bl_GameManager::TakeScreenShot() {
    if (takeInProgress) return;
    takeInProgress = true;
    startRoutine(captureLater());
}

Routine bl_GameManager::captureLater() {
    co_await WaitSeconds{kCaptureWait};
    co_await WaitEndOfFrame{};
    cacheScreenShot = ScreenCapture::capture();
    takeInProgress = false;
}

// A picture already held is shared again as it is. Only when there is none is the screen captured,
// and a capture still pending makes the call do nothing.
void bl_GameManager::ShareScreenshot() {
    if (takeInProgress) return;
    if (cacheScreenShot.empty()) {
        // Nothing captured yet: take the screen as it stands at the end of this frame.
        takeInProgress = true;
        startRoutine(captureAndShare());
        return;
    }
    writeAndShare();
}

Routine bl_GameManager::captureAndShare() {
    co_await WaitEndOfFrame{};
    cacheScreenShot = ScreenCapture::capture();
    takeInProgress = false;
    writeAndShare();
}

void bl_GameManager::writeAndShare() {
    path = persistentDataPath() + "/" + kScreenshotFile;
    if (!writePng(path, cacheScreenShot)) {
        shareMessage = "Could not save the screenshot";
        Log::error("Vindrel: the screenshot could not be written to ", path);
        return;
    }
    const bool offered = ShareSheet::instance().shareImage("Head Line", "my Subject", path);
    const auto& offer = ShareSheet::instance().lastOffer();
    // bl_UIManager::shareNote looks for " to /" in this text to break the line before the path, so
    // the wording and that search must change together.
    shareMessage = "Screenshot saved to " + path;
    if (offered && offer && offer->onClipboard) shareMessage += " (path copied)";
    Log::debug("Vindrel: screenshot ", path, fileExists(path) ? " exists" : " is missing");
}

}  // namespace sextet::vindrel
