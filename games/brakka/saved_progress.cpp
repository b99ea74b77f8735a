/*
 * Holds one progress record in memory and hands it out by reference. Both static accessors compare
 * the data folder's generation first, so the record and its path follow the same folder. A move
 * refills the record in place with a first start's values. Purchases take from the bank, raise a
 * level and save at once, while banking and ownership changes stay in memory until something calls
 * saveUser.
 */
#include "games/brakka/saved_progress.hpp"

#include "engine/storage/data_folder.hpp"
#include "games/brakka/rules/progress.hpp"
#include "games/brakka/rules/saturating.hpp"
#include "games/brakka/stored_keys.hpp"

namespace sextet::brakka {
namespace {

std::unique_ptr<SavedProgress> instance;
std::string savePath;
std::uint64_t folderGeneration = 0;

template <class Map, class Key> TypeOwn lookup(const Map& map, const Key& key) {
    // find rather than operator[], so asking about an unknown item adds no entry; anything absent
    // from a map counts as ToBuy.
    auto it = map.find(key);
    return it == map.end() ? TypeOwn::ToBuy : it->second;
}

}  // namespace

// A move of the data folder (a test booting a fresh one) is another player.
void SavedProgress::followDataFolder() {
    const std::uint64_t generation = dataFolderGeneration();
    if (generation == folderGeneration) return;
    folderGeneration = generation;
    savePath.clear();
    // Assigning into the existing object keeps its address, so references handed out earlier stay
    // valid and see the reset values.
    if (instance) *instance = SavedProgress{};
}

SavedProgress& SavedProgress::Instance() {
    followDataFolder();
    if (!instance) instance = std::make_unique<SavedProgress>();
    return *instance;
}

const std::string& SavedProgress::PATH_TO_SAVE() {
    followDataFolder();
    if (savePath.empty()) savePath = dataFolder() + "/" + kProgressFile;
    return savePath;
}

void SavedProgress::resetForTests() {
    // Taking over the generation here stops the next Instance() from resetting a second time.
    folderGeneration = dataFolderGeneration();
    savePath.clear();
    if (instance) *instance = SavedProgress{};
}

void SavedProgress::init() {
    listPlayer = builtinCharacters();
    listBall = builtinBalls();
    Player_0 = builtinGuns();
    listBallColor = builtinBallColors();
    // These four entries must agree with the default choices in the header: gun key 0 is one
    // barrel, and colour 4 is colorBall. The bank, levels and choices themselves are not touched
    // here.
    ownedCharacters = {{"Player_00", TypeOwn::Chosen}};
    ownedGuns = {{0, TypeOwn::Chosen}};
    ownedBalls = {{"Ball_0", TypeOwn::Chosen}};
    ownedColorToBalls = {{4, TypeOwn::Chosen}};
}

TypeOwn SavedProgress::getCharacterType(const std::string& name) const { return lookup(ownedCharacters, name); }
// Writes one entry only: an item chosen before stays Chosen until the caller changes it too.
void SavedProgress::setCharacterType(const std::string& name, TypeOwn type) { ownedCharacters[name] = type; }
TypeOwn SavedProgress::getBallType(const std::string& name) const { return lookup(ownedBalls, name); }
void SavedProgress::setBallType(const std::string& name, TypeOwn type) { ownedBalls[name] = type; }
TypeOwn SavedProgress::getGunType(std::int32_t id) const { return lookup(ownedGuns, id); }
void SavedProgress::setGunType(std::int32_t id, TypeOwn type) { ownedGuns[id] = type; }
TypeOwn SavedProgress::getColorBallType(std::int32_t index) const { return lookup(ownedColorToBalls, index); }
void SavedProgress::setColorBallType(std::int32_t index, TypeOwn type) { ownedColorToBalls[index] = type; }

std::int64_t SavedProgress::getSpeedUpCost() const { return speedUpCost(speedLevel); }
std::int64_t SavedProgress::getPowerUpCost() const { return powerUpCost(powerLevel); }

bool SavedProgress::buySpeedUp() {
    // The price is read before the level rises, and a bank that equals it is enough: 50 points buy
    // a 50-point upgrade and leave 0.
    const std::int64_t price = getSpeedUpCost();
    if (overallScore < price) return false;
    overallScore -= price;
    speedLevel = saturatingAdd(speedLevel, 1);
    saveUser();
    return true;
}

bool SavedProgress::buyPowerUp() {
    const std::int64_t price = getPowerUpCost();
    if (overallScore < price) return false;
    overallScore -= price;
    powerLevel = saturatingAdd(powerLevel, 1);
    saveUser();
    return true;
}

std::int64_t SavedProgress::getCurrentDifficulty() const { return currentDifficulty(powerLevel, speedLevel); }

Color SavedProgress::GetColor(int index) { return paletteColor(index); }

bool SavedProgress::knowsCharacter(const std::string& name) const {
    for (const auto& c : listPlayer)
        if (c.name == name) return true;
    return false;
}

bool SavedProgress::knowsBall(const std::string& name) const {
    for (const auto& b : listBall)
        if (b.name == name) return true;
    return false;
}

void SavedProgress::bank(std::int64_t points) { overallScore = saturatingAdd(overallScore, points); }

}  // namespace sextet::brakka
