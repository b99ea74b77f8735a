#include "games/dovrak/game_manager.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "games/dovrak/stored_keys.hpp"
#include "games/dovrak/leaderboard_post.hpp"
#include "games/dovrak/rules/obstacle.hpp"
#include "games/dovrak/rules/score.hpp"
#include "games/dovrak/speed_controllers.hpp"
#include "shell/user.hpp"
#include "engine/math/saturate.hpp"

namespace sextet::dovrak {

float GameManager::score = 0;

int GameManager::Score() { return truncatedScore(score); }

void GameManager::onEnable() {
    once = true;
    listener_ = Events::GameOverEvent.connect([this] { gameOver = true; });
    if (score > kCarryLimit) {
        if (start) start->setActive(true);
        if (gameOverG) gameOverG->setActive(false);
        score = 0;
        // A fresh run: it starts slow, not at the pace the abandoned run had reached.
        SpeedController::Speed = kStartSpeed;
    } else {
        if (start) start->setActive(false);
        if (gameOverG) gameOverG->setActive(false);
    }
    end = false;
}

void GameManager::onDisable() { listener_.disconnect(); }

void GameManager::onTriggerExit(Collider& other) {
    // Nothing scores once the run is over, and a part that leaves the zone only because it was
    // hidden or destroyed (a scene change, a pooled copy put away) has not passed the player.
    if (gameOver) return;
    GameObject& part = other.gameObject();
    if (!part.activeInHierarchy() || part.isDestroying()) return;
    score += pointsFor(part.tag(), User::Instance().bonusPoint);
    if (score > static_cast<float>(kHighscorePref.get())) kHighscorePref.set(Score());
}

void GameManager::update() {
    if (end) fillGameOverPanel();
    if (gameOver && once) {
        end = true;
        once = false;
    }
    if (Input::getKeyDown(Key::Escape)) Exit();
    if (scoreCardShowing() && (Input::getKeyDown(Key::Return) || Input::getKeyDown(Key::Space))) Play();
}

// The game-over card with its Play button, not the settings card that can replace it.
bool GameManager::scoreCardShowing() const {
    const GameObject* panel = gameOverG.get();
    const GameObject* card = scoreCard.get();
    return panel && panel->activeInHierarchy() && card && card->activeSelf();
}

void GameManager::fillGameOverPanel() {
    User& user = User::Instance();
    user.countGameDovrak = saturatingAdd(user.countGameDovrak, 1);
    if (user.countGameDovrak < 10) user.saveUser();
    const bool newBest = score > static_cast<float>(user.highScoreDovrak) && Score() > 0;
    if (GameObject* mark = newBestMark.get()) mark->setActive(newBest);
    if (score > static_cast<float>(user.highScoreDovrak)) {
        user.highScoreDovrak = Score();
        user.saveUser();   // before the post, so the board is never ahead of the profile
        postDovrakScore(user.highScoreDovrak);
    }
    if (gameOverG) gameOverG->setActive(true);
    if (bestScore) bestScore->text = "Best Score:\n" + std::to_string(user.highScoreDovrak);
    if (currentScore) currentScore->text = "Score:\n" + shortestDecimal(score);
    end = false;
    score = 0;
}

void GameManager::Play() { SceneManager::loadScene("Game_Dovrak"); }
void GameManager::SecondChance() { SceneManager::loadScene("Game_Dovrak"); }
void GameManager::Exit() { SceneManager::loadScene("MainMenu"); }

}  // namespace sextet::dovrak
