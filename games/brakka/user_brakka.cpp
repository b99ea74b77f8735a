/*
 * Holds the player's progress in memory: the bank, the upgrade levels, what is owned and the lists
 * on sale. Instance() and PATH_TO_SAVE() first check whether the data folder has moved, and if so
 * drop the cached path and reset the record. The two upgrade purchases save the record themselves,
 * while the ownership setters and bank() change memory only, so their effect is lost unless
 * saveUser() follows.
 */
#include "games/brakka/user_brakka.hpp"

#include "engine/storage/data_folder.hpp"
#include "games/brakka/rules/progress.hpp"
#include "games/brakka/rules/saturating.hpp"
#include "games/brakka/stored_keys.hpp"

namespace sextet::brakka {
namespace {

std::unique_ptr<User_Brakka> instance;
std::string savePath;
std::uint64_t folderGeneration = 0;

// A missing key means not bought yet. Looking up with find leaves the map alone, where operator[]
// would add an entry to the saved record.
template <class Map, class Key> TypeOwn lookup(const Map& map, const Key& key) {
    auto it = map.find(key);
    return it == map.end() ? TypeOwn::ToBuy : it->second;
}

}  // namespace

// A move of the data folder (a test booting a fresh one) is another player.
void User_Brakka::followDataFolder() {
    const std::uint64_t generation = dataFolderGeneration();
    if (generation == folderGeneration) return;
    folderGeneration = generation;
    savePath.clear();
    // Assigned in place rather than replaced, so references handed out earlier by Instance() stay
    // valid and see the fresh values.
    if (instance) *instance = User_Brakka{};
}

User_Brakka& User_Brakka::Instance() {
    followDataFolder();
    if (!instance) instance = std::make_unique<User_Brakka>();
    return *instance;
}

const std::string& User_Brakka::PATH_TO_SAVE() {
    followDataFolder();
    if (savePath.empty()) savePath = dataFolder() + "/" + kProgressFile;
    return savePath;
}

void User_Brakka::resetForTests() {
    // Takes the current generation as already seen, so the next Instance() call does not reset the
    // record a second time.
    folderGeneration = dataFolderGeneration();
    savePath.clear();
    if (instance) *instance = User_Brakka{};
}

// Each ownership map starts with a single Chosen entry, the same ones repairMissingMaps() restores
// when a loaded record lacks a map.
void User_Brakka::init() {
    listPlayer = builtinCharacters();
    listBall = builtinBalls();
    Player_0 = builtinGuns();
    listBallColor = builtinBallColors();
    ownedCharacters = {{"Player_00", TypeOwn::Chosen}};
    ownedGuns = {{0, TypeOwn::Chosen}};
    ownedBalls = {{"Ball_0", TypeOwn::Chosen}};
    ownedColorToBalls = {{4, TypeOwn::Chosen}};
}

TypeOwn User_Brakka::getCharacterType(const std::string& name) const { return lookup(ownedCharacters, name); }
void User_Brakka::setCharacterType(const std::string& name, TypeOwn type) { ownedCharacters[name] = type; }
TypeOwn User_Brakka::getBallType(const std::string& name) const { return lookup(ownedBalls, name); }
void User_Brakka::setBallType(const std::string& name, TypeOwn type) { ownedBalls[name] = type; }
TypeOwn User_Brakka::getGunType(std::int32_t id) const { return lookup(ownedGuns, id); }
void User_Brakka::setGunType(std::int32_t id, TypeOwn type) { ownedGuns[id] = type; }
TypeOwn User_Brakka::getColorBallType(std::int32_t index) const { return lookup(ownedColorToBalls, index); }
void User_Brakka::setColorBallType(std::int32_t index, TypeOwn type) { ownedColorToBalls[index] = type; }

std::int64_t User_Brakka::getSpeedUpCost() const { return speedUpCost(speedLevel); }
std::int64_t User_Brakka::getPowerUpCost() const { return powerUpCost(powerLevel); }

bool User_Brakka::buySpeedUp() {
    // The price depends on the level, so it is read before the level rises. A bank equal to the
    // price is enough: 500 points against a price of 500 leaves 0. Saving comes last, so the
    // record holds both the payment and the new level.
    const std::int64_t price = getSpeedUpCost();
    if (overallScore < price) return false;
    overallScore -= price;
    speedLevel = saturatingAdd(speedLevel, 1);
    saveUser();
    return true;
}

bool User_Brakka::buyPowerUp() {
    const std::int64_t price = getPowerUpCost();
    if (overallScore < price) return false;
    overallScore -= price;
    // At the top of its range the level stays there instead of wrapping round to a negative value.
    powerLevel = saturatingAdd(powerLevel, 1);
    saveUser();
    return true;
}

std::int64_t User_Brakka::getCurrentDifficulty() const { return currentDifficulty(powerLevel, speedLevel); }

Color User_Brakka::GetColor(int index) { return paletteColor(index); }

// Searches the characters on sale, not the owned ones, so a known name may still be unbought.
bool User_Brakka::knowsCharacter(const std::string& name) const {
    for (const auto& c : listPlayer)
        if (c.name == name) return true;
    return false;
}

bool User_Brakka::knowsBall(const std::string& name) const {
    for (const auto& b : listBall)
        if (b.name == name) return true;
    return false;
}

void User_Brakka::bank(std::int64_t points) { overallScore = saturatingAdd(overallScore, points); }

}  // namespace sextet::brakka
