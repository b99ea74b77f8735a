#include "games/vindrel/ui_manager.hpp"

#include <string>

#include "engine/audio/audio.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/math/saturate.hpp"
#include "engine/services/config.hpp"
#include "engine/services/leaderboard.hpp"
#include "engine/ui/canvas.hpp"
#include "games/vindrel/event_bus.hpp"
#include "games/vindrel/fader.hpp"
#include "games/vindrel/game_manager.hpp"
#include "games/vindrel/keyboard.hpp"
#include "games/vindrel/menu_manager.hpp"
#include "games/vindrel/stored_keys.hpp"
#include "shell/user.hpp"

namespace sextet::vindrel {

using namespace events;

namespace {
float clipSeconds(const Ref<Animator>& anim) { return anim ? static_cast<float>(anim->currentClipCount(0)) : 0.0f; }
void show(const Ref<GameObject>& go, bool on) {
    if (go) go->setActive(on);
}
// A prompt fading out must not take the run's first touches.
void takesTouches(const Ref<GameObject>& go, bool on) {
    if (!go) return;
    auto* group = go->getComponent<ui::CanvasGroup>();
    if (!group) group = &go->addComponent<ui::CanvasGroup>();
    group->blocksRaycasts = on;
}
}  // namespace

void UIManager::onEnable() {
    auto& bus = EventBus::Global();
    bus.AddListener(this, &UIManager::OnStartPlay);
    bus.AddListener(this, &UIManager::OnFailGame);
    bus.AddListener(this, &UIManager::OnPoint);
    bus.AddListener(this, &UIManager::OnNewHighScore);
}

void UIManager::onDisable() {
    auto& bus = EventBus::Global();
    bus.RemoveListener(this, &UIManager::OnStartPlay);
    bus.RemoveListener(this, &UIManager::OnFailGame);
    bus.RemoveListener(this, &UIManager::OnPoint);
    bus.RemoveListener(this, &UIManager::OnNewHighScore);
}

void UIManager::start() {
    show(PauseHud, false);
    audioEnable = User::Instance().volume;
    AudioListener::setPause(!audioEnable);
    // The toggle starts from the setting in force, so its first press always changes it.
    auto* manager = GameManager::instance();
    quality = manager ? manager->LowSettings : stored::readLowQuality(false);
    AudioListener::setVolume(soundVolume());
    ShowPauseSettings();
    if (auto* gm = GameManager::instance()) {
        const bool endless = gm->m_GameMode == GameMode::Free;
        if (ModeText) ModeText->text = endless ? "MODE: ENDLESS" : "MODE: COLLECT";
        // The endless run has no gems to grab.
        if (InstructionText)
            InstructionText->text = endless ? "DODGE THE BLOCKS: EVERY ONE PASSED SCORES" : "DODGE THE BLOCKS, GRAB THE GEMS";
    }
    fillScoreTexts();
    OnPlayAgain();
}

// The back key closes what is on top (a menu page, the options menu, the pause window) and
// leaves for the main menu only from the bare game screen.
void UIManager::backKey(GameManager* gm) {
    if (Options && Options->activeSelf()) {
        auto* menu = MenuManager::instance();
        if (!menu || !menu->CloseTopPanel()) Options->setActive(false);
        return;
    }
    if (gm && gm->isPause) {
        ClosePause();
        return;
    }
    SceneManager::loadScene("MainMenu");
}

void UIManager::update() {
    auto* gm = GameManager::instance();
    if (Input::getKeyDown(Key::Escape)) {
        backKey(gm);
        return;
    }
    // Keyboard: Tab or P (a pad's Start) pauses and resumes a run.
    if (gm && !gm->isGameOver && (Input::getKeyDown(Key::Tab) || Input::getKeyDown(Key::P))) {
        KeyFocus::setKeyboardInUse(true);
        if (gm->isPause) ClosePause();
        else OpenPause();
        return;
    }
    // Space or Return starts a run from the prompt and leaves the results screen.
    const bool go = Input::getKeyDown(Key::Space) || Input::getKeyDown(Key::Return);
    if (!go) return;
    if (!gm || !gm->isGameOver || (Options && Options->activeSelf())) return;
    if (Results && Results->activeSelf()) Retry();
    else if (StartPrompt && StartPrompt->activeSelf()) gm->StartGame();
}

void UIManager::fillScoreTexts() {
    auto* gm = GameManager::instance();
    if (!gm) return;
    const GameMode mode = gm->m_GameMode;
    if (mode == GameMode::PickUp) {
        show(ScoreUI, false);
        if (ScoreText) ScoreText->gameObject().setActive(false);
    }
    if (InstructionText) faderOf(InstructionText->gameObject()).SetAlpha(0);
    if (mode != GameMode::PickUp && mode != GameMode::Free) return;
    const int best = stored::readScore(stored::bestKey(mode));
    const int last = stored::readScore(stored::lastKey(mode));
    if (LevelGameOverText) LevelGameOverText->text = std::to_string(gm->CurrentLevel());
    if (BestScoreText) BestScoreText->text = "BEST SCORE: " + std::to_string(best);
    if (PromptBestText) PromptBestText->text = "BEST: " + std::to_string(best);
    if (LastScoreText) LastScoreText->text = "LAST SCORE: " + std::to_string(last);
    if (GameOverScoreText) GameOverScoreText->text = "SCORE: " + std::to_string(gm->GetCacheScore());
    User& user = User::Instance();
    if (user.highScoreVindrel < best) {
        user.highScoreVindrel = best;
        user.saveUser();   // before the post, so the board is never ahead of the profile
        Leaderboard::instance().reportScore(ServiceConfig::get().leaderboardId("Vindrel"), best, [](bool) {});
    }
}

void UIManager::OnPlayAgain() {
    show(StartPrompt, true);
    takesTouches(StartPrompt, true);
    auto* gm = GameManager::instance();
    if (gm && gm->m_GameMode == GameMode::PickUp) show(ScoreUI, true);
    if (BeginAnim) BeginAnim->setBool("show", true);
    if (MenuAnim) MenuAnim->setBool("show", false);
    if (ShareText) ShareText->text.clear();
    if (gameObject().activeInHierarchy()) startRoutine(hideAfterClips(Results, MenuAnim));
}

void UIManager::Retry() {
    auto* gm = GameManager::instance();
    if (!gm || !gm->isGameOver) return;
    // Straight into the next run: the card goes at once, with no start prompt between.
    show(Results, false);
    if (MenuAnim) MenuAnim->setBool("show", false);
    if (ShareText) ShareText->text.clear();
    gm->StartGame();
}

Routine UIManager::hideAfterClips(Ref<GameObject> what, Ref<Animator> anim) {
    co_await WaitSeconds{clipSeconds(anim)};
    show(what, false);
}

void UIManager::OnStartPlay(const events::OnStartPlay&) {
    newBest_ = false;
    show(NewBest, false);
    if (ScoreText) ScoreText->gameObject().setActive(true);
    show(PauseHud, true);
    auto* gm = GameManager::instance();
    if (gm && gm->m_GameMode == GameMode::PickUp) show(ScoreUI, true);
    // Faded in at its own colour: black text would not read on the dark tunnel.
    if (InstructionText) faderOf(InstructionText->gameObject()).FadeTo(1, 2.0f);
    if (BeginAnim) BeginAnim->setBool("show", false);
    takesTouches(StartPrompt, false);
    if (!gameObject().activeInHierarchy()) return;
    startRoutine(hideAfterClips(StartPrompt, BeginAnim));
    startRoutine(instructionOut());
}

Routine UIManager::instructionOut() {
    co_await WaitSeconds{3.0f};
    if (InstructionText) faderOf(InstructionText->gameObject()).FadeTo(0, 1.0f);
}

void UIManager::OnPoint(const events::OnPoint& e) {
    if (ScoreText) ScoreText->text = std::to_string(e.Point);
    if (PointScoreAnim) PointScoreAnim->play("Point", 0, 0);
}

void UIManager::OnFailGame(const events::OnFailGame&) {
    fillScoreTexts();
    show(PauseHud, false);
    for (auto& w : PauseWindows) show(w, false);
    if (ScoreText) ScoreText->gameObject().setActive(false);
    if (gameObject().activeInHierarchy()) startRoutine(showResults());
}

Routine UIManager::showResults() {
    co_await WaitSeconds{kResultsDelay};
    show(Results, true);
    show(NewBest, newBest_);   // a record has its moment on the card
    if (MenuAnim) MenuAnim->setBool("show", true);
    User& user = User::Instance();
    user.countGameVindrel = saturatingAdd(user.countGameVindrel, 1);
    if (user.countGameVindrel < kCountedGamesSaved) user.saveUser();
}

void UIManager::ChangePauseWindow(int id) {
    if (gameObject().activeInHierarchy()) startRoutine(pauseWindow(id));
}

Routine UIManager::pauseWindow(int id) {
    co_await WaitSecondsRealtime{0.2f};
    for (int i = 0; i < static_cast<int>(PauseWindows.size()); ++i) show(PauseWindows[static_cast<std::size_t>(i)], i == id);
}

void UIManager::OpenPause() {
    auto* gm = GameManager::instance();
    if (!gm || gm->isGameOver || gm->isPause) return;
    gm->Pause();
    ShowPauseSettings();
    for (auto& w : PauseWindows) show(w, true);
}

void UIManager::ClosePause() {
    for (auto& w : PauseWindows) show(w, false);
    if (auto* gm = GameManager::instance(); gm && gm->isPause) gm->Pause();
}

void UIManager::ShowPauseSettings() {
    if (QualityLabel) QualityLabel->text = quality ? "QUALITY: LOW" : "QUALITY: GOOD";
    const bool sound = stored::readSoundOn();
    if (VolumeCaption) VolumeCaption->text = sound ? "VOLUME" : "VOLUME: SOUND IS DISABLED IN OPTIONS";
    if (PauseVolume) {
        PauseVolume->setValueWithoutNotify(stored::readVolume());
        PauseVolume->interactable = sound;
    }
}

void UIManager::SetQuality() {
    quality = !quality;
    if (auto* gm = GameManager::instance()) gm->ChangeQualityGame(quality);
    stored::Quality.set(quality ? 1 : 0);
    ShowPauseSettings();
}

void UIManager::SetVolume(float v) {
    stored::Volume.set(v);
    // Heard only while the sound is enabled: a disabled sound stays silent.
    AudioListener::setVolume(soundVolume());
}

void UIManager::Share() {
    auto* gm = GameManager::instance();
    if (!gm) return;
    gm->ShareScreenshot();
    if (gameObject().activeInHierarchy()) startRoutine(shareNote());
}

Routine UIManager::shareNote() {
    // The capture finishes at the end of the frame; the note follows on the next one.
    co_await WaitNextFrame{};
    co_await WaitNextFrame{};
    auto* gm = GameManager::instance();
    if (!ShareText || !gm) co_return;
    // The path on a line of its own, so the note stays inside the card.
    std::string note = gm->shareMessage;
    if (const auto at = note.find(" to /"); at != std::string::npos) note[at + 3] = '\n';
    ShareText->text = note;
}

}  // namespace sextet::vindrel
