#pragma once
// Brakka's own progress: the bank, the two upgrade levels, the chosen character, gun, ball and
// colour, what the player owns and the price lists. One per process, kept in "usrData11512"
// in the data folder, apart from the shared profile.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/math.hpp"
#include "games/brakka/rules/price_lists.hpp"

namespace sextet::brakka {

class SavedProgress {
public:
    // Members in their saved order.
    std::int64_t overallScore = 0;   // banked points
    std::int64_t powerLevel = 1;     // points a ball hit takes off a box
    std::int64_t speedLevel = 1;     // shortens the time between shots
    std::string namePlayer = "Player_00";
    std::int32_t countShotPlayer = 1;   // barrels of the chosen gun, 1 to 5
    std::string nameBall = "Ball_0";
    std::int32_t colorBall = 4;         // palette index
    std::map<std::string, TypeOwn> ownedCharacters;
    std::map<std::int32_t, TypeOwn> ownedGuns;   // keyed by barrels - 1
    std::map<std::string, TypeOwn> ownedBalls;
    std::map<std::int32_t, TypeOwn> ownedColorToBalls;
    std::vector<CharacterToBuy> listPlayer;
    std::vector<ItemToBuy> listBall;
    std::vector<ShootToBuy> Player_0;   // the guns
    std::vector<ColorToBuy> listBallColor;

    SavedProgress() { init(); }

    // Every member, once, for writing and reading the saved record.
    template <class Fields> void describe(Fields& f) {
        f.field("overallScore", overallScore)
            .field("powerLevel", powerLevel)
            .field("speedLevel", speedLevel)
            .field("namePlayer", namePlayer)
            .field("countShotPlayer", countShotPlayer)
            .field("nameBall", nameBall)
            .field("colorBall", colorBall)
            .field("ownedCharacters", ownedCharacters)
            .field("ownedGuns", ownedGuns)
            .field("ownedBalls", ownedBalls)
            .field("ownedColorToBalls", ownedColorToBalls)
            .field("listPlayer", listPlayer)
            .field("listBall", listBall)
            .field("Player_0", Player_0)
            .field("listBallColor", listBallColor);
    }

    // The single instance, built with the defaults and price lists on first use.
    static SavedProgress& Instance();
    // The data folder followed by "/usrData11512".
    static const std::string& PATH_TO_SAVE();

    // The built-in price lists and the default ownership (the first of each kind chosen).
    void init();
    // A missing file keeps what is in memory, and so does one that cannot be read (this process
    // then saves nothing over it). A damaged one logs one line and keeps memory; a member that
    // cannot be read keeps its value (one line each) and the others load. The refused bytes
    // are kept as "usrData11512.damaged". The gun and colour lists always come back in the
    // built-in shape, which the shop lays out.
    void loadUser();
    // Replaces the file whole; a failure logs "saving error <reason>" and keeps the old file.
    void saveUser() const;

    TypeOwn getCharacterType(const std::string& name) const;
    void setCharacterType(const std::string& name, TypeOwn type);
    TypeOwn getBallType(const std::string& name) const;
    void setBallType(const std::string& name, TypeOwn type);
    TypeOwn getGunType(std::int32_t id) const;
    void setGunType(std::int32_t id, TypeOwn type);
    TypeOwn getColorBallType(std::int32_t index) const;
    void setColorBallType(std::int32_t index, TypeOwn type);

    std::int64_t getSpeedUpCost() const;
    std::int64_t getPowerUpCost() const;
    // True when the bank covered the price: the level rises and the progress is saved.
    bool buySpeedUp();
    bool buyPowerUp();
    std::int64_t getCurrentDifficulty() const;
    static Color GetColor(int index);

    // Whether the price lists hold an item of that name.
    bool knowsCharacter(const std::string& name) const;
    bool knowsBall(const std::string& name) const;

    // Adds a run's points to the bank, held at the 64-bit limit.
    void bank(std::int64_t points);

    // Back to a first start, following the current data folder.
    static void resetForTests();

private:
    static void followDataFolder();
    // A record without one of the ownership maps (or with one that could not be read) gets that
    // map's default and the matching choice; a choice that could not be read comes from its map.
    void repairMaps(const nlohmann::json& fields, const std::set<std::string, std::less<>>& failed);
    // Puts the price lists back in their built-in shape; one line for each list repaired.
    std::vector<std::string> repairPriceLists();
};

}  // namespace sextet::brakka
