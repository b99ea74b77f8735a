/*
 * Connects the game manager to what the player sees: the start prompt, the score, the pause
 * windows and the results card. Bus messages drive the screens through a run, from OnStartPlay
 * through OnPoint to OnFailGame, and keys or buttons call back into the manager to start, pause or
 * retry. Routines hide or show panels after a delay, and they are started only while this object
 * is active. Settings changed in the pause window are stored and applied at once.
 */
#include "games/vindrel/bl_ui_manager.hpp"

#include <string>

#include "engine/audio/audio.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/services/config.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/services/leaderboard.hpp"
#include "engine/math/saturate.hpp"
#include "games/vindrel/bl_event.hpp"
#include "games/vindrel/bl_game_manager.hpp"
#include "games/vindrel/bl_key_focus.hpp"
#include "games/vindrel/bl_menu_manager.hpp"
#include "games/vindrel/fader.hpp"
#include "games/vindrel/key_masters.hpp"
#include "shell/user.hpp"

namespace sextet::vindrel {

using namespace bl_GlobalEvents;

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

void bl_UIManager::onEnable() {
    auto& bus = bl_Event::Global();
    bus.AddListener(this, &bl_UIManager::OnStartPlay);
    bus.AddListener(this, &bl_UIManager::OnFailGame);
    bus.AddListener(this, &bl_UIManager::OnPoint);
    bus.AddListener(this, &bl_UIManager::OnNewHighScore);
}

void bl_UIManager::onDisable() {
    auto& bus = bl_Event::Global();
    bus.RemoveListener(this, &bl_UIManager::OnStartPlay);
    bus.RemoveListener(this, &bl_UIManager::OnFailGame);
    bus.RemoveListener(this, &bl_UIManager::OnPoint);
    bus.RemoveListener(this, &bl_UIManager::OnNewHighScore);
}

// Relies on the manager's awake having loaded the mode and the quality, since both are read from
// it here.
void bl_UIManager::start() {
    show(PauseHud, false);
    audioEnable = User::Instance().volume;
    AudioListener::setPause(!audioEnable);
    // The toggle starts from the setting in force, so its first press always changes it.
    auto* manager = bl_GameManager::instance();
    quality = manager ? manager->LowSettings : KeyMasters::readLowQuality(false);
    AudioListener::setVolume(soundVolume());
    ShowPauseSettings();
    if (auto* gm = bl_GameManager::instance()) {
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
void bl_UIManager::backKey(bl_GameManager* gm) {
    // The options menu closes its own layers first; the menu itself goes only when CloseTopPanel
    // finds nothing left to close.
    if (Options && Options->activeSelf()) {
        auto* menu = bl_MenuManager::instance();
        if (!menu || !menu->CloseTopPanel()) Options->setActive(false);
        return;
    }
    if (gm && gm->isPause) {
        ClosePause();
        return;
    }
    SceneManager::loadScene("MainMenu");
}

void bl_UIManager::update() {
    auto* gm = bl_GameManager::instance();
    if (Input::getKeyDown(Key::Escape)) {
        backKey(gm);
        return;
    }
    // Keyboard: Tab or P (a pad's Start) pauses and resumes a run.
    if (gm && !gm->isGameOver && (Input::getKeyDown(Key::Tab) || Input::getKeyDown(Key::P))) {
        bl_KeyFocus::setKeyboardInUse(true);
        if (gm->isPause) ClosePause();
        else OpenPause();
        return;
    }
    // Space or Return starts a run from the prompt and leaves the results screen.
    const bool go = Input::getKeyDown(Key::Space) || Input::getKeyDown(Key::Return);
    if (!go) return;
    // isGameOver is also true at the first prompt, so this lets both the prompt and the results
    // card through and ignores the keys during a run. An open options menu keeps them for itself.
    if (!gm || !gm->isGameOver || (Options && Options->activeSelf())) return;
    if (Results && Results->activeSelf()) Retry();
    else if (StartPrompt && StartPrompt->activeSelf()) gm->StartGame();
}

void bl_UIManager::fillScoreTexts() {
    auto* gm = bl_GameManager::instance();
    if (!gm) return;
    const GameMode mode = gm->m_GameMode;
    if (mode == GameMode::PickUp) {
        // Hidden only for now: OnPlayAgain and OnStartPlay show it again in this mode.
        show(ScoreUI, false);
        if (ScoreText) ScoreText->gameObject().setActive(false);
    }
    if (InstructionText) faderOf(InstructionText->gameObject()).SetAlpha(0);
    if (mode != GameMode::PickUp && mode != GameMode::Free) return;
    const int best = KeyMasters::readScore(KeyMasters::bestKey(mode));
    const int last = KeyMasters::readScore(KeyMasters::lastKey(mode));
    if (LevelGameOverText) LevelGameOverText->text = std::to_string(gm->CurrentLevel());
    if (BestScoreText) BestScoreText->text = "BEST SCORE: " + std::to_string(best);
    if (PromptBestText) PromptBestText->text = "BEST: " + std::to_string(best);
    if (LastScoreText) LastScoreText->text = "LAST SCORE: " + std::to_string(last);
    if (GameOverScoreText) GameOverScoreText->text = "SCORE: " + std::to_string(gm->GetCacheScore());
    User& user = User::Instance();
    // The profile holds one best figure for both modes, and it only rises. With 50 in the profile,
    // a Free best of 80 is saved and posted; a PickUp best of 30 then changes nothing.
    if (user.hightScoreVindrel < best) {
        user.hightScoreVindrel = best;
        user.saveUser();   // before the post, so the board is never ahead of the profile
        Leaderboard::instance().reportScore(ServiceConfig::get().leaderboardId("Vindrel"), best, [](bool) {});
    }
}

// Sets up the prompt at scene start. The results panel is switched off only after a wait, so its
// closing animation has time to show.
void bl_UIManager::OnPlayAgain() {
    show(StartPrompt, true);
    takesTouches(StartPrompt, true);
    auto* gm = bl_GameManager::instance();
    if (gm && gm->m_GameMode == GameMode::PickUp) show(ScoreUI, true);
    if (BeginAnim) BeginAnim->setBool("show", true);
    if (MenuAnim) MenuAnim->setBool("show", false);
    if (ShareText) ShareText->text.clear();
    if (gameObject().activeInHierarchy()) startRoutine(hideAfterClips(Results, MenuAnim));
}

// The check keeps a second press from starting a run over one already going.
void bl_UIManager::Retry() {
    auto* gm = bl_GameManager::instance();
    if (!gm || !gm->isGameOver) return;
    // Straight into the next run: the card goes at once, with no start prompt between.
    show(Results, false);
    if (MenuAnim) MenuAnim->setBool("show", false);
    if (ShareText) ShareText->text.clear();
    gm->StartGame();
}

// Both references are taken by value, because the routine outlives the call and a reference to the
// caller's copy could dangle during the wait.
Routine bl_UIManager::hideAfterClips(Ref<GameObject> what, Ref<Animator> anim) {
    co_await WaitSeconds{clipSeconds(anim)};
    show(what, false);
}

void bl_UIManager::OnStartPlay(const bl_GlobalEvents::OnStartPlay&) {
    newBest_ = false;
    show(NewBest, false);
    if (ScoreText) ScoreText->gameObject().setActive(true);
    show(PauseHud, true);
    auto* gm = bl_GameManager::instance();
    if (gm && gm->m_GameMode == GameMode::PickUp) show(ScoreUI, true);
    // Faded in at its own colour: black text would not read on the dark tunnel.
    if (InstructionText) faderOf(InstructionText->gameObject()).FadeTo(1, 2.0f);
    if (BeginAnim) BeginAnim->setBool("show", false);
    takesTouches(StartPrompt, false);
    // Everything above also has to happen on an inactive object; only the two routines need an
    // active one.
    if (!gameObject().activeInHierarchy()) return;
    startRoutine(hideAfterClips(StartPrompt, BeginAnim));
    startRoutine(instructionOut());
}

Routine bl_UIManager::instructionOut() {
    // Counted from the start of the 2-second fade-in, so the text stands at full strength for
    // about 1 second before it fades.
    co_await WaitSeconds{3.0f};
    if (InstructionText) faderOf(InstructionText->gameObject()).FadeTo(0, 1.0f);
}

// The value is the running total with the bonus already applied, so it replaces the text and is
// not added to it.
void bl_UIManager::OnPoint(const bl_GlobalEvents::OnPoint& e) {
    if (ScoreText) ScoreText->text = std::to_string(e.Point);
    if (PointScoreAnim) PointScoreAnim->play("Point", 0, 0);
}

void bl_UIManager::OnFailGame(const bl_GlobalEvents::OnFailGame&) {
    // Safe to read the prefs now: the manager stores the scores before it sends this message.
    fillScoreTexts();
    show(PauseHud, false);
    for (auto& w : PauseWindows) show(w, false);
    if (ScoreText) ScoreText->gameObject().setActive(false);
    if (gameObject().activeInHierarchy()) startRoutine(showResults());
}

Routine bl_UIManager::showResults() {
    co_await WaitSeconds{kResultsDelay};
    show(Results, true);
    show(NewBest, newBest_);   // a record has its moment on the card
    if (MenuAnim) MenuAnim->setBool("show", true);
    User& user = User::Instance();
    // Saturating, so the count stays at its maximum and does not overflow.
    user.countGameVindrel = saturatingAdd(user.countGameVindrel, 1);
    // Below the limit each finished game is saved; from there on the count still grows in memory
    // but this routine no longer writes it.
    if (user.countGameVindrel < kCountedGamesSaved) user.saveUser();
}

void bl_UIManager::ChangePauseWindow(int id) {
    if (gameObject().activeInHierarchy()) startRoutine(pauseWindow(id));
}

Routine bl_UIManager::pauseWindow(int id) {
    // Real time is needed here: a pause sets the time scale to 0, and a scaled wait would not
    // finish.
    co_await WaitSecondsRealtime{0.2f};
    // Leaves only the window with this id showing; an id outside the list hides them all.
    for (int i = 0; i < static_cast<int>(PauseWindows.size()); ++i) show(PauseWindows[static_cast<std::size_t>(i)], i == id);
}

void bl_UIManager::OpenPause() {
    auto* gm = bl_GameManager::instance();
    // Pause is a toggle, so calling it when already paused would resume the run.
    if (!gm || gm->isGameOver || gm->isPause) return;
    gm->Pause();
    ShowPauseSettings();
    for (auto& w : PauseWindows) show(w, true);
}

void bl_UIManager::ClosePause() {
    for (auto& w : PauseWindows) show(w, false);
    if (auto* gm = bl_GameManager::instance(); gm && gm->isPause) gm->Pause();
}

void bl_UIManager::ShowPauseSettings() {
    if (QualityLabel) QualityLabel->text = quality ? "QUALITY: LOW" : "QUALITY: GOOD";
    const bool sound = KeyMasters::readSoundOn();
    if (VolumeCaption) VolumeCaption->text = sound ? "VOLUME" : "VOLUME: SOUND IS DISABLED IN OPTIONS";
    if (PauseVolume) {
        // Set without notifying, since this only shows the stored volume and must not count as a
        // change by the player.
        PauseVolume->setValueWithoutNotify(KeyMasters::readVolume());
        PauseVolume->interactable = sound;
    }
}

void bl_UIManager::SetQuality() {
    // True means low quality, the same sense as LowSettings and the stored value of 1.
    quality = !quality;
    if (auto* gm = bl_GameManager::instance()) gm->ChangeQualityGame(quality);
    KeyMasters::Quality.set(quality ? 1 : 0);
    ShowPauseSettings();
}

void bl_UIManager::SetVolume(float v) {
    // Stored first, because soundVolume reads the key back.
    KeyMasters::Volume.set(v);
    // Heard only while the sound is enabled: a disabled sound stays silent.
    AudioListener::setVolume(soundVolume());
}

void bl_UIManager::Share() {
    auto* gm = bl_GameManager::instance();
    if (!gm) return;
    gm->ShareScreenshot();
    // The result may not be known yet when ShareScreenshot returns, so the note is read later by a
    // routine.
    if (gameObject().activeInHierarchy()) startRoutine(shareNote());
}

Routine bl_UIManager::shareNote() {
    // The capture finishes at the end of the frame; the note follows on the next one.
    co_await WaitNextFrame{};
    co_await WaitNextFrame{};
    auto* gm = bl_GameManager::instance();
    if (!ShareText || !gm) co_return;
    // The path on a line of its own, so the note stays inside the card.
    std::string note = gm->shareMessage;
    // In " to /" the character at offset 3 is the space before the slash. Turning it into a line
    // break puts the path on the second line; a message without a path, such as the failure text,
    // stays as it is.
    if (const auto at = note.find(" to /"); at != std::string::npos) note[at + 3] = '\n';
    ShareText->text = note;
}

// Polls the total because the timed score sends no point message, and rewrites the label only when
// the number has changed.
void bl_ProgresiveScore::update() {
    auto* gm = bl_GameManager::instance();
    if (!gm || !label || gm->progresiveScore == shown_) return;
    shown_ = gm->progresiveScore;
    label->text = std::to_string(shown_);
}

}  // namespace sextet::vindrel
