#pragma once
// The run: mode, level table and speed, items and the timed score of the Free mode,
// level-ups, the stored best and last scores, game over, pause, quality and the screenshot.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/core/object.hpp"
#include "engine/render/capture.hpp"
#include "engine/render/material.hpp"
#include "engine/ui/graphic.hpp"
#include "games/common/scene_singleton.hpp"
#include "games/vindrel/rules/level.hpp"
#include "games/vindrel/rules/types.hpp"

namespace sextet::vindrel {

// Whether a sound may play: the profile's sound and the game's "SOUND" setting are both on.
bool soundOn();
// The listener volume the settings ask for: the stored volume, 0 with the sound disabled.
float soundVolume();

class GameManager final : public SceneSingleton<GameManager, SingletonRule::FoundOnFirstUse> {
public:
    // Scene values.
    GameMode m_GameMode = GameMode::PickUp;
    std::vector<LevelInfo> Levels;
    float RateTimeScore = 0.25f;
    Vec2 PerSecondPoints{3, 7};
    ClipRef pointSound, progressivePointSound;
    std::vector<ClipRef> musics;
    AudioMixerSnapshot NormalSnap{"Normal", 1.0f};
    AudioMixerSnapshot PauseSnap{"Pause", 0.35f};
    Ref<AudioSource> SfxSource, VoiceSource;
    Ref<GameObject> player;
    std::vector<std::shared_ptr<Material>> LevelMats;
    Ref<ui::Text> LevelText, SubLevelText;
    Ref<ui::Image> FilledScoreImg;
    std::vector<Ref<GameObject>> GameModeScore;

    // Run state.
    int PointByLevel = 0;
    int NextScoreByLevel = 0;
    int progressiveScore = 0;
    int lastLevel = 0;
    int currentObstacleLevel = 0;
    int CurrentCompleteLevel = 0;
    int CacheScore = 0;
    int CacheLastScore = 0;
    int PlayTimes = 0;
    bool isGameOver = true;
    bool isPause = false;
    bool LowSettings = true;
    float prevRealTime = 0, thisRealTime = 0;
    Vec3 CacheDefaultPlayerScale{1, 1, 1};
    Vec3 cacheDefaultPlayerPosition{0, 0, 0};
    RgbImage cacheScreenShot;
    bool takeInProgress = false;
    std::string path;

    static constexpr const char* kScreenshotFile = "MyRecordImage.png";

    int point() const { return _point; }
    void setPoint(int p);   // the item-collected sequence

    void StartGame();
    void GameOver();
    // Toggles the pause: the audio goes to its pause mix and the run holds still (time scale
    // 0) until the next Pause(), which brings back the scale it had.
    void Pause();
    // What the scale returns to when the pause ends (a slow motion that ends meanwhile sets 1).
    void setResumeScale(float scale) { resumeScale_ = scale; }
    void SetProgressivePoint(int points);
    int GetLevelSpeed() const;
    int GetNextScoreNeeded() const { return nextScoreNeeded(levels(), lastLevel); }
    int GetLastScoreNeeded() const { return lastScoreNeeded(levels(), lastLevel); }
    void ChangeQualityGame(bool low);
    // Puts the stored sound setting in force: the listener at the stored volume and the music
    // on, or, with the sound disabled, silence and the music stopped.
    void ApplySound();
    void TakeScreenShot();
    // Writes the screenshot (capturing one first when none is held) and offers it to the share
    // sheet. The outcome is logged and kept in shareMessage for the screen.
    void ShareScreenshot();
    std::string shareMessage;
    void Quit();
    void Reset();

    float ScrollSpeed() const { return static_cast<float>(GetLevelSpeed()); }
    bool HaveMoreLevels() const { return haveMoreLevels(levels(), lastLevel); }
    int GetCurrentObstacleLevel() const { return currentObstacleLevel; }
    int GetCacheScore() const { return CacheScore; }
    int CurrentLevel() const { return lastLevel + 1; }
    const LevelInfo* currentLevelInfo() const { return levelAt(levels(), lastLevel); }
    // Frame time free of the time scale.
    float deltaTime() const;

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    LevelTable levels() const { return {Levels.data(), Levels.size()}; }
    void loadSettings();
    void startMusic();
    void timedScoreStep();
    void levelUp();
    void storeScores();
    void playVoice(const ClipRef& clip);
    void playSfx(const ClipRef& clip);
    void ShowLevelText(float hideIn);
    void writeAndShare();
    Routine timedScore();
    Routine levelTitle(float hideIn);
    Routine captureLater();
    Routine captureAndShare();
    int _point = 0;
    float resumeScale_ = 1.0f;
    RoutineHandle timedRoutine_, titleRoutine_;
};

}  // namespace sextet::vindrel
