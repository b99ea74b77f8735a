#pragma once
// The screen of a run: the live score, the start prompt, the results screen with the best,
// last and current score, and the profile's Vindrel best and game count.
#include <vector>

#include "engine/render/animator.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/selectable.hpp"
#include "games/vindrel/events.hpp"

namespace sextet::vindrel {

class GameManager;

class UIManager final : public Component {
public:
    Ref<ui::Text> ScoreText, LastScoreText, BestScoreText, GameOverScoreText, LevelGameOverText;
    Ref<ui::Text> InstructionText, FlipText, TapInitText, ShareText;
    Ref<Animator> MenuAnim, BeginAnim, PointScoreAnim;
    Ref<GameObject> ScoreUI;
    Ref<GameObject> StartPrompt;   // the start prompt object
    Ref<GameObject> Results;       // the results object
    Ref<GameObject> Options;       // the options menu over the start prompt
    Ref<ui::Text> ModeText;        // the mode in force, on the start prompt
    Ref<ui::Text> PromptBestText;  // the mode's best, on the start prompt
    Ref<GameObject> NewBest;       // the results card's "NEW BEST!", shown after a record
    Ref<GameObject> PauseHud;      // the pause button, shown during a run
    std::vector<Ref<GameObject>> PauseWindows;
    Ref<ui::Text> QualityLabel;     // the pause window's quality button: "QUALITY: LOW" or "GOOD"
    Ref<ui::Text> VolumeCaption;
    Ref<ui::Slider> PauseVolume;
    std::vector<Ref<GameObject>> PlayServiceGo;
    bool quality = false;
    bool audioEnable = true;

    // Long enough for the crash to read, short enough for a quick retry.
    static constexpr float kResultsDelay = 0.8f;
    static constexpr int kCountedGamesSaved = 10;

    void OnPlayAgain();
    // The results card's RETRY (and Space or Return on it): the next run starts now.
    void Retry();
    void ChangePauseWindow(int id);
    // Pauses the run and shows the pause window with the settings in force; ClosePause resumes.
    void OpenPause();
    void ClosePause();
    // The pause window's labels and slider as the settings stand: the stored volume, which
    // cannot be moved while the sound is disabled.
    void ShowPauseSettings();
    void SetQuality();
    void SetVolume(float v);
    void Share();   // the results screen's share button

    void OnStartPlay(const events::OnStartPlay&);
    void OnFailGame(const events::OnFailGame&);
    void OnPoint(const events::OnPoint& e);
    void OnNewHighScore(const events::OnNewHighScore&) { newBest_ = true; }

protected:
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;

private:
    void backKey(GameManager* gm);
    void fillScoreTexts();
    Routine hideAfterClips(Ref<GameObject> what, Ref<Animator> anim);
    Routine instructionOut();
    Routine showResults();
    Routine pauseWindow(int id);
    Routine shareNote();
    bool newBest_ = false;   // this run set a record
};

}  // namespace sextet::vindrel
