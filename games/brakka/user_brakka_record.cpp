// Reading and writing "usrData11512": one record of every member, in the storage layer's
// self-describing format, written off the frame like the profile.
#include "engine/core/log.hpp"
#include "engine/storage/files.hpp"
#include "engine/storage/records.hpp"
#include "games/brakka/user_brakka.hpp"

namespace sextet::brakka {
namespace {
constexpr std::string_view kMagic = "SXBK";
constexpr int kVersion = 1;
}  // namespace

void User_Brakka::repairMissingMaps(const RecordReader& record) {
    if (!record.find("ownedCharacters")) {
        ownedCharacters = {{"Player_00", TypeOwn::Chosen}};
        namePlayer = "Player_00";
    }
    if (!record.find("ownedGuns")) {
        ownedGuns = {{0, TypeOwn::Chosen}};
        countShotPlayer = 1;
    }
    if (!record.find("ownedBalls")) {
        ownedBalls = {{"Ball_0", TypeOwn::Chosen}};
        nameBall = "Ball_0";
    }
    if (!record.find("ownedColorToBalls")) {
        ownedColorToBalls = {{4, TypeOwn::Chosen}};
        colorBall = 4;
    }
}

void User_Brakka::loadUser() {
    const std::string& path = PATH_TO_SAVE();
    if (!fileExists(path)) return;
    std::string error;
    auto record = readRecordFile(path, kMagic, &error);
    if (!record) {
        Log::error("loading error ", path, ": ", error);
        return;
    }
    // All or nothing: a bad field leaves every member as it was.
    User_Brakka loaded = *this;
    if (!readRecordFields(record->fields, loaded, &error)) {
        Log::error("loading error ", path, ": ", error);
        return;
    }
    loaded.repairMissingMaps(RecordReader(record->fields));
    // The characters and balls on sale are always the built-in ones.
    loaded.listPlayer = builtinCharacters();
    loaded.listBall = builtinBalls();
    *this = std::move(loaded);
}

void User_Brakka::saveUser() const {
    Log::debug("Brakka: saving ", PATH_TO_SAVE());
    saveRecordInBackground(PATH_TO_SAVE(), kMagic, kVersion, recordFields(*this), [](bool ok, const std::string& error) {
        if (!ok) Log::error("saving error ", error);
    });
}

}  // namespace sextet::brakka
