#include "games/brakka/bonus_manager.hpp"

#include "games/brakka/game_manager.hpp"

namespace sextet::brakka {

BonusManager* BonusManager::INSTANCE = nullptr;
bool BonusManager::bonusVector = false;
bool BonusManager::bonusDamageBall = false;
bool BonusManager::bonusSlow = false;
bool BonusManager::bonusSpeedBall = false;
bool BonusManager::bonusDestroyAllBox = false;
float BonusManager::slowOn = 2.5f;

float BonusManager::laneSpeed() { return bonusSlow ? slowOn : GameManager_Brakka::boxSpeed; }

void BonusManager::clearFlags() {
    bonusVector = bonusDamageBall = bonusSlow = bonusSpeedBall = bonusDestroyAllBox = false;
}

void BonusManager::awake() { INSTANCE = this; }

void BonusManager::onDestroy() {
    if (INSTANCE == this) INSTANCE = nullptr;
}

}  // namespace sextet::brakka
